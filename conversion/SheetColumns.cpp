/*
 * Tells the program's own fixed layout from other sheets and, for the latter, finds the columns by
 * their headings through the engine's cells.
 */
#include "conversion/SheetColumns.h"

#include "excel/EngineWorksheet.h"
#include "sheet/WorkbookCells.h"

namespace conversion {

bool isFixedLayout(const excel::Worksheet& sheet)
{
    static const QString heading = QStringLiteral("POSITION-NR.");
    const int first = sheet.UsedRangeRow();
    const int last = first + sheet.UsedRangeRowCount() - 1;
    bool found = false;
    sheet.VisitUsedCells(first, last, sheet.UsedRangeLastColumn(), [&](int row, int column) {
        // Text is upper-cased before the search, so "Position-Nr." is found in any letter case;
        // the callback returns false after the first match.
        found = sheet.CellText(row, column).toUpper().contains(heading);
        return !found;
    });
    return found;
}

std::unique_ptr<sheet::CellSource> cellsOf(const excel::Worksheet& sheet)
{
    // Only a sheet held by the spreadsheet engine exposes cells; any other host gets nullptr.
    const auto* engine = dynamic_cast<const excel::EngineWorksheet*>(&sheet);
    if (!engine)
        return nullptr;
    return std::make_unique<sheet::WorkbookCells>(engine->cells());
}

std::optional<sheet::ColumnMapping> foundColumns(const excel::Worksheet& sheet, tender::Findings& findings)
{
    // A fixed-layout sheet and one from another host both yield no mapping.
    if (isFixedLayout(sheet))
        return std::nullopt;
    const std::unique_ptr<sheet::CellSource> cells = cellsOf(sheet);
    if (!cells)
        return std::nullopt;
    return sheet::findColumns(*cells, findings);
}

} // namespace conversion
