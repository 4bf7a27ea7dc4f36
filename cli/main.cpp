// varnelo-convert: the conversion without the wizard, for batch use.
#include "cli/ConsoleFrontEnd.h"
#include "cli/ConvertJob.h"
#include "cli/ConvertOptions.h"
#include "platform/FileWriting.h"
#include "varnelo/Version.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Qt's own diagnostics are no business of the user's.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietHandler);
    platform::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-convert"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(varnelo::kVersion));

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
