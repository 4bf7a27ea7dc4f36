// varnelo-compare as a process: the ranking on standard output, the
// findings on standard error, exit 0 when the workbook is written and 2
// when nothing is written, an old output then left as it was; offers of
// another phase and files that are no regular files refused at once; a
// signal ends it with 128 + its number and nothing left behind.
#include "SampleRequest.h"
#include "SheetReading.h"

#include "TestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace comparetest;

namespace {

// Result of one run. exitCode stays -1 when the run does not finish within the wait or does not
// end normally, so a test expecting 0 or 2 fails instead of reading a code that was never set.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the command at the path the build gives as a macro and waits up to 60 seconds. Both
// streams are read only after the process has ended and are decoded as UTF-8. On a timeout it
// returns at once, with exitCode -1 and both texts empty.
CommandRun compareCommand(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // SOURCE_DATE_EPOCH is the conventional variable for a fixed timestamp. Every run gets the
    // same value, so any time the command takes from it cannot make outputs differ between runs.
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1797465600"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VARNELO_COMPARE), args);
    CommandRun run;
    if (!process.waitForFinished(60000))
        return run;
    // A run ended by a crash or an unhandled signal counts as -1, not as whatever exitCode() holds
    // then.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Google Test builds a new fixture for each test, so each test gets its own empty temporary
// folder. The check in OffersOfAnotherPhaseAndNoRegularFilesRefused that no output exists depends
// on this.
class CompareCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        request = sampleRequest();
        // An empty path means the sample request could not be provided, and every test below needs
        // it.
        ASSERT_FALSE(request.isEmpty());
        // Only a path: nothing exists there until a run writes it.
        output = dir.filePath(QStringLiteral("Preisspiegel.xlsx"));
    }

    QTemporaryDir dir;
    QString request;
    QString output;
};

} // namespace

// The ranking is in rank order, not argument order, and the cheapest offer comes first even though
// it is marked incomplete. Distances are taken to the cheapest gross: 27,798.10 / 22,331.66 − 1 ≈
// 0.2448 gives 24,5 %, and 29,068.01 / 22,331.66 − 1 ≈ 0.3017 gives 30,2 %.
TEST_F(CompareCommandTest, RankingOnStandardOutputFindingsOnStandardError)
{
    const CommandRun run = compareCommand({QStringLiteral("--output"), output, request, offerFixture("albers", "x84"),
                                           offerFixture("berger", "d84"), offerFixture("cramer", "x84")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("1. Carl Cramer Bau e.K.: Summe brutto 22.331,66 €, Abstand zum günstigsten 0,0 % (unvollständig)\n"
                                      "2. Hoch- und Tiefbau Albers GmbH: Summe brutto 27.798,10 €, Abstand zum günstigsten 24,5 %\n"
                                      "3. Bauunternehmung Berger KG: Summe brutto 29.068,01 €, Abstand zum günstigsten 30,2 %\n"));
    // Findings go to standard error, one line each, prefixed with the bidder and the item ordinal,
    // in the order the offers were given. The offer given first has none.
    EXPECT_EQ(run.err, QStringLiteral("Bauunternehmung Berger KG: 02.0010: Rechenfehler: Gesamtbetrag im Angebot 6.076,20, Menge × "
                                      "Einheitspreis 6.067,20; es gilt der Einheitspreis\n"
                                      "Carl Cramer Bau e.K.: 01.0010: Menge im Angebot 255, in der Anfrage 250,5; gerechnet mit der Menge "
                                      "der Anfrage\n"
                                      "Carl Cramer Bau e.K.: 02.0020: nicht ausgepreist\n"
                                      "Carl Cramer Bau e.K.: 03.0030: nicht in der Anfrage (im Angebot: „Zulage Brandschutztür T30“, 2 "
                                      "Stk, Einheitspreis 450,00, Gesamtbetrag 900,00); nicht gezählt\n"));
    EXPECT_TRUE(QFileInfo(output).isFile());
}

TEST_F(CompareCommandTest, DefaultOutputBesideTheRequest)
{
    // The request is copied into the temporary folder so that the default output lands there and
    // not beside the shared sample.
    const QString copy = dir.filePath(QStringLiteral("kita.d83"));
    ASSERT_TRUE(QFile::copy(request, copy));
    // Without --output the workbook goes beside the request, named after its base name: kita.d83
    // becomes kita-Preisspiegel.xlsx.
    const CommandRun run = compareCommand({copy, offerFixture("albers", "d84")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("kita-Preisspiegel.xlsx"))).isFile());
}

