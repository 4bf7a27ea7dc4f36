// The offers window ends on a signal as the command-line programs do: with
// 128 + the signal's number (SIGTERM: 143), its private files removed. It
// takes the signals over first thing; the test sends SIGTERM once the
// window's process blocks it in its main thread, as it does from then on.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Whether SIGTERM is blocked in the main thread of `pid`.
bool blocksTermination(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigBlk:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

} // namespace

TEST(OffersWindowSignalTest, SigtermEndsItWith143)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VARNELO_ANGEBOTE), {});
    ASSERT_TRUE(process.waitForStarted());
    // Only a guard against a window that never takes the signals over.
    QElapsedTimer guard;
    guard.start();
    bool blocked = false;
    while (process.state() == QProcess::Running && !(blocked = blocksTermination(process.processId())) && guard.elapsed() < 60000)
        QThread::yieldCurrentThread();
    ASSERT_TRUE(blocked) << process.readAllStandardError().toStdString();
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + SIGTERM);
}
