// The string grid's store side: construction, cell text, the counts of
// rows and columns, sizes and colours, and moving rows and columns.
// Geometry and scrolling, painting, input and the editor have files of
// their own (StringGridGeometry, StringGridPaint, StringGridInput,
// StringGridEditor).
#include "grid/StringGrid.h"

#include <algorithm>

namespace {
constexpr int kDefaultCount = 5;
}

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // WA_OpaquePaintEvent tells Qt the paint code covers the whole viewport, so Qt skips erasing
    // it first; with auto-fill off as well, what the viewport shows comes from the paint code
    // alone.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    colCount_ = kDefaultCount;
    rowCount_ = kDefaultCount;
    // The store, the width vector and the height vector are sized to the counts here; applyCounts
    // keeps all three in step afterwards, and ColWidths and RowHeights index the vectors directly.
    store_.resize(colCount_, rowCount_);
    colWidths_.assign(kDefaultCount, defaultColWidth_);
    rowHeights_.assign(kDefaultCount, defaultRowHeight_);
    // Any font change repaints the whole grid; the lambda captures this, which is why the
    // destructor clears it.
    font_.OnChange = [this] { InvalidateGrid(); };
}

TStringGrid::~TStringGrid()
{
    // Cleared first, so that a font change during destruction cannot call back into the grid.
    font_.OnChange = nullptr;
    ReleaseEditor();
}

// --- cells ------------------------------------------------------------------

QString TStringGrid::Cells(int ACol, int ARow) const
{
    return store_.cell(ACol, ARow);
}

void TStringGrid::setCells(int ACol, int ARow, const QString& text)
{
    // Writing beyond the counts is allowed; InvalidateCell then finds no rectangle for the cell
    // and repaints nothing.
    store_.setCell(ACol, ARow, text);
    InvalidateCell(ACol, ARow);
}

QStringList TStringGrid::Rows(int ARow) const
{
    QStringList cells;
    cells.reserve(colCount_);
    for (int c = 0; c < colCount_; ++c)
        cells.append(store_.cell(c, ARow));
    return cells;
}

void TStringGrid::setRows(int ARow, const QStringList& cells)
{
    for (int c = 0; c < colCount_; ++c)
        store_.setCell(c, ARow, c < cells.size() ? cells[c] : QString());
    InvalidateRow(ARow);
}

// --- counts -----------------------------------------------------------------

void TStringGrid::setColCount(int count)
{
    // A count below one becomes one, so the count - 1 bounds used by applyCounts and by every
    // clamp are never negative.
    applyCounts(std::max(count, 1), rowCount_);
}

void TStringGrid::setRowCount(int count)
{
    applyCounts(colCount_, std::max(count, 1));
}

void TStringGrid::applyCounts(int cols, int rows)
{
    // An unchanged pair returns before SizeChanged and the repaint.
    if (cols == colCount_ && rows == rowCount_)
        return;
    const int oldCols = colCount_;
    const int oldRows = rowCount_;
    // At least one ordinary column must remain: for example, 3 fixed columns and a new count of 3
    // lowers the fixed count to 2.
    if (fixedCols_ >= cols)
        fixedCols_ = cols - 1;
    if (fixedRows_ >= rows)
        fixedRows_ = rows - 1;
    store_.resize(cols, rows);
    // Growing appends default sizes and shrinking drops the trailing entries, so each vector's
    // length always equals its count.
    colWidths_.resize(static_cast<size_t>(cols), defaultColWidth_);
    rowHeights_.resize(static_cast<size_t>(rows), defaultRowHeight_);
    colCount_ = cols;
    rowCount_ = rows;
    // These clamps run after the fixed counts are adjusted, so the current cell and the first
    // shown row and column land on ordinary cells; for example, col_ 7 with a new count of 4
    // becomes 3.
    col_ = std::clamp(col_, fixedCols_, cols - 1);
    row_ = std::clamp(row_, fixedRows_, rows - 1);
    topRow_ = std::clamp(topRow_, fixedRows_, rows - 1);
    leftCol_ = std::clamp(leftCol_, fixedCols_, cols - 1);
    // Called once counts, store and vectors are all updated, with the old counts, so an override
    // sees the new state.
    SizeChanged(oldCols, oldRows);
    // A hidden grid only stores; showEvent brings the scroll bars up to date when it appears.
    if (isVisible()) {
        updateScrollBars();
        viewport()->update();
    }
}

void TStringGrid::SizeChanged(int, int) {}

void TStringGrid::setFixedCols(int count)
{
    // Negative counts become 0 and the fixed count stays at most count - 1, so one ordinary column
    // remains.
    count = std::clamp(count, 0, colCount_ - 1);
    if (count == fixedCols_)
        return;
    fixedCols_ = count;
    // Only raised: lowering the fixed count leaves the current column and leftCol_ where they are.
    col_ = std::max(col_, fixedCols_);
    leftCol_ = std::max(leftCol_, fixedCols_);
    updateScrollBars();
    InvalidateGrid();
}

