#pragma once
// Our reader of OpenDocument spreadsheets (.ods).

#include "excel/LoadedWorkbook.h"

#include <QString>

namespace excel {

// Reads every table of the workbook at `path`; the active one is the one
// its view settings name. Fails with LoadFailure.
LoadedWorkbook readOds(const QString& path);

} // namespace excel
