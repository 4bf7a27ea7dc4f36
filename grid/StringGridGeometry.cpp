// The string grid's geometry: where the cells lie in the viewport, the
// current cell, scrolling (first row and column shown, the scroll bars)
// and the repaint requests for cells, rows and columns.
#include "grid/StringGrid.h"

#include "grid/InplaceEdit.h"

#include <QScrollBar>

#include <algorithm>

// --- current cell and scrolling -----------------------------------------------

void TStringGrid::setCol(int ACol)
{
    if (ACol != col_)
        MoveColRow(ACol, row_, true, true);
}

void TStringGrid::setRow(int ARow)
{
    if (ARow != row_)
        MoveColRow(col_, ARow, true, true);
}

bool TStringGrid::SelectCell(int ACol, int ARow)
{
    // True by default, so without a handler every cell may become current.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

void TStringGrid::MoveColRow(int ACol, int ARow, bool, bool Show)
{
    // The target is clamped to the ordinary cells; this path does not consult SelectCell, only the
    // keyboard and mouse paths do.
    ACol = std::clamp(ACol, fixedCols_, colCount_ - 1);
    ARow = std::clamp(ARow, fixedRows_, rowCount_ - 1);
    if (ACol != col_ || ARow != row_) {
        InvalidateCell(col_, row_);
        // With goRowSelect the whole row is drawn as selected, so both the old and the new row are
        // repainted.
        if (options_.contains(goRowSelect))
            InvalidateRow(row_);
        col_ = ACol;
        row_ = ARow;
        InvalidateCell(col_, row_);
        if (options_.contains(goRowSelect))
            InvalidateRow(row_);
    }
    if (Show)
        scrollIntoView(col_, row_);
    // An open editor is moved over the new current cell and reloaded from it.
    if (EditorMode())
        InvalidateEditor();
}

void TStringGrid::setTopRow(int ARow)
{
    // The range runs from the first ordinary row to the last top row that still fills the
    // viewport, so the view never scrolls past the final rows.
    ARow = std::clamp(ARow, fixedRows_, std::max(fixedRows_, maxTopRow()));
    if (ARow == topRow_)
        return;
    topRow_ = ARow;
    // The scroll bar follows; scrollContentsBy ignores the resulting value change while
    // updatingScrollBars_ is set.
    updateScrollBars();
    TopLeftChanged();
    followEditor();
    InvalidateGrid();
}

void TStringGrid::setLeftCol(int ACol)
{
    ACol = std::clamp(ACol, fixedCols_, std::max(fixedCols_, maxLeftCol()));
    if (ACol == leftCol_)
        return;
    leftCol_ = ACol;
    updateScrollBars();
    TopLeftChanged();
    followEditor();
    InvalidateGrid();
}

void TStringGrid::scrollIntoView(int ACol, int ARow)
{
    if (ARow >= fixedRows_) {
        if (ARow < topRow_) {
            // A row above the view becomes the top row.
            setTopRow(ARow);
        } else {
            // Lower the view until the row's bottom edge is inside it.
            int top = topRow_;
            const int avail = viewport()->height() - fixedHeight();
            auto bottomOf = [&](int first) {
                int y = 0;
                for (int r = first; r <= ARow; ++r)
                    y += RowHeights(r) + gridLineWidth_;
                return y;
            };
            // Advances top one row at a time until rows top..ARow fit in avail; with rows 25
            // pixels tall including the line, avail 100 and ARow = top + 5, the loop stops at top
            // + 2. It never passes ARow, so a row taller than the viewport becomes the top row.
            while (top < ARow && bottomOf(top) > avail)
                ++top;
            setTopRow(top);
        }
    }
    if (ACol >= fixedCols_) {
        if (ACol < leftCol_) {
            setLeftCol(ACol);
        } else {
            int left = leftCol_;
            const int avail = viewport()->width() - fixedWidth();
            auto rightOf = [&](int first) {
                int x = 0;
                for (int c = first; c <= ACol; ++c)
                    x += ColWidths(c) + gridLineWidth_;
                return x;
            };
            // Same search along the columns, using widths and the space right of the fixed
            // columns.
            while (left < ACol && rightOf(left) > avail)
                ++left;
            setLeftCol(left);
        }
    }
}

int TStringGrid::maxTopRow() const
{
    const int avail = viewport()->height() - fixedHeight();
    // Works backwards from the last row while the total still fits: with 10 rows of 25 pixels each
    // and avail 100, it stops at row 6, whose rows 6..9 fill exactly 100.
    int r = rowCount_ - 1;
    int used = RowHeights(r) + gridLineWidth_;
    while (r - 1 >= fixedRows_ && used + RowHeights(r - 1) + gridLineWidth_ <= avail) {
        --r;
        used += RowHeights(r) + gridLineWidth_;
    }
    return std::max(r, fixedRows_);
}

int TStringGrid::maxLeftCol() const
{
    const int avail = viewport()->width() - fixedWidth();
    int c = colCount_ - 1;
    int used = ColWidths(c) + gridLineWidth_;
    while (c - 1 >= fixedCols_ && used + ColWidths(c - 1) + gridLineWidth_ <= avail) {
        --c;
        used += ColWidths(c) + gridLineWidth_;
    }
    return std::max(c, fixedCols_);
}

void TStringGrid::updateScrollBars()
{
    if (!isVisible() || updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    // The bar's value is the top row's offset past the fixed rows: with fixedRows 1 and maxTopRow
    // 6, the range is 0..5, and topRow_ 3 gives value 2.
    const int rowRange = std::max(0, maxTopRow() - fixedRows_);
    const int colRange = std::max(0, maxLeftCol() - fixedCols_);
    verticalScrollBar()->setRange(0, rowRange);
    // One page step scrolls by the number of rows shown.
    verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    horizontalScrollBar()->setRange(0, colRange);
    horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    updatingScrollBars_ = false;
}

void TStringGrid::scrollContentsBy(int, int)
{
    // The scroll position is read back from the bar values, not from dx and dy, and the whole
    // viewport is repainted instead of scrolled.
    if (updatingScrollBars_)
        return;
    const int top = fixedRows_ + verticalScrollBar()->value();
    const int left = fixedCols_ + horizontalScrollBar()->value();
    if (top == topRow_ && left == leftCol_)
        return;
    topRow_ = std::clamp(top, fixedRows_, rowCount_ - 1);
    leftCol_ = std::clamp(left, fixedCols_, colCount_ - 1);
    TopLeftChanged();
    followEditor();
    InvalidateGrid();
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes how many rows and columns fit, and so changes the scroll ranges.
    updateScrollBars();
}

void TStringGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // updateScrollBars does nothing while hidden, so the bars catch up here.
    updateScrollBars();
}

// --- geometry ---------------------------------------------------------------

int TStringGrid::fixedWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += ColWidths(c) + gridLineWidth_;
    return w;
}

