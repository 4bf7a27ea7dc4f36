#pragma once
// A workbook as a reader hands it over: its sheets in workbook order and
// the one that was active when it was saved.

#include "excel/SheetCells.h"

#include <QString>

#include <vector>

namespace excel {

struct LoadedSheet {
    QString name;
    SheetCells cells;
    bool hidden = false; // hidden in the spreadsheet program
};

struct LoadedWorkbook {
    std::vector<LoadedSheet> sheets;
    int activeSheet = 0;
    // Why the active sheet is not the one the workbook names as active (it
    // is hidden or missing), naming the sheet taken instead; empty when it is.
    QString activeSheetNote;
};

} // namespace excel
