// varnelo-convert: the conversion without the wizard, for batch use.
#include "cli/ConsoleFrontEnd.h"
#include "cli/ConvertJob.h"
#include "cli/ConvertOptions.h"
#include "cli/GaebInput.h"
#include "platform/Dialogs.h"
#include "platform/ExitCleanup.h"
#include "platform/FileWriting.h"
#include "varnelo/Version.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // First, before any thread exists: Ctrl-C, SIGTERM and SIGHUP end the
    // conversion program, remove the private files and leave the output as
    // it was.
    platform::endOnTerminationSignals();
    platform::quietQtDiagnostics();
    platform::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-convert"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(varnelo::kVersion));

    if (const auto status = cli::convertGaebInput(QCoreApplication::arguments().mid(1)))
        return *status;
    QString error;
    const auto options = cli::parseArguments(QCoreApplication::arguments().mid(1), error);
    if (!options) {
        cli::printMessage(error + QStringLiteral("\n\n") + cli::usageText());
        return cli::kRejected;
    }
    if (options->help) {
        std::fputs(cli::usageText().toUtf8().constData(), stdout);
        return cli::kWritten;
    }
    if (options->version) {
        std::printf("varnelo-convert %s\n", varnelo::kVersion);
        return cli::kWritten;
    }
    return cli::runConversion(*options);
}
