// varnelo-offer: the bidder's side on the command line. "prepare" writes
// the workbook to fill in from a request, "make" the offer (X84 or D84)
// from the request and the filled workbook (the prepared one or any sheet
// with an ordinal-number and a unit-price column), "fill" an offer's
// prices into a copy of a workbook in its own layout.
#include "offer/FilledWorkbook.h"
#include "offer/Offer.h"
#include "offer/OfferFile.h"
#include "offer/OfferWorkbook.h"
#include "offer/PriceFill.h"
#include "offer/RequestFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileWriting.h"
#include "tender/Money.h"
#include "varnelo/Version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTime>

#include <cstdio>

namespace {

// Exit statuses shared by all three commands: `refuse` always returns kNothingWritten, and make
// and fill return kWrittenWithWarnings instead of kWritten when their result carries any finding.
constexpr int kWritten = 0;
constexpr int kWrittenWithWarnings = 1;
constexpr int kNothingWritten = 2;

// The text printed for --help and -h, and appended after a blank line to every refusal made with
// `withUsage`, so a wrong call shows the whole usage with its error.
QString usageText()
{
    return QStringLiteral("Aufruf: varnelo-offer prepare [--output ARBEITSMAPPE] ANFRAGE\n"
                          "  oder: varnelo-offer make [OPTIONEN] ANFRAGE ARBEITSMAPPE AUSGABE\n"
                          "  oder: varnelo-offer fill [SPALTEN] ANFRAGE-ODER-ANGEBOT ARBEITSMAPPE --output KOPIE.xlsx\n"
                          "\n"
                          "prepare schreibt zur Anfrage (.d83, .x83) die Arbeitsmappe zum Ausfüllen:\n"
                          "Bieterangaben oben, Einheitspreise in Spalte F, Gesamtbeträge und Summen als\n"
                          "Formeln. Ohne --output heißt sie wie die Anfrage mit \"-Angebot.xlsx\", neben ihr.\n"
                          "\n"
                          "make schreibt das Angebot aus der Anfrage und der ausgefüllten Arbeitsmappe:\n"
                          "alles außer den Preisen kommt aus der Anfrage. Zu einer .x83 entsteht eine\n"
                          ".x84 in der Version der Anfrage, zu einer .d83 eine .d84.\n"
                          "  --format FORMAT    x84 oder d84 statt des Formats der Anfrage\n"
                          "  --version VERSION  3.1, 3.2 oder 3.3 (nur x84)\n"
                          "  --unvollstaendig   ein Angebot mit Positionen ohne Preis schreiben\n"
                          "  --bieter NAME      Name des Bieters, wo die Arbeitsmappe keinen Bieterblock hat\n"
                          "Die Endung der AUSGABE muss zum Format passen (.x84 oder .d84); andere\n"
                          "Namen bleiben, wie sie sind.\n"
                          "Eine Arbeitsmappe in eigener Anordnung (nicht von prepare) wird über ihre\n"
                          "Spaltenüberschriften gelesen; sie braucht eine Spalte für die Ordnungszahl und\n"
                          "eine für den Einheitspreis. Positionen werden nach den Teilen der Ordnungszahl\n"
                          "zugeordnet (\"1.10\" ist \"01.0010\").\n"
                          "\n"
                          "fill trägt die Einheitspreise eines Angebots (.x84, .d84) und, wo die Spalte\n"
                          "keine Formel hat, die Gesamtbeträge in eine Kopie der Arbeitsmappe (.xlsx,\n"
                          ".xlsm) ein; alles andere bleibt, wie es war, Zellen mit Formeln werden nie\n"
                          "überschrieben. Zu einer Anfrage (ohne Preise) wird nichts geschrieben.\n"
                          "\n"
                          "SPALTEN (make und fill):\n"
                          "  --columns auto     Spalten über ihre Überschriften finden (Vorgabe)\n"
                          "  --columns oz=A,kurztext=B,menge=D,einheit=E,ep=F,gp=G\n"
                          "                     Spalten wie angegeben\n"
                          "  --heading-row N    die Überschriften stehen in Zeile N\n"
                          "\n"
                          "  --help             diese Hilfe\n"
                          "  --version          Programmversion (ohne Befehl)\n"
                          "\n"
                          "Befunde (Zeile der Arbeitsmappe und Ordnungszahl) auf der Standardfehlerausgabe.\n"
                          "Rückgabewert: 0 geschrieben ohne Befund; 1 geschrieben mit Warnungen; 2 nichts\n"
                          "geschrieben (eine schon vorhandene Ausgabe bleibt, wie sie war).\n");
}

// Prints the message, with the usage when asked, and always returns status 2. Each caller writes
// `return refuse(...)`, so the command stops there before anything is read or written.
int refuse(const QString& message, bool withUsage = false)
{
    platform::printMessage(withUsage ? message + QStringLiteral("\n\n") + usageText() : message);
    return kNothingWritten;
}

// Reads --columns and --heading-row at args[i]: true when args[i] is one
// of them (i then at its value); `error` says what is wrong with it.
bool layoutOption(const QStringList& args, qsizetype& i, offer::SheetLayout& layout, QString& error)
{
    const QString& arg = args[i];
    if (arg != QLatin1String("--columns") && arg != QLatin1String("--heading-row"))
        return false;
    // A missing value still returns true, with `error` set, so the caller refuses instead of
    // taking the option name for a file.
    if (i + 1 >= args.size()) {
        error = QStringLiteral("Zu %1 fehlt der Wert.").arg(arg);
        return true;
    }
    // Advancing `i` consumes the value, so the caller's loop continues after it and never sees the
    // value as a file name.
    const QString value = args[++i];
    if (arg == QLatin1String("--columns")) {
        // The column text is stored as given; it is not checked here.
        layout.columns = value;
        return true;
    }
    bool ok = false;
    const int row = value.toInt(&ok);
    // Only whole numbers from 1 to 1048576 are accepted; "0", "-3" or "zwei" set `error` and leave
    // `layout.headingRow` unchanged.
    if (!ok || row < 1 || row > 1048576)
        error = QStringLiteral("--heading-row „%1“ ist keine Zeilennummer.").arg(value);
    else
        layout.headingRow = row;
    return true;
}

// Collects at most one --output and exactly one request path, takes the default workbook path when
// --output is missing, and refuses before reading anything when the output cannot be written or is
// the request itself. Only then is the request read and the workbook written.
int prepare(const QStringList& args)
{
    QString output;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--output")) {
            if (i + 1 >= args.size())
                return refuse(QStringLiteral("Zu --output fehlt der Wert."), true);
            // A second --output is refused rather than letting the later one win.
            if (!output.isEmpty())
                return refuse(QStringLiteral("--output ist zweimal angegeben."), true);
            output = args[++i];
        } else if (arg.startsWith(QLatin1String("--"))) {
            return refuse(QStringLiteral("Unbekannte Option %1").arg(arg), true);
        } else {
            files << arg;
        }
    }
    // Both no file and more than one file are refused, each with its own message.
    if (files.size() != 1)
        return refuse(files.isEmpty() ? QStringLiteral("Keine Anfrage angegeben.") : QStringLiteral("Zu viele Dateien angegeben."), true);
    const QString request = files.front();
    // Without --output the path is derived from the request path, next to the request, as the
    // usage text describes.
    if (output.isEmpty())
        output = offer::defaultWorkbookPath(request);
    // The output is checked before the request is read, so an unwritable target fails fast without
    // reading anything.
    const QString refusal = platform::outputRefusal(output);
    if (!refusal.isEmpty())
        return refuse(QStringLiteral("Die Arbeitsmappe %1 kann nicht geschrieben werden: %2").arg(output, refusal));
    // Guards against writing the workbook over the request it is made from, for example when
    // --output names the .x83 itself.
    if (platform::isSameFile(request, output))
        return refuse(QStringLiteral("Die Arbeitsmappe %1 würde die Anfrage %2 überschreiben.").arg(output, request));
    try {
        const offer::RequestFile file = offer::readRequest(request);
        offer::writeOfferWorkbook(file, output);
        // The summary goes to standard output; refusals and findings go through
        // platform::printMessage instead.
        std::printf("%s\n", QStringLiteral("Arbeitsmappe geschrieben: %1 (%2 Positionen, %3)")
                                .arg(output)
                                .arg(file.items.size())
                                .arg(file.formatText())
                                .toUtf8()
                                .constData());
    } catch (const platform::Error& e) {
        // Both a read error and a money overflow end with status 2 and the added line that nothing
        // was written.
        return refuse(QStringLiteral("%1\nNichts geschrieben.").arg(e.text()));
    } catch (const tender::MoneyOverflow& e) {
        return refuse(QStringLiteral("%1\nNichts geschrieben.").arg(e.text()));
    }
    return kWritten;
}