TEST_F(CompareCommandTest, NothingWrittenAndTheOldOutputKept)
{
    // Known bytes stand in an old output. Every failing case below must leave them exactly as they
    // were.
    ASSERT_TRUE(testsupport::writeFile(output, "alter Preisspiegel"));
    const QString other = dir.filePath(QStringLiteral("fremd.x84"));
    // A well-formed phase 84 offer whose only item is 07.0010. Per its expected message, it shares
    // no item with the request.
    ASSERT_TRUE(testsupport::writeFile(
        other, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA84/3.3\"><GAEBInfo><Version>3.3</Version></GAEBInfo>\n"
               "<Award><DP>84</DP><BoQ><BoQBody><BoQCtgy RNoPart=\"07\"><BoQBody><Itemlist>\n"
               "<Item RNoPart=\"0010\"><Qty>1.000</Qty><QU>St</QU><UP>10.00</UP><IT>10.00</IT></Item>\n"
               "</Itemlist></BoQBody></BoQCtgy></BoQBody></BoQ></Award></GAEB>\n"));
    // Never created, so reading it must fail.
    const QString missing = dir.filePath(QStringLiteral("fehlt.d84"));
    struct Case {
        const char* name;
        QStringList args;
        QString message;
    };
    // The cases cover an unreadable offer, an offer for another tender, the two phases swapped
    // either way, no offer at all and an unparsable --deviation. Each expected message only needs
    // to appear somewhere in standard error.
    const Case cases[] = {
        {"unreadable offer", {request, offerFixture("albers", "x84"), missing}, missing},
        {"offer for another tender",
         {request, offerFixture("albers", "x84"), other},
         QStringLiteral("enthält keine Position der Anfrage „%1“").arg(request)},
        {"request that is an offer",
         {offerFixture("albers", "x84"), offerFixture("berger", "x84")},
         QStringLiteral("die Datei ist ein Angebot (Phase 84), keine Anfrage")},
        {"offer that is a request", {request, request}, QStringLiteral("die Datei ist eine Anfrage (Phase 83), kein Angebot")},
        {"no offer", {request}, QStringLiteral("Kein Angebot angegeben.")},
        {"bad deviation",
         {QStringLiteral("--deviation"), QStringLiteral("viel"), request, offerFixture("albers", "x84")},
         QStringLiteral("--deviation „viel“")},
    };
    for (const Case& c : cases) {
        // --output comes first in every case, so each refusal is tested with the old output at
        // risk of being overwritten.
        QStringList args = {QStringLiteral("--output"), output};
        args += c.args;
        const CommandRun run = compareCommand(args);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
        // The whole file is compared, so even a partial or truncated rewrite fails the case.
        EXPECT_EQ(testsupport::readFile(output), QByteArray("alter Preisspiegel")) << c.name;
    }

    // An output that is a folder is refused before anything is read.
    const CommandRun run = compareCommand({QStringLiteral("--output"), dir.path(), request, offerFixture("albers", "x84")});
    // Same exit code as the other refusals, although the inputs themselves are fine.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("kann nicht geschrieben werden"))) << run.err.toStdString();
}

