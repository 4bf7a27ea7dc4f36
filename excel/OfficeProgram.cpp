#include "excel/OfficeProgram.h"

#include "excel/OfficeWait.h"
#include "platform/ExitCleanup.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace excel {
namespace {

using namespace std::chrono_literals;

constexpr int kSliceMs = 50;
constexpr int kReapMs = 10000;
// What the program says is kept for the message: its last 64 KiB. A broken
// or hostile program that prints gigabytes costs no more memory than that.
constexpr qsizetype kKeptOutputBytes = 64 * 1024;

// The output read so far, the oldest bytes dropped beyond the kept size.
class OutputTail {
public:
    void take(QProcess& process)
    {
        for (;;) {
            const QByteArray piece = process.read(kKeptOutputBytes);
            if (piece.isEmpty())
                return;
            bytes_.append(piece);
            if (bytes_.size() > kKeptOutputBytes)
                bytes_.remove(0, bytes_.size() - kKeptOutputBytes);
        }
    }
    QString text() const { return QString::fromLocal8Bit(bytes_); }

private:
    QByteArray bytes_;
};

std::chrono::milliseconds& timeLimit()
{
    static std::chrono::milliseconds limit = 120s;
    return limit;
}

QStringList conversionArguments(const QString& input, const QString& outputFolder, const QString& profileFolder, const QString& inputFilter)
{
    // A profile of its own keeps a LibreOffice the user has open out of
    // it: the instances meet only when they share a profile.
    const QString profile = QUrl::fromLocalFile(profileFolder).toString(QUrl::FullyEncoded);
    QStringList arguments = {QStringLiteral("-env:UserInstallation=") + profile,
                             QStringLiteral("--headless"),
                             QStringLiteral("--invisible"),
                             QStringLiteral("--norestore"),
                             QStringLiteral("--nolockcheck"),
                             QStringLiteral("--nodefault"),
                             QStringLiteral("--convert-to"),
                             QStringLiteral("xlsx:Calc MS Excel 2007 XML"),
                             QStringLiteral("--outdir"),
                             outputFolder};
    if (!inputFilter.isEmpty())
        arguments << QStringLiteral("--infilter=") + inputFilter;
    arguments << input;
    return arguments;
}

// Ends the program and every process it started (its process group).
void stopGroup(QProcess& process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
    process.waitForFinished(kReapMs);
}

} // namespace

QString findOfficeProgram()
{
    for (const QString& name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

std::chrono::milliseconds officeTimeLimit()
{
    return timeLimit();
}

std::chrono::milliseconds setOfficeTimeLimit(std::chrono::milliseconds limit)
{
    return std::exchange(timeLimit(), limit);
}

OfficeRun runOfficeConversion(const QString& program, const QString& input, const QString& outputFolder, const QString& profileFolder,
                              const QString& inputFilter)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(conversionArguments(input, outputFolder, profileFolder, inputFilter));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that a conversion that hangs can be ended
    // with every helper process it started.
    // Our own signals are taken by a thread of ours; the conversion program
    // gets them as usual.
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        platform::unblockTerminationSignals();
    });

    OfficeRun run;
    process.start();
    if (!process.waitForStarted(-1)) {
        run.output = process.errorString();
        return run;
    }
    // An interrupted program ends the conversion with it.
    const platform::CleanupGuard endOnSignal = platform::CleanupGuard::processGroup(process.processId());
    OutputTail output;
    QElapsedTimer clock;
    clock.start();
    // Waiting for output rather than for the end: each wait reads what the
    // pipe holds, which is taken off at once, so the output never piles up.
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(kSliceMs);
        output.take(process);
        serviceWhileWaiting();
        if (process.state() != QProcess::NotRunning && clock.elapsed() >= timeLimit().count()) {
            stopGroup(process);
            output.take(process);
            run.outcome = OfficeRun::Outcome::TimedOut;
            run.output = output.text();
            return run;
        }
    }
    output.take(process);
    // A conversion ended by our own signal handling is no failure to report.
    platform::waitIfTerminating();
    run.outcome = OfficeRun::Outcome::Finished;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = output.text();
    return run;
}

} // namespace excel
