#pragma once
// A sheet written as CSV, as the spreadsheet saves it: every row from row 1
// to the last used row, every column from A to the last used column, each
// line ended by CR LF, in code page 1252. A field is quoted when it holds
// the separator, a double quote, CR or LF; quotes inside are doubled.

#include "excel/SheetCellText.h"
#include "excel/SheetCells.h"

#include <QByteArray>

namespace excel {

QByteArray writeCsv(const SheetCells& cells, QChar separator, const TextStyle& style);

} // namespace excel
