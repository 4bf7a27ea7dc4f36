/*
 * Implements a streaming, non-validating XML tokenizer over a QIODevice. Bytes are read in 64 KiB
 * chunks into buffer_. Once the encoding is settled from a byte-order mark or the XML declaration,
 * they are checked as UTF-8 or converted to it in place. next() yields start tags, end tags and
 * text as spans into buffer_, or into scratch_ when entities or line ends had to be rewritten.
 * Consumed bytes are dropped from the front, so views from name(), attribute() and text() stay
 * valid only until the next call to next(). Structural errors, oversized tokens, nesting beyond
 * 256 and unsupported constructs throw with a byte offset counted from the start of the part.
 */
#include "excel/XmlScanner.h"

#include "excel/LoadFailure.h"
#include "excel/ZipArchive.h"
#include "platform/CodePage.h"

#include <cstring>

namespace excel {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
// No tag or run of text of a workbook comes near this; a longer one is damage.
constexpr std::size_t kMaxToken = 16 << 20;
// Workbook parts nest a few levels deep; far deeper nesting is an attack on memory.
constexpr std::size_t kMaxDepth = 256;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Strips any namespace prefix, so "x:row" and "row" compare alike.
std::string_view localPart(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Encodes one code point as 1 to 4 bytes. Example: U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3, then
// 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

XmlScanner::XmlScanner(QIODevice& device, QString part) : device_(device), part_(std::move(part)) {}

// Adds consumed_ so the reported offset counts from the part's start even after front bytes were
// erased.
void XmlScanner::fail(std::size_t at, const QString& what) const
{
    throw damaged(
        QStringLiteral("Der Teil \"%1\" enthält fehlerhaftes XML (Byte %2: %3).").arg(part_).arg(consumed_ + qint64(at)).arg(what));
}

// Appends up to one chunk and trims the buffer to the bytes actually read. A read error from a zip
// part rethrows that part's own failure; any other device error becomes a damaged failure. New
// bytes are then validated or converted before any token can see them.
bool XmlScanner::fill()
{
    if (atEnd_)
        return false;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kChunk);
    const qint64 n = device_.read(buffer_.data() + old, qint64(kChunk));
    buffer_.resize(old + std::size_t(n > 0 ? n : 0));
    if (n < 0) {
        if (const auto* part = dynamic_cast<const ZipPartDevice*>(&device_); part && part->failure())
            throw *part->failure();
        fail(old, QStringLiteral("Lesefehler: %1").arg(device_.errorString()));
    }
    if (n == 0)
        atEnd_ = true;
    checkNewBytes(atEnd_);
    return n > 0;
}

// Makes sure byte `i` is in the buffer; false at the end of the data.
char XmlScanner::at(std::size_t i)
{
    while (i >= buffer_.size()) {
        if (i - pos_ > kMaxToken)
            fail(pos_, QStringLiteral("zu langes Element"));
        if (!fill())
            return '\0';
    }
    return buffer_[i];
}

// Searches from `from` and reads on until the sequence appears. After each miss, the next search
// restarts size − length + 1 bytes in, so a sequence split across chunks is still found. Example:
// for "?>", a '?' that is the last byte is looked at again. End of data here is an error.
std::size_t XmlScanner::find(std::size_t from, std::string_view sequence)
{
    for (;;) {
        const std::size_t hit = std::string_view(buffer_).find(sequence, from);
        if (hit != std::string_view::npos)
            return hit;
        if (buffer_.size() - pos_ > kMaxToken)
            fail(pos_, QStringLiteral("zu langes Element"));
        if (buffer_.size() >= sequence.size())
            from = std::max(from, buffer_.size() - sequence.size() + 1);
        if (!fill())
            fail(buffer_.size(), QStringLiteral("unerwartetes Ende"));
    }
}

// Spans are offsets rather than pointers, because buffer_ reallocates as it grows.
std::string_view XmlScanner::view(const Span& span) const
{
    return std::string_view(span.scratch ? scratch_ : buffer_).substr(span.begin, span.size);
}

// Returns a span into buffer_ when the range holds no '&' (nor '\r' when normalising). Otherwise
// it writes the rewritten text into scratch_. With line-end normalisation, "\r\n" and a lone '\r'
// both become '\n'.
XmlScanner::Span XmlScanner::decode(std::size_t begin, std::size_t end, bool normalizeLineEnds)
{
    const char* data = buffer_.data();
    bool plain = true;
    for (std::size_t i = begin; i < end && plain; ++i)
        plain = data[i] != '&' && !(normalizeLineEnds && data[i] == '\r');
    if (plain)
        return {begin, end - begin, false};

    Span span{scratch_.size(), 0, true};
    for (std::size_t i = begin; i < end; ++i) {
        const char c = buffer_[i];
        if (c == '\r' && normalizeLineEnds) {
            scratch_ += '\n';
            if (i + 1 < end && buffer_[i + 1] == '\n')
                ++i;
            continue;
        }
        if (c != '&') {
            scratch_ += c;
            continue;
        }
        // Only looks up to `end`, and an entity name longer than 11 bytes counts as incomplete,
        // which bounds the search.
        const std::size_t semicolon = std::string_view(buffer_).substr(0, end).find(';', i);
        if (semicolon == std::string_view::npos || semicolon - i > 12)
            fail(i, QStringLiteral("unvollständiger Verweis"));
        const std::string_view entity = std::string_view(buffer_).substr(i + 1, semicolon - i - 1);
        if (entity == "amp") {
            scratch_ += '&';
        } else if (entity == "lt") {
            scratch_ += '<';
        } else if (entity == "gt") {
            scratch_ += '>';
        } else if (entity == "quot") {
            scratch_ += '"';
        } else if (entity == "apos") {
            scratch_ += '\'';
        } else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            char32_t code = 0;
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            if (digits.empty())
                fail(i, QStringLiteral("leerer Zeichenverweis"));
            for (const char d : digits) {
                int v = -1;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                if (v < 0)
                    fail(i, QStringLiteral("ungültiger Zeichenverweis"));
                code = code * (hex ? 16 : 10) + char32_t(v);
                if (code > 0x10FFFF)
                    fail(i, QStringLiteral("ungültiger Zeichenverweis"));
            }
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                fail(i, QStringLiteral("ungültiger Zeichenverweis"));
            appendUtf8(scratch_, code);
        } else {
            fail(i, QStringLiteral("unbekannte Entität &%1;").arg(QString::fromUtf8(entity.data(), qsizetype(entity.size()))));
        }
        i = semicolon;
    }
    span.size = scratch_.size() - span.begin;
    return span;
}

