/*
 * Drives ConversionRun through RunFixture with small sheets given as semicolon-separated rows and
 * checks the whole result. The checks cover the records written, the events, messages and fatal
 * texts the recording front end collected, the run state, and what stays on disk. Loops over cases
 * call TearDown and SetUp themselves, so each case starts with a fresh fixture, and they reset the
 * front end before the next case. Write failures are caused with a file size limit, and bad cells
 * with hand-written sheet XML.
 */
#include "../excel/TestFiles.h"
#include "RunFixture.h"
#include "TestSupport.h"

#include <QDate>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

using namespace conversion;
using namespace conversion::testing;

namespace {

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

// Expected header records by type 0 to 2; any other type gives the last record. Record 1 contains
// runDay() formatted as ddMMyyyy, so the expectation follows the day the test runs.
QByteArray headerLine(int type)
{
    switch (type) {
    case 0:
        return "00" + blanks(8) + "83L" + blanks(49);
    case 1:
        return "01LV" + blanks(38) + blanks(8) + runDay().toString(QStringLiteral("ddMMyyyy")).toLatin1() + blanks(16);
    case 2:
        return "02Projekt" + blanks(53) + blanks(12);
    default:
        return "03Kunde" + blanks(55) + blanks(12);
    }
}

using testsupport::FileSizeLimit;

} // namespace

// Adds nothing; all setup and helpers come from RunFixture.
class ConversionRunTest : public RunFixture {};

TEST_F(ConversionRunTest, NoteBelowTheFirstPositionIsWrittenOnceInItsPlace)
{
    // Row 1 is a title, row 2 the heading, and the first position stands in row 4, which is why
    // run(4) follows. The note row "H" lies between two positions.
    openSheet({
        QStringLiteral("Titel"),
        QStringLiteral("Position-Nr.;Text;Menge;Einheit"),
        QStringLiteral("1.;LV-Gruppe Rohbau"),
        QStringLiteral("1.10;Mauerwerk;12,5;m²"),
        QStringLiteral("H;Hinweis"),
        QStringLiteral("1.20;Putz;3;m²"),
    });
    EXPECT_EQ(run(4), ConversionRun::Outcome::Finished);
    // Every record ends with a six-digit running number from 000001. The note appears exactly
    // once, as its 20/26 records between the two positions.
    const QList<QByteArray> expected = {
        headerLine(0) + "1PPI00000"
                        "90 000001",
        headerLine(1) + "000002",
        headerLine(2) + "000003",
        headerLine(3) + "000004",
        "111        N" + blanks(62) + "000005",
        "12Rohbau" + blanks(66) + "000006",
        "21110      NNN" + blanks(9) + "00000012500m\xFD  " + blanks(36) + "000007",
        "20" + blanks(72) + "000008",
        "26   Hinweis" + blanks(48) + blanks(14) + "000009",
        "21120      NNN" + blanks(9) + "00000003000m\xFD  " + blanks(36) + "000010",
        "311        " + blanks(63) + "000011",
        "99" + blanks(19) + "1900" + blanks(44) +
            "00002"
            "000012",
    };
    EXPECT_EQ(lines(), expected);
    // A finished run records the button state, one walk over the rows, and "fertig", in that
    // order.
    EXPECT_EQ(frontEnd.events, (QStringList{QStringLiteral("buttons 0 0"), QStringLiteral("walk"), QStringLiteral("fertig")}));
    EXPECT_TRUE(frontEnd.messages.isEmpty()) << frontEnd.messages.join(u'|').toStdString();
    // Label2 counts grid rows from 0, up to the row past the last line.
    EXPECT_EQ(frontEnd.rows, (std::vector<int>{1, 2, 2, 3, 4}));
    // After the run the flag is cleared and the output file is closed.
    EXPECT_FALSE(state.run_active);
    EXPECT_FALSE(state.d83_file.isOpen());
}

TEST_F(ConversionRunTest, PressesDuringTheExportAndAfterTheRunStartNothing)
{
    openSheet({QStringLiteral("Position-Nr."), QStringLiteral("1;Pos;1;m")});
    ConversionRun conversionRun(frontEnd, tender);
    int presses = 0;
    // Hooked into event servicing, which runs during the export. Each nested press runs the same
    // ConversionRun again and must start nothing.
    frontEnd.onServiceEvents = [&] {
        ++presses;
        run(2, &conversionRun);
    };
    EXPECT_EQ(run(2, &conversionRun), ConversionRun::Outcome::Finished);
    EXPECT_GT(presses, 0);
    // Cleared so the next run does not recurse through the hook.
    frontEnd.onServiceEvents = nullptr;
    // A press after the run has finished: the single "walk" and six records show it started no
    // second walk.
    run(2, &conversionRun);
    EXPECT_EQ(frontEnd.events.count(QStringLiteral("walk")), 1);
    EXPECT_EQ(lines().size(), 6); // header, one position, trailer
}

