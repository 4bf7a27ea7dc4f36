#include "cli/ConvertJob.h"

#include "cli/ConsoleFrontEnd.h"
#include "conversion/ConversionRun.h"
#include "conversion/RequestFileChoice.h"
#include "conversion/TenderChecks.h"
#include "d83/RunState.h"
#include "excel/Session.h"
#include "grid/FullGrid.h"
#include "platform/Errors.h"

#include <QFileInfo>

namespace cli {
namespace {

// Opens the workbook as step 2 does; false after the message.
bool openWorkbook(const QString& path, excel::Session& session)
{
    try {
        session.excel_app = excel::Registry::IsObjectActive(excel::kProgId) ? excel::Registry::attach(excel::kProgId)
                                                                            : excel::Registry::start(excel::kProgId);
        session.excel_app->SetSheetsInNewWorkbook(1);
        session.workbook_path = QFileInfo(path).absoluteFilePath();
        session.excel_app->WorkbooksOpen(session.workbook_path);
        session.sheet_name = session.excel_app->ActiveSheet()->Name();
        session.excel_sheet = session.excel_app->ActiveWorkbook()->Sheets(session.sheet_name);
        session.used_rows = session.excel_sheet->UsedRangeRowCount();
        return true;
    } catch (const std::exception& e) {
        printMessage(platform::report(QStringLiteral("Starten von Excel"), e));
        return false;
    }
}

// The first-position check of step 3 on the given row.
bool checkFirstPosition(const excel::Session& session, int row, QString& cellText)
{
    try {
        cellText = session.excel_sheet->CellText(row, 1);
    } catch (const std::exception& e) {
        printMessage(platform::report(QStringLiteral("GetCell-Problem."), e));
        cellText.clear();
    }
    return conversion::positionCellPasses(cellText, row);
}

void configureRowStore(TFullGrid& csvReader)
{
    csvReader.setFixedRows(0);
    csvReader.setFixedCols(0);
    csvReader.setColCount(5);
    csvReader.setRowCount(5);
    csvReader.setDefaultRowHeight(20);
    csvReader.setRowCountMin(0);
}

} // namespace

ExitStatus runConversion(const ConvertOptions& options)
{
    platform::ConsoleDialogs dialogs;
    platform::ScopedDialogs useConsole(dialogs);
    excel::Session& session = excel::session();

    if (!openWorkbook(options.workbook, session))
        return kRejected;

    QString firstCell;
    if (!checkFirstPosition(session, options.firstRow, firstCell)) {
        printMessage(QStringLiteral("In Zeile %1, Spalte A steht keine Positionsnummer (\"%2\").").arg(options.firstRow).arg(firstCell));
        return kRejected;
    }
    const QString missing = conversion::missingEntriesMessage(options.lvInfo, options.project, options.client, options.currency);
    if (!missing.isEmpty()) {
        printMessage(missing);
        return kRejected;
    }
    if (conversion::positionNumberTooLong(firstCell))
        printMessage(conversion::longPositionNumberMessage());

    d83::RunState& state = d83::runState();
    const QString outputPath = options.output.isEmpty() ? QString() : QFileInfo(options.output).absoluteFilePath();
    try {
        conversion::openRequestFile(state.d83_file, outputPath, session.workbook_path);
    } catch (const std::exception& e) {
        printMessage(conversion::cannotCreateMessage(outputPath, platform::errorText(e)));
        return kRejected;
    }

    TFullGrid csvReader;
    configureRowStore(csvReader);
    ConsoleFrontEnd frontEnd;
    conversion::ConversionRun run(csvReader, frontEnd);
    run.CreateLauf({options.lvInfo, options.project, options.client, options.vat, options.firstRow});
    state.d83_file.close();
    session.excel_sheet.reset();
    session.excel_app.reset();
    switch (run.outcome()) {
    case conversion::ConversionRun::Outcome::Finished:
        return kWritten;
    case conversion::ConversionRun::Outcome::Refused:
        return kRejected;
    default:
        return kRunFailed;
    }
}

} // namespace cli