namespace {

// The length of the UTF-8 sequence starting at `data[i]` (of `size`
// bytes), 0 when it is invalid, -1 when it is cut off by the end.
int utf8SequenceLength(const char* data, std::size_t i, std::size_t size)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(data[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Lead bytes 0xC0, 0xC1 and anything above 0xF4 fall to the invalid branch, since they could
    // only start overlong or out-of-range sequences. The low and high bounds narrow only the first
    // continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        // Running out of data mid-sequence is reported separately, so the caller can wait for more
        // bytes.
        if (i + std::size_t(k) >= size)
            return -1;
        const unsigned char c = byte(i + std::size_t(k));
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

QString upperAscii(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size())).toUpper();
}

} // namespace

// Does nothing until readDeclaration settles the encoding, so the bytes read while detecting it
// wait and are handled then. For Latin-1 or Windows-1252, everything from checkedUpTo_ is replaced
// by its UTF-8 form, and every offset from then on refers to converted bytes. For UTF-8, only the
// unchecked tail is validated.
void XmlScanner::checkNewBytes(bool atEnd)
{
    if (encoding_ == Encoding::Undecided)
        return;
    if (encoding_ != Encoding::Utf8) {
        // Single-byte encodings: the new bytes become UTF-8 in place.
        const std::string_view fresh = std::string_view(buffer_).substr(checkedUpTo_);
        QString text;
        if (encoding_ == Encoding::Latin1)
            text = QString::fromLatin1(fresh.data(), qsizetype(fresh.size()));
        else
            text = platform::fromCp1252(QByteArrayView(fresh.data(), qsizetype(fresh.size())));
        const QByteArray utf8 = text.toUtf8();
        buffer_.replace(checkedUpTo_, std::string::npos, utf8.constData(), std::size_t(utf8.size()));
        checkedUpTo_ = buffer_.size();
        return;
    }
    const char* data = buffer_.data();
    const std::size_t size = buffer_.size();
    std::size_t i = checkedUpTo_;
    while (i < size) {
        if (static_cast<unsigned char>(data[i]) < 0x80) {
            ++i;
            continue;
        }
        const int length = utf8SequenceLength(data, i, size);
        // A sequence cut off by the chunk boundary is left unchecked, and checkedUpTo_ stops
        // before it so the next fill revisits it.
        if (length < 0 && !atEnd)
            break; // the rest of the sequence comes with the next portion
        if (length <= 0)
            fail(i, QStringLiteral("ungültige UTF-8-Bytefolge, beginnend mit 0x%1")
                        .arg(QString::number(static_cast<unsigned char>(data[i]), 16).toUpper().rightJustified(2, QLatin1Char('0'))));
        i += std::size_t(length);
    }
    checkedUpTo_ = i;
}

