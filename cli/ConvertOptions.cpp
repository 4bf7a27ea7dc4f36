/*
 * Turns the converter's command-line arguments into a ConvertOptions, checking each option as it
 * is read and stopping at the first bad one with a German message in `error`. Table rows link each
 * text and number option to a TenderEntries member through a pointer-to-member and its limits, so
 * one loop handles all of them; --columns, --heading-row and --format are handled by hand. After
 * the loop, help or version returns at once, the file names become workbook and output, required
 * texts not given are only recorded in `missing`, and the output format is settled from --format
 * or the output's extension.
 */
#include "cli/ConvertOptions.h"

#include "platform/TextChars.h"

#include <QFileInfo>

#include <algorithm>

namespace cli {
namespace {

// A text option: its flag, the TenderEntries member it is written to through the member pointer,
// and the most characters allowed after composition.
struct TextOption {
    const char* name;
    QString d83::TenderEntries::*field;
    int maxLength;
};

using Entries = d83::TenderEntries;

// The first three rows are the required options, because the check after the loop looks at indexes
// 0 to 2 of textOptionSeen; reordering rows changes which options can be reported missing.
const TextOption kTextOptions[] = {
    {"--lv-info", &Entries::lv_info, Entries::kLvInfoLength},
    {"--project", &Entries::project_name, Entries::kProjectLength},
    {"--client", &Entries::client_name, Entries::kClientLength},
    {"--currency", &Entries::currency, Entries::kCurrencyLength},
};

// A numeric option with an inclusive range: a value passes only when minimum <= n <= maximum.
struct NumberOption {
    const char* name;
    int d83::TenderEntries::*field;
    int minimum;
    int maximum;
};

// The values of --format and the formats they choose.
struct FormatOption {
    const char* value;
    conversion::OutputFormat format;
};

// Only these values are accepted by --format, compared exactly and case-sensitively, so "D83" is
// refused; the error message for an unknown value lists them by name.
const FormatOption kFormats[] = {
    {"d83", conversion::OutputFormat::D83Classic},
    {"d83-full", conversion::OutputFormat::D83Complete},
    {"x83", conversion::OutputFormat::X83},
};

const char kFormatOption[] = "--format";
const char kColumnsOption[] = "--columns";
const char kHeadingRowOption[] = "--heading-row";

// Reverse lookup used only in the name-mismatch message; a format without a row here gives an
// empty string.
QString formatValue(conversion::OutputFormat format)
{
    for (const FormatOption& option : kFormats) {
        if (option.format == format)
            return QLatin1String(option.value);
    }
    return {};
}

const NumberOption kNumberOptions[] = {
    {"--vat", &Entries::vat_percent, Entries::kVatMin, Entries::kVatMax},
    {"--first-row", &Entries::oz_start_row, Entries::kFirstRowMin, Entries::kFirstRowMax},
};

} // namespace

// The chained arg() calls fill the placeholders %1 to %11 in order, from the same TenderEntries
// constants the parser checks against, so a new placeholder needs an arg() at the matching
// position.
QString usageText()
{
    return QStringLiteral("Aufruf: varnelo-convert [OPTIONEN] ARBEITSMAPPE AUSGABE\n"
                          "Erstellt aus dem aktiven Blatt der Arbeitsmappe eine Angebotsaufforderung (.d83 oder .x83).\n"
                          "ARBEITSMAPPE darf eine GAEB-Datei sein (GAEB 90 oder GAEB DA XML, am Inhalt erkannt): sie wird\n"
                          "zur Arbeitsmappe, und die Angaben (auch --first-row) kommen aus der Datei, soweit nicht angegeben.\n"
                          "\n"
                          "Eine Arbeitsmappe mit beschrifteten Angaben über der Zeile \"Position-Nr.\" (wie sie der\n"
                          "Import einer GAEB-Datei schreibt) gibt die fehlenden Angaben und die Zeile der ersten Position.\n"
                          "\n"
                          "  --lv-info TEXT    Information über das Leistungsverzeichnis (Pflicht, höchstens %1 Zeichen)\n"
                          "  --project TEXT    Bezeichnung des Projektes (Pflicht, höchstens %2 Zeichen)\n"
                          "  --client TEXT     Auftraggeber (Pflicht, höchstens %3 Zeichen)\n"
                          "  --currency TEXT   Kurzbezeichnung der Währung (höchstens %4 Zeichen, Vorgabe %5)\n"
                          "  --vat N           Mehrwertsteuer in Prozent, %6 bis %7 (Vorgabe %8)\n"
                          "  --first-row N     Excel-Zeile der ersten Position, %9 bis %10 (Vorgabe %11)\n"
                          "  --format FORMAT   d83 (Vorgabe): der klassische Aufbau der Angebotsaufforderung;\n"
                          "                    d83-full: GAEB 90 vollständig, mit Währung (Satz 08), Kurztexten\n"
                          "                    (Satz 25) und den Daten dort, wo strenge GAEB-Leser sie erwarten;\n"
                          "                    x83: GAEB DA XML 3.3 (UTF-8, Texte vollständig). Ohne --format\n"
                          "                    wählt eine AUSGABE mit der Endung .x83 dieses Format; eine\n"
                          "                    Endung .d83 oder .x83, die dem Format widerspricht, wird abgelehnt\n"
                          "                    xlsx: die Arbeitsmappe einer GAEB-Datei (ebenso eine AUSGABE\n"
                          "                    mit der Endung .xlsx)\n"
                          "  --columns [SPALTEN]  eine Tabelle mit eigenen Spalten: auto findet sie an ihren\n"
                          "                    Überschriften (Pos., Bezeichnung, Menge, ME, EP, GP, ...), oder\n"
                          "                    oz=A,kurztext=B,langtext=C,menge=D,einheit=E,ep=F,gp=G,art=H nennt\n"
                          "                    sie; ohne Wert zeigt es die gefundenen Spalten und endet. Eine\n"
                          "                    Tabelle mit der Zeile \"Position-Nr.\" wird wie immer gelesen.\n"
                          "  --heading-row N   Zeile der Spaltenüberschriften (sonst gesucht in den ersten 30)\n"
                          "  --help            diese Hilfe\n"
                          "  --version         Programmversion\n"
                          "\n"
                          "Rückgabewert: 0 Datei vollständig geschrieben und von der Prüfung angenommen\n"
                          "(Warnungen ausgenommen), 1 Abbruch während der Umsetzung oder die geschriebene\n"
                          "Datei besteht die Prüfung nicht (sie bleibt erhalten), 2 falsche Angaben,\n"
                          "Arbeitsmappe nicht lesbar oder Prüfung der Angaben nicht bestanden.\n")
        .arg(Entries::kLvInfoLength)
        .arg(Entries::kProjectLength)
        .arg(Entries::kClientLength)
        .arg(Entries::kCurrencyLength)
        .arg(Entries::defaultCurrency())
        .arg(Entries::kVatMin)
        .arg(Entries::kVatMax)
        .arg(Entries::kVatDefault)
        .arg(Entries::kFirstRowMin)
        .arg(Entries::kFirstRowMax)
        .arg(Entries::kFirstRowDefault);
}

// Only the first missing option is named: with missing = {"--project", "--client"}, the message is
// about --project.
QString missingOptionMessage(const ConvertOptions& options)
{
    if (options.missing.isEmpty())
        return QString();
    return QStringLiteral("Die Option %1 fehlt.").arg(options.missing.front());
}

std::optional<ConvertOptions> parseArguments(const QStringList& arguments, QString& error)
{
    ConvertOptions options;
    QStringList positional;
    // Parallel to kTextOptions: entry t is set once row t's option has been stored.
    bool textOptionSeen[std::size(kTextOptions)] = {};
    bool formatGiven = false;
    // Each option name without its "=value", used to refuse repeats and later copied into
    // options.given.
    QStringList seen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString arg = arguments[i];
        // Help and version do not stop the loop, so a bad option later on the line still returns
        // an error.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
            continue;
        }
        if (arg == QLatin1String("--version")) {
            options.version = true;
            continue;
        }
        // After "--", every remaining argument is a file name, even one starting with "--".
        if (arg == QLatin1String("--")) {
            positional += arguments.mid(i + 1);
            break;
        }
        // A bare "-" or a single-dash word other than "-h" counts as a file name, not as an
        // option.
        if (!arg.startsWith(QLatin1String("--"))) {
            positional << arg;
            continue;
        }
        // --columns takes a value only where one follows ("auto", or a list
        // of meaning=letter); alone it asks for the columns found.
        if (arg == QLatin1String(kColumnsOption)) {
            if (seen.contains(arg)) {
                error = QStringLiteral("Die Option %1 ist mehrfach angegeben.").arg(arg);
                return std::nullopt;
            }
            seen << arg;
            // A following argument that is exactly "auto" or contains '=' is always taken as the
            // value, even a file name. Otherwise, as in "--columns book.xlsx", it stays a file
            // name and the columns are only shown.
            const QString next = i + 1 < arguments.size() ? arguments[i + 1] : QString();
            if (next == QLatin1String("auto") || next.contains(QLatin1Char('='))) {
                options.columns = next;
                ++i;
            } else {
                options.columns = QStringLiteral("auto");
                options.showColumns = true;
            }
            continue;
        }
        QString value;
        bool hasValue = false;
        // "--vat=19" is split into arg "--vat" and value "19"; "--vat=" gives an empty value that
        // still counts as given.
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0) {
            value = arg.mid(eq + 1);
            arg.truncate(eq);
            hasValue = true;
        }
        // Uses the inline value if there is one, else consumes the next argument whatever it looks
        // like, so "--project --client" stores "--client" as the project. Advancing i keeps the
        // value from being read again as an argument.
        const auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("Der Option %1 fehlt ihr Wert.").arg(arg);
                return false;
            }
            value = arguments[++i];
            return true;
        };
        // --columns is listed here for the "--columns=VALUE" form, since the bare form was handled
        // above.
        const bool known = std::any_of(std::begin(kTextOptions), std::end(kTextOptions),
                                       [&](const TextOption& o) { return arg == QLatin1String(o.name); }) ||
                           std::any_of(std::begin(kNumberOptions), std::end(kNumberOptions),
                                       [&](const NumberOption& o) { return arg == QLatin1String(o.name); }) ||
                           arg == QLatin1String(kFormatOption) || arg == QLatin1String(kColumnsOption) ||
                           arg == QLatin1String(kHeadingRowOption);
        if (!known) {
            error = QStringLiteral("Unbekannte Option %1.").arg(arg);
            return std::nullopt;
        }
        // Given twice, one of the two values would be lost without a word.
        if (seen.contains(arg)) {
            error = QStringLiteral("Die Option %1 ist mehrfach angegeben.").arg(arg);
            return std::nullopt;
        }
        // Recorded only after the option is known and not repeated; errors in its value still end
        // the parse.
        seen << arg;
        // Each table loop walks all rows but matches at most one name; an arg that matches none
        // goes on unchanged to the checks below.
        for (size_t t = 0; t < std::size(kTextOptions); ++t) {
            const TextOption& opt = kTextOptions[t];
            if (arg != QLatin1String(opt.name))
                continue;
            if (!takeValue())
                return std::nullopt;
            // A line break would end the record line inside the file.
            if (platform::hasControls(value)) {
                error =
                    QStringLiteral("%1: der Text enthält einen Zeilenumbruch oder ein anderes Steuerzeichen; erlaubt ist eine Zeile Text.")
                        .arg(arg);
                return std::nullopt;
            }
            // The value is stored composed, and its length is counted after composition, so the
            // limit applies to what is stored.
            value = platform::composed(value);
            const qsizetype length = platform::charCount(value);
            if (length > opt.maxLength) {
                error = QStringLiteral("%1: höchstens %2 Zeichen erlaubt, angegeben sind %3.").arg(arg).arg(opt.maxLength).arg(length);
                return std::nullopt;
            }
            // Writes through the row's member pointer, so each row fills its own field.
            options.entries.*opt.field = value;
            textOptionSeen[t] = true;
        }
        for (const NumberOption& opt : kNumberOptions) {
            if (arg != QLatin1String(opt.name))
                continue;
            if (!takeValue())
                return std::nullopt;
            bool ok = false;
            // toInt fails on anything but an integer, so "19.5" or "x" is reported with the
            // allowed range and the text as given.
            const int n = value.toInt(&ok);
            if (!ok || n < opt.minimum || n > opt.maximum) {
                error = QStringLiteral("%1: erwartet wird eine ganze Zahl von %2 bis %3, angegeben ist \"%4\".")
                            .arg(arg)
                            .arg(opt.minimum)
                            .arg(opt.maximum)
                            .arg(value);
                return std::nullopt;
            }
            options.entries.*opt.field = n;
        }
        // Reached only for "--columns=VALUE"; "--columns=" acts like bare --columns: auto, then
        // show and stop.
        if (arg == QLatin1String(kColumnsOption)) {
            // --columns=VALUE
            options.columns = value.isEmpty() ? QStringLiteral("auto") : value;
            options.showColumns = value.isEmpty();
        }
        if (arg == QLatin1String(kHeadingRowOption)) {
            if (!takeValue())
                return std::nullopt;
            bool ok = false;
            const int n = value.toInt(&ok);
            // Must be from 1 to kFirstRowMax; 0, which in ConvertOptions means "search for the
            // row", cannot be given.
            if (!ok || n < 1 || n > Entries::kFirstRowMax) {
                error = QStringLiteral("%1: erwartet wird eine ganze Zahl von 1 bis %2, angegeben ist \"%3\".")
                            .arg(arg)
                            .arg(Entries::kFirstRowMax)
                            .arg(value);
                return std::nullopt;
            }
            options.headingRow = n;
        }
        if (arg == QLatin1String(kFormatOption)) {
            if (!takeValue())
                return std::nullopt;
            const auto format = std::find_if(std::begin(kFormats), std::end(kFormats),
                                             [&](const FormatOption& f) { return value == QLatin1String(f.value); });
            if (format == std::end(kFormats)) {
                error = QStringLiteral("%1: erwartet wird d83, d83-full oder x83, angegeben ist \"%2\".").arg(arg, value);
                return std::nullopt;
            }
            options.format = format->format;
            // Remembered so that the output's extension is checked against the chosen format
            // instead of choosing it.
            formatGiven = true;
        }
    }
    // Returned before the count of file names is checked, so "--help" alone succeeds without any
    // files.
    if (options.help || options.version)
        return options;
    // With --columns shown and a single file name, only the workbook is set; output stays empty
    // and `missing` is not filled. Two names take the normal path.
    if (options.showColumns && positional.size() == 1) {
        options.workbook = positional[0];
        options.given = seen;
        return options;
    }
    // Both "in.xlsx" alone and three names are refused here; help and version have already
    // returned.
    if (positional.size() != 2) {
        error = QStringLiteral("Erwartet werden genau zwei Dateinamen: ARBEITSMAPPE AUSGABE.");
        return std::nullopt;
    }
    // 3 is the number of required rows at the head of kTextOptions.
    for (size_t t = 0; t < 3; ++t) {
        if (!textOptionSeen[t])
            options.missing << QLatin1String(kTextOptions[t].name);
    }
    options.given = seen;
    options.workbook = positional[0];
    options.output = positional[1];
    // Without --format, the name ending in ".x83" asks for the XML document;
    // with it, a name ending in the other format's extension would carry
    // one format under the other's name, so it is refused.
    if (!formatGiven) {
        // The current format, D83Classic unless set, is passed as the fallback for a name the
        // extension does not decide.
        options.format = conversion::formatForName(options.output, options.format);
    } else if (!conversion::nameFits(options.output, options.format)) {
        error = QStringLiteral("--format %1 schreibt %2, AUSGABE \"%3\" endet aber auf .%4. Bitte AUSGABE mit der Endung .%5 "
                               "angeben oder --format weglassen, dann bestimmt die Endung das Format.")
                    .arg(formatValue(options.format), conversion::formatLabel(options.format), options.output,
                         QFileInfo(options.output).suffix(), conversion::extensionOf(options.format));
        return std::nullopt;
    }
    return options;
}

} // namespace cli