TEST_F(CompareCommandTest, DeviationOptionSetsTheMarkedLimit)
{
    // The German decimal comma in "12,5" must be accepted; it ends up as 0.125 in the sheet.
    const CommandRun run = compareCommand({QStringLiteral("--deviation"), QStringLiteral("12,5"), QStringLiteral("--output"), output,
                                           request, offerFixture("albers", "x84"), offerFixture("berger", "x84")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // readPart takes one part out of the written xlsx package. The condition is XML-escaped there,
    // which is why > appears as &gt;.
    const QString sheet = readPart(output, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("ABS(E10/$J10-1)&gt;0.125"))) << sheet.toStdString();
}

// An award (phase 86) and a request (phase 83) given as offers are refused
// naming the file and its phase; a pipe and a folder at once, without
// waiting for a writer.
TEST_F(CompareCommandTest, OffersOfAnotherPhaseAndNoRegularFilesRefused)
{
    // The award is made from a valid offer by changing only the namespace phase and the DP value,
    // so the phase is the only thing wrong with it.
    QByteArray award = testsupport::readFile(offerFixture("albers", "x84"));
    award.replace("DA84/3.3", "DA86/3.3").replace("<DP>84</DP>", "<DP>86</DP>");
    const QString awardFile = dir.filePath(QStringLiteral("auftrag.x86"));
    ASSERT_TRUE(testsupport::writeFile(awardFile, award));
    const QString pipe = dir.filePath(QStringLiteral("angebot.d84"));
    // A FIFO with owner read and write (0600) that nobody opens for writing. A command that opened
    // it to read and waited for a writer would run into the 60-second wait in compareCommand, get
    // exitCode -1 and fail the case.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("ordner.x84"));
    // The folder carries an offer extension, so only its kind can get it refused.
    ASSERT_TRUE(QDir().mkpath(folder));

    struct Case {
        const char* name;
        QString offer;
        QString message;
    };
    const Case cases[] = {
        {"award", awardFile, QStringLiteral("„%1“: die Datei ist ein Auftrag (Phase 86), kein Angebot").arg(awardFile)},
        {"request", request, QStringLiteral("„%1“: die Datei ist eine Anfrage (Phase 83), kein Angebot").arg(request)},
        {"pipe", pipe, QStringLiteral("%1 kann nicht gelesen werden: Der Name bezeichnet keine gewöhnliche Datei").arg(pipe)},
        {"folder", folder, QStringLiteral("%1 kann nicht gelesen werden: Der Name bezeichnet einen Ordner").arg(folder)},
    };
    for (const Case& c : cases) {
        // Each refused file comes after a valid offer. No output must exist afterwards; this
        // test's temporary folder never held one, so any file found was written by the run.
        const CommandRun run = compareCommand({QStringLiteral("--output"), output, request, offerFixture("albers", "d84"), c.offer});
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(output)) << c.name;
    }
}

namespace {

// A request of `groups` × 999 items and an offer for it with every item
// priced, large enough that writing their Preisspiegel takes a while.
void writeLargeTender(const QString& requestPath, const QString& offerPath, int groups)
{
    // The request gives each item quantity 2.000 and no prices. The breakdown declares a 2-digit
    // level and a 4-digit item number, matching the padding below; groups above 99 would give
    // three-digit level numbers.
    QByteArray request = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\"><GAEBInfo><Version>3.3</Version></GAEBInfo>\n"
                         "<PrjInfo><NamePrj>Gross</NamePrj></PrjInfo><Award><DP>83</DP><BoQ ID=\"LV\"><BoQInfo><Name>LV</Name>"
                         "<BoQBkdn><Type>BoQLevel</Type><Length>2</Length><Num>Yes</Num></BoQBkdn>"
                         "<BoQBkdn><Type>Item</Type><Length>4</Length><Num>Yes</Num></BoQBkdn></BoQInfo><BoQBody>\n";
    // The offer prices each item at 1.50 with total 3.00, which is exactly 2 × 1.50, so it raises
    // no miscalculation finding. It carries a bidder name in CTR.
    QByteArray offer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA84/3.3\"><GAEBInfo><Version>3.3</Version></GAEBInfo>\n"
                       "<PrjInfo><NamePrj>Gross</NamePrj></PrjInfo><Award><DP>84</DP><CTR><Address><Name1>Bieter</Name1></Address></CTR>"
                       "<BoQ ID=\"LV\"><BoQInfo><Name>LV</Name>"
                       "<BoQBkdn><Type>BoQLevel</Type><Length>2</Length><Num>Yes</Num></BoQBkdn>"
                       "<BoQBkdn><Type>Item</Type><Length>4</Length><Num>Yes</Num></BoQBkdn></BoQInfo><BoQBody>\n";
    for (int g = 1; g <= groups; ++g) {
        // Pads the group to two digits: 7 becomes "07".
        const QByteArray part = QByteArray::number(g).rightJustified(2, '0');
        request += "<BoQCtgy ID=\"B" + part + "\" RNoPart=\"" + part + "\"><LblTx><p><span>Gruppe " + part +
                   "</span></p></LblTx><BoQBody><Itemlist>\n";
        offer += "<BoQCtgy ID=\"B" + part + "\" RNoPart=\"" + part + "\"><BoQBody><Itemlist>\n";
        for (int i = 1; i <= 999; ++i) {
            const QByteArray number = QByteArray::number(i).rightJustified(4, '0');
            // Group 3, item 12 gives "P030012". Request and offer use the same IDs and RNoPart
            // values, so every item matches.
            const QByteArray id = "P" + part + number;
            request += "<Item ID=\"" + id + "\" RNoPart=\"" + number +
                       "\"><Qty>2.000</Qty><QU>St</QU><Description><OutlineText><OutlTxt>"
                       "<TextOutlTxt><p><span>Position " +
                       number + "</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>\n";
            offer += "<Item ID=\"" + id + "\" RNoPart=\"" + number + "\"><UP>1.50</UP><IT>3.00</IT></Item>\n";
        }
        request += "</Itemlist></BoQBody></BoQCtgy>\n";
        // Each group's stated total is 999 × 3.00 = 2,997.00.
        offer += "</Itemlist></BoQBody><Totals><Total>2997.00</Total></Totals></BoQCtgy>\n";
    }
    request += "</BoQBody></BoQ></Award></GAEB>\n";
    offer += "</BoQBody></BoQ></Award></GAEB>\n";
    ASSERT_TRUE(testsupport::writeFile(requestPath, request));
    ASSERT_TRUE(testsupport::writeFile(offerPath, offer));
}

} // namespace