// Parses the options, requires request, workbook and output in that order, and checks the output
// path before reading. It then reads the request, settles the format, checks that the output
// extension does not name the other format, reads the filled workbook, and makes the offer.
// Findings are printed whether or not the offer was written.
int make(const QStringList& args)
{
    offer::OfferOptions options;
    offer::OfferFileOptions fileOptions;
    offer::SheetLayout layout;
    QStringList files;
    bool formatGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString error;
        // The layout options are tried first; when they consume a value they advance `i`
        // themselves.
        if (layoutOption(args, i, layout, error)) {
            if (!error.isEmpty())
                return refuse(error, true);
        } else if (arg == QLatin1String("--bieter")) {
            if (i + 1 >= args.size())
                return refuse(QStringLiteral("Zu --bieter fehlt der Wert."), true);
            options.bidderName = args[++i];
        } else if (arg == QLatin1String("--format") || arg == QLatin1String("--version")) {
            if (i + 1 >= args.size())
                return refuse(QStringLiteral("Zu %1 fehlt der Wert.").arg(arg), true);
            // The value is trimmed and lowercased, so " X84 " is taken as x84. The error messages
            // quote `args[i]`, which is already the original value because `i` was advanced.
            const QString value = args[++i].trimmed().toLower();
            if (arg == QLatin1String("--format")) {
                if (value == QLatin1String("x84"))
                    fileOptions.format = offer::OfferFormat::X84;
                else if (value == QLatin1String("d84"))
                    fileOptions.format = offer::OfferFormat::D84;
                else
                    return refuse(QStringLiteral("--format „%1“ ist weder x84 noch d84.").arg(args[i]), true);
                formatGiven = true;
            } else {
                if (value != QLatin1String("3.1") && value != QLatin1String("3.2") && value != QLatin1String("3.3"))
                    return refuse(QStringLiteral("--version „%1“ ist keine der Versionen 3.1, 3.2 und 3.3.").arg(args[i]), true);
                // The version is kept in its trimmed, lowercased form, for example "3.2".
                fileOptions.version = value;
            }
        } else if (arg == QLatin1String("--unvollstaendig")) {
            options.allowIncomplete = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return refuse(QStringLiteral("Unbekannte Option %1").arg(arg), true);
        } else {
            files << arg;
        }
    }
    // Exactly three file arguments; extra or missing ones are refused with the usage.
    if (files.size() != 3)
        return refuse(QStringLiteral("make braucht die Anfrage, die Arbeitsmappe und die Ausgabe."), true);
    const QString& requestPath = files[0];
    const QString& workbookPath = files[1];
    const QString& output = files[2];
    (void)formatGiven;

    const QString refusal = platform::outputRefusal(output);
    if (!refusal.isEmpty())
        return refuse(QStringLiteral("Das Angebot %1 kann nicht geschrieben werden: %2").arg(output, refusal));
    // Neither input may be the output, so a mistyped order such as giving the workbook as output
    // is refused before anything is read.
    for (const QString& input : {requestPath, workbookPath}) {
        if (platform::isSameFile(input, output))
            return refuse(QStringLiteral("Das Angebot %1 würde die Eingabedatei %2 überschreiben.").arg(output, input));
    }
    try {
        const offer::RequestFile request = offer::readRequest(requestPath);
        // The format can come from the request itself, so the --version check can only run after
        // the request is read. For example, a .d83 request with --version 3.2 and no --format
        // resolves to D84 and is refused.
        const offer::OfferFormat format = offer::resolvedFormat(request, fileOptions);
        if (format == offer::OfferFormat::D84 && !fileOptions.version.isEmpty())
            return refuse(QStringLiteral("--version gilt nur für GAEB DA XML (x84)."), true);
        // Only an extension naming the other format is refused. ".x84" for a D84 offer stops here,
        // while "angebot.txt" or no extension passes unchanged.
        const QString suffix = QFileInfo(output).suffix().toLower();
        const QString other = format == offer::OfferFormat::D84 ? QStringLiteral("x84") : QStringLiteral("d84");
        if (suffix == other)
            return refuse(
                QStringLiteral("Die Ausgabe %1 endet auf .%2, geschrieben würde aber %3; nichts geschrieben.")
                    .arg(output, other,
                         format == offer::OfferFormat::D84 ? QStringLiteral("GAEB 90 (.d84)") : QStringLiteral("GAEB DA XML (.x84)")));
        // The column layout from --columns and --heading-row is used only for reading the
        // workbook.
        const offer::FilledWorkbook workbook = offer::readFilledWorkbook(workbookPath, layout);
        // Date and time are stamped into the file options just before the offer is made.
        fileOptions.date = platform::systemClock().today();
        fileOptions.time = QTime::currentTime();
        const offer::MadeOffer made = offer::makeOfferFile(request, workbook, output, options, fileOptions);
        const QString name = QFileInfo(workbookPath).fileName();
        // Findings are printed before `written` is checked, so an offer that is not written still
        // shows why.
        for (const tender::Finding& finding : made.offer.findings)
            platform::printMessage(offer::findingLine(name, finding));
        if (!made.written) {
            platform::printMessage(QStringLiteral("Nichts geschrieben."));
            return kNothingWritten;
        }
        std::printf("%s\n", QStringLiteral("Angebot geschrieben: %1 (Summe netto %2, Summe brutto %3)")
                                .arg(output, made.offer.net.toString(2, QLatin1Char(',')), made.offer.gross.toString(2, QLatin1Char(',')))
                                .toUtf8()
                                .constData());
        // Written with at least one finding gives status 1, written with none gives status 0.
        return made.offer.findings.empty() ? kWritten : kWrittenWithWarnings;
    } catch (const platform::Error& e) {
        return refuse(QStringLiteral("%1\nNichts geschrieben.").arg(e.text()));
    }
}

