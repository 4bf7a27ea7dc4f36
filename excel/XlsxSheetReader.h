#pragma once
// Reads the cells of one worksheet part into a SheetCells.

#include "excel/NumberFormat.h"
#include "excel/SheetCells.h"
#include "excel/ZipArchive.h"

#include <QList>
#include <QString>

#include <string_view>
#include <vector>

namespace excel {

struct SheetContext {
    const QList<QString>& sharedStrings;
    const std::vector<NumberFormatKind>& formats; // by style index
    bool date1904 = false;
    // Cells the workbook may still take; the reader lowers it.
    qint64* cellBudget = nullptr;
};

SheetCells readWorksheet(const ZipArchive& zip, const QString& part, const QString& sheetName, const SheetContext& context);

// "B12" -> column 2, row 12; false for anything that is not a cell
// reference within the sheet limits. "$" signs are not accepted.
bool parseCellReference(std::string_view ref, int* column, int* row);

} // namespace excel
