#include "conversion/SheetExport.h"
#include "../excel/TestFiles.h"
#include "RunFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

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
    EXPECT_TRUE(path.startsWith(dir.path() + QStringLiteral("/varnelo-")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".csv")));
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

// Two runs at the same moment each get a file of their own, created empty
// and only for the user, and a run's file goes when the run is done with it.
TEST_F(DelHeadlinesTest, EveryRunGetsAFileOfItsOwn)
{
    RunCsvFile first;
    RunCsvFile second;
    first.create();
    second.create();
    EXPECT_NE(first.path(), second.path());
    for (const RunCsvFile* file : {&first, &second}) {
        const QFileInfo info(file->path());
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
        EXPECT_EQ(info.path(), QStringLiteral("%1/varnelo-%2").arg(dir.path()).arg(::getuid()));
    }
    // One run's export does not touch the other's file.
    openSheet({QStringLiteral("Position-Nr.;Text;Menge;Einheit"), QStringLiteral("1;Eins;1;m")});
    ASSERT_TRUE(ExportSheet(first.path(), session, state, frontEnd).ok);
    EXPECT_EQ(readFile(first.path()), "1;Eins;1;m\r\n");
    EXPECT_EQ(readFile(second.path()), QByteArray());

    const QString firstPath = first.path();
    first.remove();
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    const QString secondPath = second.path();
    {
        RunCsvFile third;
        third.create();
        second.remove();
        EXPECT_TRUE(QFileInfo::exists(third.path()));
    }
    EXPECT_FALSE(QFileInfo::exists(secondPath));
    EXPECT_EQ(QDir(QFileInfo(secondPath).path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "a file was left behind";
}

// A TMPDIR that names a file (or no usable folder) is passed over for the
// system's temporary folder, where the file is made privately again.
TEST_F(DelHeadlinesTest, AnUnusableTmpdirFallsBackToTheSystemFolder)
{
    const QString file = dir.filePath(QStringLiteral("keinOrdner"));
    ASSERT_TRUE(testsupport::writeFile(file, "x"));
    for (const QString& tmpdir : {file, dir.filePath(QStringLiteral("fehlt"))}) {
        qputenv("TMPDIR", QFile::encodeName(tmpdir));
        RunCsvFile csv;
        csv.create();
        EXPECT_TRUE(csv.path().startsWith(QStringLiteral("/tmp/varnelo-"))) << csv.path().toStdString();
        EXPECT_EQ(QFileInfo(QFileInfo(csv.path()).path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
    }
    EXPECT_EQ(testsupport::readFile(file), "x");
}
