/*
 * Character-level helpers over UTF-16 QStrings. charCount and leftChars step over surrogate pairs
 * the same way, so a count from one cuts correctly in the other.
 */
#include "platform/TextChars.h"

namespace platform {
namespace {

bool isControl(char16_t c)
{
    // DEL counts as a control character, but the C1 range 0x80–0x9F does not.
    return (c < 0x20 && c != u'\t') || c == 0x7F;
}

} // namespace

QString composed(const QString& text)
{
    // Combining marks start at U+0300; a text below that has nothing to compose.
    for (const QChar c : text) {
        if (c.unicode() >= 0x300)
            return text.normalized(QString::NormalizationForm_C);
    }
    return text;
}

qsizetype charCount(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n) {
        // A lone surrogate counts as one character on its own.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return n;
}

QString leftChars(const QString& text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype n = 0; n < count && i < text.size(); ++n) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++i;
    }
    // A count of 0 or less gives an empty text, and a count that covers the whole text returns it
    // unchanged.
    return i >= text.size() ? text : text.left(i);
}

bool hasControls(QStringView text)
{
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            return true;
    }
    return false;
}

QString blankControls(const QString& text)
{
    if (!hasControls(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A CR LF pair is stepped over as one. c is still the CR, so the pair yields a single
        // blank: "a\r\nb" becomes "a b".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        out += isControl(c) ? QChar(u' ') : text[i];
    }
    return out;
}

} // namespace platform
