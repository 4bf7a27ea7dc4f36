#pragma once
// Cells whose value the run cannot take as it reads: a formula stored
// without its result reads as empty, and an error value would reach the
// records as text. Either stops the run before its first record.

#include "excel/SpreadsheetHost.h"

#include <QString>

namespace conversion {

// The error value as the German spreadsheet shows it ("#REF!" gives "#BEZUG!").
QString germanErrorValue(const QString& code);

// The message for the first faulty cell in columns A to E of rows
// `firstRow` to `lastRow`, row by row; an empty text when there is none.
QString findCellFault(const excel::Worksheet& sheet, int firstRow, int lastRow);

} // namespace conversion