// Parses the layout options and exactly one --output, requires the offer or request and the
// workbook, then checks the output path against both inputs before filling. The prices go into a
// copy at --output; findings are printed whether or not the copy was written.
int fill(const QStringList& args)
{
    offer::SheetLayout layout;
    QString output;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString error;
        if (layoutOption(args, i, layout, error)) {
            if (!error.isEmpty())
                return refuse(error, true);
        } else if (arg == QLatin1String("--output")) {
            if (i + 1 >= args.size())
                return refuse(QStringLiteral("Zu --output fehlt der Wert."), true);
            if (!output.isEmpty())
                return refuse(QStringLiteral("--output ist zweimal angegeben."), true);
            output = args[++i];
        } else if (arg.startsWith(QLatin1String("--"))) {
            return refuse(QStringLiteral("Unbekannte Option %1").arg(arg), true);
        } else {
            files << arg;
        }
    }
    if (files.size() != 2)
        return refuse(QStringLiteral("fill braucht das Angebot (oder die Anfrage) und die Arbeitsmappe."), true);
    // Unlike prepare, fill has no default output path; the copy must be named, and the workbook
    // given is only read.
    if (output.isEmpty())
        return refuse(QStringLiteral("fill braucht --output für die Kopie der Arbeitsmappe; die Arbeitsmappe selbst bleibt, wie sie ist."),
                      true);
    const QString& offerPath = files[0];
    const QString& workbookPath = files[1];
    const QString refusal = platform::outputRefusal(output);
    if (!refusal.isEmpty())
        return refuse(QStringLiteral("Die Kopie %1 kann nicht geschrieben werden: %2").arg(output, refusal));
    for (const QString& input : {offerPath, workbookPath}) {
        if (platform::isSameFile(input, output))
            return refuse(QStringLiteral("Die Kopie %1 würde die Eingabedatei %2 überschreiben.").arg(output, input));
    }
    try {
        // The counts of unit prices and totals entered are taken from the returned PriceFill for
        // the summary line.
        const offer::PriceFill filled = offer::fillPrices(offerPath, workbookPath, output, layout);
        const QString name = QFileInfo(workbookPath).fileName();
        for (const tender::Finding& finding : filled.findings)
            platform::printMessage(offer::findingLine(name, finding));
        if (!filled.written) {
            platform::printMessage(QStringLiteral("Nichts geschrieben."));
            return kNothingWritten;
        }
        std::printf("%s\n", QStringLiteral("Preise eingetragen: %1 (%2 Einheitspreise, %3 Gesamtbeträge)")
                                .arg(output)
                                .arg(filled.unitPrices)
                                .arg(filled.totals)
                                .toUtf8()
                                .constData());
        // Same status rule as make: any finding makes a written copy status 1.
        return filled.findings.empty() ? kWritten : kWrittenWithWarnings;
    } catch (const platform::Error& e) {
        return refuse(QStringLiteral("%1\nNichts geschrieben.").arg(e.text()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Set up before QCoreApplication is constructed.
    platform::quietQtDiagnostics();
    platform::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-offer"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(varnelo::kVersion));
    // The program name is dropped, so `args.front()` is the command.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return refuse(QStringLiteral("Kein Befehl angegeben (prepare, make oder fill)."), true);
    const QString& command = args.front();
    // "-h" is recognised only as the first argument; elsewhere only "--help" is.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(usageText().toUtf8().constData(), stdout);
        return kWritten;
    }
    // --version is the program version only as the first argument. After "make" it is make's GAEB
    // version option and reaches make's parser.
    if (command == QLatin1String("--version")) {
        std::printf("varnelo-offer %s\n", varnelo::kVersion);
        return kWritten;
    }
    // "--help" anywhere else still prints the usage and ends with status 0, so "make --help" never
    // runs make.
    if (args.contains(QStringLiteral("--help"))) {
        std::fputs(usageText().toUtf8().constData(), stdout);
        return kWritten;
    }
    // Each command receives its arguments without the command name.
    if (command == QLatin1String("prepare"))
        return prepare(args.mid(1));
    if (command == QLatin1String("make"))
        return make(args.mid(1));
    if (command == QLatin1String("fill"))
        return fill(args.mid(1));
    return refuse(QStringLiteral("Unbekannter Befehl „%1“ (prepare, make oder fill).").arg(command), true);
}
