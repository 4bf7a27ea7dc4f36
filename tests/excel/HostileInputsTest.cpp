// Small workbooks made to hurt the engine: one cell far out in an .ods and
// an .xlsx, parts in other encodings or with bytes that are no UTF-8, and
// files of other kinds under the name .xls.

#include "EngineFixture.h"
#include "OdsPackage.h"
#include "TestFiles.h"
#include "TestSupport.h"

#include "excel/CsvExport.h"
#include "excel/EngineWorksheet.h"

#include <QFileInfo>

namespace excel::test {
namespace {

using HostileInputs = EngineFixture;

// A heading and one position, and a last cell at XFD1048576 in an .ods:
// the repeated empty rows and cells in between cost a few bytes.
QString farOutOds(const QString& path)
{
    OdsPackage ods;
    ods.tables = R"(<table:table table:name="LV">)"
                 R"(<table:table-row><table:table-cell office:value-type="string"><text:p>Position-Nr.</text:p></table:table-cell>)"
                 R"(</table:table-row><table:table-row><table:table-cell office:value-type="string"><text:p>1</text:p>)"
                 R"(</table:table-cell><table:table-cell office:value-type="string"><text:p>Pos</text:p></table:table-cell>)"
                 R"(</table:table-row><table:table-row table:number-rows-repeated="1048573"><table:table-cell/></table:table-row>)"
                 R"(<table:table-row><table:table-cell table:number-columns-repeated="16383"/>)"
                 R"(<table:table-cell office:value-type="string"><text:p>fern</text:p></table:table-cell></table:table-row>)"
                 R"(</table:table>)";
    ods.activeTable = "LV";
    return writeOds(path, ods);
}

QString farOutXlsx(const QString& path)
{
    XlsxPackage package;
    package.sheets = {{"LV",
                       R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Position-Nr.</t></is></c></row>)"
                       R"(<row r="2"><c r="A2" t="inlineStr"><is><t>1</t></is></c><c r="B2" t="inlineStr"><is><t>Pos</t></is></c></row>)"
                       R"(<row r="1048576"><c r="XFD1048576" t="inlineStr"><is><t>fern</t></is></c></row>)"}};
    return writeXlsx(path, package);
}

// The cells are visited, not the rectangle of 17 billion; the export
// writes the empty rows as empty lines.
TEST_F(HostileInputs, OneCellFarOutCostsOnlyItsOwnCells)
{
    for (const QString& name : {QStringLiteral("fern.ods"), QStringLiteral("fern.xlsx")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = name.endsWith(QStringLiteral(".ods")) ? farOutOds(path(name)) : farOutXlsx(path(name));
        EXPECT_LT(QFileInfo(file).size(), 3000);
        const auto sheet = openActive(file);
        EXPECT_EQ(sheet->UsedRangeRowCount(), 1048576);
        EXPECT_EQ(sheet->UsedRangeLastColumn(), 16384);

        std::vector<std::pair<int, int>> visited;
        sheet->VisitUsedCells(1, 1048576, 16384, [&visited](int row, int column) {
            visited.emplace_back(row, column);
            return true;
        });
        const std::vector<std::pair<int, int>> all = {{1, 1}, {2, 1}, {2, 2}, {1048576, 16384}};
        EXPECT_EQ(visited, all);
        visited.clear();
        // Columns A to E of rows 2 on, stopped at the first cell.
        sheet->VisitUsedCells(2, 1048576, 5, [&visited](int row, int column) {
            visited.emplace_back(row, column);
            return false;
        });
        EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{2, 1}}));

        const auto* engineSheet = dynamic_cast<const EngineWorksheet*>(sheet.get());
        ASSERT_NE(engineSheet, nullptr);
        const QByteArray csv = writeCsv(engineSheet->cells(), u';', TextStyle::regional());
        const QByteArray padding(16383, ';');
        const QByteArray expected = "Position-Nr." + padding + "\r\n1;Pos" + QByteArray(16382, ';') + "\r\n" +
                                    QByteArray("\r\n").repeated(1048573) + padding + "fern\r\n";
        EXPECT_TRUE(csv == expected) << "size " << csv.size() << " instead of " << expected.size();
        app->ActiveWorkbook()->Close(false);
    }
}

