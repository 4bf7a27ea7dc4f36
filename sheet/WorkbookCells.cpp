/*
 * Adapts a workbook's cells to SheetCell. A missing cell, an empty cell and a formula without a
 * result read as empty. Numbers are formatted with a point, and every other cell takes the text
 * sheetCellText gives it under a regional style built once.
 */
#include "sheet/WorkbookCells.h"

#include "excel/SheetCellText.h"

namespace sheet {

SheetCell WorkbookCells::cell(int row, int column) const
{
    SheetCell out;
    const excel::Cell* cell = cells_.find(row, column);
    if (!cell || cell->kind == excel::CellKind::Empty || cell->kind == excel::CellKind::FormulaWithoutResult)
        return out;
    if (cell->kind == excel::CellKind::Number) {
        out.kind = SheetCell::Kind::Number;
        out.text = excel::formatNumber(cell->number, QLatin1Char('.'));
        return out;
    }
    static const excel::TextStyle style = excel::TextStyle::regional();
    out.kind = SheetCell::Kind::Text;
    out.text = excel::sheetCellText(cells_, cell, style);
    return out;
}

} // namespace sheet