void TStringGrid::setFixedRows(int count)
{
    count = std::clamp(count, 0, rowCount_ - 1);
    if (count == fixedRows_)
        return;
    fixedRows_ = count;
    row_ = std::max(row_, fixedRows_);
    topRow_ = std::max(topRow_, fixedRows_);
    updateScrollBars();
    InvalidateGrid();
}

// --- sizes ------------------------------------------------------------------

void TStringGrid::setDefaultColWidth(int width)
{
    defaultColWidth_ = std::max(width, 0);
    // Every column takes the new default, including columns sized with setColWidths.
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    updateScrollBars();
    InvalidateGrid();
}

void TStringGrid::setDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(height, 0);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    updateScrollBars();
    InvalidateGrid();
}

int TStringGrid::ColWidths(int ACol) const
{
    // Columns outside the count report the default width rather than failing.
    return ACol >= 0 && ACol < colCount_ ? colWidths_[static_cast<size_t>(ACol)] : defaultColWidth_;
}

void TStringGrid::setColWidths(int ACol, int width)
{
    if (ACol < 0 || ACol >= colCount_)
        return;
    colWidths_[static_cast<size_t>(ACol)] = std::max(width, 0);
    updateScrollBars();
    // The open editor is moved to the resized cell, or closed if the resize pushed the cell out of
    // view.
    followEditor();
    InvalidateGrid();
}

int TStringGrid::RowHeights(int ARow) const
{
    return ARow >= 0 && ARow < rowCount_ ? rowHeights_[static_cast<size_t>(ARow)] : defaultRowHeight_;
}

void TStringGrid::setRowHeights(int ARow, int height)
{
    if (ARow < 0 || ARow >= rowCount_)
        return;
    rowHeights_[static_cast<size_t>(ARow)] = std::max(height, 0);
    updateScrollBars();
    followEditor();
    InvalidateGrid();
}

void TStringGrid::setGridLineWidth(int width)
{
    gridLineWidth_ = std::max(width, 0);
    updateScrollBars();
    InvalidateGrid();
}

void TStringGrid::setOptions(TGridOptions options)
{
    if (options == options_)
        return;
    options_ = options;
    InvalidateGrid();
}

void TStringGrid::setColor(const TColor& color)
{
    color_ = color;
    InvalidateGrid();
}

void TStringGrid::setFixedColor(const TColor& color)
{
    fixedColor_ = color;
    InvalidateGrid();
}

void TStringGrid::setDefaultDrawing(bool on)
{
    defaultDrawing_ = on;
    InvalidateGrid();
}

// --- moving rows and columns --------------------------------------------------

void TStringGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= rowCount_ || ToIndex >= rowCount_)
        return;
    store_.moveRow(FromIndex, ToIndex);
    auto first = rowHeights_.begin();
    // For example, with heights [a,b,c,d,e], moving 1 to 3 gives [a,c,d,b,e], and moving 3 to 1
    // gives [a,d,b,c,e].
    if (FromIndex < ToIndex)
        std::rotate(first + FromIndex, first + FromIndex + 1, first + ToIndex + 1);
    else
        std::rotate(first + ToIndex, first + FromIndex, first + FromIndex + 1);
    // The current cell stays with the row it is on.
    if (row_ == FromIndex)
        row_ = ToIndex;
    else if (FromIndex < ToIndex && row_ > FromIndex && row_ <= ToIndex)
        --row_;
    else if (FromIndex > ToIndex && row_ >= ToIndex && row_ < FromIndex)
        ++row_;
    // Moving a row into the fixed rows could leave row_ on a fixed row; with one fixed row and row
    // 1 current, MoveRow(1, 0) sets row_ to 0 and this clamps it back to 1.
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    InvalidateGrid();
}

void TStringGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= colCount_ || ToIndex >= colCount_)
        return;
    // Widths rotate exactly as the heights do in MoveRow; the cells follow later in ColumnMoved.
    auto first = colWidths_.begin();
    if (FromIndex < ToIndex)
        std::rotate(first + FromIndex, first + FromIndex + 1, first + ToIndex + 1);
    else
        std::rotate(first + ToIndex, first + FromIndex, first + FromIndex + 1);
    if (col_ == FromIndex)
        col_ = ToIndex;
    else if (FromIndex < ToIndex && col_ > FromIndex && col_ <= ToIndex)
        --col_;
    else if (FromIndex > ToIndex && col_ >= ToIndex && col_ < FromIndex)
        ++col_;
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    // Runs after the widths and col_ are updated, and is virtual, so a subclass may move more than
    // the cells.
    ColumnMoved(FromIndex, ToIndex);
    InvalidateGrid();
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    store_.moveColumn(FromIndex, ToIndex);
}

void TStringGrid::MoveRowCells(int From, int To)
{
    // Heights and row_ stay put, so the current row index may now show different text.
    store_.moveRow(From, To);
    InvalidateGrid();
}

void TStringGrid::ClearRowCells(int ARow, int FirstCol)
{
    store_.clearRow(ARow, FirstCol);
    InvalidateRow(ARow);
}
