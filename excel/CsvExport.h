#pragma once
// A sheet written as CSV, as the spreadsheet saves it: every row from row 1
// to the last used row, every column from A to the last used column, each
// line ended by CR LF, in code page 1252. A field is quoted when it holds
// the separator, a double quote, CR or LF; quotes inside are doubled.

#include "excel/SheetCellText.h"
#include "excel/SheetCells.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace excel {

// The whole file in memory.
QByteArray writeCsv(const SheetCells& cells, QChar separator, const TextStyle& style);

// The same bytes handed to `sink` line by line (each view holds one whole
// line with its CR LF and is valid only during the call), so that a large
// sheet need not be held a second time as text.
void writeCsv(const SheetCells& cells, QChar separator, const TextStyle& style, const std::function<void(QByteArrayView)>& sink);

} // namespace excel
