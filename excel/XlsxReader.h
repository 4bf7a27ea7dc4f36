#pragma once
// Our reader of .xlsx and .xlsm workbooks (Office Open XML spreadsheets).

#include "excel/LoadedWorkbook.h"

#include <QString>

namespace excel {

// Reads every sheet of the workbook at `path`. Fails with LoadFailure.
LoadedWorkbook readXlsx(const QString& path);

} // namespace excel
