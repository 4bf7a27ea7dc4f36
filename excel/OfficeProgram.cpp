#include "excel/OfficeProgram.h"

#include "excel/OfficeWait.h"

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
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    OfficeRun run;
    process.start();
    if (!process.waitForStarted(-1)) {
        run.output = process.errorString();
        return run;
    }
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(kSliceMs)) {
        serviceWhileWaiting();
        if (process.state() != QProcess::NotRunning && clock.elapsed() >= timeLimit().count()) {
            stopGroup(process);
            run.outcome = OfficeRun::Outcome::TimedOut;
            run.output = QString::fromLocal8Bit(process.readAll());
            return run;
        }
    }
    run.outcome = OfficeRun::Outcome::Finished;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

} // namespace excel
