#pragma once
// A workbook's sheet, as held in memory by the spreadsheet engine, seen
// through the sheet floor: numbers in their exact shortest form with a
// point, texts as stored, dates and truth values as the user reads them.

#include "excel/SheetCells.h"
#include "sheet/CellSource.h"

namespace conversion {

class WorksheetCells : public sheet::CellSource {
public:
    explicit WorksheetCells(const excel::SheetCells& cells) : cells_(cells) {}
    int lastRow() const override { return cells_.lastRow(); }
    int lastColumn() const override { return cells_.lastColumn(); }
    sheet::SheetCell cell(int row, int column) const override;

private:
    const excel::SheetCells& cells_;
};

} // namespace conversion