// SIGTERM while the Preisspiegel is being written: exit 143, the private
// folder of the workbook removed, nothing half-written beside the output.
// The signal is sent when the private folder appears in the temporary
// folder the run is given.
TEST_F(CompareCommandTest, SignalEndsTheRunAndLeavesNothingBehind)
{
    // Inputs, temporary files and output live in separate folders, so the two emptiness checks at
    // the end see only what the run left behind.
    const QString inputs = dir.filePath(QStringLiteral("eingang"));
    const QString temp = dir.filePath(QStringLiteral("temp"));
    const QString outFolder = dir.filePath(QStringLiteral("ausgang"));
    ASSERT_TRUE(QDir().mkpath(inputs) && QDir().mkpath(temp) && QDir().mkpath(outFolder));
    const QString bigRequest = QDir(inputs).filePath(QStringLiteral("gross.x83"));
    const QString bigOffer = QDir(inputs).filePath(QStringLiteral("gross.x84"));
    // 20 × 999 = 19,980 items, so writing the workbook lasts long enough for the signal to arrive
    // during it.
    writeLargeTender(bigRequest, bigOffer, 20);
    const QString target = QDir(outFolder).filePath(QStringLiteral("Preisspiegel.xlsx"));

    // The watcher reports a change in temp whenever an entry appears in it or disappears from it.
    QFileSystemWatcher watcher({temp});
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // TMPDIR points the run's temporary files at the watched folder.
    env.insert(QStringLiteral("TMPDIR"), temp);
    process.setProcessEnvironment(env);
    QEventLoop loop;
    bool signalled = false;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        // The signal is sent once only. It is sent only when temp actually holds an entry, because
        // directoryChanged also fires on removal, and only while the process still runs, so it
        // never targets a process that has ended.
        if (!signalled && !QDir(temp).isEmpty() && process.state() == QProcess::Running) {
            signalled = true;
            ::kill(pid_t(process.processId()), SIGTERM);
        }
    });
    // The loop ends when the process finishes or when the 120-second guard below fires.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a guard against a run that never ends.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    // The same offer is given twice, so the comparison holds two offers and the workbook has more
    // to hold.
    process.start(QStringLiteral(VARNELO_COMPARE), {QStringLiteral("--output"), target, bigRequest, bigOffer, bigOffer});
    // exec() is entered only once the process has started, so processId() is valid when the
    // watcher fires.
    ASSERT_TRUE(process.waitForStarted());
    loop.exec();

    // If the guard timer ended the loop, the process is still running and the test stops here.
    ASSERT_EQ(process.state(), QProcess::NotRunning);
    ASSERT_TRUE(signalled) << "the run never made its private folder";
    // NormalExit with code 128 + 15 = 143 means the command caught SIGTERM and exited by itself.
    // Being killed by the signal would be a CrashExit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + SIGTERM) << process.readAllStandardError().toStdString();
    // Hidden entries are listed too, so dot-files left behind in either folder are caught.
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(outFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}