int TStringGrid::fixedHeight() const
{
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r)
        h += RowHeights(r) + gridLineWidth_;
    return h;
}

int TStringGrid::colLeft(int ACol) const
{
    if (ACol < 0 || ACol >= colCount_)
        return -1;
    int x = 0;
    // Fixed columns sit at fixed positions whatever the scroll.
    if (ACol < fixedCols_) {
        for (int c = 0; c < ACol; ++c)
            x += ColWidths(c) + gridLineWidth_;
        return x;
    }
    if (ACol < leftCol_)
        return -1;
    x = fixedWidth();
    const int width = viewport()->width();
    // For example, with 64-pixel columns, a 1-pixel line, one fixed column and leftCol_ 3, column
    // 5 starts at 65 + 65 + 65 = 195; columns left of leftCol_ or starting at or past the viewport
    // edge give -1.
    for (int c = leftCol_; c < ACol; ++c) {
        x += ColWidths(c) + gridLineWidth_;
        if (x >= width)
            return -1;
    }
    return x < width ? x : -1;
}

int TStringGrid::rowTop(int ARow) const
{
    if (ARow < 0 || ARow >= rowCount_)
        return -1;
    int y = 0;
    if (ARow < fixedRows_) {
        for (int r = 0; r < ARow; ++r)
            y += RowHeights(r) + gridLineWidth_;
        return y;
    }
    if (ARow < topRow_)
        return -1;
    y = fixedHeight();
    const int height = viewport()->height();
    for (int r = topRow_; r < ARow; ++r) {
        y += RowHeights(r) + gridLineWidth_;
        if (y >= height)
            return -1;
    }
    return y < height ? y : -1;
}

