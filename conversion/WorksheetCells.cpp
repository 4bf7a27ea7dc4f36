/*
 * Translates the engine's cells into sheet cells: a missing, empty or result-less formula cell
 * gives a default SheetCell, a number is formatted with a point, and any other kind becomes its
 * displayed text.
 */
#include "conversion/WorksheetCells.h"

#include "excel/SheetCellText.h"

namespace conversion {

sheet::SheetCell WorksheetCells::cell(int row, int column) const
{
    sheet::SheetCell out;
    const excel::Cell* cell = cells_.find(row, column);
    if (!cell || cell->kind == excel::CellKind::Empty || cell->kind == excel::CellKind::FormulaWithoutResult)
        return out;
    if (cell->kind == excel::CellKind::Number) {
        out.kind = sheet::SheetCell::Kind::Number;
        out.text = excel::formatNumber(cell->number, QLatin1Char('.'));
        return out;
    }
    // Built once on first use and shared by every later call.
    static const excel::TextStyle style = excel::TextStyle::regional();
    out.kind = sheet::SheetCell::Kind::Text;
    out.text = excel::sheetCellText(cells_, cell, style);
    return out;
}

} // namespace conversion
