#include "grid/StringGrid.h"

#include "grid/EventGuard.h"
#include "grid/GridKeys.h"
#include "grid/InplaceEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {
constexpr int kDefaultCount = 5;
}

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    colCount_ = kDefaultCount;
    rowCount_ = kDefaultCount;
    store_.resize(colCount_, rowCount_);
    colWidths_.assign(kDefaultCount, defaultColWidth_);
    rowHeights_.assign(kDefaultCount, defaultRowHeight_);
    font_.OnChange = [this] { InvalidateGrid(); };
}

TStringGrid::~TStringGrid()
{
    font_.OnChange = nullptr;
    ReleaseEditor();
}

void TStringGrid::ReleaseEditor()
{
    // The editor goes before the grid, so that nothing it does on its way
    // out (losing the focus, hiding) reaches a grid that is half destroyed.
    editorReleased_ = true;
    TInplaceEdit* editor = std::exchange(editor_, nullptr);
    delete editor;
}

// --- cells ------------------------------------------------------------------

QString TStringGrid::Cells(int ACol, int ARow) const
{
    return store_.cell(ACol, ARow);
}

void TStringGrid::setCells(int ACol, int ARow, const QString& text)
{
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
    applyCounts(std::max(count, 1), rowCount_);
}

void TStringGrid::setRowCount(int count)
{
    applyCounts(colCount_, std::max(count, 1));
}

void TStringGrid::applyCounts(int cols, int rows)
{
    if (cols == colCount_ && rows == rowCount_)
        return;
    const int oldCols = colCount_;
    const int oldRows = rowCount_;
    if (fixedCols_ >= cols)
        fixedCols_ = cols - 1;
    if (fixedRows_ >= rows)
        fixedRows_ = rows - 1;
    store_.resize(cols, rows);
    colWidths_.resize(static_cast<size_t>(cols), defaultColWidth_);
    rowHeights_.resize(static_cast<size_t>(rows), defaultRowHeight_);
    colCount_ = cols;
    rowCount_ = rows;
    col_ = std::clamp(col_, fixedCols_, cols - 1);
    row_ = std::clamp(row_, fixedRows_, rows - 1);
    topRow_ = std::clamp(topRow_, fixedRows_, rows - 1);
    leftCol_ = std::clamp(leftCol_, fixedCols_, cols - 1);
    SizeChanged(oldCols, oldRows);
    if (isVisible()) {
        updateScrollBars();
        viewport()->update();
    }
}

void TStringGrid::SizeChanged(int, int) {}

void TStringGrid::setFixedCols(int count)
{
    count = std::clamp(count, 0, colCount_ - 1);
    if (count == fixedCols_)
        return;
    fixedCols_ = count;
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
    return ACol >= 0 && ACol < colCount_ ? colWidths_[static_cast<size_t>(ACol)] : defaultColWidth_;
}

void TStringGrid::setColWidths(int ACol, int width)
{
    if (ACol < 0 || ACol >= colCount_)
        return;
    colWidths_[static_cast<size_t>(ACol)] = std::max(width, 0);
    updateScrollBars();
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
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

void TStringGrid::MoveColRow(int ACol, int ARow, bool, bool Show)
{
    ACol = std::clamp(ACol, fixedCols_, colCount_ - 1);
    ARow = std::clamp(ARow, fixedRows_, rowCount_ - 1);
    if (ACol != col_ || ARow != row_) {
        InvalidateCell(col_, row_);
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
    if (EditorMode())
        InvalidateEditor();
}

void TStringGrid::setTopRow(int ARow)
{
    ARow = std::clamp(ARow, fixedRows_, std::max(fixedRows_, maxTopRow()));
    if (ARow == topRow_)
        return;
    topRow_ = ARow;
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
            while (left < ACol && rightOf(left) > avail)
                ++left;
            setLeftCol(left);
        }
    }
}

int TStringGrid::maxTopRow() const
{
    const int avail = viewport()->height() - fixedHeight();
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
    const int rowRange = std::max(0, maxTopRow() - fixedRows_);
    const int colRange = std::max(0, maxLeftCol() - fixedCols_);
    verticalScrollBar()->setRange(0, rowRange);
    verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    horizontalScrollBar()->setRange(0, colRange);
    horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    updatingScrollBars_ = false;
}

void TStringGrid::scrollContentsBy(int, int)
{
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
    updateScrollBars();
}

void TStringGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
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
    if (ACol < fixedCols_) {
        for (int c = 0; c < ACol; ++c)
            x += ColWidths(c) + gridLineWidth_;
        return x;
    }
    if (ACol < leftCol_)
        return -1;
    x = fixedWidth();
    const int width = viewport()->width();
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
    return QRect(x, y, ColWidths(ACol), RowHeights(ARow));
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    ACol = -1;
    ARow = -1;
    if (X < 0 || Y < 0)
        return;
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