// Looks for "<?xml" followed by whitespace, so a processing instruction such as "<?xml-stylesheet"
// is not taken as the declaration. The encoding name is matched case-insensitively. An unlisted
// name throws Unsupported rather than damaged. Without a declaration or an encoding attribute,
// UTF-8 is assumed.
void XmlScanner::readDeclaration()
{
    // A byte-order mark says UTF-8 whatever the declaration says.
    const bool marked = pos_ == 3;
    Encoding encoding = Encoding::Utf8;
    static constexpr std::string_view opening = "<?xml";
    bool declared = true;
    for (std::size_t k = 0; k < opening.size() && declared; ++k)
        declared = at(pos_ + k) == opening[k];
    if (declared && !marked && isSpace(at(pos_ + opening.size()))) {
        const std::size_t end = find(pos_, "?>");
        const std::string_view declaration = std::string_view(buffer_).substr(pos_, end - pos_);
        const std::size_t key = declaration.find("encoding");
        if (key != std::string_view::npos) {
            std::size_t k = key + 8;
            while (k < declaration.size() && (isSpace(declaration[k]) || declaration[k] == '='))
                ++k;
            const char quote = k < declaration.size() ? declaration[k] : '\0';
            const std::size_t close = declaration.find(quote, k + 1);
            if ((quote == '"' || quote == '\'') && close != std::string_view::npos) {
                const QString name = upperAscii(declaration.substr(k + 1, close - k - 1));
                if (name == u"UTF-8" || name == u"UTF8" || name == u"US-ASCII" || name == u"ASCII")
                    encoding = Encoding::Utf8;
                else if (name == u"ISO-8859-1" || name == u"ISO8859-1" || name == u"ISO_8859-1" || name == u"LATIN1" || name == u"LATIN-1")
                    encoding = Encoding::Latin1;
                else if (name == u"WINDOWS-1252" || name == u"CP1252")
                    encoding = Encoding::Windows1252;
                else
                    throw LoadFailure(LoadFailure::Reason::Unsupported,
                                      QStringLiteral("Der Teil \"%1\" ist in der Zeichenkodierung \"%2\" gespeichert; gelesen werden "
                                                     "UTF-8, ISO-8859-1 und Windows-1252.")
                                          .arg(part_, name.left(40)));
            }
        }
    }
    encoding_ = encoding;
    // Rechecks from the start of the buffer, covering every byte read before the encoding was
    // known.
    checkedUpTo_ = 0;
    checkNewBytes(atEnd_);
}

