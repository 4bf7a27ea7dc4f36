// Reading .xlsx workbooks: what libxlsxwriter writes, and hand-made
// packages for what it cannot write.

#include "EngineFixture.h"
#include "TestFiles.h"

#include "excel/CsvExport.h"
#include "excel/EngineWorksheet.h"
#include "excel/WorkbookLoader.h"

#include "platform/Regional.h"

#include "support/TestWorkbook.h"

#include <QDate>

namespace excel::test {
namespace {

using XlsxReader = EngineFixture;

// Builds the expected text of a date cell from the platform's short date format and locale, so
// expectations follow the machine's regional settings.
QString regionalDate(int y, int m, int d)
{
    return platform::regional().locale.toString(QDate(y, m, d), platform::regional().shortDateFormat);
}

// Rows of a literal sheet are easier to read with this.
std::string cell(const std::string& ref, const std::string& attrs, const std::string& inner)
{
    // attrs is appended directly after the r attribute, so callers pass it empty or with a leading
    // space.
    return "<c r=\"" + ref + "\"" + attrs + ">" + inner + "</c>";
}

// Saves a workbook through TestWorkbook and reads each kind of value back through CellText: shared
// texts with non-ASCII characters, numbers, booleans, dates by custom and built-in format, and
// formulas with their saved results.
TEST_F(XlsxReader, ReadsWhatLibxlsxwriterWrites)
{
    const QString file = path(QStringLiteral("lv.xlsx"));
    using testsupport::boolean;
    using testsupport::builtinNumberFormat;
    using testsupport::date;
    using testsupport::Format;
    using testsupport::formula;
    using testsupport::num;
    using testsupport::numberFormat;
    using testsupport::TestWorkbook;
    TestWorkbook book;
    // Two date formats, a custom code and built-in id 14; both cells must read as the regional
    // date.
    const Format dayMonthYear = book.addFormat(numberFormat(QStringLiteral("dd/mm/yyyy")));
    const Format builtinDate = book.addFormat(builtinNumberFormat(14));
    book.addFormat(numberFormat(QStringLiteral("hh:mm"))); // a time format no cell uses
    const Format money = book.addFormat(numberFormat(QStringLiteral("#,##0.00 \"EUR\"")));
    const QDate day(2023, 3, 15);

    // With a cover sheet first, reading the second sheet shows that the saved active sheet is
    // used.
    book.addSheet(QStringLiteral("Deckblatt")).row(1, {"nur Deckblatt"});
    book.addSheet(QStringLiteral("LV Rohbau"))
        .row(1, {"Position-Nr.", "Größe «Maß» äöüß"})
        .row(2, {num(12.5), num(42), num(-3.75), num(1234.5).withFormat(money)})
        .row(3, {boolean(true), boolean(false)})
        .row(4, {date(day, dayMonthYear), date(day, builtinDate), num(45000)}) // a serial without a date format stays a number
        .row(5, {formula(QStringLiteral("=1+2"), 3.0), formula(QStringLiteral("=\"A\"&\"B\""), QStringLiteral("AB")),
                 formula(QStringLiteral("=\"\""), QString())}) // an empty text is a result
        .row(6, {"Position-Nr."})                              // the same shared string again
        .row(7, {{}, {}, {}, "letzte"});
    // Index 1 is the second sheet, LV Rohbau, as the Name check below expects.
    book.setActive(1);
    ASSERT_EQ(book.save(file), QString());

    auto sheet = openActive(file);
    EXPECT_EQ(sheet->Name(), QStringLiteral("LV Rohbau"));
    const struct {
        int row, column;
        QString text;
    } cases[] = {
        {1, 1, QStringLiteral("Position-Nr.")},
        {1, 2, QStringLiteral("Größe «Maß» äöüß")},
        {2, 1, QStringLiteral("12,5")},
        {2, 2, QStringLiteral("42")},
        {2, 3, QStringLiteral("-3,75")},
        {2, 4, QStringLiteral("1234,5")},
        {3, 1, QStringLiteral("WAHR")},
        {3, 2, QStringLiteral("FALSCH")},
        {4, 1, regionalDate(2023, 3, 15)},
        {4, 2, regionalDate(2023, 3, 15)},
        {4, 3, QStringLiteral("45000")},
        {5, 1, QStringLiteral("3")},
        {5, 2, QStringLiteral("AB")},
        {6, 1, QStringLiteral("Position-Nr.")},
        {7, 4, QStringLiteral("letzte")},
        {7, 1, QString()},
        {100, 20, QString()},
    };
    // Numbers use the comma as decimal separator and booleans read as WAHR and FALSCH. 1234,5
    // shows the money format is not applied to the text.
    for (const auto& c : cases)
        EXPECT_EQ(sheet->CellText(c.row, c.column), c.text) << "row " << c.row << " column " << c.column;
    // Row 7 is the last row written, so the used range spans 7 rows; row 100, read above, lies
    // outside it and gives an empty text.
    EXPECT_EQ(sheet->UsedRangeRowCount(), 7);
    // Formulas written with their results are not faulty, the empty text included.
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(sheet->CellFaultAt(5, column), CellFault::None) << column;
    // C5 holds a formula whose result is the empty text; it reads as empty text, like a blank
    // cell.
    EXPECT_EQ(sheet->CellText(5, 3), QString());
}

// Shared string 0 joins its runs to "fett und normal" and leaves out the phonetic part. Shared
// string 1's _x000D_ escape becomes a carriage return before the literal line break. Rows 3 and 4
// place cells that have no reference.
TEST_F(XlsxReader, InlineStringsRichTextEscapesAndCellsWithoutReferences)
{
    XlsxPackage package;
    package.sharedStrings = "<si><r><t>fett</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> und normal</t></r>"
                            "<rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh></si>"
                            "<si><t>Zeile 1_x000D_\nZeile 2</t></si>";
    package.sheets.push_back({"Blatt", "<row r=\"1\">" + cell("A1", " t=\"inlineStr\"", "<is><t>inline</t></is>") +
                                           cell("B1", " t=\"inlineStr\"", "<is><r><t>ge</t></r><r><t>teilt</t></r></is>") +
                                           cell("C1", " t=\"s\"", "<v>0</v>") + cell("D1", " t=\"s\"", "<v>1</v>") +
                                           "</row>"
                                           // No r on the cells: they follow one another from column A.
                                           "<row r=\"3\"><c><v>1</v></c><c t=\"inlineStr\"><is><t>zwei</t></is></c><c><v>3</v></c></row>"
                                           // No r on the row either: the row after the last one.
                                           "<row><c><v>4</v></c>" +
                                           cell("C4", "", "<v>5</v>") + "<c><v>6</v></c></row>"});
    auto sheet = openActive(writeXlsx(path(QStringLiteral("inline.xlsx")), package));

    EXPECT_EQ(sheet->CellText(1, 1), QStringLiteral("inline"));
    EXPECT_EQ(sheet->CellText(1, 2), QStringLiteral("geteilt"));
    EXPECT_EQ(sheet->CellText(1, 3), QStringLiteral("fett und normal"));
    EXPECT_EQ(sheet->CellText(1, 4), QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(sheet->CellText(3, 1), QStringLiteral("1"));
    EXPECT_EQ(sheet->CellText(3, 2), QStringLiteral("zwei"));
    EXPECT_EQ(sheet->CellText(3, 3), QStringLiteral("3"));
    EXPECT_EQ(sheet->CellText(4, 1), QStringLiteral("4"));
    // C4's explicit reference skips B4, which stays empty, and the next cell without a reference
    // follows it in D4.
    EXPECT_EQ(sheet->CellText(4, 2), QString());
    EXPECT_EQ(sheet->CellText(4, 3), QStringLiteral("5"));
    EXPECT_EQ(sheet->CellText(4, 4), QStringLiteral("6"));
    // The row without r becomes row 4, right after row 3.
    EXPECT_EQ(sheet->UsedRangeRowCount(), 4);
}

// A workbook written without a shared string table repeats its texts in
// every cell; the sheet holds each distinct text once, and a cell written
// later changes only itself.
TEST_F(XlsxReader, EqualTextsOfCellsAreHeldOnce)
{
    // Every Mauerwerk cell, whether inline, a formula's string result or shared string 0, must end
    // up with one text index, and so must the two #NV error values.
    const std::string wall = "<is><t>Mauerwerk</t></is>";
    XlsxPackage package;
    package.sharedStrings = "<si><t>Mauerwerk</t></si>";
    package.sheets.push_back({"Blatt", "<row r=\"1\">" + cell("A1", " t=\"inlineStr\"", wall) + cell("B1", " t=\"e\"", "<v>#NV</v>") +
                                           "</row><row r=\"2\">" + cell("A2", " t=\"inlineStr\"", wall) +
                                           cell("B2", " t=\"e\"", "<v>#NV</v>") + cell("C2", " t=\"inlineStr\"", "<is><t>Beton</t></is>") +
                                           "</row><row r=\"3\">" + cell("A3", " t=\"str\"", "<f>A1</f><v>Mauerwerk</v>") +
                                           cell("B3", " t=\"s\"", "<v>0</v>") + "</row>"});
    const QString file = writeXlsx(path(QStringLiteral("wiederholt.xlsx")), package);

    // loadWorkbook exposes the raw cells: Cell::text is an index into the sheet's string table,
    // resolved by cells.string. A missing cell yields ~0u.
    const SheetCells cells = loadWorkbook(file).sheets.at(0).cells;
    const auto textOf = [&](int row, int column) {
        const Cell* c = cells.find(row, column);
        return c ? c->text : ~0u;
    };
    EXPECT_EQ(textOf(2, 1), textOf(1, 1));
    EXPECT_EQ(textOf(3, 1), textOf(1, 1));
    EXPECT_EQ(textOf(2, 2), textOf(1, 2));
    EXPECT_NE(textOf(2, 3), textOf(1, 1));
    EXPECT_EQ(cells.string(textOf(1, 1)), QStringLiteral("Mauerwerk"));
    EXPECT_EQ(cells.string(textOf(2, 3)), QStringLiteral("Beton"));
    EXPECT_EQ(cells.string(textOf(3, 2)), QStringLiteral("Mauerwerk"));

    auto sheet = openActive(file);
    // Writing A2 must leave the shared entry alone: A1 and A3, which held the same index, still
    // read Mauerwerk.
    sheet->SetCellText(2, 1, QStringLiteral("Kalksandstein"));
    EXPECT_EQ(sheet->CellText(1, 1), QStringLiteral("Mauerwerk"));
    EXPECT_EQ(sheet->CellText(2, 1), QStringLiteral("Kalksandstein"));
    EXPECT_EQ(sheet->CellText(3, 1), QStringLiteral("Mauerwerk"));
}

// Formula results of every type, and the formulas whose value cannot be
// trusted: saved without a result (no <v>, or an empty one) or an error.
TEST_F(XlsxReader, FormulaResultsAndFaultyCells)
{
    // Case i lands in column i+1 of row 2 (A2 to L2), and the checking loop relies on that order.
    // An error value is a fault, and so is a formula whose v is missing, empty or blank, including
    // a shared formula that only names its group.
    const struct {
        const char* ref;
        std::string attrs, inner;
        QString text;
        CellFault fault;
    } cases[] = {
        {"A2", "", "<f>1/4</f><v>0.25</v>", QStringLiteral("0,25"), CellFault::None},
        {"B2", " t=\"str\"", "<f>\"a\"&amp;\"b\"</f><v>ab</v>", QStringLiteral("ab"), CellFault::None},
        {"C2", " t=\"b\"", "<f>1=1</f><v>1</v>", QStringLiteral("WAHR"), CellFault::None},
        {"D2", " t=\"e\"", "<f>1/0</f><v>#DIV/0!</v>", QStringLiteral("#DIV/0!"), CellFault::ErrorValue},
        {"E2", " t=\"e\"", "<v>#REF!</v>", QStringLiteral("#REF!"), CellFault::ErrorValue},
        {"F2", "", "<f>A2*2</f>", QString(), CellFault::FormulaWithoutResult},
        {"G2", "", "<f>A2*2</f><v/>", QString(), CellFault::FormulaWithoutResult},
        {"H2", " t=\"n\"", "<f>A2*2</f><v> </v>", QString(), CellFault::FormulaWithoutResult},
        {"I2", " t=\"str\"", "<f>B2</f>", QString(), CellFault::FormulaWithoutResult},
        {"J2", "", "<f t=\"shared\" si=\"0\"/>", QString(), CellFault::FormulaWithoutResult},
        {"K2", " t=\"str\"", "<f>\"\"</f><v></v>", QString(), CellFault::None}, // ="" gives the empty text
        {"L2", "", "<v/>", QString(), CellFault::None},                         // no formula: an empty cell
    };
    std::string row;
    for (const auto& c : cases)
        row += cell(c.ref, c.attrs, c.inner);
    XlsxPackage package;
    // A formula without result alone in the last row, beyond every other column.
    package.sheets.push_back({"Formeln", "<row r=\"2\">" + row + "</row><row r=\"9\">" + cell("N9", "", "<f>SUMME(A2:A3)</f>") + "</row>"});
    auto sheet = openActive(writeXlsx(path(QStringLiteral("formeln.xlsx")), package));
    for (int column = 1; column <= int(std::size(cases)); ++column) {
        const auto& c = cases[column - 1];
        EXPECT_EQ(sheet->CellText(2, column), c.text) << c.ref;
        EXPECT_EQ(sheet->CellFaultAt(2, column), c.fault) << c.ref;
    }
    EXPECT_EQ(sheet->CellFaultAt(9, 14), CellFault::FormulaWithoutResult);
    // A3 was never written and has no fault.
    EXPECT_EQ(sheet->CellFaultAt(3, 1), CellFault::None);
    // Such a cell is used: rows 2 to 9, columns up to N.
    EXPECT_EQ(sheet->UsedRangeRow(), 2);
    EXPECT_EQ(sheet->UsedRangeRowCount(), 8);
    EXPECT_EQ(sheet->UsedRangeLastColumn(), 14);

    // The export writes both as they read: the error's code, an empty field.
    const auto* engineSheet = dynamic_cast<const EngineWorksheet*>(sheet.get());
    ASSERT_NE(engineSheet, nullptr);
    const QList<QByteArray> lines = writeCsv(engineSheet->cells(), u';', TextStyle::regional()).split('\n');
    // The CSV starts at row 1 with an empty line, and each of the nine rows ends in \r\n.
    // Splitting on \n leaves an empty piece after the last, so there are 10 pieces. Each row has
    // 14 fields, A to N, hence 13 separators.
    ASSERT_EQ(lines.size(), 10); // nine lines and the empty rest after the last
    // Row 2: the errors are written as their codes; the formulas without result in F2 to J2 and
    // the empty K2 and L2 become empty fields.
    EXPECT_EQ(lines[1], "0,25;ab;WAHR;#DIV/0!;#REF!;;;;;;;;;\r");
    EXPECT_EQ(lines[8], ";;;;;;;;;;;;;\r");

    // A cell written with a text is that text, without a fault.
    sheet->SetCellText(2, 4, QStringLiteral("0"));
    sheet->SetCellText(2, 6, QStringLiteral("12"));
    sheet->SetCellText(9, 14, QString());
    EXPECT_EQ(sheet->CellFaultAt(2, 4), CellFault::None);
    EXPECT_EQ(sheet->CellFaultAt(2, 6), CellFault::None);
    EXPECT_EQ(sheet->CellText(2, 6), QStringLiteral("12"));
    EXPECT_EQ(sheet->CellFaultAt(9, 14), CellFault::None);
    // Only row 2 is left, since N9 no longer counts as used.
    EXPECT_EQ(sheet->UsedRangeRowCount(), 1);
}

// With date1904 set, 43538 is 15.03.2023 and 0 is 01.01.1904. Styles are cellXfs indices: 1 uses
// custom 164, 2 custom 165, 3 built-in 14 and 0 General. The cellStyleXfs entry with id 14 must
// not turn style 0 into a date.
TEST_F(XlsxReader, DatesInThe1904SystemAndByStyle)
{
    XlsxPackage package;
    package.workbookHead = "<workbookPr date1904=\"1\"/>";
    package.styles = "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
                     "<numFmt numFmtId=\"165\" formatCode=\"0.00&quot;d&quot;\"/></numFmts>"
                     "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                     "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
                     "<xf numFmtId=\"14\"/></cellXfs>";
    package.sheets.push_back({"Daten", "<row r=\"3\">" + cell("A3", " s=\"1\"", "<v>43538</v>") + cell("B3", " s=\"2\"", "<v>43538</v>") +
                                           cell("C3", " s=\"3\"", "<v>0</v>") + cell("D3", " s=\"0\"", "<v>43538</v>") +
                                           cell("E3", " s=\"99\"", "<v>7</v>") + "</row>"});
    auto sheet = openActive(writeXlsx(path(QStringLiteral("1904.xlsx")), package));
    EXPECT_EQ(sheet->CellText(3, 1), regionalDate(2023, 3, 15));
    EXPECT_EQ(sheet->CellText(3, 2), QStringLiteral("43538")); // quoted "d" is no day
    EXPECT_EQ(sheet->CellText(3, 3), regionalDate(1904, 1, 1));
    // Style 0 is General, so the serial stays a number.
    EXPECT_EQ(sheet->CellText(3, 4), QStringLiteral("43538"));
    EXPECT_EQ(sheet->CellText(3, 5), QStringLiteral("7")); // an unknown style is a plain number
}

// Targets start with /xl/ here. Of the two workbookView elements the first decides, and its
// activeTab 1 names the second sheet.
TEST_F(XlsxReader, AbsoluteTargetsAndTheSavedActiveSheet)
{
    XlsxPackage package;
    package.absoluteTargets = true;
    package.workbookHead = "<bookViews><workbookView activeTab=\"1\"/><workbookView activeTab=\"0\"/></bookViews>";
    package.sheets.push_back({"Erstes", "<row r=\"1\">" + cell("A1", " t=\"inlineStr\"", "<is><t>eins</t></is>") + "</row>"});
    package.sheets.push_back({"Zweites", "<row r=\"1\">" + cell("A1", " t=\"inlineStr\"", "<is><t>zwei</t></is>") + "</row>"});
    const QString file = writeXlsx(path(QStringLiteral("absolut.xlsx")), package);
    auto workbook = app->WorkbooksOpen(file);
    EXPECT_EQ(workbook->ActiveSheet()->Name(), QStringLiteral("Zweites"));
    EXPECT_EQ(workbook->ActiveSheet()->CellText(1, 1), QStringLiteral("zwei"));
    // Looking up a sheet by name ignores case.
    EXPECT_EQ(workbook->Sheets(QStringLiteral("ERSTES"))->CellText(1, 1), QStringLiteral("eins"));

    // Without a saved view, or with an index past the last sheet, the first sheet is active.
    package.workbookHead = "<bookViews><workbookView activeTab=\"7\"/></bookViews>";
    package.absoluteTargets = false;
    auto other = app->WorkbooksOpen(writeXlsx(path(QStringLiteral("relativ.xlsx")), package));
    EXPECT_EQ(other->ActiveSheet()->Name(), QStringLiteral("Erstes"));
}

// 3000 rows, each with r.5 in column A; reading the first, a late and the last row shows that none
// was dropped.
TEST_F(XlsxReader, ALargeSheetKeepsEveryRow)
{
    std::string rows;
    for (int r = 1; r <= 3000; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r) + ".5</v></c></row>";
    XlsxPackage package;
    package.sheets.push_back({"Lang", rows});
    auto sheet = openActive(writeXlsx(path(QStringLiteral("lang.xlsx")), package));
    EXPECT_EQ(sheet->UsedRangeRowCount(), 3000);
    EXPECT_EQ(sheet->CellText(1, 1), QStringLiteral("1,5"));
    EXPECT_EQ(sheet->CellText(2999, 1), QStringLiteral("2999,5"));
    EXPECT_EQ(sheet->CellText(3000, 1), QStringLiteral("3000,5"));
}

} // namespace
} // namespace excel::test
