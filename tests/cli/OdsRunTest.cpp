// A tender kept as an .ods workbook: varnelo-convert writes the same
// request file as from the same tender kept as .xlsx.

#include "../excel/OdsPackage.h"
#include "ConvertProcess.h"
#include "support/TestWorkbook.h"

namespace clitest {
namespace {

using testsupport::num;
using testsupport::TestWorkbook;

// Both runs get the same entries, so any difference in their output can only come from the
// workbook.
const QStringList kHeader = {QStringLiteral("--lv-info"),         QStringLiteral("Rohbau"),   QStringLiteral("--project"),
                             QStringLiteral("Schulzentrum Nord"), QStringLiteral("--client"), QStringLiteral("Stadt Öhringen")};

// The tender on the second sheet, which is active.
TestWorkbook xlsxTender()
{
    // The first sheet carries a row shaped like a position. The tender is on the sheet made active
    // by setActive(1); the index counts from 0, so this is the second sheet.
    TestWorkbook book;
    book.addSheet(QStringLiteral("Deckblatt")).row(1, {"Deckblatt"}).row(8, {"9.9", "Anderes Blatt", "1", "Stk"});
    book.addSheet(QStringLiteral("LV Rohbau"))
        .row(1, {"Leistungsverzeichnis Rohbau"})
        .row(3, {"Position-Nr.", "Beschreibung", "Menge", "Einheit"})
        .row(4, {"H", "Alle Maße sind vor Beginn der Arbeiten am Bau zu prüfen und abzustimmen."})
        .row(7, {"01.", "LV-Gruppe Erdarbeiten"})
        .row(8, {"01.0010", "Oberboden abtragen", num(120.5), "m²"})
        .row(9, {"", "Oberboden in einer Stärke von 20 cm abtragen und\nseitlich lagern."})
        .row(10, {"01.0020", "Bodenaushub", num(85.25), "m³"})
        .row(11, {"02.", "LV-Gruppe Mauerarbeiten"})
        .row(12, {"02.0010", "Mauerwerk", num(1234.5), "Std"})
        .row(13, {"H", "Ausführung nur nach Freigabe durch die Bauleitung."});
    book.setActive(1);
    return book;
}

// A string cell. The attributes go into the opening tag and the value is inserted unescaped, so it
// may carry markup such as <text:s/> or a paragraph break.
std::string text(const std::string& value, const std::string& attributes = {})
{
    return "<table:table-cell office:value-type=\"string\" " + attributes + "><text:p>" + value + "</text:p></table:table-cell>";
}

// A float cell with style ce1: value is the stored number and shown the displayed text, e.g.
// "1234.5" shown as "1.234,50".
std::string number(const std::string& value, const std::string& shown)
{
    return "<table:table-cell table:style-name=\"ce1\" office:value-type=\"float\" office:value=\"" + value + "\"><text:p>" + shown +
           "</text:p></table:table-cell>";
}

std::string row(const std::string& cells, const std::string& attributes = {})
{
    // Every row is padded with 1020 repeated empty cells after its own cells.
    return "<table:table-row " + attributes + ">" + cells + "<table:table-cell table:number-columns-repeated=\"1020\"/></table:table-row>";
}

std::string emptyRows(int count)
{
    // count empty rows written as a single element with number-rows-repeated, padded like every
    // row.
    return row("<table:table-cell table:number-columns-repeated=\"4\"/>", "table:number-rows-repeated=\"" + std::to_string(count) + "\"");
}

// The same tender as LibreOffice keeps it: grouped numbers with two
// decimals, repeated empty rows and cells, the long text's line break as
// a second paragraph, the rest of the sheet declared empty.
excel::test::OdsPackage odsTender()
{
    excel::test::OdsPackage ods;
    // Style N4 shows two decimals with grouping; ce1 is the cell style that uses it and that
    // number() cells name.
    ods.automaticStyles =
        R"(<number:number-style style:name="N4"><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>)"
        R"(<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N4"/>)";
    // Deckblatt: row 1, six empty rows, the position-like row as row 8 (as in the xlsx), then
    // 1048568 empty rows, making 1048576 rows in all.
    ods.tables = "<table:table table:name=\"Deckblatt\"><table:table-column table:number-columns-repeated=\"1024\"/>" +
                 row(text("Deckblatt")) + emptyRows(6) + row(text("9.9") + text("Anderes Blatt") + text("1") + text("Stk")) +
                 emptyRows(1048568) + "</table:table>";
    // LV Rohbau mirrors the xlsx rows 1 to 13, with rows 2, 5 and 6 empty, then 1048563 empty rows
    // for 1048576 in all. Row 4's blank is written as <text:s/>, and row 9's line break becomes
    // two paragraphs.
    ods.tables += "<table:table table:name=\"LV Rohbau\"><table:table-column table:number-columns-repeated=\"1024\"/>" +
                  row(text("Leistungsverzeichnis Rohbau") + "<table:table-cell table:number-columns-repeated=\"3\"/>") + emptyRows(1) +
                  row(text("Position-Nr.") + text("Beschreibung") + text("Menge") + text("Einheit")) +
                  row(text("H") + text("Alle Maße sind vor Beginn der Arbeiten am Bau<text:s/>zu prüfen und abzustimmen.")) + emptyRows(2) +
                  row(text("01.") + text("LV-Gruppe Erdarbeiten")) +
                  row(text("01.0010") + text("Oberboden abtragen") + number("120.5", "120,50") + text("m²")) +
                  row("<table:table-cell/>" + text("Oberboden in einer Stärke von 20 cm abtragen und</text:p><text:p>seitlich lagern.")) +
                  row(text("01.0020") + text("Bodenaushub") + number("85.25", "85,25") + text("m³")) +
                  row(text("02.") + text("LV-Gruppe Mauerarbeiten")) +
                  row(text("02.0010") + text("Mauerwerk") + number("1234.5", "1.234,50") + text("Std")) +
                  row(text("H") + text("Ausführung nur nach Freigabe durch die Bauleitung.")) + emptyRows(1048563) + "</table:table>";
    ods.activeTable = "LV Rohbau";
    return ods;
}

TEST_F(ConvertTest, OdsGivesTheSameRequestFileAsTheSameTenderInXlsx)
{
    const QString xlsx = path(QStringLiteral("Rohbau.xlsx"));
    ASSERT_EQ(xlsxTender().save(xlsx), QString());
    // The workbook's bytes are kept before converting, so the last check can show that the
    // conversion left the .ods file unchanged.
    const QString ods = excel::test::writeOds(path(QStringLiteral("Rohbau.ods")), odsTender());
    const QByteArray odsBytes = readFile(ods);

    const ConvertResult fromXlsx = convert(kHeader + QStringList{xlsx, path(QStringLiteral("aus-xlsx.d83"))});
    ASSERT_EQ(fromXlsx.exitCode, 0) << describe(fromXlsx);
    const ConvertResult fromOds = convert(kHeader + QStringList{ods, path(QStringLiteral("aus-ods.d83"))});
    ASSERT_EQ(fromOds.exitCode, 0) << describe(fromOds);
    // Standard output must match as well, not only the written file.
    EXPECT_EQ(fromOds.standardOutput, fromXlsx.standardOutput);

    const QByteArray expected = readFile(path(QStringLiteral("aus-xlsx.d83")));
    // The xlsx output must hold more than ten CRLF-ended lines, so an empty or almost empty file
    // cannot make the equality check pass.
    ASSERT_GT(expected.count("\r\n"), 10);
    EXPECT_EQ(readFile(path(QStringLiteral("aus-ods.d83"))), expected);
    EXPECT_EQ(readFile(ods), odsBytes) << "the workbook file was changed";
}

} // namespace
} // namespace clitest