TEST_F(ConversionRunTest, FailedExportIsReportedAndLeavesTheWindowWaiting)
{
    openSheet({QStringLiteral("1;Pos;1;m")});
    // With the spreadsheet application gone the export fails. The run then ends before any event
    // or record and shows one message.
    session.excel_app.reset();
    EXPECT_EQ(run(1), ConversionRun::Outcome::ExportFailed);
    ASSERT_EQ(frontEnd.messages.size(), 1);
    EXPECT_TRUE(frontEnd.messages[0].startsWith(QStringLiteral("Die Tabelle konnte nicht exportiert werden.\n\nESpreadsheetError : ")));
    EXPECT_TRUE(frontEnd.events.isEmpty());
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(ConversionRunTest, FatalErrorsNameTheSheetRow)
{
    struct Case {
        QStringList sheet;
        int firstRow;
        QString message;
        int linesKept;
    };
    // The cases are a row without an ordinal number, a quantity with a decimal point (the first
    // test's accepted "12,5" uses a comma), and a first-position cell whose text the export drops
    // with the heading.
    const Case cases[] = {
        {{QStringLiteral("Kopf"), QStringLiteral("Position-Nr."), QStringLiteral("1;Pos;1;m"), QStringLiteral(";;;"),
          QStringLiteral(";ohne OZ;2;m")},
         3,
         QStringLiteral("Fehlende Positionsnummer in der Zeile 5\n\nProgrammabbruch!"),
         5},
        {{QStringLiteral("Position-Nr."), QStringLiteral("1;Pos;1;m"), QStringLiteral("2;Pos;12.5;m")},
         2,
         QStringLiteral("Ungültige Menge \"12.5\" in der Zeile 3\n\nProgrammabbruch!"),
         5},
        // The first position's cell stands above the heading line, which the export removes.
        {{QStringLiteral("x"), QStringLiteral("7;Pos;1;m"), QStringLiteral("Position-Nr."), QStringLiteral("1;Pos;1;m")},
         2,
         QStringLiteral("Die erste Positionsnummer 7\n wurde im csvReader nicht gefunden.\ncsvReader-Zeile:\n\nProgrammabbruch!"),
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Restarts the fixture by hand for each case; gtest still calls SetUp and TearDown once
        // around the whole test.
        TearDown();
        SetUp();
        openSheet(c.sheet);
        EXPECT_EQ(run(c.firstRow), ConversionRun::Outcome::Fatal);
        // Each fatal text ends with keptLine() from the fixture.
        EXPECT_EQ(frontEnd.fatal, QStringList{c.message + keptLine()});
        // The records written before the abort stay in the kept file.
        EXPECT_EQ(lines(0, keptPath()).size(), c.linesKept);
        EXPECT_FALSE(QFileInfo::exists(outputPath)) << "the new output's placeholder is removed again";
        EXPECT_FALSE(state.run_active);
        // Clears what this case recorded, so the next case's checks see only its own events.
        frontEnd = RecordingFrontEnd();
    }
}

TEST_F(ConversionRunTest, WriteErrorsEndTheRunWithTheirMessages)
{
    struct Case {
        int linesAllowed;
        QString fatal;
        QString message;
        ConversionRun::Outcome outcome;
    };
    const QStringList sheet = {QStringLiteral("Position-Nr."), QStringLiteral("H;Vorbemerkung"), QStringLiteral("1;Pos;1;m"),
                               QStringLiteral(";Langtext")};
    // Each case lets the file grow by linesAllowed times 82 bytes. The write that crosses the
    // limit fails, and the record type being written decides the message. With 8 records allowed
    // the run ends Incomplete with an EInOutError message instead of a fatal text.
    const Case cases[] = {
        {4, QStringLiteral("Hinweistext-Verarbeitungsfehler, Typ 20\rin der Zeile 2\n\nProgrammabbruch!"), QString(),
         ConversionRun::Outcome::Fatal},
        {6, QStringLiteral("Kritischer Verarbeitungsfehler, Typ 21\nin der Zeile 3\n\nProgrammabbruch!"), QString(),
         ConversionRun::Outcome::Fatal},
        // A failed text line ends the run at once, with the one message of its row.
        {7, QStringLiteral("Kritischer Verarbeitungsfehler, Typ 26\nin der Zeile 4\n\nProgrammabbruch!"), QString(),
         ConversionRun::Outcome::Fatal},
        {8, QString(), QStringLiteral("EInOutError : "), ConversionRun::Outcome::Incomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linesAllowed);
        TearDown();
        SetUp();
        openSheet(sheet);
        {
            // The limit lives only in this block, so it is lifted before the checks read the kept
            // file.
            const FileSizeLimit limit(82 * c.linesAllowed);
            EXPECT_EQ(run(3), c.outcome);
        }
        if (c.fatal.isEmpty())
            EXPECT_TRUE(frontEnd.fatal.isEmpty());
        else
            EXPECT_EQ(frontEnd.fatal, QStringList{c.fatal + keptLine()});
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(frontEnd.messages.join(u'|').contains(c.message)) << frontEnd.messages.join(u'|').toStdString();
            EXPECT_TRUE(frontEnd.messages.last().endsWith(keptLine())) << frontEnd.messages.join(u'|').toStdString();
            EXPECT_EQ(frontEnd.events.last(), QStringLiteral("fertig"));
        }
        // The kept file holds exactly the records that fit under the limit.
        EXPECT_EQ(lines(0, keptPath()).size(), c.linesAllowed);
        EXPECT_FALSE(QFileInfo::exists(outputPath)) << "the new output's placeholder is removed again";
        frontEnd = RecordingFrontEnd();
    }
}

// A formula stored without its result and an error value in columns A to
// E below the heading end the run before its first record; the window
// waits again and the output stays as it was. Beyond column E nothing is read.
TEST_F(ConversionRunTest, FaultyCellsEndTheRunBeforeItsFirstRecord)
{
    // Raw sheet XML: row 1 is the heading, row 2 one position, and row 3 changes per case.
    const std::string heading = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Position-Nr.</t></is></c></row>)";
    const std::string position = R"(<row r="2"><c r="A2"><v>1</v></c><c r="B2" t="inlineStr"><is><t>Pos</t></is></c>)"
                                 R"(<c r="C2"><v>1</v></c><c r="D2" t="inlineStr"><is><t>m</t></is></c></row>)";
    const struct {
        std::string row3;
        QString message;
    } cases[] = {
        {R"(<row r="3"><c r="C3"><f>2*3</f></c></row>)",
         QStringLiteral("Die Zelle C3 enthält eine Formel ohne gespeichertes Ergebnis. "
                        "Bitte die Arbeitsmappe in der Tabellenkalkulation öffnen und speichern.")},
        {R"(<row r="3"><c r="A3" t="e"><v>#REF!</v></c></row>)", QStringLiteral("Die Zelle A3 enthält den Fehlerwert #BEZUG!.")},
        {R"(<row r="3"><c r="E3" t="e"><v>#N/A</v></c></row>)", QStringLiteral("Die Zelle E3 enthält den Fehlerwert #NV.")},
        {R"(<row r="3"><c r="F3" t="e"><v>#DIV/0!</v></c></row>)", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row3);
        TearDown();
        SetUp();
        excel::test::XlsxPackage package;
        package.sheets = {{"LV", heading + position + c.row3}};
        openWorkbook(excel::test::writeXlsx(dir.filePath(QStringLiteral("lv.xlsx")), package));
        // An error value in column F lies beyond the columns read, so the run finishes.
        if (c.message.isEmpty()) {
            EXPECT_EQ(run(2), ConversionRun::Outcome::Finished);
            continue;
        }
        // A refused run shows just the cell's message: no events, no fatal text, no records and no
        // kept file.
        EXPECT_EQ(run(2), ConversionRun::Outcome::Refused);
        EXPECT_EQ(frontEnd.messages, QStringList{c.message});
        EXPECT_TRUE(frontEnd.events.isEmpty()) << frontEnd.events.join(u'|').toStdString();
        EXPECT_TRUE(frontEnd.fatal.isEmpty());
        EXPECT_TRUE(lines().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(keptPath()));
        frontEnd = RecordingFrontEnd();
    }
}

