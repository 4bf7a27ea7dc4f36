/*
 * Drives the spreadsheet connection and the run's request file for every front end.
 * connectSpreadsheet fills the shared excel::Session's application, openWorkbook reads the
 * workbook through it into that session, and openOutput, closeOutput and abandonRun handle the
 * request file held in d83::RunState. Both are referenced, not owned, so they must outlive the
 * session. connectSpreadsheet has to succeed before openWorkbook, or every spreadsheet call throws
 * through connected(); the chosen clock decides how creationTime is derived.
 */
#include "conversion/TenderSession.h"

#include "conversion/RequestFileChoice.h"
#include "d83/TenderEntries.h"
#include "excel/OfficeWait.h"
#include "platform/Errors.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <new>

namespace conversion {
namespace {

excel::Application& connected(excel::Session& session)
{
    // Every call on the application goes through here, so a missing connection becomes one
    // spreadsheet error with a message the user can read, not a null dereference.
    if (!session.excel_app)
        throw platform::ESpreadsheetError(QStringLiteral("Es ist keine Excel-Anwendung verbunden."));
    return *session.excel_app;
}

// Opens the workbook; running out of memory on the way (a small package
// whose parts expand to far more than the engine can hold) is told as the
// workbook being too large to open, with its name.
std::shared_ptr<excel::Workbook> openReadable(excel::Application& app, const QString& path)
{
    try {
        return app.WorkbooksOpen(path);
    } catch (const std::bad_alloc&) {
        throw platform::ESpreadsheetError(tooLargeMessage(path));
    }
}

} // namespace

QString tooLargeMessage(const QString& workbookPath)
{
    return QStringLiteral("Die Arbeitsmappe \"%1\" ist zu groß, um sie zu öffnen: Der Arbeitsspeicher reicht für ihre Zellen nicht aus.")
        .arg(QFileInfo(workbookPath).fileName());
}

TenderSession::TenderSession(excel::Session& spreadsheet, d83::RunState& state)
    : spreadsheet_(spreadsheet), state_(state), clock_(&platform::systemClock())
{
}

void TenderSession::setClock(const platform::Clock* clock)
{
    // Never storing a null pointer lets clock() dereference clock_ without a check.
    clock_ = clock ? clock : &platform::systemClock();
}

void TenderSession::connectSpreadsheet(const std::function<void(const std::exception&)>& startFailed)
{
    try {
        // Attaching first reuses an instance that already runs; only when that throws is one
        // started, and a failed start leaves excel_app unassigned.
        spreadsheet_.excel_app = excel::Registry::attach(excel::kProgId);
        return;
    } catch (const std::exception&) {
        // None runs: start one.
    }
    try {
        spreadsheet_.excel_app = excel::Registry::start(excel::kProgId);
    } catch (const std::exception& e) {
        if (startFailed)
            startFailed(e);
    }
}

void TenderSession::openWorkbook(const QString& path, const OpenSteps& steps)
{
    const auto service = [&steps] {
        if (steps.serviceEvents)
            steps.serviceEvents();
    };
    // Stored before any step can throw; openOutput later hands this path to the request file.
    spreadsheet_.workbook_path = path;
    service();
    // A workbook that LibreOffice converts first keeps the window serviced.
    const excel::OfficeWaitServicing whileConverting(service);
    connected(spreadsheet_).SetSheetsInNewWorkbook(1);
    service();
    const std::shared_ptr<excel::Workbook> workbook = openReadable(connected(spreadsheet_), path);
    spreadsheet_.active_sheet_note = workbook->ActiveSheetNote();
    service();
    spreadsheet_.sheet_name = connected(spreadsheet_).ActiveSheet()->Name();
    service();
    spreadsheet_.excel_sheet = workbook->Sheets(spreadsheet_.sheet_name);
    service();
    if (steps.showSheet) {
        connected(spreadsheet_).SetWindowState(excel::xlMaximized);
        connected(spreadsheet_).SetVisible(true);
        service();
        if (steps.sheetShown)
            steps.sheetShown();
        workbook->Sheets(spreadsheet_.sheet_name)->Select();
        service();
    }
    spreadsheet_.used_rows = spreadsheet_.excel_sheet->UsedRangeRowCount();
    service();
    if (steps.showSheet) {
        spreadsheet_.excel_sheet->SelectCell(d83::TenderEntries::kFirstRowDefault, 1);
        service();
    }
}

void TenderSession::openWorkbook(const QString& path)
{
    openWorkbook(path, OpenSteps());
}

QString TenderSession::firstPositionCell(int row) const
{
    if (!spreadsheet_.excel_sheet)
        throw platform::ESpreadsheetError(QStringLiteral("Es ist kein Tabellenblatt geöffnet."));
    return spreadsheet_.excel_sheet->CellText(row, 1);
}

void TenderSession::openOutput(const QString& path, OutputFormat format)
{
    openRequestFile(state_.d83_file, path, spreadsheet_.workbook_path);
    format_ = format;
}

QTime TenderSession::creationTime() const
{
    // Any clock other than the system's gives midnight, so documents made under a test carry a
    // fixed time.
    if (clock_ != &platform::systemClock())
        return QTime(0, 0);
    bool ok = false;
    // When SOURCE_DATE_EPOCH parses as a number, its UTC time of day is used, so repeated runs
    // with the same value write the same time.
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (ok)
        return QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc()).time();
    const QTime now = QTime::currentTime();
    // Rebuilding from hour, minute and second drops the milliseconds of currentTime.
    return QTime(now.hour(), now.minute(), now.second());
}

QString TenderSession::closeOutput()
{
    return state_.d83_file.abandon();
}

QString TenderSession::abandonRun()
{
    // The file is closed before the flag is cleared and the application released; the name of the
    // kept file goes back to the caller.
    const QString kept = closeOutput();
    state_.run_active = false;
    spreadsheet_.excel_app.reset();
    return kept;
}

} // namespace conversion
