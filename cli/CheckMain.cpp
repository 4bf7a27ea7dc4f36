// varnelo-check: the conformity check of request files (.d83 and .x83) on
// the command line, for files of this program and of any other.
#include "check/CheckScope.h"
#include "check/FindingFormat.h"
#include "check/RequestCheck.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/ExitCleanup.h"
#include "varnelo/Version.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kNoError = 0;
constexpr int kErrorFound = 1;
constexpr int kNotRead = 2;
constexpr int kNotChecked = 3;

QString usageText()
{
    return QStringLiteral("Aufruf: varnelo-check [OPTIONEN] DATEI...\n"
                          "Prüft Angebotsaufforderungen (Austauschphase 83) und Angebote (Austauschphase 84)\n"
                          "im Format GAEB 90 (.d83, .d84) und GAEB DA XML 3.1 bis 3.3 (.x83, .x84)\n"
                          "nach den Regeln eines strengen Lesers.\n"
                          "Eine Datei, die mit \"<\" beginnt, wird als XML-Dokument geprüft.\n"
                          "Eine Datei einer anderen Phase oder Version und eine Datei im Format\n"
                          "GAEB 2000 wird nicht geprüft, sondern in einer Zeile benannt:\n"
                          "  DATEI: GAEB DA XML 3.1, Phase 86: wird nicht geprüft\n"
                          "\n"
                          "Ausgabe (Standardausgabe): zuerst alle Fehler unter der Zeile \"Fehler:\",\n"
                          "dann alle Warnungen unter der Zeile \"Warnungen:\", ein Befund je Zeile:\n"
                          "  DATEI:ZEILE: Satz SATZART, Spalten VON-BIS: TEXT\n"
                          "Betrifft ein Befund nur eine Spalte, steht \"Spalte N\"; fehlen Zeile, Satz\n"
                          "oder Spalten, entfallen diese Teile. Bei .x83 steht statt des Satzes das\n"
                          "Element: DATEI:ZEILE: Element NAME in Zeile ZEILE der Datei: TEXT\n"
                          "Ohne Befund bleibt die Ausgabe leer.\n"
                          "\n"
                          "  --help     diese Hilfe\n"
                          "  --version  Programmversion\n"
                          "  --         alles Weitere sind Dateien\n"
                          "\n"
                          "Rückgabewert, das Schlimmste über alle Dateien: 2 eine Datei nicht lesbar\n"
                          "oder falscher Aufruf (Meldung auf der Standardfehlerausgabe), sonst 1\n"
                          "mindestens ein Fehler, sonst 3 eine Datei nicht geprüft (andere Phase,\n"
                          "Version oder GAEB 2000), sonst 0 (Warnungen allein ändern ihn nicht).\n"
                          "Die übrigen Dateien werden in jedem Fall geprüft.\n");
}

void printOut(const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void printSection(const QString& heading, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    printOut(heading);
    for (const QString& line : lines)
        printOut(line);
}

} // namespace

int main(int argc, char** argv)
{
    // First, before any thread exists: an interrupted check ends at once
    // with 128 + the signal's number.
    platform::endOnTerminationSignals();
    platform::quietQtDiagnostics();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-check"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(varnelo::kVersion));

    QStringList files;
    bool optionsEnded = false;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            std::fputs(usageText().toUtf8().constData(), stdout);
            return kNoError;
        } else if (!optionsEnded && arg == QLatin1String("--version")) {
            std::printf("varnelo-check %s\n", varnelo::kVersion);
            return kNoError;
        } else if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            platform::printMessage(QStringLiteral("Unbekannte Option %1\n\n").arg(arg) + usageText());
            return kNotRead;
        } else {
            files << arg;
        }
    }
    if (files.isEmpty()) {
        platform::printMessage(QStringLiteral("Keine Datei angegeben.\n\n") + usageText());
        return kNotRead;
    }

    QStringList notChecked;
    QStringList errors;
    QStringList warnings;
    bool unreadable = false;
    for (const QString& file : files) {
        try {
            const check::ScopedCheck result = check::checkFileInScope(file);
            if (!result.checked)
                notChecked << QStringLiteral("%1: %2").arg(file, result.notChecked);
            for (const tender::Finding& finding : result.findings)
                (finding.severity == tender::Severity::Error ? errors : warnings) << check::fileFindingLine(file, finding);
        } catch (const platform::Error& e) {
            platform::printMessage(e.text());
            unreadable = true;
        }
    }
    for (const QString& line : notChecked)
        printOut(line);
    printSection(QStringLiteral("Fehler:"), errors);
    printSection(QStringLiteral("Warnungen:"), warnings);
    std::fflush(stdout);
    if (unreadable)
        return kNotRead;
    if (!errors.isEmpty())
        return kErrorFound;
    return notChecked.isEmpty() ? kNoError : kNotChecked;
}
