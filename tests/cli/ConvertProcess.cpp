/*
 * Starts the converter as a child process with a fixed environment and collects its status and
 * both output channels, and backs the test fixture with its folders and file helpers. runConvert
 * sets a German UTF-8 locale, the offscreen Qt platform, the given TMPDIR and SOURCE_DATE_EPOCH
 * from runDay, then lets the caller's variables override these. When a file-size limit is given,
 * the child applies it between fork and exec. ConvertTest::convert passes the fixture's program
 * temporary folder as TMPDIR.
 */
#include "ConvertProcess.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/resource.h>

namespace clitest {

// A fixed day, so the dates written into request files do not depend on when the tests run.
QDate runDay()
{
    return QDate(2026, 3, 9);
}

ConvertResult runConvert(const QStringList& arguments, const QString& tempFolder, qint64 fileSizeLimit, bool signalAsSet,
                         const QMap<QString, QString>& extraEnvironment, const QString& workingFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    // Noon UTC on runDay, in seconds since the epoch. Noon keeps the same calendar day for any
    // offset within twelve hours of UTC.
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::number(QDateTime(runDay(), QTime(12, 0), Qt::UTC).toSecsSinceEpoch()));
    // Inserted last, so caller variables replace the fixed ones, TMPDIR included.
    for (auto it = extraEnvironment.begin(); it != extraEnvironment.end(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProgram(QStringLiteral(VARNELO_CONVERT));
    process.setArguments(arguments);
    // The default of -1 leaves writes unlimited; 0 is a real limit under which any write fails.
    if (fileSizeLimit >= 0) {
        process.setChildProcessModifier([fileSizeLimit, signalAsSet] {
            // In the child between fork and exec. An ignored SIGXFSZ stays
            // ignored across exec, so a write past the limit fails with
            // EFBIG instead of ending the process.
            std::signal(SIGXFSZ, signalAsSet ? SIG_DFL : SIG_IGN);
            // The soft and hard limits are set alike, so an unprivileged command cannot raise its
            // own limit.
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start();

    ConvertResult result;
    // If the program does not start within 30 seconds, the default result is returned: finished
    // false, exitCode -1.
    if (!process.waitForStarted(30000))
        return result;
    // A run still going after two minutes is killed, and its output is dropped; finished stays
    // false so describe reports a hang.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    // A crash gives finished false; the exit code is still copied but carries no meaning then.
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    result.standardError = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// An invalid temporary folder stops the test before it writes any file.
void ConvertTest::SetUp()
{
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(programTemp_.isValid());
}

ConvertResult ConvertTest::convert(const QStringList& arguments, qint64 fileSizeLimit, bool signalAsSet,
                                   const QMap<QString, QString>& environment, const QString& workingFolder) const
{
    // The fixture's second folder becomes TMPDIR unless the environment map sets TMPDIR again.
    return runConvert(arguments, programTemp_.path(), fileSizeLimit, signalAsSet, environment, workingFolder);
}

QStringList ConvertTest::header(const QString& lvInfo, const QString& project, const QString& client)
{
    return {QStringLiteral("--lv-info"), lvInfo, QStringLiteral("--project"), project, QStringLiteral("--client"), client};
}

QByteArray ConvertTest::readFile(const QString& path)
{
    return testsupport::readFile(path);
}

bool ConvertTest::writeFile(const QString& path, const QByteArray& bytes)
{
    return testsupport::writeFile(path, bytes);
}

std::string describe(const ConvertResult& result)
{
    QString text = result.finished ? QStringLiteral("exit status %1").arg(result.exitCode)
                                   : QStringLiteral("did not finish normally (not started, crashed or hung)");
    text += QStringLiteral("\n--- standard error ---\n") + result.standardError;
    text += QStringLiteral("\n--- standard output ---\n") + result.standardOutput;
    return text.toStdString();
}

} // namespace clitest