XmlScanner::Token XmlScanner::next()
{
    // The synthetic end of a self-closing tag comes before any compaction or clearing, so name()
    // still shows that tag's name.
    if (pendingEnd_) {
        pendingEnd_ = false;
        return Token::EndElement;
    }
    // Drops consumed bytes once at least one chunk lies behind pos_, keeping memory near one token
    // plus one chunk instead of the whole part.
    if (pos_ >= kChunk && encoding_ != Encoding::Undecided) {
        buffer_.erase(0, pos_);
        consumed_ += qint64(pos_);
        checkedUpTo_ = checkedUpTo_ > pos_ ? checkedUpTo_ - pos_ : 0;
        pos_ = 0;
    }
    scratch_.clear();
    attributes_.clear();
    if (!started_) {
        started_ = true;
        // A UTF-8 byte-order mark is skipped and makes readDeclaration ignore the declared
        // encoding. UTF-16 marks are refused.
        if (at(0) == '\xEF' && at(1) == '\xBB' && at(2) == '\xBF')
            pos_ = 3;
        else if ((at(0) == '\xFF' && at(1) == '\xFE') || (at(0) == '\xFE' && at(1) == '\xFF'))
            fail(0, QStringLiteral("UTF-16 wird nicht unterstützt"));
        readDeclaration();
    }
    for (;;) {
        // End of data is only acceptable once every opened element has closed.
        if (pos_ >= buffer_.size() && !at(pos_)) {
            if (!open_.empty())
                fail(buffer_.size(), QStringLiteral("das Element <%1> endet nicht").arg(QString::fromStdString(open_.back())));
            return Token::EndOfDocument;
        }
        const Token token = buffer_[pos_] == '<' ? scanTag() : scanText();
        if (token != Token::EndOfDocument) // EndOfDocument here means "skipped, go on"
            return token;
    }
}

// Text runs to the next '<' or to the end of data. Whitespace outside the root element is skipped
// through the EndOfDocument sentinel; any other text there is an error.
XmlScanner::Token XmlScanner::scanText()
{
    std::size_t i = pos_;
    for (;;) {
        const void* hit = std::memchr(buffer_.data() + i, '<', buffer_.size() - i);
        if (hit) {
            i = std::size_t(static_cast<const char*>(hit) - buffer_.data());
            break;
        }
        i = buffer_.size();
        if (i - pos_ > kMaxToken)
            fail(pos_, QStringLiteral("zu langer Text"));
        if (!fill())
            break;
    }
    if (open_.empty()) {
        for (std::size_t k = pos_; k < i; ++k)
            if (!isSpace(buffer_[k]))
                fail(k, QStringLiteral("Text außerhalb des Dokumentelements"));
        pos_ = i;
        return Token::EndOfDocument;
    }
    text_ = decode(pos_, i, true);
    pos_ = i;
    return Token::Text;
}