// --- moving rows and columns --------------------------------------------------

void TStringGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= rowCount_ || ToIndex >= rowCount_)
        return;
    store_.moveRow(FromIndex, ToIndex);
    auto first = rowHeights_.begin();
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
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    InvalidateGrid();
}

void TStringGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= colCount_ || ToIndex >= colCount_)
        return;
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
    ColumnMoved(FromIndex, ToIndex);
    InvalidateGrid();
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    store_.moveColumn(FromIndex, ToIndex);
}

void TStringGrid::MoveRowCells(int From, int To)
{
    store_.moveRow(From, To);
    InvalidateGrid();
}

void TStringGrid::ClearRowCells(int ARow, int FirstCol)
{
    store_.clearRow(ARow, FirstCol);
    InvalidateRow(ARow);
}

// --- invalidation -------------------------------------------------------------

void TStringGrid::InvalidateCell(int ACol, int ARow)
{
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

// --- painting -------------------------------------------------------------------

TGridDrawState TStringGrid::CellState(int ACol, int ARow) const
{
    TGridDrawState state;
    if (ACol < fixedCols_ || ARow < fixedRows_) {
        state += gdFixed;
        return state;
    }
    const bool current = ACol == col_ && ARow == row_;
    if (current || (options_.contains(goRowSelect) && ARow == row_))
        state += gdSelected;
    if (current && hasFocus())
        state += gdFocused;
    return state;
}

void TStringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    canvas_.setPainter(&painter);
    // The canvas lets go of the painter however the painting ends.
    struct Release {
        TCanvas& canvas;
        ~Release() { canvas.setPainter(nullptr); }
    } release{canvas_};
    Paint();
}

