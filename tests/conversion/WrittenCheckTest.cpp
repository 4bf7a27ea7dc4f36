// The check of the run's records as they are written finds what the check
// of the whole file finds, in the same order, and ties each finding to the
// sheet row of its line.

#include "conversion/WrittenCheck.h"
#include "check/RequestCheck.h"

#include <gtest/gtest.h>

#include <sstream>

namespace conversion {
namespace {

QByteArray record(const QByteArray& fields, int number)
{
    return fields.leftJustified(74, ' ') + QByteArray::number(number).rightJustified(6, '0');
}

std::string shown(const tender::Findings& findings)
{
    std::string text;
    for (const tender::Finding& f : findings)
        text += QStringLiteral("%1 %2 %3-%4 [%5] row %6: %7\n")
                    .arg(f.fileLine)
                    .arg(f.recordType)
                    .arg(f.fromColumn)
                    .arg(f.toColumn)
                    .arg(f.rule)
                    .arg(f.sheetRow)
                    .arg(f.text)
                    .toStdString();
    return text;
}

// The lines through the check as they are written and, as one file,
// through the check of the whole file: what each shows, the whole file's
// findings tied to the same sheet rows (line n on row 99 + n).
struct BothChecks {
    std::string streamed;
    std::string whole;
};

BothChecks bothChecks(const QList<QByteArray>& lines)
{
    QByteArray file;
    RecordStreamCheck stream;
    for (int n = 0; n < lines.size(); ++n) {
        file += lines[n] + "\r\n";
        stream.line(n + 1, lines[n], 100 + n);
    }
    tender::Findings whole = check::checkRequestBytes(file);
    const tender::Findings streamed = stream.finish();
    for (tender::Finding& f : whole)
        f.sheetRow = f.fileLine >= 1 ? 99 + f.fileLine : 0;
    return {shown(streamed), shown(whole)};
}

TEST(WrittenCheckTest, LineByLineFindsWhatTheWholeFileCheckFinds)
{
    // A file broken in many ways: a record number skipped, a position of a
    // group never opened, an ordinal number twice, a note without text, a
    // frame character in two lines, a short line, record 31 without group.
    const QList<QByteArray> lines = {
        record("00        83L" + QByteArray(49, ' ') + "1PPI00000" + "90", 1),
        record("01LV", 2),
        record("02Projekt", 3),
        record("03Kunde", 4),
        record("11" + QByteArray("1").leftJustified(9, ' ') + "N", 5),
        record("12Gruppe \xC4", 6),
        record("21" + QByteArray("110").leftJustified(9, ' ') + "NNN" + QByteArray(9, ' ') + "00000001000m   ", 7),
        record("26   Text \xC4", 8),
        record("21" + QByteArray("110").leftJustified(9, ' ') + "NNN" + QByteArray(9, ' ') + "0000000x000m   ", 10),
        record("20", 11),
        record("31" + QByteArray("1").leftJustified(9, ' '), 12),
        record("21" + QByteArray("210").leftJustified(9, ' ') + "ANN" + QByteArray(9, ' ') + "00000002000St  ", 13),
        "26   zu kurz",
        record("31" + QByteArray("2").leftJustified(9, ' '), 15),
        record("99" + QByteArray(19, ' ') + "1900" + QByteArray(44, ' ') + "00003", 16),
    };
    const BothChecks found = bothChecks(lines);
    ASSERT_NE(found.whole, "");
    // The whole file is also weighed for another code page (its two "Ä" read
    // as German in 1252); a file the run wrote is in 850 by construction, so
    // the line-by-line check names the frame characters instead.
    const auto withoutCodePage = [](const std::string& text) {
        std::string kept;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("[codepage]") == std::string::npos)
                kept += line + "\n";
        }
        return kept;
    };
    EXPECT_EQ(withoutCodePage(found.streamed), withoutCodePage(found.whole));
    EXPECT_NE(found.streamed.find("[codepage] row 105: Rahmenzeichen \"\xE2\x94\x80\" (Byte 0xC4)"), std::string::npos) << found.streamed;
}

// A file broken the same way on every line (record numbers that stop
// counting, as past 999999, short text lines, one ordinal number over and
// over): the findings past those shown are counted, not kept, and the
// check says the same, with the same counts, as the whole-file check, also
// around the number of findings shown per rule.
TEST(WrittenCheckTest, RulesBrokenOnEveryLineGiveTheWholeFileCheckCounts)
{
    for (const int positions : {check::kMostPerRule - 1, check::kMostPerRule, check::kMostPerRule + 1, check::kMostPerRule + 2, 40}) {
        SCOPED_TRACE(positions);
        QList<QByteArray> lines = {
            record("00        83L" + QByteArray(49, ' ') + "1PPI00000" + "90", 1),
            record("01LV", 2),
            record("02Projekt", 3),
            record("03Kunde", 4),
            record("11" + QByteArray("1").leftJustified(9, ' ') + "N", 5),
            record("12Gruppe", 6),
        };
        for (int p = 0; p < positions; ++p) {
            lines.append(record("21" + QByteArray("110").leftJustified(9, ' ') + "NNN" + QByteArray(9, ' ') + "00000001000m   ", 7));
            lines.append("26   Text zu kurz " + QByteArray::number(p));
        }
        lines.append(record("31" + QByteArray("1").leftJustified(9, ' '), 7));
        lines.append(
            record("99" + QByteArray(19, ' ') + "1900" + QByteArray(44, ' ') + QByteArray::number(positions).rightJustified(5, '0'), 7));
        const BothChecks found = bothChecks(lines);
        EXPECT_EQ(found.streamed, found.whole);
        if (positions == 40) {
            EXPECT_NE(found.streamed.find("Ab hier 61 weitere Stellen wie oben (satznummer)"), std::string::npos) << found.streamed;
        }
    }
}

} // namespace
} // namespace conversion
