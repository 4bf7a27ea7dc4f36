#pragma once
// The link between the engine and the window that shows the workbook to
// the user. The engine has no window of its own: whoever shows one
// installs a hook, and the engine calls it whenever what the window should
// show changes: Visible or WindowState, the active workbook or sheet, the
// selected cell, and when the application quits (then Visible is false).
// Writing cell values does not call it.

#include "excel/SpreadsheetHost.h"

#include <QString>

#include <functional>
#include <memory>

namespace excel {

using VisibilityHook = std::function<void(Application&)>;

// Installs `hook` (an empty function removes it).
void setVisibilityHook(VisibilityHook hook);

// Calls the installed hook, if any, with `app`.
void notifyVisibilityHook(Application& app);

// What the window shows of an application.
struct ViewState {
    bool visible = false;
    int windowState = xlNormal;
    QString workbookName;             // file name of the active workbook
    std::shared_ptr<Worksheet> sheet; // the active sheet; null without a workbook
    int lastRow = 0;                  // last used row and column of that sheet; 0 when empty
    int lastColumn = 0;
    int selectedRow = 1; // the selected cell of that sheet
    int selectedColumn = 1;
};

// Shows the active workbook of `app` under `name` in the window (a
// workbook made from another file bears that file's name); an application
// that is not our engine, or one without a workbook, is left as it is.
void showActiveWorkbookAs(Application& app, const QString& name);

// The state of `app`; an application that is not our engine gives only
// Visible, WindowState and the active sheet.
ViewState viewState(Application& app);

} // namespace excel