std::string contentWith(const std::string& declaration, const std::string& cellText)
{
    std::string text = odsContentHead();
    text.replace(0, text.find("?>") + 2, declaration);
    return text + R"(<table:table table:name="LV"><table:table-row><table:table-cell office:value-type="string"><text:p>)" + cellText +
           "</text:p></table:table-cell></table:table-row></table:table>" + odsContentTail();
}

// A declared single-byte encoding is read as declared; another one is
// refused by name; bytes that are no UTF-8 are refused with the part and
// their offset, never read as "?".
TEST_F(HostileInputs, EncodingsOfOpenDocumentParts)
{
    OdsPackage ods;
    ods.content = contentWith(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "St\xE4rke \xB0");
    auto sheet = openActive(writeOds(path(QStringLiteral("latin1.ods")), ods));
    EXPECT_EQ(sheet->CellText(1, 1), QStringLiteral("Stärke °"));
    app->ActiveWorkbook()->Close(false);

    ods.content = contentWith(R"(<?xml version='1.0' encoding='windows-1252'?>)", "Preis \x80 \x93gut\x94");
    sheet = openActive(writeOds(path(QStringLiteral("cp1252.ods")), ods));
    EXPECT_EQ(sheet->CellText(1, 1), QStringLiteral("Preis € “gut”"));
    app->ActiveWorkbook()->Close(false);

    ods.content = contentWith(R"(<?xml version="1.0" encoding="EBCDIC-DE"?>)", "x");
    writeOds(path(QStringLiteral("ebcdic.ods")), ods);
    expectRefused("ebcdic.ods", "Der Teil \"content.xml\" ist in der Zeichenkodierung \"EBCDIC-DE\" gespeichert");

    // A byte 0xF6 (Latin-1 "ö") in a part that declares UTF-8, and a
    // sequence cut off at the end of a text.
    const std::string utf8 = contentWith(R"(<?xml version="1.0" encoding="UTF-8"?>)", "St\xF6rke");
    ods.content = utf8;
    writeOds(path(QStringLiteral("kaputt.ods")), ods);
    const std::size_t offset = utf8.find('\xF6');
    expectRefused(
        "kaputt.ods",
        QStringLiteral("Der Teil \"content.xml\" enthält fehlerhaftes XML (Byte %1: ungültige UTF-8-Bytefolge, beginnend mit 0xF6)")
            .arg(offset)
            .toUtf8()
            .constData());
    ods.content = contentWith(R"(<?xml version="1.0"?>)", "Ende \xC3");
    writeOds(path(QStringLiteral("abgeschnitten.ods")), ods);
    expectRefused("abgeschnitten.ods", "ungültige UTF-8-Bytefolge, beginnend mit 0xC3");
}

// Files of other kinds named .xls are called what they are.
TEST_F(HostileInputs, OtherKindsOfFilesNamedXls)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* kind;
    } cases[] = {
        {"seite.xls", "<!DOCTYPE html>\n<html><body><table><tr><td>1</td></tr></table></body></html>", "eine HTML-Seite"},
        {"export.xls", "\xEF\xBB\xBFPosition-Nr.;Text;Menge\r\n1;Pos;2\r\n",
         "eine Textdatei mit durch Trennzeichen getrennten Werten (CSV)"},
        {"alt2003.xls", "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"></Workbook>",
         "eine XML-Tabelle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(path(QString::fromLatin1(c.name)), c.bytes));
        expectRefused(c.name, (QStringLiteral("Die Datei \"%1\" ist keine Arbeitsmappe, sondern ").arg(QString::fromLatin1(c.name)) +
                               QString::fromUtf8(c.kind))
                                  .toUtf8()
                                  .constData());
    }
}

} // namespace
} // namespace excel::test
