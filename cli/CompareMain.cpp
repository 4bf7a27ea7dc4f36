// varnelo-compare: the price comparison (Preisspiegel) of the bidders'
// offers against their request on the command line.
#include "compare/Comparison.h"
#include "compare/OfferFiles.h"
#include "compare/PriceWorkbook.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/ExitCleanup.h"
#include "platform/FileWriting.h"
#include "varnelo/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

// Only two outcomes: 0 when the workbook is written, 2 for everything else, each refusal returning
// kNothingWritten through refuse().
constexpr int kWritten = 0;
constexpr int kNothingWritten = 2;

// Printed on standard output for --help and, through refuse(..., true), after the message of a
// wrong call.
QString usageText()
{
    return QStringLiteral("Aufruf: varnelo-compare [OPTIONEN] ANFRAGE ANGEBOT...\n"
                          "Vergleicht die Angebote der Bieter (GAEB 90 .d84, GAEB DA XML .x84) Position für\n"
                          "Position mit ihrer Anfrage (.d83, .x83) und schreibt den Preisspiegel als\n"
                          "Arbeitsmappe (.xlsx) mit den Blättern \"Preisspiegel\", \"Bieter\" und \"Befunde\".\n"
                          "\n"
                          "  --output DATEI       die Arbeitsmappe; ohne die Angabe der Name der Anfrage\n"
                          "                       mit \"-Preisspiegel.xlsx\", neben ihr\n"
                          "  --deviation PROZENT  ein Einheitspreis, der weiter als PROZENT vom Mittel\n"
                          "                       abweicht, wird markiert (Vorgabe 30)\n"
                          "  --help               diese Hilfe\n"
                          "  --version            Programmversion\n"
                          "  --                   alles Weitere sind Dateien\n"
                          "\n"
                          "Gewertet wird der Einheitspreis mit der Menge der Anfrage, auf den Cent\n"
                          "gerundet. Wahlpositionen und Bedarfspositionen ohne Gesamtbetrag werden mit\n"
                          "ihren Preisen aufgeführt, aber nicht addiert. Die Rangfolge richtet sich nach\n"
                          "der Summe brutto; gleiche Summen teilen sich einen Rang.\n"
                          "\n"
                          "Ausgabe: die Rangfolge auf der Standardausgabe, eine Zeile je Angebot\n"
                          "  RANG. BIETER: Summe brutto BETRAG, Abstand zum günstigsten PROZENT\n"
                          "die Befunde (fehlende, nicht ausgepreiste und zusätzliche Positionen,\n"
                          "abweichende Mengen, Einheiten und Kurztexte, Rechenfehler) auf der\n"
                          "Standardfehlerausgabe, eine Zeile je Befund: BIETER: OZ: BEFUND\n"
                          "\n"
                          "Rückgabewert: 0 der Preisspiegel ist geschrieben; 2 nichts geschrieben\n"
                          "(falscher Aufruf, eine Datei nicht lesbar, ein Angebot zu einer anderen\n"
                          "Ausschreibung, die Ausgabe nicht schreibbar); eine schon vorhandene Ausgabe\n"
                          "bleibt dann, wie sie war.\n");
}

// Writes the text and a newline as UTF-8 bytes to stdout.
void printOut(const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

// Prints the message, followed by a blank line and the usage text when withUsage is set, and
// returns kNothingWritten so a caller can end main with return refuse(...).
int refuse(const QString& message, bool withUsage = false)
{
    platform::printMessage(withUsage ? message + QStringLiteral("\n\n") + usageText() : message);
    return kNothingWritten;
}

// Places the workbook beside the request: "/tmp/Bau.d83" becomes "/tmp/Bau-Preisspiegel.xlsx";
// completeBaseName drops only the last suffix, so "Bau.v2.x83" gives "Bau.v2-Preisspiegel.xlsx".
QString defaultOutput(const QString& request)
{
    const QFileInfo info(request);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-Preisspiegel.xlsx"));
}

// The currency code wins over the name: code "EUR" prints as "€", any other code as given
// (trimmed); without a code the trimmed name is used, and with neither "€".
QString currencyText(const tender::Header& header)
{
    if (!header.currencyCode.trimmed().isEmpty())
        return header.currencyCode.trimmed() == QLatin1String("EUR") ? QStringLiteral("€") : header.currencyCode.trimmed();
    return header.currencyName.trimmed().isEmpty() ? QStringLiteral("€") : header.currencyName.trimmed();
}

void printRanking(const compare::Comparison& c)
{
    const QString currency = currencyText(c.request);
    // rankOrder holds indices into offers in ranking order; equal sums share a rank, so two lines
    // can start with the same number.
    for (int index : c.rankOrder) {
        const compare::OfferResult& offer = c.offers[size_t(index)];
        QString line =
            QStringLiteral("%1. %2: Summe brutto %3 %4").arg(offer.rank).arg(offer.bidder, compare::formatMoney(offer.gross), currency);
        // distanceToLowest is a fraction, so 0.125 prints as "12,5 %"; an offer without a value
        // gets no such part.
        if (offer.distanceToLowest)
            line += QStringLiteral(", Abstand zum günstigsten %1 %")
                        .arg((*offer.distanceToLowest * tender::Decimal::fromInt(100)).toString(1, QLatin1Char(',')));
        if (offer.incomplete)
            line += QStringLiteral(" (unvollständig)");
        printOut(line);
    }
}

void printFindings(const compare::Comparison& c)
{
    // Findings go to standard error; a finding without an ordinal is printed as "BIETER: BEFUND".
    for (const compare::Finding& f : c.findings)
        platform::printMessage(f.ordinal.isEmpty() ? QStringLiteral("%1: %2").arg(f.bidder, f.text)
                                                   : QStringLiteral("%1: %2: %3").arg(f.bidder, f.ordinal, f.text));
}

} // namespace

