#include "cli/GaebInput.h"

#include "cli/ConsoleFrontEnd.h"
#include "cli/ConvertJob.h"
#include "cli/ConvertOptions.h"
#include "conversion/OutputFormat.h"
#include "platform/Errors.h"
#include "workbook/GaebImport.h"
#include "workbook/SheetLayout.h"

#include <QFileInfo>

#include <memory>

namespace cli {
namespace {

const QLatin1String kWorkbookFormat("xlsx");

// The options that take a value; every other one stands alone.
bool takesValue(const QString& option)
{
    static const char* const options[] = {"--lv-info", "--project", "--client", "--currency", "--vat", "--first-row", "--format"};
    for (const char* o : options) {
        if (option == QLatin1String(o))
            return true;
    }
    return false;
}

// The arguments split as the option parser splits them, so that the
// entries missing from the command line can be added and INPUT replaced.
struct Arguments {
    QStringList options; // every option with its value, as given
    QStringList positional;
    QStringList given; // names of the options given ("--vat")
    std::optional<QString> format;
    bool helpOrVersion = false;
};

Arguments split(const QStringList& arguments)
{
    Arguments result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--")) {
            result.positional += arguments.mid(i + 1);
            break;
        }
        if (!arg.startsWith(QLatin1String("--")) && arg != QLatin1String("-h")) {
            result.positional << arg;
            continue;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("--version"))
            result.helpOrVersion = true;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq > 0 ? arg.left(eq) : arg;
        result.given << name;
        result.options << arg;
        std::optional<QString> value;
        if (eq > 0) {
            value = arg.mid(eq + 1);
        } else if (takesValue(name) && i + 1 < arguments.size()) {
            value = arguments[++i];
            result.options << *value;
        }
        if (name == QLatin1String("--format"))
            result.format = value;
    }
    return result;
}

// The options without --format (the parser does not know "xlsx").
QStringList withoutFormat(const QStringList& options)
{
    QStringList kept;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i] == QLatin1String("--format")) {
            ++i;
            continue;
        }
        if (options[i].startsWith(QLatin1String("--format=")))
            continue;
        kept << options[i];
    }
    return kept;
}

// The file's entries for the options the command line does not give. An
// empty text is left out for a request, so that the parser names the
// missing option; a workbook needs none of them and takes it empty.
QStringList entryOptions(const Arguments& args, const d83::TenderEntries& entries, bool keepEmpty = false)
{
    const std::pair<const char*, QString> values[] = {
        {"--lv-info", entries.lv_info},
        {"--project", entries.project_name},
        {"--client", entries.client_name},
        {"--currency", entries.currency},
        {"--vat", QString::number(entries.vat_percent)},
        {"--first-row", QString::number(entries.oz_start_row)},
    };
    QStringList added;
    for (const auto& [name, value] : values) {
        if (!args.given.contains(QLatin1String(name)) && (keepEmpty || !value.isEmpty()))
            added << QLatin1String(name) << value;
    }
    return added;
}

// A request needs LV information, project and client; where the file
// names one of them not and the command line does not give it, the
// message names the file and the option to give.
QString missingFromFile(const Arguments& args, const QString& input, const d83::TenderEntries& entries)
{
    const struct {
        const char* option;
        const QString& value;
        const char* what;
    } needed[] = {
        {"--lv-info", entries.lv_info, "keine LV-Bezeichnung"},
        {"--project", entries.project_name, "kein Projekt"},
        {"--client", entries.client_name, "keinen Auftraggeber"},
    };
    for (const auto& entry : needed) {
        if (!args.given.contains(QLatin1String(entry.option)) && entry.value.trimmed().isEmpty())
            return QStringLiteral("%1: die Datei nennt %2; bitte %3 angeben")
                .arg(QFileInfo(input).fileName(), QString::fromUtf8(entry.what), QLatin1String(entry.option));
    }
    return QString();
}

// A finding of the reader, located in the GAEB file.
QString fileFindingLine(const QString& file, const tender::Finding& finding)
{
    if (finding.fileLine <= 0)
        return QStringLiteral("%1: %2").arg(file, finding.text);
    const QString element = finding.recordType.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(finding.recordType);
    return QStringLiteral("%1:%2%3: %4").arg(file).arg(finding.fileLine).arg(element, finding.text);
}

void printFindings(const QString& gaebPath, const QStringList& notes, const tender::Findings& findings)
{
    const QString file = QFileInfo(gaebPath).fileName();
    for (const QString& note : notes)
        printMessage(QStringLiteral("%1: %2").arg(file, note));
    for (const tender::Finding& finding : findings)
        printMessage(finding.sheetRow > 0 ? findingLine(finding) : fileFindingLine(file, finding));
}

