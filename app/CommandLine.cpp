/*
 * Turns the arguments (without the program name) into one action: run the wizard with at most one
 * workbook, print help, print the version, or refuse with a German message. Options are recognised
 * only until "--", and a lone "-" counts as a name. The help and version texts are fixed strings,
 * and the version text takes the build's version constant.
 */
#include "app/CommandLine.h"

#include "platform/CountText.h"
#include "varnelo/Version.h"

namespace wizard {

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    QStringList names;
    bool optionsEnded = false;
    // The first of help, version or an unknown option ends the scan at once. So "--help --bogus"
    // prints help, while "--bogus --help" is refused.
    for (const QString& arg : arguments) {
        // After "--", any argument that does not start with '-', and "-" itself, are collected as
        // workbook names. For example, "-- -a.xlsx" names the workbook "-a.xlsx".
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            names << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.action = CommandLine::Action::PrintHelp;
            return line;
        } else if (arg == QLatin1String("--version")) {
            line.action = CommandLine::Action::PrintVersion;
            return line;
        } else {
            line.action = CommandLine::Action::Refuse;
            line.error = QStringLiteral("Unbekannte Option \"%1\".").arg(arg);
            return line;
        }
    }
    // Names are counted only after the whole scan. So "a.xlsx b.ods" is refused, with the count 2
    // written out by countText.
    if (names.size() > 1) {
        line.action = CommandLine::Action::Refuse;
        line.error = QStringLiteral("Erwartet wird höchstens eine Arbeitsmappe, angegeben sind %1.").arg(platform::countText(names.size()));
        return line;
    }
    // With no name, workbook stays empty, which the struct reads as no workbook to open.
    if (!names.isEmpty())
        line.workbook = names.front();
    return line;
}

QString helpText()
{
    return QStringLiteral("Aufruf: varnelo [ARBEITSMAPPE]\n"
                          "       varnelo --help | --version\n"
                          "\n"
                          "Der Assistent erstellt in fünf Schritten aus dem aktiven Blatt einer\n"
                          "Arbeitsmappe eine Angebotsaufforderung im Format GAEB 90 (.d83) oder\n"
                          "GAEB DA XML (.x83).\n"
                          "\n"
                          "  ARBEITSMAPPE  wird beim Start geöffnet, wie mit \"Datei öffnen\" in Schritt 2;\n"
                          "                der Assistent beginnt trotzdem mit Schritt 1.\n"
                          "\n"
                          "Formate: Excel-Arbeitsmappen (.xlsx, .xlsm), OpenDocument-Tabellen (.ods),\n"
                          "CSV-Dateien (.csv); mit installiertem LibreOffice auch .xls, .xlsb, .et,\n"
                          ".numbers und weitere Tabellenformate.\n"
                          "\n"
                          "Optionen:\n"
                          "  --help     diese Hilfe\n"
                          "  --version  Programmversion\n"
                          "\n"
                          "Die zuletzt zum Öffnen und zum Speichern benutzten Ordner stehen in\n"
                          "~/.config/varnelo/varnelo.conf.\n");
}

QString versionText()
{
    // The version constant is read as Latin-1 and followed by a newline, as printed on the
    // console.
    return QStringLiteral("varnelo %1\n").arg(QString::fromLatin1(varnelo::kVersion));
}

} // namespace wizard
