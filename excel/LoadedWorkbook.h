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
};

struct LoadedWorkbook {
    std::vector<LoadedSheet> sheets;
    int activeSheet = 0;
};

} // namespace excel