bool endsWith(const QString& path, const QString& extension)
{
    return QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

int rejected(const QString& message)
{
    printMessage(message);
    return kRejected;
}

// GAEB file -> workbook: the entries as given or from the file in the block
// above the heading line.
int writeWorkbook(const Arguments& args, const QString& input, const QString& output)
{
    gaeb::ReadResult read;
    try {
        read = gaeb::readFile(input);
    } catch (const std::exception& e) {
        return rejected(platform::report(QStringLiteral("Die GAEB-Datei kann nicht gelesen werden."), e));
    }
    const QString name = QFileInfo(input).fileName();
    int firstPositionRow = 0;
    try {
        firstPositionRow = workbook::layOut(read.tender, name).firstPositionRow;
    } catch (const std::exception& e) {
        return rejected(platform::report(QStringLiteral("Die GAEB-Datei kann nicht übernommen werden."), e));
    }
    const workbook::GaebEntries fromFile = workbook::entriesOf(read.tender.header, firstPositionRow);
    QString error;
    const auto options =
        parseArguments(withoutFormat(args.options) + entryOptions(args, fromFile.entries, true) + QStringList{input, output}, error);
    if (!options)
        return rejected(error + QStringLiteral("\n\n") + usageText());
    if (!options->missing.isEmpty())
        return rejected(missingOptionMessage(*options) + QStringLiteral("\n\n") + usageText());
    workbook::applyEntries(read.tender.header, options->entries);
    workbook::WrittenWorkbook written;
    try {
        written = workbook::writeWorkbookFile(read.tender, QFileInfo(output).absoluteFilePath(), name);
    } catch (const std::exception& e) {
        return rejected(platform::report(QStringLiteral("Die Arbeitsmappe kann nicht geschrieben werden."), e));
    }
    tender::Findings findings = workbook::summarised(read.findings);
    findings.insert(findings.end(), written.findings.begin(), written.findings.end());
    printFindings(input, fromFile.notes, findings);
    return kWritten;
}

// GAEB file -> request file: the file's workbook, privately, converted as
// any other.
int convertThroughWorkbook(const Arguments& args, const QString& input, const QString& output)
{
    std::unique_ptr<workbook::ImportedGaebFile> imported;
    try {
        imported = std::make_unique<workbook::ImportedGaebFile>(input);
    } catch (const std::exception& e) {
        return rejected(platform::report(QStringLiteral("Die GAEB-Datei kann nicht gelesen werden."), e));
    }
    const workbook::GaebEntries& fromFile = imported->entries();
    const QString missing = missingFromFile(args, input, fromFile.entries);
    if (!missing.isEmpty()) {
        printFindings(input, fromFile.notes, imported->findings());
        return rejected(missing);
    }
    QString error;
    const auto options =
        parseArguments(args.options + entryOptions(args, fromFile.entries) + QStringList{imported->workbookPath(), output}, error);
    if (!options)
        return rejected(error + QStringLiteral("\n\n") + usageText());
    if (!options->missing.isEmpty())
        return rejected(missingOptionMessage(*options) + QStringLiteral("\n\n") + usageText());
    printFindings(input, fromFile.notes, imported->findings());
    ConvertOptions withBreakdown = *options;
    withBreakdown.entries.breakdown = imported->tender().breakdown;
    return runConversion(withBreakdown);
}

} // namespace

std::optional<int> convertGaebInput(const QStringList& arguments)
{
    const Arguments args = split(arguments);
    if (args.helpOrVersion || args.positional.size() != 2)
        return std::nullopt;
    const QString& input = args.positional[0];
    const QString& output = args.positional[1];
    const bool workbookAsked = args.format ? *args.format == kWorkbookFormat : endsWith(output, kWorkbookFormat);
    // A format that the name's extension contradicts is refused, as the
    // request formats are among themselves.
    if (args.format && *args.format == kWorkbookFormat && conversion::hasRequestExtension(output))
        return rejected(QStringLiteral("--format xlsx schreibt eine Arbeitsmappe, AUSGABE \"%1\" endet aber auf .%2. Bitte AUSGABE mit "
                                       "der Endung .xlsx angeben oder --format weglassen, dann bestimmt die Endung das Format.")
                            .arg(output, QFileInfo(output).suffix()));
    if (args.format && !workbookAsked && endsWith(output, kWorkbookFormat))
        return rejected(QStringLiteral("--format %1 schreibt eine Angebotsaufforderung, AUSGABE \"%2\" endet aber auf .xlsx. Bitte "
                                       "AUSGABE mit der Endung .d83 oder .x83 angeben oder --format weglassen, dann bestimmt die Endung "
                                       "das Format.")
                            .arg(*args.format, output));
    const bool gaebInput = workbook::isGaebFile(input);
    if (!gaebInput && !workbookAsked)
        return std::nullopt;
    if (!QFileInfo(input).isFile())
        return rejected(QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(input));
    // The input is only read, never replaced by what is made of it.
    if (QFileInfo(output).exists() && QFileInfo(output).canonicalFilePath() == QFileInfo(input).canonicalFilePath())
        return rejected(QStringLiteral("AUSGABE \"%1\" ist %2 selbst; sie bleibt, wie sie ist. Bitte einen anderen Namen angeben.")
                            .arg(output, gaebInput ? QStringLiteral("die GAEB-Datei") : QStringLiteral("die Arbeitsmappe")));
    if (!gaebInput)
        return rejected(QStringLiteral("Eine Arbeitsmappe entsteht nur aus einer GAEB-Datei (.d8?, .x8?); \"%1\" ist keine.").arg(input));
    const QString absoluteInput = QFileInfo(input).absoluteFilePath();
    if (workbookAsked)
        return writeWorkbook(args, absoluteInput, output);
    return convertThroughWorkbook(args, absoluteInput, output);
}

} // namespace cli
