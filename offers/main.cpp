// varnelo-angebote: the window "Angebote vergleichen", the price comparison
// of the bidders' offers against their request. Files named on the command
// line are read as if dropped onto the window.
#include "app/ProgramIcon.h"
#include "app/ToolkitTranslations.h"
#include "app/WizardFont.h"
#include "offers/OffersWindow.h"
#include "platform/Dialogs.h"
#include "platform/ExitCleanup.h"
#include "platform/FileWriting.h"
#include "platform/WidgetDialogs.h"
#include "varnelo/Version.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

QString helpText()
{
    return QStringLiteral("Aufruf: varnelo-angebote [DATEI...]\n"
                          "Öffnet das Fenster „Angebote vergleichen“: die Anfrage (.d83, .x83) wählen,\n"
                          "die Angebote der Bieter (.d84, .x84) hinzufügen oder in das Fenster ziehen,\n"
                          "die Rangfolge und die Befunde ansehen und den Preisspiegel (.xlsx) speichern.\n"
                          "Genannte Dateien werden gelesen, als wären sie in das Fenster gezogen: eine\n"
                          "Anfrage wird die Anfrage, Angebote werden hinzugefügt.\n"
                          "\n"
                          "  --help     diese Hilfe\n"
                          "  --version  Programmversion\n");
}

} // namespace

int main(int argc, char** argv)
{
    // First, before any thread exists: on SIGINT, SIGTERM or SIGHUP the
    // window's private files go and the program ends with 128 + the
    // signal's number.
    platform::endOnTerminationSignals();
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(helpText().toUtf8().constData(), stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            std::printf("varnelo-angebote %s\n", varnelo::kVersion);
            return 0;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            std::fputs(QStringLiteral("varnelo-angebote: unbekannte Option %1\n%2").arg(arg, helpText()).toUtf8().constData(), stderr);
            return 2;
        }
        files << arg;
    }

    QApplication application(argc, argv);
    platform::ignoreFileSizeSignal();
    platform::useWidgetDialogs();
    platform::setApplicationTitle(QStringLiteral("Angebote vergleichen"));
    wizard::installGermanToolkitTexts();
    wizard::installProgramIcon();
    QApplication::setFont(wizard::wizardFont());
    offers::OffersWindow window;
    window.show();
    window.addFiles(files);
    return QApplication::exec();
}
