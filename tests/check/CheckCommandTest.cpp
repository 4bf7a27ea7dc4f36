// varnelo-check run as a process, as a user or a build script calls it:
// the findings on standard output, errors apart from warnings, and the
// exit status.

#include "RequestBuilder.h"
#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace checktest {
namespace {

// Outcome of one run of the command. `finished` stays false and `exitCode` stays -1 when the
// process did not start, ran past its time limit or crashed, so each test asserts `finished`
// before it trusts the other fields.
struct CheckRun {
    bool finished = false;
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Starts the binary whose path the build gives as VARNELO_CHECK and waits up to 30 s for it to
// start and 60 s for it to end. On a timeout it kills the process and waits 5 s for it, so no
// check outlives the test, and it returns the default run.
CheckRun runCheck(const QStringList& arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral(VARNELO_CHECK));
    process.setArguments(arguments);
    process.start();
    CheckRun run;
    // When the start fails, `||` skips the wait for the finish, and the process is killed all the
    // same.
    if (!process.waitForStarted(30000) || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    // A crash ends with CrashExit, so `finished` is false even though the exit code and output are
    // still read below.
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    // Output is read only after the process has ended and is decoded as UTF-8, so texts with "ä"
    // or "ü" compare equal to the literals.
    run.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class CheckCommandTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, which is removed with the fixture. A folder that
    // cannot be made stops the test before anything is written.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // Writes `bytes` under `name` in the test's folder and returns the full path. A failed write
    // is recorded as a non-fatal failure, and the path is still returned, so the run that follows
    // shows what the command says about it.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(name);
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

private:
    QTemporaryDir folder_;
};

// One error (the quantity, line 10) and one warning (no unit, line 20).
QByteArray fileWithErrorAndWarning()
{
    Lines lines = conformantFile();
    overwrite(lines[9], 24, QStringLiteral("000012.5000"));
    overwrite(lines[19], 35, QStringLiteral("   "));
    return joined(lines);
}

TEST_F(CheckCommandTest, ConformantFileGivesNothingAndStatus0)
{
    // A file without findings gives empty standard output and standard error, not even a heading.
    const QString path = write(QStringLiteral("gut.d83"), joined(conformantFile()));
    const CheckRun run = runCheck({path});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, QString());
    EXPECT_EQ(run.standardError, QString());
}

TEST_F(CheckCommandTest, ErrorsFirstThenWarningsAndStatus1)
{
    const QString path = write(QStringLiteral("fehler.d83"), fileWithErrorAndWarning());
    const CheckRun run = runCheck({path});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    // Errors come under "Fehler:" before the warnings under "Warnungen:". Each line is path, file
    // line, record type and columns, and the error alone sets status 1.
    EXPECT_EQ(run.standardOutput,
              QStringLiteral(
                  "Fehler:\n"
                  "%1:10: Satz 21, Spalten 24-34: Menge \"000012.5000\" besteht nicht aus elf Ziffern (acht vor und drei nach dem Komma)\n"
                  "Warnungen:\n"
                  "%1:20: Satz 21, Spalten 35-38: Einheit fehlt\n")
                  .arg(path));
}

TEST_F(CheckCommandTest, WarningsAloneGiveStatus0)
{
    Lines lines = conformantFile();
    overwrite(lines[4], 3, QStringLiteral("EURO"));
    const QString path = write(QStringLiteral("warnung.d83"), joined(lines));
    const CheckRun run = runCheck({path});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput,
              QStringLiteral(
                  "Warnungen:\n%1:5: Satz 08, Spalten 3-8: Währungskennzeichen \"EURO\" ist kein Code aus drei Buchstaben nach ISO 4217\n")
                  .arg(path));
}

TEST_F(CheckCommandTest, FindingsWithoutColumnsOrLineLeaveThoseParts)
{
    Lines lines = conformantFile();
    // Dropping the last line removes record 99. The finding sits on the last remaining line, 25, a
    // record 31, and it names no columns.
    lines.pop_back();
    const QString truncated = write(QStringLiteral("ohne99.d83"), joined(lines));
    // An empty file has no line, so its finding is "path: text" without a line number or record.
    const QString empty = write(QStringLiteral("leer.d83"), QByteArray());
    const QString oneColumn = write(QStringLiteral("art.d83"), [] {
        Lines l = conformantFile();
        // A single-column finding prints "Spalte 12" rather than a range "Spalten 12-12".
        overwrite(l[9], 12, QStringLiteral("E"));
        return joined(l);
    }());
    // The three files go into one call, and their findings share one "Fehler:" heading in the
    // order the files were given.
    const CheckRun run = runCheck({truncated, empty, oneColumn});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardOutput, QStringLiteral("Fehler:\n"
                                                 "%1:25: Satz 31: Satz 99 fehlt am Ende der Datei\n"
                                                 "%2: Die Datei ist leer\n"
                                                 "%3:10: Satz 21, Spalte 12: Positionsart \"E\" in Spalte 12 ist nicht N, A, G oder S\n")
                                      .arg(truncated, empty, oneColumn));
}

