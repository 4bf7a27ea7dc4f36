#pragma once
// A small pull scanner for the big parts of a workbook (worksheets and
// shared strings), several times faster than QXmlStreamReader on them. It
// reads UTF-8 in portions from a device (a part that declares ISO-8859-1 or
// Windows-1252 is read in that encoding, any other declared encoding is
// refused by name, and bytes that are no UTF-8 fail naming their offset,
// never becoming "?"), checks that the elements nest,
// decodes the predefined entities and character references, and refuses
// document type declarations. Names are given without their namespace
// prefix. Failures are thrown as LoadFailure.

#include <QIODevice>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace excel {

class XmlScanner {
public:
    enum class Token { StartElement, EndElement, Text, EndOfDocument };

    // `part` names the part in messages.
    XmlScanner(QIODevice& device, QString part);

    // The next token. Views returned by name(), attribute() and text()
    // stay valid until the next call.
    Token next();
    // The element's local name (start and end tokens).
    std::string_view name() const;
    // The value of the start element's attribute with this local name, or
    // an empty view when there is none.
    std::string_view attribute(std::string_view localName) const;
    bool hasAttribute(std::string_view localName) const;
    // The decoded text (text tokens). One run of text between two tags may
    // come as several tokens (CDATA sections).
    std::string_view text() const;

    // What a walk through an element's content did with an element in it.
    enum class Child {
        Consumed, // read or skipped whole, up to its end tag
        Entered,  // the walk goes on through its content
    };
    // Walks the content of the element whose start token was just returned,
    // up to its end tag. `onChild(name)` is called at every element starting
    // inside it and either consumes that element or says the walk enters
    // it; `onText(text, depth)` sees the text (depth 1: the element's own).
    template <typename OnChild, typename OnText> void walkContent(OnChild&& onChild, OnText&& onText)
    {
        for (int depth = 1; depth > 0;) {
            switch (next()) {
            case Token::StartElement:
                if (onChild(name()) == Child::Entered)
                    ++depth;
                break;
            case Token::EndElement:
                --depth;
                break;
            case Token::Text:
                onText(text(), depth);
                break;
            case Token::EndOfDocument:
                fail(pos_, QStringLiteral("unerwartetes Ende"));
            }
        }
    }
    // The same where the text between the elements does not count.
    template <typename OnChild> void walkChildren(OnChild&& onChild)
    {
        walkContent(onChild, [](std::string_view, int) {});
    }

    // Skips the rest of the element whose start token was just returned.
    void skipElement();
    // The text inside the element whose start token was just returned, up
    // to its end tag; child elements are skipped.
    std::string elementText();

private:
    struct Span {
        std::size_t begin = 0;
        std::size_t size = 0;
        bool scratch = false; // in scratch_, not in buffer_
    };
    struct Attribute {
        Span name;
        Span value;
    };

    // Fails naming the offset in the part of the byte at buffer index
    // `at`: where the fault is (the '&' of a bad reference, the quote-less
    // value, the stray '<'), the start of the tag or text that is too long
    // or out of place, or the end of the data when it ends too early.
    [[noreturn]] void fail(std::size_t at, const QString& what) const;
    bool fill();
    // The encoding named in the XML declaration at the start, if any.
    void readDeclaration();
    // Checks (UTF-8) or converts to UTF-8 (single-byte encodings) the bytes
    // of buffer_ from checkedUpTo_ on; `atEnd` when no more will come.
    void checkNewBytes(bool atEnd);
    char at(std::size_t i);
    std::size_t find(std::size_t from, std::string_view sequence);
    std::string_view view(const Span& span) const;
    Span decode(std::size_t begin, std::size_t end, bool normalizeLineEnds);
    Token scanTag();
    Token scanText();

    QIODevice& device_;
    QString part_;
    std::string buffer_;
    std::size_t pos_ = 0;
    long long consumed_ = 0; // bytes dropped from the front of buffer_
    bool atEnd_ = false;
    bool started_ = false;
    std::string scratch_;
    Span name_;
    Span text_;
    std::vector<Attribute> attributes_;
    std::vector<std::string> open_; // names of the open elements
    bool pendingEnd_ = false;       // a self-closing tag owes its end token
    enum class Encoding { Undecided, Utf8, Latin1, Windows1252 };
    Encoding encoding_ = Encoding::Undecided;
    std::size_t checkedUpTo_ = 0; // buffer_ index up to which bytes are known UTF-8
};

} // namespace excel
