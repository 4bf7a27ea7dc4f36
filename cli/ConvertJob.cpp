/*
 * Runs one conversion of a workbook into a request file from the command line, with console
 * dialogs and a ConsoleFrontEnd in place of the wizard's windows. runConversion goes through the
 * wizard's steps in order: open the workbook, choose columns or take the workbook's entries block,
 * check the first position row and the required entries, open the output, then run CreateLauf and
 * map its outcome to an exit status. Each helper prints its own message before returning false,
 * and runConversion then returns kRejected.
 */
#include "cli/ConvertJob.h"

#include "cli/ConsoleFrontEnd.h"
#include "conversion/ConversionRun.h"
#include "conversion/EntriesBlock.h"
#include "conversion/RequestFileChoice.h"
#include "conversion/SheetColumns.h"
#include "conversion/TenderChecks.h"
#include "conversion/TenderSession.h"
#include "platform/Errors.h"
#include "platform/TextChars.h"

#include <QFileInfo>

#include <cstdio>
#include <new>

namespace cli {
namespace {

// Opens the workbook as step 2 does; false after the message.
bool openWorkbook(conversion::TenderSession& tender, const QString& path)
{
    // The callback reports a failure to start the spreadsheet application; the workbook is opened
    // by its absolute path, and any exception is printed and turns into false.
    tender.connectSpreadsheet(
        [](const std::exception& e) { printMessage(platform::report(QStringLiteral("Excel kann nicht gestartet werden."), e)); });
    try {
        tender.openWorkbook(QFileInfo(path).absoluteFilePath());
        // Which sheet is converted where it is not the one saved as active.
        if (!tender.spreadsheet().active_sheet_note.isEmpty())
            printMessage(tender.spreadsheet().active_sheet_note);
        return true;
    } catch (const std::exception& e) {
        printMessage(platform::report(QStringLiteral("Starten von Excel"), e));
        return false;
    }
}

// The first-position check of step 3 on the given row.
bool checkFirstPosition(const conversion::TenderSession& tender, int row, QString& cellText)
{
    // A failing cell read is printed and leaves an empty text, which positionCellPasses then
    // judges like any other cell.
    try {
        cellText = tender.firstPositionCell(row);
    } catch (const std::exception& e) {
        printMessage(platform::report(QStringLiteral("GetCell-Problem."), e));
        cellText.clear();
    }
    return conversion::positionCellPasses(cellText, row);
}

// The entries the command line leaves out, from the workbook's labelled
// entries block where it has one (options given win), and the first
// position's row below its heading line. False after the message when a
// required entry is still missing or the block's value cannot be taken.
bool takeEntriesBlock(conversion::TenderSession& tender, ConvertOptions& options)
{
    // When nothing is missing and --first-row, --currency and --vat were all given, the block is
    // not read at all, so ungiven --lv-info, --project or --client are not filled from it either.
    const bool firstRowGiven = options.given.contains(QLatin1String("--first-row"));
    if (options.missing.isEmpty() && firstRowGiven && options.given.contains(QLatin1String("--currency")) &&
        options.given.contains(QLatin1String("--vat")))
        return true;
    conversion::EntriesBlock block;
    try {
        if (const excel::Worksheet* sheet = tender.spreadsheet().excel_sheet.get())
            block = conversion::readEntriesBlock(*sheet);
    } catch (const std::exception& e) {
        printMessage(platform::report(QStringLiteral("GetCell-Problem."), e));
        return false;
    }
    if (block.found) {
        d83::TenderEntries& entries = options.entries;
        // One row per text entry: its option, the label used in messages, the block's value, the
        // field it fills and its length limit.
        const struct {
            const char* option;
            const char* label;
            const std::optional<QString>& value;
            QString* field;
            int maxLength;
        } texts[] = {
            {"--lv-info", "Leistungsverzeichnis", block.lvInfo, &entries.lv_info, d83::TenderEntries::kLvInfoLength},
            {"--project", "Projekt", block.project, &entries.project_name, d83::TenderEntries::kProjectLength},
            {"--client", "Auftraggeber", block.client, &entries.client_name, d83::TenderEntries::kClientLength},
            {"--currency", "Währung", block.currency, &entries.currency, d83::TenderEntries::kCurrencyLength},
        };
        for (const auto& text : texts) {
            // An option given on the command line wins, and an entry the block lacks is left as it
            // was.
            if (options.given.contains(QLatin1String(text.option)) || !text.value)
                continue;
            const qsizetype length = platform::charCount(*text.value);
            // A value longer than its limit, counted with platform::charCount, is not cut: the run
            // stops and asks for the option instead.
            if (length > text.maxLength) {
                printMessage(QStringLiteral("%1 (Angabe der Arbeitsmappe): höchstens %2 Zeichen erlaubt, dort stehen %3. Bitte %4 angeben.")
                                 .arg(QString::fromUtf8(text.label))
                                 .arg(text.maxLength)
                                 .arg(length)
                                 .arg(QLatin1String(text.option)));
                return false;
            }
            *text.field = *text.value;
            // Taking the value from the block removes its option from the missing list, so only
            // entries found nowhere are reported below.
            options.missing.removeAll(QLatin1String(text.option));
        }
        if (!options.given.contains(QLatin1String("--vat")) && block.vat) {
            bool ok = false;
            // The VAT must be a whole number from kVatMin to kVatMax: "19" passes, while "19,0" or
            // "19 %" fails toInt and stops the run.
            const int vat = block.vat->toInt(&ok);
            if (!ok || vat < d83::TenderEntries::kVatMin || vat > d83::TenderEntries::kVatMax) {
                printMessage(QStringLiteral("Mehrwertsteuer (%) (Angabe der Arbeitsmappe): erwartet wird eine ganze Zahl von %1 bis %2, "
                                            "dort steht \"%3\". Bitte --vat angeben.")
                                 .arg(d83::TenderEntries::kVatMin)
                                 .arg(d83::TenderEntries::kVatMax)
                                 .arg(*block.vat));
                return false;
            }
            entries.vat_percent = vat;
        }
        // A first position row outside kFirstRowMin to kFirstRowMax is ignored without a message,
        // and oz_start_row keeps its value.
        if (!firstRowGiven && block.firstPositionRow >= d83::TenderEntries::kFirstRowMin &&
            block.firstPositionRow <= d83::TenderEntries::kFirstRowMax)
            entries.oz_start_row = block.firstPositionRow;
    }
    if (!options.missing.isEmpty()) {
        printMessage(missingOptionMessage(options) + QStringLiteral("\n\n") + usageText());
        return false;
    }
    return true;
}

// How the sheet's columns are read, as --columns and --heading-row ask:
// nothing for a sheet with the heading line "Position-Nr." (read as
// always), else the columns found or given. False after the message where
// they cannot be had.
bool chooseColumns(conversion::TenderSession& tender, const ConvertOptions& options, std::optional<sheet::ColumnMapping>& columns)
{
    // No mapping is made and columns stays empty when there is no sheet, when cellsOf gives no
    // cells, or when --columns auto without a heading row meets a sheet with the fixed layout.
    const excel::Worksheet* sheet = tender.spreadsheet().excel_sheet.get();
    try {
        if (!sheet || (options.columns == QLatin1String("auto") && options.headingRow == 0 && conversion::isFixedLayout(*sheet)))
            return true;
        const std::unique_ptr<sheet::CellSource> cells = conversion::cellsOf(*sheet);
        if (!cells)
            return true;
        tender::Findings doubts;
        columns = options.columns == QLatin1String("auto") ? sheet::findColumns(*cells, doubts, options.headingRow)
                                                           : sheet::givenColumns(*cells, options.columns, options.headingRow);
        return true;
    } catch (const sheet::EColumnLayout& e) {
        printMessage(e.text());
    } catch (const std::exception& e) {
        printMessage(platform::report(QStringLiteral("GetCell-Problem."), e));
    }
    return false;
}

// What --columns alone prints, on standard output.
void showColumns(const std::optional<sheet::ColumnMapping>& columns)
{
    // Goes to standard output, unlike the other messages, and is flushed at once.
    const QString text = columns ? sheet::describeMapping(*columns)
                                 : QStringLiteral("Die Tabelle hat die Zeile „Position-Nr.“ und wird mit festen Spalten gelesen (OZ = A, "
                                                  "Text = B, Menge = C, Einheit = D, Gruppe = E).");
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

ExitStatus exitStatusOf(const conversion::ConversionRun& run)
{
    // Finished with errors in the written file maps to kRunFailed, Refused to kRejected, and every
    // other outcome to kRunFailed.
    switch (run.outcome()) {
    case conversion::ConversionRun::Outcome::Finished:
        // A file that fails the check of what was written is no success.
        return run.writtenFileErrors() > 0 ? kRunFailed : kWritten;
    case conversion::ConversionRun::Outcome::Refused:
        return kRejected;
    default:
        return kRunFailed;
    }
}

} // namespace

ExitStatus runConversion(const ConvertOptions& given)
{
    platform::ConsoleDialogs dialogs;
    platform::ScopedDialogs useConsole(dialogs);
    conversion::OwnedTenderSession session;
    conversion::TenderSession& tender = session.tender;
    // A copy, because takeEntriesBlock fills its entries and shrinks its missing list; entries
    // refers to the copy, so it sees those changes.
    ConvertOptions options = given;
    const d83::TenderEntries& entries = options.entries;

    if (!openWorkbook(tender, options.workbook))
        return kRejected;
    std::optional<sheet::ColumnMapping> columns;
    // Without --columns, chooseColumns is not called and columns stays empty, so the run takes the
    // path without a mapping.
    if (!options.columns.isEmpty() && !chooseColumns(tender, options, columns))
        return kRejected;
    // Showing the columns only prints the layout and returns kWritten without opening any output.
    if (options.showColumns) {
        showColumns(columns);
        return kWritten;
    }
    // With a mapping the classic D83 format is refused, and the entries block is not consulted, so
    // any missing option ends the run here.
    if (columns) {
        if (options.format == conversion::OutputFormat::D83Classic) {
            printMessage(conversion::classicNeedsOwnLayoutMessage());
            return kRejected;
        }
        if (!options.missing.isEmpty()) {
            printMessage(missingOptionMessage(options) + QStringLiteral("\n\n") + usageText());
            return kRejected;
        }
        tender.setColumnMapping(columns);
    } else if (!takeEntriesBlock(tender, options)) {
        return kRejected;
    }

    QString firstCell;
    // The first-position check applies only without a mapping; with one, firstCell stays empty for
    // the length test below.
    if (!columns && !checkFirstPosition(tender, entries.oz_start_row, firstCell)) {
        printMessage(
            QStringLiteral("In Zeile %1, Spalte A steht keine Positionsnummer (\"%2\").").arg(entries.oz_start_row).arg(firstCell));
        return kRejected;
    }
    const QString missing = conversion::missingEntriesMessage(entries.lv_info, entries.project_name, entries.client_name, entries.currency);
    if (!missing.isEmpty()) {
        printMessage(missing);
        return kRejected;
    }
    // An over-long position number is only reported; the run goes on.
    if (conversion::positionNumberTooLong(firstCell))
        printMessage(conversion::longPositionNumberMessage());

    const QString outputPath = options.output.isEmpty() ? QString() : QFileInfo(options.output).absoluteFilePath();
    try {
        tender.openOutput(outputPath, options.format);
    } catch (const std::exception& e) {
        printMessage(conversion::cannotCreateMessage(outputPath, platform::errorText(e)));
        return kRejected;
    }

    ConsoleFrontEnd frontEnd;
    conversion::ConversionRun run(frontEnd, tender);
    // Only bad_alloc is caught here; any other exception from CreateLauf passes out of
    // runConversion.
    try {
        run.CreateLauf(entries);
    } catch (const std::bad_alloc&) {
        // The output stays as it was: closeOutput() below takes the records aside.
        tender.closeOutput();
        printMessage(conversion::tooLargeMessage(options.workbook));
        return kRunFailed;
    }
    tender.closeOutput();
    tender.spreadsheet().excel_sheet.reset();
    tender.spreadsheet().excel_app.reset();
    return exitStatusOf(run);
}

} // namespace cli