void TStringGrid::Paint()
{
    QPainter* painter = canvas_.painter();
    if (painter == nullptr)
        return;
    const int width = viewport()->width();
    const int height = viewport()->height();
    painter->fillRect(QRect(0, 0, width, height), color_);

    auto visibleIndexes = [](int fixedCount, int first, int count, int limit, auto size, int line) {
        std::vector<std::pair<int, int>> out;  // index, start pixel
        int pos = 0;
        for (int i = 0; i < fixedCount && pos < limit; ++i) {
            out.emplace_back(i, pos);
            pos += size(i) + line;
        }
        for (int i = first; i < count && pos < limit; ++i) {
            out.emplace_back(i, pos);
            pos += size(i) + line;
        }
        return out;
    };
    const auto cols = visibleIndexes(fixedCols_, leftCol_, colCount_, width, [this](int i) { return ColWidths(i); },
                                     gridLineWidth_);
    const auto rows = visibleIndexes(fixedRows_, topRow_, rowCount_, height, [this](int i) { return RowHeights(i); },
                                     gridLineWidth_);

    for (const auto& [r, y] : rows) {
        const int h = RowHeights(r);
        for (const auto& [c, x] : cols) {
            const int w = ColWidths(c);
            const bool fixed = c < fixedCols_ || r < fixedRows_;
            // The grid lines right of and below the cell.
            if (gridLineWidth_ > 0) {
                const bool vert = options_.contains(fixed ? goFixedVertLine : goVertLine);
                const bool horz = options_.contains(fixed ? goFixedHorzLine : goHorzLine);
                const QColor line = fixed ? clBlack : clSilver;
                if (vert)
                    painter->fillRect(QRect(x + w, y, gridLineWidth_, h + gridLineWidth_), line);
                if (horz)
                    painter->fillRect(QRect(x, y + h, w + gridLineWidth_, gridLineWidth_), line);
            }
            if (w <= 0 || h <= 0)
                continue;
            const QRect rect(x, y, w, h);
            const TGridDrawState state = CellState(c, r);
            canvas_.Font.Assign(font_);
            canvas_.Brush.Style = bsSolid;
            const bool highlight = state.contains(gdSelected) &&
                                   (!state.contains(gdFocused) || options_.contains(goDrawFocusSelected) ||
                                    options_.contains(goRowSelect));
            if (fixed) {
                canvas_.Brush.Color = fixedColor_;
            } else if (highlight) {
                canvas_.Brush.Color = clHighlight;
                canvas_.Font.setColor(clHighlightText);
            } else {
                canvas_.Brush.Color = color_;
            }
            if (defaultDrawing_)
                canvas_.FillRect(rect);
            painter->save();
            DrawCell(c, r, rect, state);
            painter->restore();
        }
    }
    // The focused cell gets a dotted frame, so the current cell shows while
    // the grid has the focus and no editor covers it.
    if (hasFocus() && !EditorMode() && !options_.contains(goRowSelect)) {
        const QRect focus = CellRect(col_, row_);
        if (!focus.isEmpty()) {
            QPen pen(clBlack, 1, Qt::DotLine);
            painter->save();
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(focus.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
}

void TStringGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    if (defaultDrawing_)
        canvas_.TextRect(ARect, ARect.left() + 2, ARect.top() + 2, Cells(ACol, ARow));
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

// --- in-place editor ----------------------------------------------------------

TInplaceEdit* TStringGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

QString TStringGrid::GetEditText(int ACol, int ARow)
{
    return Cells(ACol, ARow);
}

void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    setCells(ACol, ARow, Value);
}

QString TStringGrid::GetEditMask(int, int)
{
    return {};
}

bool TStringGrid::CanEditModify() const
{
    return options_.contains(goEditing);
}

bool TStringGrid::CanEditAcceptKey(QChar) const
{
    return true;
}

bool TStringGrid::CanEditShow() const
{
    return options_.contains(goEditing) && !options_.contains(goRowSelect) && col_ >= fixedCols_ &&
           row_ >= fixedRows_;
}

bool TStringGrid::EditorMode() const
{
    return editor_ != nullptr && !editor_->isHidden();
}

void TStringGrid::setEditorMode(bool on)
{
    if (on)
        ShowEditor();
    else
        HideEditor();
}

void TStringGrid::ShowEditor()
{
    if (editorReleased_ || !CanEditShow())
        return;
    if (editor_ == nullptr)
        editor_ = CreateEditor();
    scrollIntoView(col_, row_);
    placeEditor();
    editor_->UpdateContents();
    editor_->show();
    if (hasFocus() || isActiveWindow())
        editor_->setFocus();
}

void TStringGrid::HideEditor()
{
    if (!EditorMode())
        return;
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus)
        setFocus();
    InvalidateCell(col_, row_);
}

void TStringGrid::InvalidateEditor()
{
    if (!EditorMode())
        return;
    placeEditor();
    editor_->UpdateContents();
}

void TStringGrid::placeEditor()
{
    const QRect r = CellRect(col_, row_);
    if (!r.isEmpty())
        editor_->Move(r);
}

void TStringGrid::followEditor()
{
    if (!EditorMode())
        return;
    // The editor stays over its cell; once the cell is out of view it closes.
    if (CellRect(col_, row_).isEmpty())
        HideEditor();
    else
        placeEditor();
}

// --- keyboard -------------------------------------------------------------------

bool TStringGrid::event(QEvent* event)
{
    return gridevents::guarded(event, [&] {
        // Tab belongs to the grid (moving between cells, appending rows).
        if (gridevents::takeTabKey(event, [this](QKeyEvent* key) { keyPressEvent(key); }))
            return true;
        return QAbstractScrollArea::event(event);
    });
}

bool TStringGrid::viewportEvent(QEvent* event)
{
    return gridevents::guarded(event, [&] { return QAbstractScrollArea::viewportEvent(event); });
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    int key = gridkeys::keyCode(event);
    TShiftState shift = gridkeys::shiftState(event->modifiers());
    if (event->key() == Qt::Key_Backtab)
        shift += ssShift;
    if (key != 0) {
        KeyDown(key, shift);
        if (key == 0)
            return;
    }
    QChar ch = gridkeys::character(event);
    if (!ch.isNull())
        KeyPress(ch);
    if (!ch.isNull() && ch.unicode() >= 32 && options_.contains(goEditing)) {
        // Typing starts editing: the typed character replaces the cell's text.
        if (!EditorMode()) {
            ShowEditor();
            if (EditorMode())
                editor_->selectAll();
        }
        if (EditorMode() && !forwardingKey_) {
            forwardingKey_ = true;
            QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), QString(ch));
            QApplication::sendEvent(editor_, &copy);
            forwardingKey_ = false;
        }
    }
}