// The run checks the first-position cell itself, whatever the window let
// through: an empty cell or a heading ends the run before its first record.
TEST_F(ConversionRunTest, FirstPositionCellFailingTheCheckEndsTheRunBeforeAnyRecord)
{
    // Row 1 holds the heading and row 3 lies past the last row, so its cell is empty.
    for (const int firstRow : {1, 3}) {
        SCOPED_TRACE(firstRow);
        TearDown();
        SetUp();
        openSheet({QStringLiteral("Position-Nr."), QStringLiteral("1;Pos;1;m")});
        EXPECT_EQ(run(firstRow), ConversionRun::Outcome::Fatal);
        // The fatal text quotes the cell as it stands: the heading text, or nothing for the empty
        // cell.
        const QString cell = firstRow == 1 ? QStringLiteral("Position-Nr.") : QString();
        EXPECT_EQ(frontEnd.fatal,
                  QStringList{QStringLiteral(
                                  "Die erste Positionsnummer %1\n wurde im csvReader nicht gefunden.\ncsvReader-Zeile:\n\nProgrammabbruch!")
                                  .arg(cell)});
        EXPECT_FALSE(QFileInfo::exists(outputPath)) << "the new output's placeholder is removed again";
        EXPECT_FALSE(QFileInfo::exists(keptPath()));
        frontEnd = RecordingFrontEnd();
    }
}