int main(int argc, char** argv)
{
    // First, before any thread exists: an interrupted comparison removes
    // its private files and ends with 128 + the signal's number, leaving
    // nothing half-written beside the output.
    platform::endOnTerminationSignals();
    platform::quietQtDiagnostics();
    platform::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-compare"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(varnelo::kVersion));

    QStringList files;
    QString output;
    compare::Options options;
    bool optionsEnded = false;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Any argument starting with '-' other than a lone "-" is an option here, and an unknown
        // one is refused; after "--" all arguments are files.
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            files << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(usageText().toUtf8().constData(), stdout);
            return kWritten;
        } else if (arg == QLatin1String("--version")) {
            std::printf("varnelo-compare %s\n", varnelo::kVersion);
            return kWritten;
        } else if (arg == QLatin1String("--output") || arg == QLatin1String("--deviation")) {
            // Both options take the next argument as value; a missing value is refused with the
            // usage text.
            if (i + 1 >= args.size())
                return refuse(QStringLiteral("Zu %1 fehlt der Wert.").arg(arg), true);
            const QString value = args[++i];
            if (arg == QLatin1String("--output")) {
                if (!output.isEmpty())
                    return refuse(QStringLiteral("--output ist zweimal angegeben."), true);
                output = value;
                continue;
            }
            // The percentage is trimmed and a decimal comma becomes a point, so "12,5" parses as
            // 12.5; negative values and values above 1000 are refused, while 0 and 1000 pass. A
            // second --deviation replaces the first without a message.
            QString number = value.trimmed();
            number.replace(QLatin1Char(','), QLatin1Char('.'));
            const std::optional<tender::Decimal> percent = tender::Decimal::parse(number);
            if (!percent || percent->isNegative() || *percent > tender::Decimal::fromInt(1000))
                return refuse(QStringLiteral("--deviation „%1“ ist keine Prozentzahl von 0 bis 1000.").arg(value), true);
            options.deviationPercent = *percent;
        } else {
            return refuse(QStringLiteral("Unbekannte Option %1").arg(arg), true);
        }
    }
    // The first file is the request and each further file an offer; fewer than two files leave
    // nothing to compare.
    if (files.size() < 2)
        return refuse(files.isEmpty() ? QStringLiteral("Keine Anfrage und kein Angebot angegeben.")
                                      : QStringLiteral("Kein Angebot angegeben."),
                      true);
    if (output.isEmpty())
        output = defaultOutput(files.front());

    // Both output checks run before any input is read: a non-empty refusal text from
    // outputRefusal, or an input that is the same file as the output, ends the run with nothing
    // written, so the workbook never replaces an input.
    const QString refusal = platform::outputRefusal(output);
    if (!refusal.isEmpty())
        return refuse(QStringLiteral("Der Preisspiegel %1 kann nicht geschrieben werden: %2").arg(output, refusal));
    for (const QString& input : files) {
        if (platform::isSameFile(input, output))
            return refuse(QStringLiteral("Der Preisspiegel %1 würde die Eingabedatei %2 überschreiben.").arg(output, input));
    }

    try {
        // Every input is read and compared before the workbook is saved, so a failing offer leaves
        // an existing output untouched.
        const compare::RequestInput request = compare::readRequest(files.front());
        std::vector<compare::OfferInput> offers;
        for (const QString& file : files.mid(1))
            offers.push_back(compare::readOffer(file));
        const compare::Comparison comparison = compare::compareOffers(request, offers, options);
        // The ranking is printed only after the save returned, and stdout is flushed before the
        // findings go to standard error so the two streams do not interleave on one terminal.
        compare::savePriceWorkbook(comparison, platform::systemClock().today(), output);
        printRanking(comparison);
        std::fflush(stdout);
        printFindings(comparison);
    } catch (const platform::Error& e) {
        // Any platform::Error from reading, comparing or saving ends with status 2; other
        // exceptions are not caught here.
        return refuse(QStringLiteral("%1\nNichts geschrieben.").arg(e.text()));
    }
    return kWritten;
}