TEST_F(CheckCommandTest, UnreadableFileGivesStatus2AndTheOthersAreStillChecked)
{
    // The folder does not exist, so this file cannot be read. Its message goes to standard error
    // with the reason after the colon, and the file given after it is still checked and reported.
    const QString missing = QStringLiteral("/nonexistent/fehlt.d83");
    const QString path = write(QStringLiteral("fehler.d83"), fileWithErrorAndWarning());
    const CheckRun run = runCheck({missing, path});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardError.startsWith(missing + QStringLiteral(" kann nicht gelesen werden: "))) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardOutput.contains(path + QStringLiteral(":10:"))) << run.standardOutput.toStdString();
}

TEST_F(CheckCommandTest, CallsWithoutFileOrWithUnknownOptionGiveStatus2)
{
    // No file and an unknown option both print the usage to standard error and nothing to standard
    // output.
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("--streng")}}) {
        const CheckRun run = runCheck(arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.standardError.contains(QStringLiteral("Aufruf: varnelo-check"))) << run.standardError.toStdString();
        EXPECT_EQ(run.standardOutput, QString());
    }
}

TEST_F(CheckCommandTest, HelpDescribesOutputAndStatuses)
{
    const CheckRun run = runCheck({QStringLiteral("--help")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    // Each fragment must occur in the help on standard output. The embedded "\n" checks the line
    // break of the help text at that point.
    for (const char* part : {"\"Fehler:\"", "\"Warnungen:\"", "DATEI:ZEILE: Satz SATZART, Spalten VON-BIS: TEXT", "GAEB DA XML 3.1 bis 3.3",
                             "DATEI: GAEB DA XML 3.1, Phase 86: wird nicht geprüft", "Rückgabewert", "2 eine Datei nicht lesbar",
                             "1\nmindestens ein Fehler", "3 eine Datei nicht geprüft", "sonst 0 (Warnungen allein"})
        EXPECT_TRUE(run.standardOutput.contains(QString::fromUtf8(part))) << part;
}

// A file of a phase or version the check does not know is named in one
// line, never measured against the rules of phase 83 or 84.
TEST_F(CheckCommandTest, FileNotCheckedIsOneLineAndStatus3)
{
    // An XML file of phase 86, version 3.1: the check does not know that phase, so it gives the
    // one line on standard output, status 3 and nothing on standard error.
    const QString path = write(QStringLiteral("auftrag.x86"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                              "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA86/3.1\">\n"
                                                              "<GAEBInfo><Version>3.1</Version></GAEBInfo>\n"
                                                              "<Award><DP>86</DP></Award>\n</GAEB>\n");
    const CheckRun run = runCheck({path});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.standardOutput, QStringLiteral("%1: GAEB DA XML 3.1, Phase 86: wird nicht geprüft\n").arg(path));
    EXPECT_EQ(run.standardError, QString());
}

// The status is the worst over all files: errors before "not checked",
// an unreadable file before both.
TEST_F(CheckCommandTest, StatusIsTheWorstOverAllFiles)
{
    // A GAEB 2000 file of phase 83 in the bracket syntax is named as not checked, which is status
    // 3.
    const QString gaeb2000 = write(QStringLiteral("lv.p83"), "#begin[GAEB]\n#begin[Award]\n[DP]83[end]\n#end[Award]\n#end[GAEB]\n");
    const QString good = write(QStringLiteral("gut.d83"), joined(conformantFile()));
    const QString broken = write(QStringLiteral("fehler.d83"), fileWithErrorAndWarning());
    const struct {
        QStringList files;
        int status;
    } runs[] = {{{good}, 0}, {{gaeb2000, good}, 3}, {{gaeb2000, broken}, 1}, {{gaeb2000, QStringLiteral("/nonexistent/x.d83")}, 2}};
    for (const auto& expected : runs) {
        const CheckRun run = runCheck(expected.files);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, expected.status) << expected.files.join(QLatin1Char(' ')).toStdString();
    }
    // The not-checked line comes before the "Fehler:" section, although the file named after it is
    // the one that has the errors.
    const CheckRun run = runCheck({gaeb2000, broken});
    EXPECT_TRUE(run.standardOutput.startsWith(QStringLiteral("%1: GAEB 2000, Phase 83: wird nicht geprüft\nFehler:\n").arg(gaeb2000)))
        << run.standardOutput.toStdString();
}

} // namespace
} // namespace checktest
