// The string grid's paint loop: the background, the grid lines, every
// visible cell through DrawCell, and the focus frame.
#include "grid/StringGrid.h"

#include <QPaintEvent>
#include <QPainter>

#include <utility>
#include <vector>

// --- painting -------------------------------------------------------------------

TGridDrawState TStringGrid::CellState(int ACol, int ARow) const
{
    // Fixed cells get gdFixed alone, never gdSelected or gdFocused, even when they lie in the
    // current row or column.
    TGridDrawState state;
    if (ACol < fixedCols_ || ARow < fixedRows_) {
        state += gdFixed;
        return state;
    }
    const bool current = ACol == col_ && ARow == row_;
    // With goRowSelect, every cell of the current row counts as selected. gdFocused still goes to
    // the current cell alone, and only while the grid has the focus.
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
    // Without a painter on the canvas there is nothing to draw into, so nothing is painted.
    if (painter == nullptr)
        return;
    const int width = viewport()->width();
    const int height = viewport()->height();
    // The whole viewport is cleared with the grid colour first, so the area right of and below the
    // last cell shows that colour.
    painter->fillRect(QRect(0, 0, width, height), color_);

    auto visibleIndexes = [](int fixedCount, int first, int count, int limit, auto size, int line) {
        std::vector<std::pair<int, int>> out; // index, start pixel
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
    const auto cols = visibleIndexes(
        fixedCols_, leftCol_, colCount_, width, [this](int i) { return ColWidths(i); }, gridLineWidth_);
    const auto rows = visibleIndexes(
        fixedRows_, topRow_, rowCount_, height, [this](int i) { return RowHeights(i); }, gridLineWidth_);

    for (const auto& [r, y] : rows) {
        const int h = RowHeights(r);
        for (const auto& [c, x] : cols) {
            const int w = ColWidths(c);
            const bool fixed = c < fixedCols_ || r < fixedRows_;
            // The grid lines right of and below the cell.
            if (gridLineWidth_ > 0) {
                // Fixed cells use the fixed-line options and black, the others the normal options
                // and silver. Each cell draws only its own right and bottom line.
                const bool vert = options_.contains(fixed ? goFixedVertLine : goVertLine);
                const bool horz = options_.contains(fixed ? goFixedHorzLine : goHorzLine);
                const QColor line = fixed ? clBlack : clSilver;
                if (vert)
                    painter->fillRect(QRect(x + w, y, gridLineWidth_, h + gridLineWidth_), line);
                if (horz)
                    painter->fillRect(QRect(x, y + h, w + gridLineWidth_, gridLineWidth_), line);
            }
            // Lines are drawn even for a cell of zero width or height, but such a cell gets no
            // fill and no DrawCell call.
            if (w <= 0 || h <= 0)
                continue;
            const QRect rect(x, y, w, h);
            const TGridDrawState state = CellState(c, r);
            // Font and brush are reset for each cell, so a highlight colour set for one cell does
            // not carry over to the next.
            canvas_.Font.Assign(font_);
            canvas_.Brush.Style = bsSolid;
            // A selected cell is highlighted unless it is the focused one; goDrawFocusSelected or
            // goRowSelect highlight the focused cell too.
            const bool highlight = state.contains(gdSelected) &&
                                   (!state.contains(gdFocused) || options_.contains(goDrawFocusSelected) || options_.contains(goRowSelect));
            if (fixed) {
                canvas_.Brush.Color = fixedColor_;
            } else if (highlight) {
                canvas_.Brush.Color = clHighlight;
                canvas_.Font.setColor(clHighlightText);
            } else {
                canvas_.Brush.Color = color_;
            }
            // Without default drawing the cell is not filled here, and the viewport fill shows
            // until a handler draws over it.
            if (defaultDrawing_)
                canvas_.FillRect(rect);
            // save and restore keep pen, brush or clip changes made by an OnDrawCell handler from
            // reaching the next cell or the focus frame.
            painter->save();
            DrawCell(c, r, rect, state);
            painter->restore();
        }
    }
    // The focused cell gets a dotted frame, so the current cell shows while
    // the grid has the focus and no editor covers it.
    if (hasFocus() && !EditorMode() && !options_.contains(goRowSelect)) {
        const QRect focus = CellRect(col_, row_);
        // An empty rect from CellRect draws no frame.
        if (!focus.isEmpty()) {
            QPen pen(clBlack, 1, Qt::DotLine);
            painter->save();
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // Shrunk by one pixel on the right and bottom, so the one-pixel pen stays inside the
            // cell.
            painter->drawRect(focus.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
}

void TStringGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    // The cell text starts kCellTextIndent pixels in from the cell's top left corner.
    if (defaultDrawing_)
        canvas_.TextRect(ARect, ARect.left() + kCellTextIndent, ARect.top() + kCellTextIndent, Cells(ACol, ARow));
    // The handler runs after the default text, so anything it draws lies on top.
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}
