// varnelo-offer as a process: the default names, the exit codes 0, 1 and
// 2, an old output left as it was, and the refusals of the command line.

#include "OfferFixture.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace offertest;

// What one run of the command left behind. The exit code is -1 until the process reports one, and
// standard output and standard error are decoded as UTF-8.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the built program at the path given by the VARNELO_OFFER macro. It waits up to 60
// seconds, then reads the exit code and both streams.
Outcome run(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(VARNELO_OFFER), args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Each test gets its own temporary folder holding a copy of the request. Commands that write
// beside the request, or that would overwrite it, touch only that copy.
class OfferCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        request_ = path("kita.x83");
        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("kita.x83")), request_));
        // Parsed once per test so that filled() can write workbooks from the copied request.
        parsed_ = offer::readRequest(request_);
    }
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // Writes a workbook for the parsed request, filled with the given values, into the test
    // folder, and returns the workbook's path.
    QString filled(offer::WorkbookValues values, const QString& name)
    {
        offer::writeOfferWorkbook(parsed_, path(name), &values);
        return path(name);
    }

    QTemporaryDir dir_;
    QString request_;
    offer::RequestFile parsed_;
};

TEST_F(OfferCommandTest, PrepareWritesTheWorkbookBesideTheRequest)
{
    const Outcome r = run({QStringLiteral("prepare"), request_});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The default output name is the request's base name followed by "-Angebot.xlsx", placed in
    // the request's folder.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("kita-Angebot.xlsx"))));
    EXPECT_EQ(offer::readFilledWorkbook(path(QStringLiteral("kita-Angebot.xlsx"))).rows.size(), 6u);
}

TEST_F(OfferCommandTest, ExitCodesCountTheFindings)
{
    // Three runs, one for each exit code. A workbook without findings gives 0 and nothing on
    // standard error. A warning gives 1 and still writes the offer. An error gives 2 and writes
    // nothing.
    const QString clean = filled(albers(parsed_), QStringLiteral("albers.xlsx"));
    Outcome r = run({QStringLiteral("make"), request_, clean, path(QStringLiteral("albers.x84"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    offer::WorkbookValues zero = albers(parsed_);
    zero.items[0].unitPrice = tender::Decimal();
    r = run({QStringLiteral("make"), request_, filled(zero, QStringLiteral("null.xlsx")), path(QStringLiteral("null.x84"))});
    EXPECT_EQ(r.exitCode, 1);
    // The message names the workbook file, sheet row 16 (the first item's row), the severity word
    // and the finding's text.
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("null.xlsx, Zeile 16: Warnung: Position 01.0010: der Einheitspreis ist 0,00."));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("null.x84"))));

    offer::WorkbookValues nameless = albers(parsed_);
    nameless.bidder.clear();
    const QString output = path(QStringLiteral("alt.x84"));
    // An old offer at the output path must survive the refused run byte for byte.
    ASSERT_TRUE(testsupport::writeFile(output, "altes Angebot"));
    r = run({QStringLiteral("make"), request_, filled(nameless, QStringLiteral("ohne.xlsx")), output});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("ohne.xlsx, Zeile 1: Fehler: Der Name des Bieters fehlt (Zelle B1).\nNichts geschrieben."));
    EXPECT_EQ(testsupport::readFile(output), QByteArray("altes Angebot"));
}

TEST_F(OfferCommandTest, RefusesWhatTheCommandLineGetsWrong)
{
    const QString workbook = filled(albers(parsed_), QStringLiteral("albers.xlsx"));
    // Each case pairs arguments with a part of the expected message. Every one must end with exit
    // code 2.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"make", request_, workbook, path("albers.d84")}, "endet auf .d84, geschrieben würde aber GAEB DA XML (.x84)"},
        {{"make", "--format", "d84", request_, workbook, path("albers.x84")}, "endet auf .x84, geschrieben würde aber GAEB 90 (.d84)"},
        {{"make", "--format", "d84", "--version", "3.2", request_, workbook, path("albers.d84")}, "--version gilt nur für GAEB DA XML"},
        {{"make", "--version", "3.0", request_, workbook, path("albers.x84")}, "--version „3.0“ ist keine der Versionen"},
        {{"make", request_, workbook}, "make braucht die Anfrage, die Arbeitsmappe und die Ausgabe."},
        {{"make", request_, workbook, request_}, "würde die Eingabedatei"},
        {{"prepare", workbook}, "keine GAEB-Datei"},
        {{"senden", request_}, "Unbekannter Befehl „senden“"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // No case may leave a .d84 behind, even though one case names it as output. The case that
    // names the request as its output must leave the request unchanged.
    EXPECT_FALSE(QFile::exists(path("albers.d84")));
    EXPECT_EQ(testsupport::readFile(request_), testsupport::readFile(fixture(QStringLiteral("kita.x83"))));
}

TEST_F(OfferCommandTest, AD83GivesAD84AndTheFormatCanBeChosen)
{
    // A .d83 request gives a .d84 offer by default, and --format x84 writes GAEB DA XML from the
    // same request instead.
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("kita.d83")), path(QStringLiteral("kita.d83"))));
    const offer::RequestFile d83 = offer::readRequest(path(QStringLiteral("kita.d83")));
    offer::WorkbookValues values = albers(d83);
    offer::writeOfferWorkbook(d83, path(QStringLiteral("d.xlsx")), &values);
    Outcome r =
        run({QStringLiteral("make"), path(QStringLiteral("kita.d83")), path(QStringLiteral("d.xlsx")), path(QStringLiteral("a.d84"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The file must begin with the fixed record this test expects, which shows it was written in
    // the fixed-width form rather than as XML.
    EXPECT_TRUE(testsupport::readFile(path(QStringLiteral("a.d84"))).startsWith("00        84L"));
    r = run({QStringLiteral("make"), QStringLiteral("--format"), QStringLiteral("x84"), path(QStringLiteral("kita.d83")),
             path(QStringLiteral("d.xlsx")), path(QStringLiteral("a.x84"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With no --version given, the XML offer carries the DA84/3.3 namespace.
    EXPECT_TRUE(testsupport::readFile(path(QStringLiteral("a.x84"))).contains("DA84/3.3"));
}

} // namespace