void TStringGrid::KeyDown(int& Key, TShiftState Shift)
{
    const bool ctrl = Shift.contains(ssCtrl);
    int c = col_;
    int r = row_;
    switch (Key) {
    case VK_UP:
        --r;
        break;
    case VK_DOWN:
        ++r;
        break;
    case VK_LEFT:
        --c;
        break;
    case VK_RIGHT:
        ++c;
        break;
    case VK_PRIOR:
        r -= std::max(1, VisibleRowCount());
        break;
    case VK_NEXT:
        r += std::max(1, VisibleRowCount());
        break;
    case VK_HOME:
        c = fixedCols_;
        if (ctrl)
            r = fixedRows_;
        break;
    case VK_END:
        c = colCount_ - 1;
        if (ctrl)
            r = rowCount_ - 1;
        break;
    case VK_TAB:
        if (Shift.contains(ssShift)) {
            if (--c < fixedCols_) {
                c = colCount_ - 1;
                --r;
            }
        } else if (++c >= colCount_) {
            c = fixedCols_;
            ++r;
        }
        if (r < fixedRows_ || r >= rowCount_)
            return;
        break;
    case VK_F2:
        ShowEditor();
        Key = 0;
        return;
    case VK_ESCAPE:
        if (EditorMode()) {
            editor_->Reset();
            HideEditor();
        }
        Key = 0;
        return;
    default:
        return;
    }
    c = std::clamp(c, fixedCols_, colCount_ - 1);
    r = std::clamp(r, fixedRows_, rowCount_ - 1);
    if ((c != col_ || r != row_) && SelectCell(c, r))
        MoveColRow(c, r, true, true);
    Key = 0;
}

void TStringGrid::KeyPress(QChar& Key)
{
    // Enter opens and closes the editor, unless the editor always shows.
    if (Key.unicode() == VK_RETURN && !options_.contains(goAlwaysShowEditor)) {
        if (options_.contains(goEditing))
            setEditorMode(!EditorMode());
        Key = QChar();
    }
}

// --- mouse ----------------------------------------------------------------------

int TStringGrid::columnBorderAt(int X, int Y) const
{
    if (Y >= fixedHeight())
        return -1;
    int x = 0;
    auto near = [&](int c) {
        x += ColWidths(c) + gridLineWidth_;
        return std::abs(X - (x - 1)) <= 2;
    };
    for (int c = 0; c < fixedCols_; ++c)
        if (near(c))
            return c;
    for (int c = leftCol_; c < colCount_ && x < viewport()->width(); ++c)
        if (near(c))
            return c;
    return -1;
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    MouseDown(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event), p.x(), p.y());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseDown(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event, true), p.x(), p.y());
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseMove(gridkeys::shiftState(event), p.x(), p.y());
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseUp(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event), p.x(), p.y());
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button != mbLeft)
        return;
    pressPos_ = QPoint(X, Y);
    if (options_.contains(goColSizing)) {
        const int border = columnBorderAt(X, Y);
        if (border >= 0) {
            FGridState = gsColSizing;
            sizingCol_ = border;
            sizingStartX_ = X;
            sizingStartWidth_ = ColWidths(border);
            return;
        }
    }
    int c = -1;
    int r = -1;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0)
        return;
    if (r < fixedRows_) {
        if (options_.contains(goColMoving) && c >= fixedCols_)
            moveFrom_ = c;  // becomes a column move once the mouse is dragged
        return;
    }
    if (c < fixedCols_)
        return;
    const bool wasCurrent = c == col_ && r == row_;
    if (!wasCurrent) {
        if (EditorMode())
            HideEditor();
        if (SelectCell(c, r))
            MoveColRow(c, r, true, true);
        if (options_.contains(goAlwaysShowEditor))
            ShowEditor();
    } else if (Shift.contains(ssDouble) || options_.contains(goEditing)) {
        if (options_.contains(goEditing) && !EditorMode())
            ShowEditor();
    }
}

void TStringGrid::MouseMove(TShiftState, int X, int)
{
    if (FGridState == gsColSizing && sizingCol_ >= 0) {
        setColWidths(sizingCol_, std::max(0, sizingStartWidth_ + X - sizingStartX_));
        return;
    }
    if (moveFrom_ >= 0 && FGridState == gsNormal && std::abs(X - pressPos_.x()) > QApplication::startDragDistance())
        FGridState = gsColMoving;
}

void TStringGrid::MouseUp(TMouseButton, TShiftState, int X, int Y)
{
    if (FGridState == gsColMoving && moveFrom_ >= 0) {
        int c = -1;
        int r = -1;
        MouseToCell(X, Y, c, r);
        if (c >= fixedCols_ && c != moveFrom_)
            MoveColumn(moveFrom_, c);
    }
    FGridState = gsNormal;
    sizingCol_ = -1;
    moveFrom_ = -1;
}

// --- focus ----------------------------------------------------------------------

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    DoEnter();
    InvalidateCell(col_, row_);
}

void TStringGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (editor_ == nullptr || !editor_->hasFocus())
        DoExit();
    InvalidateCell(col_, row_);
}

void TStringGrid::DoEnter() {}
void TStringGrid::DoExit() {}