QRect TStringGrid::CellRect(int ACol, int ARow) const
{
    const int x = colLeft(ACol);
    const int y = rowTop(ARow);
    if (x < 0 || y < 0)
        return {};
    // The width and height leave out the grid line that follows the cell; a partly shown cell
    // still gets its full size.
    return QRect(x, y, ColWidths(ACol), RowHeights(ARow));
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    ACol = -1;
    ARow = -1;
    if (X < 0 || Y < 0)
        return;
    // Each cell owns the grid line after it, so with 64-pixel columns and a 1-pixel line, X 0..64
    // is column 0 and X 65 is column 1; a point past the last cell yields -1.
    auto find = [this](int pos, int fixedCount, int first, int count, auto size) {
        int edge = 0;
        for (int i = 0; i < fixedCount; ++i) {
            edge += size(i) + gridLineWidth_;
            if (pos < edge)
                return i;
        }
        for (int i = first; i < count; ++i) {
            edge += size(i) + gridLineWidth_;
            if (pos < edge)
                return i;
        }
        return -1;
    };
    const int width = viewport()->width();
    const int height = viewport()->height();
    if (X >= width || Y >= height)
        return;
    const int c = find(X, fixedCols_, leftCol_, colCount_, [this](int i) { return ColWidths(i); });
    const int r = find(Y, fixedRows_, topRow_, rowCount_, [this](int i) { return RowHeights(i); });
    if (c < 0 || r < 0)
        return;
    ACol = c;
    ARow = r;
}

int TStringGrid::VisibleColCount() const
{
    int n = 0;
    int x = fixedWidth();
    // Counts every column whose left edge falls inside the viewport, including a partly shown last
    // column.
    for (int c = leftCol_; c < colCount_ && x < viewport()->width(); ++c, ++n)
        x += ColWidths(c) + gridLineWidth_;
    return n;
}

int TStringGrid::VisibleRowCount() const
{
    int n = 0;
    int y = fixedHeight();
    for (int r = topRow_; r < rowCount_ && y < viewport()->height(); ++r, ++n)
        y += RowHeights(r) + gridLineWidth_;
    return n;
}

// --- invalidation -------------------------------------------------------------

void TStringGrid::InvalidateCell(int ACol, int ARow)
{
    // A hidden grid skips the request; it is fully painted once shown.
    if (!isVisible())
        return;
    const QRect r = CellRect(ACol, ARow);
    if (!r.isEmpty())
        viewport()->update(r.adjusted(-gridLineWidth_, -gridLineWidth_, gridLineWidth_, gridLineWidth_));
}

void TStringGrid::InvalidateRow(int ARow)
{
    if (!isVisible())
        return;
    const int y = rowTop(ARow);
    if (y >= 0)
        viewport()->update(QRect(0, y - gridLineWidth_, viewport()->width(), RowHeights(ARow) + 2 * gridLineWidth_));
}

void TStringGrid::InvalidateCol(int ACol)
{
    if (!isVisible())
        return;
    const int x = colLeft(ACol);
    if (x >= 0)
        viewport()->update(QRect(x - gridLineWidth_, 0, ColWidths(ACol) + 2 * gridLineWidth_, viewport()->height()));
}

void TStringGrid::InvalidateGrid()
{
    if (isVisible())
        viewport()->update();
}
