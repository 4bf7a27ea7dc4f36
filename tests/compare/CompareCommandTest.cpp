// varnelo-compare as a process: the ranking on standard output, the
// findings on standard error, exit 0 when the workbook is written and 2
// when nothing is written, an old output then left as it was.
#include "SampleRequest.h"
#include "SheetReading.h"

#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace comparetest;

namespace {

struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CommandRun compareCommand(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1797465600"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VARNELO_COMPARE), args);
    CommandRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class CompareCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        request = sampleRequest();
        ASSERT_FALSE(request.isEmpty());
        output = dir.filePath(QStringLiteral("Preisspiegel.xlsx"));
    }

    QTemporaryDir dir;
    QString request;
    QString output;
};

} // namespace

TEST_F(CompareCommandTest, RankingOnStandardOutputFindingsOnStandardError)
{
    const CommandRun run = compareCommand({QStringLiteral("--output"), output, request, offerFixture("albers", "x84"),
                                           offerFixture("berger", "d84"), offerFixture("cramer", "x84")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("1. Carl Cramer Bau e.K.: Summe brutto 22.331,66 €, Abstand zum günstigsten 0,0 % (unvollständig)\n"
                                      "2. Hoch- und Tiefbau Albers GmbH: Summe brutto 27.798,10 €, Abstand zum günstigsten 24,5 %\n"
                                      "3. Bauunternehmung Berger KG: Summe brutto 29.068,01 €, Abstand zum günstigsten 30,2 %\n"));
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
    const QString copy = dir.filePath(QStringLiteral("kita.d83"));
    ASSERT_TRUE(QFile::copy(request, copy));
    const CommandRun run = compareCommand({copy, offerFixture("albers", "d84")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("kita-Preisspiegel.xlsx"))).isFile());
}

TEST_F(CompareCommandTest, NothingWrittenAndTheOldOutputKept)
{
    ASSERT_TRUE(testsupport::writeFile(output, "alter Preisspiegel"));
    const QString other = dir.filePath(QStringLiteral("fremd.x84"));
    ASSERT_TRUE(testsupport::writeFile(
        other, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA84/3.3\"><GAEBInfo><Version>3.3</Version></GAEBInfo>\n"
               "<Award><DP>84</DP><BoQ><BoQBody><BoQCtgy RNoPart=\"07\"><BoQBody><Itemlist>\n"
               "<Item RNoPart=\"0010\"><Qty>1.000</Qty><QU>St</QU><UP>10.00</UP><IT>10.00</IT></Item>\n"
               "</Itemlist></BoQBody></BoQCtgy></BoQBody></BoQ></Award></GAEB>\n"));
    const QString missing = dir.filePath(QStringLiteral("fehlt.d84"));
    struct Case {
        const char* name;
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {"unreadable offer", {request, offerFixture("albers", "x84"), missing}, missing},
        {"offer for another tender",
         {request, offerFixture("albers", "x84"), other},
         QStringLiteral("enthält keine Position der Anfrage „%1“").arg(request)},
        {"request that is an offer", {offerFixture("albers", "x84"), offerFixture("berger", "x84")}, QStringLiteral("ist ein Angebot")},
        {"offer that is a request", {request, request}, QStringLiteral("ist kein Angebot")},
        {"no offer", {request}, QStringLiteral("Kein Angebot angegeben.")},
        {"bad deviation",
         {QStringLiteral("--deviation"), QStringLiteral("viel"), request, offerFixture("albers", "x84")},
         QStringLiteral("--deviation „viel“")},
    };
    for (const Case& c : cases) {
        QStringList args = {QStringLiteral("--output"), output};
        args += c.args;
        const CommandRun run = compareCommand(args);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
        EXPECT_EQ(testsupport::readFile(output), QByteArray("alter Preisspiegel")) << c.name;
    }

    // An output that is a folder is refused before anything is read.
    const CommandRun run = compareCommand({QStringLiteral("--output"), dir.path(), request, offerFixture("albers", "x84")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("kann nicht geschrieben werden"))) << run.err.toStdString();
}

TEST_F(CompareCommandTest, DeviationOptionSetsTheMarkedLimit)
{
    const CommandRun run = compareCommand({QStringLiteral("--deviation"), QStringLiteral("12,5"), QStringLiteral("--output"), output,
                                           request, offerFixture("albers", "x84"), offerFixture("berger", "x84")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString sheet = readPart(output, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("ABS(E10/$J10-1)&gt;0.125"))) << sheet.toStdString();
}
