/*
 * Turns a tender model into flat text lines so a test can compare a whole model as a string list,
 * collects the findings of a read result, and builds GAEB 90 record bytes as reader input. summary
 * starts a recursive walk that appends lines in each level's stored order, using kindLetters and
 * value to format item fields. A Record starts as its type padded to 74 bytes, and at overwrites
 * fields in place. recordFile numbers the records from 1 and ends each one with the given line
 * ending.
 */
#include "TenderSummary.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace gaebtest {
namespace {

// Example: an alternative with a provision without total, lump sum, in group 1 with serial 2 gives
// "AEL 1/2"; a plain position gives "NNN" with no numbers.
QString kindLetters(const tender::Item& item)
{
    QString kind;
    kind += item.choice == tender::Choice::Base          ? QLatin1Char('G')
            : item.choice == tender::Choice::Alternative ? QLatin1Char('A')
                                                         : QLatin1Char('N');
    kind += item.provision == tender::Provision::WithoutTotal ? QLatin1Char('E')
            : item.provision == tender::Provision::WithTotal  ? QLatin1Char('M')
                                                              : QLatin1Char('N');
    kind += item.lumpSum ? QLatin1Char('L') : QLatin1Char('N');
    if (item.choice != tender::Choice::None)
        kind += QStringLiteral(" %1/%2").arg(item.alternativeGroup).arg(item.alternativeSerial);
    return kind;
}

// An absent number prints as "-", so every field keeps its place in the line.
QString value(const std::optional<tender::Decimal>& number)
{
    return number ? number->toShortString() : QStringLiteral("-");
}

void walk(const tender::Level& level, QStringList& lines)
{
    for (const tender::Level::Entry& entry : level.order) {
        if (entry.type == tender::Level::EntryType::Level) {
            // order holds the interleaving of levels, items and remarks; each entry's index points
            // into the vector for its type.
            const tender::Level& child = level.levels[size_t(entry.index)];
            QString line = QStringLiteral("L %1 %2").arg(child.ordinalPart, child.title);
            if (child.total)
                line += QStringLiteral(" = ") + child.total->toShortString();
            lines << line;
            walk(child, lines);
            // The closing "/L" line marks where the child's contents end, so the nesting shows in
            // a flat list.
            lines << QStringLiteral("/L %1").arg(child.ordinalPart);
        } else if (entry.type == tender::Level::EntryType::Item) {
            const tender::Item& item = level.items[size_t(entry.index)];
            QString line = QStringLiteral("I %1 %2 %3 %4 | %5 | %6")
                               .arg(item.ordinal, kindLetters(item), value(item.quantity), item.unit, item.shortText,
                                    item.longText.join(QLatin1Char('/')));
            // The prices are added only when at least one of them exists, and the missing one
            // prints as "-".
            if (item.unitPrice || item.total)
                line += QStringLiteral(" | EP %1 GP %2").arg(value(item.unitPrice), value(item.total));
            lines << line;
        } else {
            const tender::Remark& remark = level.remarks[size_t(entry.index)];
            lines << QStringLiteral("R %1 | %2").arg(remark.outline, remark.paragraphs.join(QLatin1Char('/')));
        }
    }
}

} // namespace

QStringList summary(const tender::Level& root)
{
    QStringList lines;
    walk(root, lines);
    return lines;
}

QStringList findingTexts(const gaeb::ReadResult& result)
{
    QStringList texts;
    for (const tender::Finding& finding : result.findings)
        texts << finding.text;
    return texts;
}

bool hasFinding(const gaeb::ReadResult& result, const QString& part)
{
    for (const tender::Finding& finding : result.findings)
        if (finding.text.contains(part))
            return true;
    return false;
}

Record::Record(const char* type) : line_(QByteArray(type).leftJustified(74, ' ')) {}

Record& Record::at(int column, const QString& text)
{
    const QByteArray bytes = platform::toCp850(text);
    // A field that would run past column 74 records a test failure naming the text; truncate then
    // keeps the record at 74 bytes.
    EXPECT_LE(column - 1 + bytes.size(), 74) << text.toStdString();
    line_.replace(column - 1, bytes.size(), bytes);
    line_.truncate(74);
    return *this;
}

QByteArray Record::bytes(int number) const
{
    // Example: bytes(3) appends "000003" as columns 75 to 80.
    return line_ + QByteArray::number(number).rightJustified(6, '0');
}

QByteArray recordFile(const std::vector<Record>& records, const QByteArray& ending)
{
    QByteArray file;
    int number = 0;
    for (const Record& record : records)
        file += record.bytes(++number) + ending;
    return file;
}

} // namespace gaebtest
