#pragma once
// A workbook's sheet, as the spreadsheet readers hold it, seen through the
// sheet floor: numbers in their exact shortest form with a point, texts as
// stored, dates and truth values as the user reads them. Its own library
// (sheet_excel), so that the sheet floor itself stays free of any file
// format and every layer above the spreadsheet can use it.

#include "excel/SheetCells.h"
#include "sheet/CellSource.h"

namespace sheet {

class WorkbookCells : public CellSource {
public:
    explicit WorkbookCells(const excel::SheetCells& cells) : cells_(cells) {}
    int lastRow() const override { return cells_.lastRow(); }
    int lastColumn() const override { return cells_.lastColumn(); }
    SheetCell cell(int row, int column) const override;

private:
    const excel::SheetCells& cells_;
};

} // namespace sheet
