/*
 * Keeps one process-wide visibility hook and builds the ViewState that the hook is given. For an
 * EngineApplication the state comes from the engine's own workbook and sheet objects, including
 * the used extent and the selected cell; any other Application gives only visibility, window state
 * and the active sheet. showActiveWorkbookAs sets the name shown and then notifies the view
 * itself.
 */
#include "excel/ViewHook.h"

#include "excel/EngineApplication.h"
#include "excel/EngineWorkbook.h"
#include "excel/EngineWorksheet.h"

#include <QFileInfo>

namespace excel {
namespace {

VisibilityHook& installedHook()
{
    // A function-local static, made on first use.
    static VisibilityHook hook;
    return hook;
}

} // namespace

void setVisibilityHook(VisibilityHook hook)
{
    installedHook() = std::move(hook);
}

void notifyVisibilityHook(Application& app)
{
    // A copy, so a hook that replaces itself does not destroy the running function.
    if (const VisibilityHook hook = installedHook())
        hook(app);
}

void showActiveWorkbookAs(Application& app, const QString& name)
{
    auto* engine = dynamic_cast<EngineApplication*>(&app);
    if (!engine)
        return;
    const std::shared_ptr<EngineWorkbook> workbook = engine->activeWorkbookOrNull();
    if (!workbook)
        return;
    workbook->setShownName(name);
    engine->notifyView();
}

ViewState viewState(Application& app)
{
    ViewState state;
    state.visible = app.Visible();
    state.windowState = app.WindowState();
    auto* engine = dynamic_cast<EngineApplication*>(&app);
    if (!engine) {
        try {
            // ActiveSheet may throw, for example without a workbook; the state then keeps a null
            // sheet, which hides the window.
            state.sheet = app.ActiveSheet();
        } catch (const std::exception&) {
        }
        return state;
    }
    const std::shared_ptr<EngineWorkbook> workbook = engine->activeWorkbookOrNull();
    if (!workbook)
        return state;
    // A name set by showActiveWorkbookAs wins over the file name.
    state.workbookName = workbook->shownName().isEmpty() ? QFileInfo(workbook->FullName()).fileName() : workbook->shownName();
    const std::shared_ptr<EngineWorksheet> sheet = workbook->activeWorksheet();
    state.sheet = sheet;
    state.lastRow = sheet->cells().lastRow();
    state.lastColumn = sheet->cells().lastColumn();
    state.selectedRow = sheet->selectedRow();
    state.selectedColumn = sheet->selectedColumn();
    return state;
}

} // namespace excel
