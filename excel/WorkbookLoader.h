#pragma once
// Opening a workbook file by its kind: .xlsx and .xlsm through our reader,
// .csv as one sheet, old .xls workbooks and other programs' formats through
// LibreOffice (OfficeConversion.h). Anything else, and every file that cannot be read,
// fails with platform::ESpreadsheetError whose German text names the file
// and the problem. The file is only read.

#include "excel/LoadedWorkbook.h"

#include <QString>

namespace excel {

LoadedWorkbook loadWorkbook(const QString& path);

} // namespace excel
