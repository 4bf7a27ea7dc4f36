#include "cli/ConvertJob.h"

#include "cli/ConsoleFrontEnd.h"
#include "conversion/ConversionRun.h"
#include "conversion/RequestFileChoice.h"
#include "conversion/TenderChecks.h"
#include "conversion/TenderSession.h"
#include "platform/Errors.h"

#include <QFileInfo>

#include <new>

namespace cli {
namespace {

// Opens the workbook as step 2 does; false after the message.
bool openWorkbook(conversion::TenderSession& tender, const QString& path)
{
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
    try {
        cellText = tender.firstPositionCell(row);
    } catch (const std::exception& e) {
        printMessage(platform::report(QStringLiteral("GetCell-Problem."), e));
        cellText.clear();
    }
    return conversion::positionCellPasses(cellText, row);
}

ExitStatus exitStatusOf(conversion::ConversionRun::Outcome outcome)
{
    switch (outcome) {
    case conversion::ConversionRun::Outcome::Finished:
        return kWritten;
    case conversion::ConversionRun::Outcome::Refused:
        return kRejected;
    default:
        return kRunFailed;
    }
}

} // namespace

ExitStatus runConversion(const ConvertOptions& options)
{
    platform::ConsoleDialogs dialogs;
    platform::ScopedDialogs useConsole(dialogs);
    conversion::OwnedTenderSession session;
    conversion::TenderSession& tender = session.tender;
    const d83::TenderEntries& entries = options.entries;

    if (!openWorkbook(tender, options.workbook))
        return kRejected;

    QString firstCell;
    if (!checkFirstPosition(tender, entries.oz_start_row, firstCell)) {
        printMessage(
            QStringLiteral("In Zeile %1, Spalte A steht keine Positionsnummer (\"%2\").").arg(entries.oz_start_row).arg(firstCell));
        return kRejected;
    }
    const QString missing = conversion::missingEntriesMessage(entries.lv_info, entries.project_name, entries.client_name, entries.currency);
    if (!missing.isEmpty()) {
        printMessage(missing);
        return kRejected;
    }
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
    return exitStatusOf(run.outcome());
}

} // namespace cli
