// varnelo-check on .x83 documents, run as a process: the same sections and
// exit statuses as for .d83, findings named by their element.

#include "TestSupport.h"
#include "X83Fixture.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace checktest {
namespace {

struct CheckOutcome {
    int exitCode = -1;
    QString out;
};

CheckOutcome runCheck(const QStringList& files)
{
    QProcess process;
    process.start(QStringLiteral(VARNELO_CHECK), files);
    CheckOutcome run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
    }
    return run;
}

TEST(X83CheckCommandTest, ConformantAndBrokenDocuments)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = folder.filePath(QStringLiteral("gut.x83"));
    const QString bad = folder.filePath(QStringLiteral("fehler.x83"));
    ASSERT_TRUE(testsupport::writeFile(good, x83Document()));
    const QByteArray broken = x83With("<QU>St</QU>", "<QU></QU>").replace("<DP>83<", "<DP>84<");
    ASSERT_TRUE(testsupport::writeFile(bad, broken));

    const CheckOutcome clean = runCheck({good});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, QString());

    const CheckOutcome run = runCheck({good, bad});
    EXPECT_EQ(run.exitCode, 1);
    const int unitLine = lineOf(broken, "<QU></QU>");
    EXPECT_EQ(run.out, QStringLiteral("Fehler:\n"
                                      "%1:17: Element DP in Zeile 17 der Datei: Austauschphase \"84\" statt \"83\"\n"
                                      "Warnungen:\n"
                                      "%1:%2: Element QU in Zeile %2 der Datei: Position 01.0020 hat keine Mengeneinheit\n")
                           .arg(bad)
                           .arg(unitLine));
}

} // namespace
} // namespace checktest
