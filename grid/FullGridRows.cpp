// Row operations and the row keys.
#include "grid/FullGrid.h"

#include "grid/InplaceEdit.h"

#include <algorithm>

void TFullGrid::Clear()
{
    if (!BeforeDelete) {
        // Nobody watches the single deletions: take the net effect at once.
        const int keep = std::max(FixedRows() + 1, FRowCountMin);
        if (RowCount() > keep)
            setRowCount(keep);
        for (int r = FixedRows(); r < RowCount(); ++r)
            ClearRowCells(r, FixedCols());
        InvalidateEditor();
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

void TFullGrid::AppendRow()
{
    if (BeforeInsert)
        BeforeInsert(this);
    setRowCount(RowCount() + 1);
    InvalidateRow(RowCount() - 1);
    // Gives the cell-selection event its say; the current cell does not move here.
    (void)SelectCell(Col(), RowCount() - 1);
}

void TFullGrid::InsertRow(int ARow)
{
    if (BeforeInsert)
        BeforeInsert(this);
    const int oldLast = RowCount() - 1;
    setRowCount(RowCount() + 1);
    if (ARow < 0)
        ARow = 0;
    if (ARow <= oldLast)
        MoveRowCells(RowCount() - 1, ARow); // the new empty last row moves up to ARow
    ClearRowCells(ARow, 0);
    InvalidateGrid();
    // An open editor shows the row that is now current, as after a deletion.
    InvalidateEditor();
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
    InvalidateEditor();
}

void TFullGrid::SwapRows(int ARow1, int ARow2)
{
    if (ARow2 > ARow1) {
        MoveRow(ARow2, ARow1);
        MoveRow(ARow1 + 1, ARow2);
    } else if (ARow1 > ARow2) {
        MoveRow(ARow1, ARow2);
        MoveRow(ARow2 + 1, ARow1);
    }
}

void TFullGrid::MoveTo(int ACol, int ARow)
{
    ACol = std::max(ACol, FixedCols());
    ARow = std::max(ARow, FixedRows());
    if (SelectCell(ACol, ARow))
        MoveColRow(ACol, ARow, true, true);
}

bool TFullGrid::IsRowKey(int Key, TShiftState Shift) const
{
    const bool lastRow = Row() == RowCount() - 1;
    switch (Key) {
    case VK_TAB:
        return !Shift.contains(ssShift) && lastRow && Col() == ColCount() - 1 && FDataGridOptions.contains(dgoAppendRow);
    case VK_DOWN:
        return lastRow && FDataGridOptions.contains(dgoAppendRow);
    case VK_INSERT:
        return Shift.contains(ssCtrl) && FDataGridOptions.contains(dgoInsertRow);
    case VK_DELETE:
        return Shift.contains(ssCtrl) && FDataGridOptions.contains(dgoDeleteRow);
    default:
        return false;
    }
}

void TFullGrid::KeyDown(int& Key, TShiftState Shift)
{
    if (IsRowKey(Key, Shift)) {
        switch (Key) {
        case VK_TAB:
        case VK_DOWN:
            AppendRow();
            break;
        case VK_INSERT:
            InsertRow(Row());
            break;
        case VK_DELETE:
            DeleteRow(Row());
            break;
        default:
            break;
        }
    }
    TStringGrid::KeyDown(Key, Shift);
}
