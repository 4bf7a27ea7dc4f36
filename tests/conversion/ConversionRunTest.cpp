#include "RunFixture.h"

#include <QDate>

#include <csignal>
#include <sys/resource.h>

using namespace conversion;
using namespace conversion::testing;

namespace {

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

QByteArray headerLine(int type)
{
    switch (type) {
    case 0:
        return "00" + blanks(8) + "83L" + blanks(49);
    case 1:
        return "01LV" + blanks(38) + blanks(8) + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")).toLatin1() + blanks(16);
    case 2:
        return "02Projekt" + blanks(53) + blanks(12);
    default:
        return "03Kunde" + blanks(55) + blanks(12);
    }
}

// Lets the output file grow to `bytes` and no further, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

} // namespace

class ConversionRunTest : public RunFixture {};

TEST_F(ConversionRunTest, NoteBelowTheFirstPositionIsWrittenOnceInItsPlace)
{
    openSheet({
        QStringLiteral("Titel"),
        QStringLiteral("Position-Nr.;Text;Menge;Einheit"),
        QStringLiteral("1.;LV-Gruppe Rohbau"),
        QStringLiteral("1.10;Mauerwerk;12,5;m²"),
        QStringLiteral("H;Hinweis"),
        QStringLiteral("1.20;Putz;3;m²"),
    });
    EXPECT_EQ(run(4), ConversionRun::Outcome::Finished);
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
    EXPECT_EQ(frontEnd.events, (QStringList{QStringLiteral("buttons 0 0"), QStringLiteral("walk"), QStringLiteral("fertig")}));
    EXPECT_TRUE(frontEnd.messages.isEmpty()) << frontEnd.messages.join(u'|').toStdString();
    // Label2 counts grid rows from 0, up to the row past the last line.
    EXPECT_EQ(frontEnd.rows, (std::vector<int>{1, 2, 2, 3, 4}));
    EXPECT_FALSE(state.run_active);
    EXPECT_FALSE(state.d83_file.isOpen());
}

TEST_F(ConversionRunTest, PressesDuringTheExportAndAfterTheRunStartNothing)
{
    openSheet({QStringLiteral("Position-Nr."), QStringLiteral("1;Pos;1;m")});
    ConversionRun conversionRun(csvReader, frontEnd);
    int presses = 0;
    frontEnd.onServiceEvents = [&] {
        ++presses;
        run(2, &conversionRun);
    };
    EXPECT_EQ(run(2, &conversionRun), ConversionRun::Outcome::Finished);
    EXPECT_GT(presses, 0);
    frontEnd.onServiceEvents = nullptr;
    run(2, &conversionRun);
    EXPECT_EQ(frontEnd.events.count(QStringLiteral("walk")), 1);
    EXPECT_EQ(lines().size(), 6); // header, one position, trailer
}

TEST_F(ConversionRunTest, FailedExportIsReportedAndLeavesTheWindowWaiting)
{
    openSheet({QStringLiteral("1;Pos;1;m")});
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
        TearDown();
        SetUp();
        openSheet(c.sheet);
        EXPECT_EQ(run(c.firstRow), ConversionRun::Outcome::Fatal);
        EXPECT_EQ(frontEnd.fatal, QStringList{c.message});
        EXPECT_EQ(lines().size(), c.linesKept);
        EXPECT_FALSE(state.run_active);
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
    const Case cases[] = {
        {4, QStringLiteral("Hinweistext-Verarbeitungsfehler, Typ 20\rin der Zeile 2\n\nProgrammabbruch!"), QString(),
         ConversionRun::Outcome::Fatal},
        {6, QStringLiteral("Kritischer Verarbeitungsfehler, Typ 21\nin der Zeile 3\n\nProgrammabbruch!"), QString(),
         ConversionRun::Outcome::Fatal},
        // A failed text line is reported by the line breaker; the run goes on to its trailer, which fails too.
        {7, QString(), QStringLiteral("Langtext < 55\n\nEInOutError : "), ConversionRun::Outcome::Incomplete},
        {8, QString(), QStringLiteral("EInOutError : "), ConversionRun::Outcome::Incomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linesAllowed);
        TearDown();
        SetUp();
        openSheet(sheet);
        {
            const FileSizeLimit limit(82 * c.linesAllowed);
            EXPECT_EQ(run(3), c.outcome);
        }
        if (c.fatal.isEmpty())
            EXPECT_TRUE(frontEnd.fatal.isEmpty());
        else
            EXPECT_EQ(frontEnd.fatal, QStringList{c.fatal});
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(frontEnd.messages.join(u'|').contains(c.message)) << frontEnd.messages.join(u'|').toStdString();
            EXPECT_EQ(frontEnd.events.last(), QStringLiteral("fertig"));
        }
        EXPECT_EQ(lines().size(), c.linesAllowed);
        frontEnd = RecordingFrontEnd();
    }
}
