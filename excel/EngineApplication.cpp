/*
 * Keeps the application's open workbooks in a vector whose last entry is the active workbook.
 * Activating a workbook rotates it to the back, and closing one drops it from the list. Every
 * public operation first checks that Quit has not run, and changes to the list or the window
 * settings notify the view. Quit and the destructor detach each workbook from the application.
 */
#include "excel/EngineApplication.h"

#include "excel/EngineWorkbook.h"
#include "excel/EngineWorksheet.h"
#include "excel/ViewHook.h"
#include "excel/WorkbookLoader.h"

#include "platform/Errors.h"

#include <QFileInfo>

#include <algorithm>

namespace excel {
namespace {

constexpr int xlMinimized = -4140;

// The same file, however it was named.
bool sameFile(const QString& a, const QString& b)
{
    // Canonical paths resolve links and relative parts but exist only for existing files;
    // otherwise the absolute paths are compared as text.
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

} // namespace

EngineApplication::~EngineApplication()
{
    // Workbook objects that callers still hold must not reach us any more.
    for (const auto& workbook : workbooks_)
        workbook->detach();
}

void EngineApplication::requireRunning() const
{
    if (quit_)
        throw platform::ESpreadsheetError(QStringLiteral("Die Tabellenkalkulation wurde bereits beendet."));
}

void EngineApplication::SetSheetsInNewWorkbook(int count)
{
    requireRunning();
    if (count < 1 || count > 255)
        throw platform::ESpreadsheetError(
            QStringLiteral("Die Zahl der Blätter einer neuen Arbeitsmappe muss zwischen 1 und 255 liegen, nicht %1.").arg(count));
    // The engine's only new workbooks are copies of one sheet (Copy), which
    // hold that sheet alone whatever the setting; it is checked, not kept.
}

std::shared_ptr<Workbook> EngineApplication::WorkbooksOpen(const QString& path)
{
    requireRunning();
    // A workbook that is open already is made active, not read again.
    for (const auto& workbook : workbooks_) {
        // Matching uses the source path, so new workbooks without a file never match.
        if (!workbook->sourcePath().isEmpty() && sameFile(workbook->sourcePath(), path)) {
            std::shared_ptr<EngineWorkbook> found = workbook;
            activate(found.get());
            return found;
        }
    }
    // Whatever loadWorkbook throws leaves the list unchanged, since the workbook is added only
    // after a successful load. The full name and the source path are both the absolute path.
    LoadedWorkbook loaded = loadWorkbook(path);
    const QString fullName = QFileInfo(path).absoluteFilePath();
    auto workbook = EngineWorkbook::create(this, fullName, fullName, std::move(loaded.sheets), loaded.activeSheet);
    workbook->setActiveSheetNote(loaded.activeSheetNote);
    workbooks_.push_back(workbook);
    notifyView();
    return workbook;
}

std::shared_ptr<EngineWorkbook> EngineApplication::activeWorkbookOrNull() const
{
    // Unlike ActiveWorkbook, it does not check for Quit and returns null instead of throwing,
    // including after Quit has emptied the list.
    return workbooks_.empty() ? nullptr : workbooks_.back();
}

std::shared_ptr<Workbook> EngineApplication::ActiveWorkbook()
{
    requireRunning();
    if (workbooks_.empty())
        throw platform::ESpreadsheetError(QStringLiteral("Es ist keine Arbeitsmappe geöffnet."));
    return workbooks_.back();
}

std::shared_ptr<Worksheet> EngineApplication::ActiveSheet()
{
    return ActiveWorkbook()->ActiveSheet();
}

void EngineApplication::SetDisplayAlerts(bool on)
{
    requireRunning();
    displayAlerts_ = on;
}

void EngineApplication::SetVisible(bool on)
{
    requireRunning();
    visible_ = on;
    notifyView();
}

void EngineApplication::SetWindowState(int state)
{
    requireRunning();
    if (state != xlMaximized && state != xlNormal && state != xlMinimized)
        throw platform::ESpreadsheetError(QStringLiteral("Ungültiger Fensterzustand %1.").arg(state));
    windowState_ = state;
    notifyView();
}

void EngineApplication::Quit()
{
    requireRunning();
    for (const auto& workbook : workbooks_)
        workbook->detach();
    workbooks_.clear();
    quit_ = true;
    visible_ = false;
    // The hook is called directly because notifyView stays silent once quit_ is set; the hook sees
    // an invisible application with no workbooks.
    notifyVisibilityHook(*this);
    Registry::unregister(this); // last: it may drop the final reference to us
}

std::shared_ptr<EngineWorkbook> EngineApplication::addNewWorkbook(std::vector<LoadedSheet> sheets)
{
    requireRunning();
    // The counter only grows, so after Mappe2 is closed the next new workbook is still Mappe3.
    const QString name = QStringLiteral("Mappe%1").arg(++newWorkbookCount_);
    auto workbook = EngineWorkbook::create(this, name, QString(), std::move(sheets), 0);
    workbooks_.push_back(workbook);
    notifyView();
    return workbook;
}

void EngineApplication::activate(const EngineWorkbook* workbook)
{
    auto it = std::find_if(workbooks_.begin(), workbooks_.end(), [&](const auto& w) { return w.get() == workbook; });
    if (it == workbooks_.end())
        return;
    // Rotation keeps the others' order: activating A in [A, B, C] gives [B, C, A]. An unknown
    // workbook changes nothing and notifies no one.
    std::rotate(it, it + 1, workbooks_.end());
    notifyView();
}

void EngineApplication::remove(const EngineWorkbook* workbook)
{
    // The workbook before it in the list becomes active: removing A from [B, C, A] makes C active.
    std::erase_if(workbooks_, [&](const auto& w) { return w.get() == workbook; });
    notifyView();
}

bool EngineApplication::isOpenSource(const QString& path) const
{
    return std::any_of(workbooks_.begin(), workbooks_.end(),
                       [&](const auto& w) { return !w->sourcePath().isEmpty() && sameFile(w->sourcePath(), path); });
}

void EngineApplication::notifyView()
{
    if (!quit_)
        notifyVisibilityHook(*this);
}

} // namespace excel
