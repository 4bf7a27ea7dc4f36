/*
 * Loads an expected request file from the fixtures with the run date stamped into its placeholder,
 * and compares it byte for byte with a written file. When they differ, both are split at CR LF
 * pairs and compared line by line. Each differing line is reported with its number, its first
 * differing column and the byte there in hex. Both lines are then printed one character per byte,
 * with a caret under that column.
 */
#include "RequestFileComparison.h"

#include <QFile>
#include <QList>

#include <algorithm>

namespace clitest {
namespace {

constexpr qsizetype kLineLength = 82;               // 80 columns, CR, LF
constexpr qsizetype kDateOffset = kLineLength + 50; // line 2, column 51
const QByteArray kDatePlaceholder = "DDMMYYYY";

// Lines as they stand between the CR LF pairs; a last piece without a line
// end is kept, so a missing CR LF shows as a difference.
QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // A file ending in CR LF yields no empty last line, because start then equals the size; empty
    // input yields no lines at all.
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0) {
            lines.append(bytes.mid(start) + "<no CR LF>");
            break;
        }
        lines.append(bytes.mid(start, end - start));
        start = end + 2;
    }
    return lines;
}

// One character per byte so that columns line up; code page 850 letters
// of the German texts shown as such, other bytes as a middle dot.
QString readable(const QByteArray& line)
{
    QString text;
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case 0x84:
            text += QChar(u'ä');
            break;
        case 0x94:
            text += QChar(u'ö');
            break;
        case 0x81:
            text += QChar(u'ü');
            break;
        case 0x8E:
            text += QChar(u'Ä');
            break;
        case 0x99:
            text += QChar(u'Ö');
            break;
        case 0x9A:
            text += QChar(u'Ü');
            break;
        case 0xE1:
            text += QChar(u'ß');
            break;
        case 0xFD:
            text += QChar(u'²');
            break;
        case 0xFC:
            text += QChar(u'³');
            break;
        default:
            // Printable ASCII from 0x20 to 0x7E is kept; CR, LF, tabs and any other byte become a
            // dot, so each byte still takes one column.
            text += (b >= 0x20 && b < 0x7F) ? QChar(b) : QChar(u'·');
        }
    }
    return text;
}

QString hexByte(const QByteArray& line, qsizetype i)
{
    // Reached when one line is a prefix of the other: "AB" against "ABC" stops at column 2, giving
    // "(end of line)" against "0x43".
    if (i >= line.size())
        return QStringLiteral("(end of line)");
    // Width 2, base 16, padded with '0', so a line feed byte prints as "0x0a".
    return QStringLiteral("0x%1").arg(static_cast<unsigned char>(line[i]), 2, 16, QChar(u'0'));
}

} // namespace

QByteArray expectedRequestFile(const QString& name, const QDate& runDate)
{
    QFile file(QStringLiteral(VARNELO_FIXTURES_DIR "/d83/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // A file shorter than the offset gives a short slice and so fails here, which keeps replace
    // from writing a date into the wrong place.
    if (bytes.mid(kDateOffset, kDatePlaceholder.size()) != kDatePlaceholder)
        return {};
    // The date text has eight characters, like the placeholder, so the file length and every later
    // column stay unchanged.
    bytes.replace(kDateOffset, kDatePlaceholder.size(), runDate.toString(QStringLiteral("ddMMyyyy")).toLatin1());
    return bytes;
}

::testing::AssertionResult sameRequestFile(const QByteArray& expected, const QByteArray& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();

    const QList<QByteArray> want = splitLines(expected);
    const QList<QByteArray> got = splitLines(actual);
    QString report = QStringLiteral("request file differs (expected %1 bytes in %2 lines, got %3 bytes in %4 lines)\n")
                         .arg(expected.size())
                         .arg(want.size())
                         .arg(actual.size())
                         .arg(got.size());
    // Lines past the end of the shorter list are compared against "<missing>", so extra or lacking
    // lines are reported too.
    const qsizetype lines = std::max(want.size(), got.size());
    for (qsizetype i = 0; i < lines; ++i) {
        const QByteArray w = i < want.size() ? want[i] : QByteArray("<missing>");
        const QByteArray g = i < got.size() ? got[i] : QByteArray("<missing>");
        if (w == g)
            continue;
        qsizetype column = 0;
        // Stops at the first differing byte or at the end of the shorter line.
        while (column < w.size() && column < g.size() && w[column] == g[column])
            ++column;
        report += QStringLiteral("line %1, column %2: expected %3, got %4\n")
                      .arg(i + 1)
                      .arg(column + 1)
                      .arg(hexByte(w, column), hexByte(g, column));
        report += QStringLiteral("  expected |%1|\n").arg(readable(w));
        report += QStringLiteral("  actual   |%1|\n").arg(readable(g));
        // Twelve spaces match the width of "  expected |". Since readable() emits one character
        // per byte, the caret lands under the differing byte.
        report += QStringLiteral("            %1^\n").arg(QString(column, QChar(u' ')));
    }
    return ::testing::AssertionFailure() << report.toStdString();
}

} // namespace clitest
