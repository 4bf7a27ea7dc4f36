// varnelo-check: the conformity check of request files (.d83 and .x83) and
// offers (.d84 and .x84) on the command line, for files of this program and
// of any other.
#include "check/CheckScope.h"
#include "check/FindingFormat.h"
#include "check/RequestCheck.h"
#include "gaeb/GaebFile.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/ExitCleanup.h"
#include "varnelo/Version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

// The exit status reports the worst outcome over all files: main tests kNotRead first, then
// kErrorFound, then kNotChecked, so one unreadable file gives 2 even when another file has errors.
// A wrong call also returns kNotRead.
constexpr int kNoError = 0;
constexpr int kErrorFound = 1;
constexpr int kNotRead = 2;
constexpr int kNotChecked = 3;

// Printed in full on standard output for --help, and appended after a blank line to every message
// about a wrong call, which goes through platform::printMessage.
QString usageText()
{
    return QStringLiteral("Aufruf: varnelo-check [OPTIONEN] DATEI...\n"
                          "       varnelo-check --request ANFRAGE ANGEBOT...\n"
                          "Prüft Angebotsaufforderungen (Austauschphase 83) und Angebote (Austauschphase 84)\n"
                          "im Format GAEB 90 (.d83, .d84) und GAEB DA XML 3.1 bis 3.3 (.x83, .x84)\n"
                          "nach den Regeln eines strengen Lesers.\n"
                          "Eine Datei, die mit \"<\" beginnt, wird als XML-Dokument geprüft.\n"
                          "Eine Datei einer anderen Phase oder Version und eine Datei im Format\n"
                          "GAEB 2000 wird nicht geprüft, sondern in einer Zeile benannt:\n"
                          "  DATEI: GAEB DA XML 3.1, Phase 86: wird nicht geprüft\n"
                          "\n"
                          "Ein Angebot wird nach dem geprüft, was seine Phase vorsieht: Preise und\n"
                          "Beträge, keine Einheiten und keine Texte zu den Positionen. Ob eine Position\n"
                          "als Wahl- oder Bedarfsposition nicht in die Summen eingeht, steht in der\n"
                          "Anfrage (ein Angebot im Format GAEB DA XML nennt es nicht): mit --request\n"
                          "werden die Summen nach der Anfrage geprüft, ohne die Anfrage nur dort, wo das\n"
                          "Angebot selbst die Art jeder Position nennt (GAEB 90).\n"
                          "\n"
                          "Ausgabe (Standardausgabe): zuerst alle Fehler unter der Zeile \"Fehler:\",\n"
                          "dann alle Warnungen unter der Zeile \"Warnungen:\", ein Befund je Zeile:\n"
                          "  DATEI:ZEILE: Satz SATZART, Spalten VON-BIS: TEXT\n"
                          "Betrifft ein Befund nur eine Spalte, steht \"Spalte N\"; fehlen Zeile, Satz\n"
                          "oder Spalten, entfallen diese Teile. Bei .x83 und .x84 steht statt des\n"
                          "Satzes das Element: DATEI:ZEILE: Element NAME in Zeile ZEILE der Datei: TEXT\n"
                          "Ohne Befund bleibt die Ausgabe leer.\n"
                          "\n"
                          "  --request ANFRAGE  die Anfrage (.d83, .x83) der geprüften Angebote\n"
                          "  --help             diese Hilfe\n"
                          "  --version          Programmversion\n"
                          "  --                 alles Weitere sind Dateien\n"
                          "\n"
                          "Rückgabewert, das Schlimmste über alle Dateien: 2 eine Datei nicht lesbar,\n"
                          "die Anfrage nicht lesbar oder keine Anfrage (dann wird nichts geprüft) oder\n"
                          "falscher Aufruf (Meldung auf der Standardfehlerausgabe), sonst 1\n"
                          "mindestens ein Fehler, sonst 3 eine Datei nicht geprüft (andere Phase,\n"
                          "Version oder GAEB 2000), sonst 0 (Warnungen allein ändern ihn nicht).\n"
                          "Die übrigen Dateien werden in jedem Fall geprüft.\n");
}

// Writes the text plus a newline as UTF-8 bytes straight to stdout, so umlauts in findings and
// file names come out as UTF-8 whatever the locale.
void printOut(const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void printSection(const QString& heading, const QStringList& lines)
{
    // A heading appears only above at least one line, so a run without findings leaves standard
    // output empty, as the usage text promises.
    if (lines.isEmpty())
        return;
    printOut(heading);
    for (const QString& line : lines)
        printOut(line);
}

// The request's items, which give an offer's sums their kinds; throws
// platform::Error naming the file when it cannot be read or is no request.
check::RequestItems readRequestItems(const QString& path)
{
    // Only the file name, not the full path, is passed to readBytes; the phase test refuses 84 and
    // above, so any lower phase the reader accepts counts as a request.
    const gaeb::ReadResult read = gaeb::readBytes(check::requestFileBytes(path), QFileInfo(path).fileName());
    if (read.tender.header.phase >= 84)
        throw platform::EConvertError(
            QStringLiteral("Die Anfrage %1 ist keine Anfrage (%2); mit --request wird eine Datei der Phase 81 bis 83 angegeben.")
                .arg(path, gaeb::describe(read.type)));
    return check::requestItems(read.tender);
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
    QString request;
    bool optionsEnded = false;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // --request takes the next argument as its value; a missing value or a second --request
        // ends the run with kNotRead before anything is read.
        if (!optionsEnded && arg == QLatin1String("--request")) {
            if (i + 1 >= args.size()) {
                platform::printMessage(QStringLiteral("Zu --request fehlt die Anfrage.\n\n") + usageText());
                return kNotRead;
            }
            if (!request.isEmpty()) {
                platform::printMessage(QStringLiteral("--request ist zweimal angegeben.\n\n") + usageText());
                return kNotRead;
            }
            request = args[++i];
        } else if (!optionsEnded && arg == QLatin1String("--")) {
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

    // The request is read once, before any offer; if it cannot be read or is no request, no file
    // is checked and the run returns kNotRead.
    std::optional<check::RequestItems> requestItems;
    if (!request.isEmpty()) {
        try {
            requestItems = readRequestItems(request);
        } catch (const platform::Error& e) {
            platform::printMessage(QStringLiteral("%1\nNichts geprüft.").arg(e.text()));
            return kNotRead;
        }
    }

    // Lines are gathered over all files and printed only at the end, so the output is grouped by
    // kind rather than by file: first the not-checked lines, then the errors, then the warnings.
    QStringList notChecked;
    QStringList errors;
    QStringList warnings;
    bool unreadable = false;
    for (const QString& file : files) {
        try {
            // Every file is checked against the same request items, or with nullptr when --request
            // is absent, in which case the sums are compared only where the offer names each
            // item's kind.
            const check::ScopedCheck result = check::checkFileInScope(file, requestItems ? &*requestItems : nullptr);
            // The line has the form "DATEI: GAEB DA XML 3.1, Phase 86: wird nicht geprüft",
            // result.notChecked giving everything after the file.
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
    // 2 wins over 1 and 1 over 3; warnings alone never change the status.
    if (unreadable)
        return kNotRead;
    if (!errors.isEmpty())
        return kErrorFound;
    return notChecked.isEmpty() ? kNoError : kNotChecked;
}
