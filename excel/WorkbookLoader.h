#pragma once
// Opening a workbook file by its kind: .xlsx and .xlsm through our reader,
// .csv as one sheet. Anything else, and every file that cannot be read,
// fails with platform::ESpreadsheetError whose German text names the file
// and the problem. The file is only read.

#include "excel/LoadedWorkbook.h"

#include <QString>

namespace excel {

LoadedWorkbook loadWorkbook(const QString& path);

} // namespace excel
