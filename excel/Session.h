#pragma once
// The spreadsheet objects that the wizard holds from step 2 until the
// program ends; the steps share them through the wizard's session.

#include "excel/SpreadsheetHost.h"

#include <QString>

#include <memory>

namespace excel {

struct Session {
    QString workbook_path;
    QString sheet_name;
    std::shared_ptr<Application> excel_app;
    std::shared_ptr<Worksheet> excel_sheet;
    int used_rows = 0;
    // Which sheet is converted and why, where it is not the one the
    // workbook names as active (Workbook::ActiveSheetNote); else empty.
    QString active_sheet_note;
};

} // namespace excel
