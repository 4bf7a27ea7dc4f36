/*
 * Builds the fixed-width byte fields that the record writers place in their 80-column lines.
 * Numbers are zero-padded or cut keeping their leading digits, and texts are converted to code
 * page 850 or 1252, then cut and blank-padded. The OZ column and the OZ mask are derived from an
 * ordinal number, and other helpers trim or ASCII-upper-case a text before it is converted.
 */
#include "d83/Fields.h"

#include "platform/CodePage.h"
#include "platform/TextChars.h"

namespace d83 {

QByteArray satzcount(long long satznr)
{
    return numberField(satznr, 6);
}

QByteArray numberField(long long value, int width)
{
    QByteArray digits = QByteArray::number(value);
    // A longer number keeps its first digits: 1234567 in width 6 gives "123456".
    if (digits.size() > width)
        return digits.left(width);
    return QByteArray(width - digits.size(), '0') + digits;
}

QString make_posnr(const QString& posnr)
{
    QString s = posnr;
    s.remove(QLatin1Char('.'));
    s = platform::leftChars(s, 9);
    // "01.02.0010" loses its points to "01020010" (8 characters) and gets one blank.
    return s + QString(9 - platform::charCount(s), QLatin1Char(' '));
}

QByteArray ANSI2ASCII(const QString& text)
{
    QByteArray bytes = platform::toCp850(text);
    bytes.append('\0');
    return bytes;
}

QString oz_schema(QString position)
{
    int levels[3] = {0, 0, 0};
    // Each of up to three points ends a group level as wide as the characters before it, and what
    // follows the last point is the item part. For "01.02.0010" the levels are 2 and 2 and the
    // item part is 4, giving "1122PPPP".
    for (int& level : levels) {
        const qsizetype point = position.indexOf(QLatin1Char('.'));
        if (point < 0)
            continue;
        level = static_cast<int>(point);
        position.remove(0, point + 1);
    }
    QString mask;
    mask += QString(levels[0], QLatin1Char('1'));
    mask += QString(levels[1], QLatin1Char('2'));
    mask += QString(levels[2], QLatin1Char('3'));
    mask += QString(position.size(), QLatin1Char('P'));
    mask.truncate(9);
    // An index place is added only while the mask is under 9 places, so "1122PPPP" becomes
    // "1122PPPPI"; a full mask gets none, and the rest is filled with "0".
    if (mask.size() < 9)
        mask += QLatin1Char('I');
    return mask.leftJustified(9, QLatin1Char('0'));
}

namespace {

// One byte a character, so cutting and padding the bytes cuts and pads
// the characters.
QByteArray fitted(QByteArray bytes, int width)
{
    bytes.truncate(width);
    return bytes.leftJustified(width, ' ');
}

} // namespace

QByteArray textField(const QString& text, int width)
{
    return fitted(platform::toCp850(text), width);
}

QByteArray plainField(const QString& text, int width)
{
    return fitted(platform::toCp1252(text), width);
}

QString trimControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QByteArray trimControls(const QByteArray& bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 32)
        --end;
    return bytes.mid(begin, end - begin);
}

QString asciiUpper(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper) {
        // Only a to z move by 32, so "ä" stays as it is and the text keeps its length.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return upper;
}

} // namespace d83
