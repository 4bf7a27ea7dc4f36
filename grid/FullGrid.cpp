// The grid's frame: construction and destruction, the column collection
// following the column count, hidden columns, line colours and picture,
// and the per-column popup menu.
#include "grid/FullGrid.h"

#include "grid/PopupMenu.h"

#include <QMouseEvent>

#include <algorithm>

TFullGrid::TFullGrid(QWidget* parent) : TStringGrid(parent)
{
    setDefaultRowHeight(20);
    fSortedList = std::make_unique<TSortedList>();
    fClickSorting = true;
    fSorting = false;
    FBGImage = std::make_unique<TBitmap>();
    FLayoutFlag = 2;
    FGridLineColor = clSilver;
    FFixedLineColor = clBlack;
    setOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goEditing});
    FColumns = CreateColumns();
    HideEditor();
    // The flag stays at 2 while the defaults are set, so the SizeChanged calls they cause leave
    // the collection alone. It drops to 0 only now, because the SizeChanged call below would
    // otherwise return without adding any items.
    FLayoutFlag = 0;
    // One column item per column.
    SizeChanged(ColCount(), RowCount());
    FHiddenCols = std::make_unique<std::vector<HiddenCol>>();
    FLockedCols = std::make_unique<QStringList>();
}

TFullGrid::~TFullGrid()
{
    ReleaseEditor();
    // Removing the column items no longer changes the column count.
    FLayoutFlag = 2;
    FColumns.reset();
    FBGImage.reset();
    fSortedList->Reset();
    fSortedList.reset();
    FHiddenCols.reset();
    FLockedCols.reset();
}

std::unique_ptr<TFullGridColumns> TFullGrid::CreateColumns()
{
    return std::make_unique<TFullGridColumns>(this);
}

void TFullGrid::setRowCountMin(int value)
{
    // Negative values become 0, and a minimum of 0 never adds rows.
    FRowCountMin = std::max(value, 0);
    if (FRowCountMin > 0 && RowCount() < FRowCountMin)
        setRowCount(FRowCountMin);
}

// --- the column collection follows the column count ---------------------------------

void TFullGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    TStringGrid::SizeChanged(OldColCount, OldRowCount);
    if (FLayoutFlag != 0 || !FColumns)
        return;
    // Delete and Add can change the column count, which calls SizeChanged again; the raised flag
    // makes those calls return at once. For example, with ColCount 5 and 7 items, the item at
    // index 5 is deleted twice.
    ++FLayoutFlag;
    while (FColumns->Count() > ColCount())
        FColumns->Delete(ColCount());
    while (FColumns->Count() < ColCount())
        FColumns->Add();
    --FLayoutFlag;
}

void TFullGrid::setColumns(const TFullGridColumns& Value)
{
    FColumns->Assign(Value);
}

void TFullGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // The item moves with its column; hidden columns stay remembered by index.
    FColumns->Move(FromIndex, ToIndex);
    TStringGrid::ColumnMoved(FromIndex, ToIndex);
}

// --- hidden columns ---------------------------------------------------------------

bool TFullGrid::IsColHidden(int ACol) const
{
    // Hidden columns are keyed by their index as decimal text (column 3 is "3").
    const QString key = QString::number(ACol);
    return std::any_of(FHiddenCols->begin(), FHiddenCols->end(), [&](const HiddenCol& h) { return h.index == key; });
}

void TFullGrid::HideCol(int ACol)
{
    // A second HideCol is ignored, so the remembered width is never overwritten by the 0 set
    // below.
    if (IsColHidden(ACol))
        return;
    const QString key = QString::number(ACol);
    FHiddenCols->push_back({key, ColWidths(ACol)});
    if (!FLockedCols->contains(key))
        FLockedCols->append(key);
    setColWidths(ACol, 0);
}

void TFullGrid::ShowCol(int ACol)
{
    const QString key = QString::number(ACol);
    const auto it = std::find_if(FHiddenCols->begin(), FHiddenCols->end(), [&](const HiddenCol& h) { return h.index == key; });
    if (it == FHiddenCols->end())
        return;
    // The width saved by HideCol comes back, and the column leaves both lists.
    setColWidths(ACol, it->width);
    FLockedCols->removeAll(key);
    FHiddenCols->erase(it);
}

// --- line colours and picture -------------------------------------------------------

void TFullGrid::setFixedLineColor(const TColor& Value)
{
    FFixedLineColor = Value;
    InvalidateGrid();
}

void TFullGrid::setGridLineColor(const TColor& Value)
{
    FGridLineColor = Value;
    InvalidateGrid();
}

void TFullGrid::setBGImage(const TBitmap& Value)
{
    *FBGImage = Value.copy();
    InvalidateGrid();
}

// --- popup menu per column ----------------------------------------------------------

void TFullGrid::mouseReleaseEvent(QMouseEvent* event)
{
    TStringGrid::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        const QPoint p = event->position().toPoint();
        popupColumnMenu(p.x(), p.y());
    }
}

void TFullGrid::popupColumnMenu(int X, int Y)
{
    int c = -1;
    int r = -1;
    MouseToCell(X, Y, c, r);
    // c and r start at -1, so a point with a negative column or row shows no menu.
    if (c < 0 || r < 0)
        return;
    TColumn* item = FColumns->Items(c);
    // A menu opens only for a column item that has a popup menu with AutoPopup switched on.
    if (item == nullptr || item->PopupMenu() == nullptr || !item->PopupMenu()->AutoPopup())
        return;
    FGridState = gsNormal; // no sizing or moving goes on behind the menu
    TPopupMenu* menu = item->PopupMenu();
    menu->setPopupComponent(this);
    // The release point is in viewport coordinates and is mapped to the screen for the popup.
    menu->popup(viewport()->mapToGlobal(QPoint(X, Y)));
}
