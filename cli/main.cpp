// varnelo-convert: the conversion without the wizard, for batch use.
#include "cli/ConsoleFrontEnd.h"
#include "cli/ConvertJob.h"
#include "cli/ConvertOptions.h"
#include "platform/FileWriting.h"
#include "varnelo/Version.h"

#include <QApplication>

#include <cstdio>

namespace {

// Qt's own diagnostics (fonts, platform plugin) are no business of the user's.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

} // namespace

int main(int argc, char** argv)
{
    // The row store is a widget that is never shown: no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    platform::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varnelo-convert"));
    QApplication::setApplicationVersion(QString::fromLatin1(varnelo::kVersion));

    QString error;
    const auto options = cli::parseArguments(QApplication::arguments().mid(1), error);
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