XmlScanner::Token XmlScanner::scanTag()
{
    // Processing instructions and comments are skipped. Every other "<!" must open a CDATA
    // section, so a DOCTYPE is refused.
    const char second = at(pos_ + 1);
    if (second == '?') {
        pos_ = find(pos_ + 2, "?>") + 2;
        return Token::EndOfDocument;
    }
    if (second == '!') {
        if (at(pos_ + 2) == '-' && at(pos_ + 3) == '-') {
            pos_ = find(pos_ + 4, "-->") + 3;
            return Token::EndOfDocument;
        }
        static constexpr std::string_view cdata = "<![CDATA[";
        for (std::size_t k = 0; k < cdata.size(); ++k)
            if (at(pos_ + k) != cdata[k])
                fail(pos_, QStringLiteral("Dokumenttyp-Deklarationen werden nicht unterstützt"));
        if (open_.empty())
            fail(pos_, QStringLiteral("CDATA außerhalb des Dokumentelements"));
        const std::size_t end = find(pos_ + cdata.size(), "]]>");
        // CDATA content is a raw span into buffer_, with no entity decoding.
        text_ = {pos_ + cdata.size(), end - pos_ - cdata.size(), false};
        pos_ = end + 3;
        return Token::Text;
    }

    // Find the closing '>', which may also stand inside a quoted value.
    std::size_t end = pos_ + 1;
    // Tracks quotes so that a '>' inside an attribute value does not end the tag. A bare '<'
    // outside quotes is damage.
    for (char quote = 0;;) {
        const char* data = buffer_.data();
        const std::size_t size = buffer_.size();
        for (; end < size; ++end) {
            const char c = data[end];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '>') {
                break;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '<') {
                fail(end, QStringLiteral("'<' in einem Tag"));
            }
        }
        if (end < size)
            break;
        if (end - pos_ > kMaxToken)
            fail(pos_, QStringLiteral("zu langes Element"));
        if (!fill())
            fail(buffer_.size(), QStringLiteral("unerwartetes Ende in einem Tag"));
    }
    const std::string_view tag = std::string_view(buffer_).substr(pos_ + 1, end - pos_ - 1);

    // The end tag must match the innermost open tag exactly, prefix included. name_ then points
    // only at the local part.
    if (tag.starts_with('/')) {
        std::size_t n = 1;
        while (n < tag.size() && !isSpace(tag[n]))
            ++n;
        const std::string_view qualified = tag.substr(1, n - 1);
        if (open_.empty() || open_.back() != qualified)
            fail(pos_, QStringLiteral("unerwartetes Endtag </%1>").arg(QString::fromUtf8(qualified.data(), qsizetype(qualified.size()))));
        open_.pop_back();
        const std::string_view local = localPart(qualified);
        name_ = {pos_ + 1 + n - local.size(), local.size(), false};
        pos_ = end + 1;
        return Token::EndElement;
    }

    std::size_t n = 0;
    while (n < tag.size() && !isSpace(tag[n]) && tag[n] != '/')
        ++n;
    if (n == 0)
        fail(pos_ + 1, QStringLiteral("Tag ohne Namen"));
    const std::string_view qualified = tag.substr(0, n);
    const std::string_view local = localPart(qualified);
    name_ = {pos_ + 1 + n - local.size(), local.size(), false};
    const std::size_t base = pos_ + 1; // buffer index of tag[0]
    bool selfClosing = false;
    while (n < tag.size()) {
        if (isSpace(tag[n])) {
            ++n;
            continue;
        }
        if (tag[n] == '/') {
            if (n + 1 != tag.size())
                fail(base + n, QStringLiteral("'/' mitten in einem Tag"));
            selfClosing = true;
            break;
        }
        // Attribute names are kept as raw spans, while values are entity-decoded without line-end
        // normalisation.
        const std::size_t nameBegin = n;
        while (n < tag.size() && tag[n] != '=' && !isSpace(tag[n]))
            ++n;
        const std::size_t nameEnd = n;
        while (n < tag.size() && isSpace(tag[n]))
            ++n;
        if (n >= tag.size() || tag[n] != '=' || nameEnd == nameBegin)
            fail(base + nameBegin, QStringLiteral("Attribut ohne Wert"));
        ++n;
        while (n < tag.size() && isSpace(tag[n]))
            ++n;
        if (n >= tag.size() || (tag[n] != '"' && tag[n] != '\''))
            fail(base + n, QStringLiteral("Attributwert ohne Anführungszeichen"));
        const char quote = tag[n];
        const std::size_t valueBegin = n + 1;
        const std::size_t valueEnd = tag.find(quote, valueBegin);
        if (valueEnd == std::string_view::npos)
            fail(base + n, QStringLiteral("Attributwert ohne Ende"));
        attributes_.push_back({{base + nameBegin, nameEnd - nameBegin, false}, decode(base + valueBegin, base + valueEnd, false)});
        n = valueEnd + 1;
    }
    // A self-closing tag is never pushed; next() reports its end on the following call instead.
    if (selfClosing)
        pendingEnd_ = true;
    else if (open_.size() >= kMaxDepth)
        fail(pos_, QStringLiteral("zu tief geschachtelte Elemente"));
    else
        open_.emplace_back(qualified);
    pos_ = end + 1;
    return Token::StartElement;
}

std::string_view XmlScanner::name() const
{
    return view(name_);
}

// Matches by local name and returns the first match. An absent attribute gives an empty view, the
// same as an empty value, which is why hasAttribute exists.
std::string_view XmlScanner::attribute(std::string_view localName) const
{
    for (const Attribute& a : attributes_)
        if (localPart(view(a.name)) == localName)
            return view(a.value);
    return {};
}

bool XmlScanner::hasAttribute(std::string_view localName) const
{
    for (const Attribute& a : attributes_)
        if (localPart(view(a.name)) == localName)
            return true;
    return false;
}

std::string_view XmlScanner::text() const
{
    return view(text_);
}

// Consumes the rest of the current element, including every descendant.
void XmlScanner::skipElement()
{
    walkChildren([](std::string_view) { return Child::Entered; });
}

// Keeps only text lying directly inside the current element (depth 1); text of nested children is
// dropped.
std::string XmlScanner::elementText()
{
    std::string text;
    walkContent([](std::string_view) { return Child::Entered; },
                [&text](std::string_view part, int depth) {
                    if (depth == 1)
                        text += part;
                });
    return text;
}

} // namespace excel
