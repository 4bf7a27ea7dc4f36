#pragma once
// The cell formats of a workbook's styles part, reduced to what the value
// of a cell needs: whether its number format shows a date, a time or a number.

#include "excel/NumberFormat.h"
#include "excel/ZipArchive.h"

#include <QString>

#include <vector>

namespace excel {

// One entry per cell format (<cellXfs>), indexed by a cell's style "s".
std::vector<NumberFormatKind> readCellFormats(const ZipArchive& zip, const QString& part);

} // namespace excel
