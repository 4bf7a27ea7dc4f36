#include "grid/FullGrid.h"

#include <algorithm>

TFullGrid::TFullGrid(QWidget* parent) : TStringGrid(parent)
{
    setDefaultRowHeight(20);
    setOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goEditing});
}

TFullGrid::~TFullGrid() = default;

void TFullGrid::setRowCountMin(int value)
{
    FRowCountMin = std::max(value, 0);
    if (FRowCountMin > 0 && RowCount() < FRowCountMin)
        setRowCount(FRowCountMin);
}

void TFullGrid::Clear()
{
    if (!BeforeDelete) {
        // Nobody watches the single deletions: take the net effect at once.
        const int keep = std::max(FixedRows() + 1, FRowCountMin);
        if (RowCount() > keep)
            setRowCount(keep);
        for (int r = FixedRows(); r < RowCount(); ++r)
            ClearRowCells(r, FixedCols());
        return;
    }
    // Every row from the last down to the first data row goes through the
    // row deletion, so BeforeDelete sees each of them.
    int i = RowCount();
    do {
        --i;
        DeleteRow(i);
    } while (i > FixedRows());
}

void TFullGrid::DeleteRow(int ARow)
{
    if (BeforeDelete)
        BeforeDelete(this);
    const bool mayRemove = FixedRows() + 1 < RowCount() && (FRowCountMin == 0 || FRowCountMin < RowCount());
    if (mayRemove) {
        const int last = RowCount() - 1;
        if (ARow >= 0 && ARow < last)
            MoveRowCells(ARow, last);
        ClearRowCells(last, 0);
        setRowCount(last);
    } else {
        ClearRowCells(ARow, FixedCols());
    }
}
