#include "conversion/SheetExport.h"
#include "../excel/TestFiles.h"
#include "RunFixture.h"
#include "TestSupport.h"

#include <QFileInfo>

using namespace conversion;
using namespace conversion::testing;

namespace {
using testsupport::readFile;
} // namespace

TEST(MacheDirName, RemovesEveryTrailingSeparator)
{
    EXPECT_EQ(MacheDirName(QString()), QString());
    EXPECT_EQ(MacheDirName(QStringLiteral("/tmp")), QStringLiteral("/tmp"));
    EXPECT_EQ(MacheDirName(QStringLiteral("/tmp//")), QStringLiteral("/tmp"));
    EXPECT_EQ(MacheDirName(QStringLiteral("C:\\Temp\\\\")), QStringLiteral("C:\\Temp"));
}

class DelHeadlinesTest : public RunFixture {};

TEST_F(DelHeadlinesTest, RemovesTheLinesDownToTheHeading)
{
    struct Case {
        QByteArray before;
        int headlineRows;
        QByteArray after;
    };
    const Case cases[] = {
        {"K1\r\nK2\r\nK3\r\nK4\r\nK5\r\nPosition-Nr.;Text\r\nH;Hinweis\r\n1;Pos;1;m\r\n", 6, "H;Hinweis\r\n1;Pos;1;m\r\n"},
        {"x\r\nPOSITION-NR.;a\r\ny\r\n", 2, "y\r\n"},
        {"x\nposition-nr.\ry\r\n\r\nz", 2, "y\r\n\r\nz\r\n"},
        {"a\r\nb;Position-Nr.\r\n", 2, ""},
        {"a\r\nb\r\n", 0, "a\r\nb\r\n"}, // no heading: the file stays as it was
        {"", 0, ""},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        const QString path = dir.filePath(QStringLiteral("tmp.csv"));
        ASSERT_TRUE(testsupport::writeFile(path, c.before));
        state.headline_rows = 0;
        DelHeadlines(path, state, frontEnd);
        EXPECT_EQ(state.headline_rows, c.headlineRows);
        EXPECT_EQ(readFile(path), c.after);
    }
    EXPECT_TRUE(frontEnd.messages.isEmpty());
}

TEST_F(DelHeadlinesTest, UnreadableFileIsReported)
{
    const QString path = dir.filePath(QStringLiteral("fehlt/tmp.csv"));
    DelHeadlines(path, state, frontEnd);
    ASSERT_EQ(frontEnd.messages.size(), 1);
    EXPECT_TRUE(frontEnd.messages[0].startsWith(QStringLiteral("DelHeadlines, Problem beim Laden von ") + path +
                                                QStringLiteral("\n\nEInOutError : ")));
}

TEST_F(DelHeadlinesTest, ExportWritesAPrivateFileAndJoinsLinesOfColumnB)
{
    openSheet({QStringLiteral("Position-Nr.;Text;Menge;Einheit"), QStringLiteral("1;\"zwei\nZeilen\";1;m")});
    const QString path = makeTempCsvPath();
    EXPECT_EQ(makeTempCsvPath(), path) << "every run uses the one file again";
    EXPECT_TRUE(path.startsWith(dir.path() + QStringLiteral("/varnelo-")));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/tmp.csv")));
    EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther),
              QFile::Permissions());

    auto sheet = session.excel_sheet;
    const ExportResult result = ExportSheet(path, session, state, frontEnd);
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    EXPECT_FALSE(session.excel_app); // released in every case
    EXPECT_EQ(state.headline_rows, 1);
    EXPECT_EQ(readFile(path), "1;zwei Zeilen;1;m\r\n");
    EXPECT_EQ(sheet->CellText(2, 2), QStringLiteral("zwei Zeilen")); // also in the open workbook

    const ExportResult again = ExportSheet(path, session, state, frontEnd);
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.failure.startsWith(QStringLiteral("ESpreadsheetError : ")));
}

// Line breaks and control characters in any cell down to the last used row
// become blanks, also where the sheet's top rows are empty (its used range
// then starts below row 1); only the tab stays.
TEST_F(DelHeadlinesTest, ExportBlanksControlCharactersInEveryCellDownToTheLastRow)
{
    openSheet({QString(), QString(), QStringLiteral("Position-Nr.;Text;Menge;Einheit;Bemerkung"),
               QStringLiteral("\"1.\n\";\"LV-Gruppe\r\nRohbau\""), QStringLiteral("1.1;\"a\rb\";1;\"m\n\";\"x\ty\""),
               QStringLiteral("1.2;\"c\x1a\x01"
                              "d\";2;m;\"e\r\n\r\nf\""),
               QStringLiteral("1.3;\"g\nh\";\"3\n5\";m\x7f")});
    const QString path = makeTempCsvPath();
    const ExportResult result = ExportSheet(path, session, state, frontEnd);
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    EXPECT_EQ(state.headline_rows, 3);
    EXPECT_EQ(readFile(path).toStdString(), "1. ;LV-Gruppe Rohbau;;;\r\n"
                                            "1.1;a b;1;m ;x\ty\r\n"
                                            "1.2;c  d;2;m;e  f\r\n"
                                            "1.3;g h;3 5;m ;\r\n");
}

// A letter stored decomposed ("u" and a combining diaeresis, as some
// programs write it) reaches the exported file as the one letter "ü".
TEST_F(DelHeadlinesTest, ExportComposesDecomposedLetters)
{
    excel::test::XlsxPackage package;
    package.sheets = {{"LV", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Position-Nr.</t></is></c></row>)"
                             "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>Mu\xCC\x88ller</t></is></c></row>"}};
    openWorkbook(excel::test::writeXlsx(dir.filePath(QStringLiteral("lv.xlsx")), package));
    const QString path = makeTempCsvPath();
    const ExportResult result = ExportSheet(path, session, state, frontEnd);
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    EXPECT_EQ(readFile(path), "1;M\xFCller\r\n");
}
