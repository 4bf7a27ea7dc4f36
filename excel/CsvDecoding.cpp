/*
 * Turns a CSV file's bytes into text. A UTF-16 or UTF-32 byte-order mark selects that encoding,
 * and the body must then decode strictly. Everything else is tried as strict UTF-8 and falls back
 * to code page 1252.
 */
#include "excel/CsvDecoding.h"

#include "excel/LoadFailure.h"

#include "platform/CodePage.h"

#include <QStringDecoder>

#include <optional>

namespace excel {
namespace {

struct ByteOrderMark {
    const char* bytes;
    qsizetype size;
    QStringConverter::Encoding encoding;
    const char* name;
};

// UTF-32 first: its little-endian mark begins with that of UTF-16.
constexpr ByteOrderMark kWideMarks[] = {
    {"\xFF\xFE\x00\x00", 4, QStringConverter::Utf32LE, "UTF-32"},
    {"\x00\x00\xFE\xFF", 4, QStringConverter::Utf32BE, "UTF-32"},
    {"\xFF\xFE", 2, QStringConverter::Utf16LE, "UTF-16"},
    {"\xFE\xFF", 2, QStringConverter::Utf16BE, "UTF-16"},
};

// The text when `bytes` decode without error.
std::optional<QString> decodeStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool hasUnpairedSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is a pair, and both are skipped. Any other
        // surrogate is unpaired, such as a high one at the very end or one followed by a letter.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

QString decodeWide(const ByteOrderMark& mark, QByteArrayView bytes)
{
    const QByteArrayView body = bytes.sliced(mark.size);
    const qsizetype unit = mark.size;
    std::optional<QString> text;
    // The body must consist of whole code units: a UTF-16 body of 7 bytes is rejected without
    // decoding. The mark's length equals the unit size for both encodings.
    if (body.size() % unit == 0)
        text = decodeStrictly(mark.encoding, body);
    if (!text || hasUnpairedSurrogate(*text))
        throw damaged(QStringLiteral("Die Datei ist als %1 gekennzeichnet, enthält aber Bytes, die in %1 "
                                     "kein Zeichen ergeben.")
                          .arg(QLatin1String(mark.name)));
    return *text;
}

} // namespace

QString decodeCsvText(const QByteArray& bytes)
{
    for (const ByteOrderMark& mark : kWideMarks)
        if (bytes.startsWith(QByteArrayView(mark.bytes, mark.size)))
            return decodeWide(mark, bytes);
    // The UTF-8 mark is dropped before both attempts, so the 1252 fallback never shows it as three
    // stray characters.
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    if (std::optional<QString> text = decodeStrictly(QStringConverter::Utf8, body))
        return *text;
    return platform::fromCp1252(body);
}

} // namespace excel
