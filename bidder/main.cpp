// varnelo-bieter: the window "Angebot abgeben", the bidder's side of the
// tender: a request in, the workbook to fill in out, the offer made from
// the filled workbook. A file named on the command line is opened as if
// dropped onto the window.
#include "app/ProgramIcon.h"
#include "app/ToolkitTranslations.h"
#include "app/WizardFont.h"
#include "bidder/BidderWindow.h"
#include "platform/Dialogs.h"
#include "platform/FileWriting.h"
#include "platform/WidgetDialogs.h"
#include "varnelo/Version.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

// Returns the usage text, which goes to stdout for --help or -h and is appended to the stderr
// message for an unknown option or for more than one file.
QString helpText()
{
    return QStringLiteral("Aufruf: varnelo-bieter [ANFRAGE]\n"
                          "Öffnet das Fenster „Angebot abgeben“: die Anfrage (.d83, .x83) öffnen oder in\n"
                          "das Fenster ziehen, die Arbeitsmappe zum Ausfüllen (.xlsx) speichern und\n"
                          "öffnen, die ausgefüllte Arbeitsmappe laden, Summen und Befunde ansehen und das\n"
                          "Angebot im Format der Anfrage (.x84, .d84) speichern.\n"
                          "Eine genannte Anfrage wird geöffnet, als wäre sie in das Fenster gezogen.\n"
                          "\n"
                          "  --help     diese Hilfe\n"
                          "  --version  Programmversion\n");
}

} // namespace

int main(int argc, char** argv)
{
    QStringList files;
    // All arguments are checked before the QApplication exists, so --help, --version and a wrong
    // call print and return without starting the window toolkit.
    for (int i = 1; i < argc; ++i) {
        // QFile::decodeName turns the raw argv bytes into a QString with the local 8-bit file name
        // encoding, so a path with umlauts names the file on disk.
        const QString arg = QFile::decodeName(argv[i]);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(helpText().toUtf8().constData(), stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            std::printf("varnelo-bieter %s\n", varnelo::kVersion);
            return 0;
        }
        // Only a leading "--" marks an option; a lone "-" or "-x" other than "-h" is taken as a
        // file name.
        if (arg.startsWith(QLatin1String("--"))) {
            std::fputs(QStringLiteral("varnelo-bieter: unbekannte Option %1\n%2").arg(arg, helpText()).toUtf8().constData(), stderr);
            return 2;
        }
        files << arg;
    }
    // The window opens one request, so two or more files end with exit code 2, as an unknown
    // option does.
    if (files.size() > 1) {
        std::fputs(QStringLiteral("varnelo-bieter: nur eine Anfrage\n%1").arg(helpText()).toUtf8().constData(), stderr);
        return 2;
    }

    QApplication application(argc, argv);
    platform::ignoreFileSizeSignal();
    platform::useWidgetDialogs();
    platform::setApplicationTitle(QStringLiteral("Angebot abgeben"));
    wizard::installGermanToolkitTexts();
    wizard::installProgramIcon();
    QApplication::setFont(wizard::wizardFont());
    bidder::BidderWindow window;
    window.show();
    // The request is opened after show(), as a drop onto the visible window would be; the file is
    // read on a worker thread, so exec() starts while reading may still be going on.
    if (!files.isEmpty())
        window.openRequest(files.front());
    return QApplication::exec();
}
