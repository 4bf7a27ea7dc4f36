#pragma once
// Opening a .csv file as a workbook of one sheet, the way the spreadsheet
// reads a CSV file under the user's regional settings: UTF-8 or UTF-16 when
// the bytes say so, otherwise code page 1252 (see CsvDecoding.h), fields separated
// by the regional list separator, fields in double quotes may hold the
// separator, line breaks and doubled quotes. Every field is kept as text.

#include "excel/LoadedWorkbook.h"

#include <QString>

namespace excel {

// The cells of CSV text; `text` is already decoded.
SheetCells parseCsv(QStringView text, QChar separator);

// Reads the file at `path`; the sheet is named after the file. Fails with LoadFailure.
LoadedWorkbook readCsv(const QString& path, QChar separator);

} // namespace excel
