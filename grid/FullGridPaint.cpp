// Cell painting: column fonts, colours, alignment and display masks, the
// titles, the colour event, the line colours and the background picture.
#include "grid/FullGrid.h"
#include "grid/GridCellText.h"
#include "grid/GridConvert.h"

#include <QPainter>

// Settings are applied in layers: the column's font, colour and display mask first, then the title
// for fixed rows, then the fixed colour. The OnGetCellColor event comes last, so it can change any
// of them before the cell is drawn and framed.
void TFullGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    TCanvas& canvas = Canvas();
    QString text = Cells(ACol, ARow);
    TAlignment alignment = taLeftJustify;
    TColumn* column = FColumns ? FColumns->Items(ACol) : nullptr;

    if (column != nullptr) {
        alignment = column->Alignment();
        // These cells keep the brush they already have, so the highlight background survives the
        // column colour.
        if (AState.contains(gdFocused) || (Options().contains(goRowSelect) && AState.contains(gdSelected))) {
            // Keeps the highlight's font colour.
            const TColor highlight = canvas.Font.Color();
            canvas.Font.Assign(column->Font());
            canvas.Font.setColor(highlight);
        } else {
            canvas.Font.Assign(column->Font());
            canvas.Brush.Color = column->Color();
        }
        if (!column->DisplayMask().isEmpty()) {
            // Text that does not parse is shown as stored. Example with '.' as decimal and ',' as
            // group separator: "1234.5" under mask "#,##0.00" shows as "1,234.50".
            if (column->Format() == cfNumber) {
                double number = 0;
                if (gridconvert::tryStrToFloat(text, number))
                    text = gridconvert::formatFloat(column->DisplayMask(), number);
            } else if (column->Format() == cfDate) {
                QDateTime date;
                if (gridconvert::tryStrToDateTime(text, date, clock()))
                    text = gridconvert::formatDateTime(column->DisplayMask(), date);
            }
        }
    }

    // The caption replaces the text only when it is not empty, but alignment and font always come
    // from the title.
    if (ARow < FixedRows() && column != nullptr) {
        TColumnTitle& title = column->Title();
        if (!title.Caption().isEmpty())
            text = title.Caption();
        alignment = title.Alignment();
        canvas.Font.Assign(title.Font());
    }
    if (ACol < FixedCols() || ARow < FixedRows())
        canvas.Brush.Color = FixedColor();

    if (OnGetCellColor && !IsColHidden(ACol))
        OnGetCellColor(this, ARow, ACol, AState, canvas.Brush, canvas.Font);

    const bool picture = !FBGImage->isNull();
    if (DefaultDrawing()) {
        // Fixed cells never show the picture. Elsewhere the brush is cleared after the picture is
        // drawn, so the text goes on top of it.
        if (!AState.contains(gdFixed) && picture) {
            DrawBackground(ARect, AState);
            canvas.Brush.Style = bsClear;
            if (AState.contains(gdFocused) || AState.contains(gdSelected))
                canvas.Font.setColor(clHighlightText);
        }
        WriteCellText(canvas, ARect, 2, picture, alignment, text, 2);
        if (OnDrawCell)
            OnDrawCell(this, ACol, ARow, ARect, AState);
    } else {
        TStringGrid::DrawCell(ACol, ARow, ARect, AState);
    }

    // The lines around the cell in the grid's line colours.
    canvas.Brush.Style = bsSolid;
    // The brush is made solid again because picture cells leave it clear. Each pass widens the
    // frame by one pixel on every side, so a line width of 2 draws two rings just outside ARect.
    canvas.Brush.Color = AState.contains(gdFixed) ? FFixedLineColor : FGridLineColor;
    QRect frame = ARect;
    for (int i = 0; i < GridLineWidth(); ++i) {
        frame.adjust(-1, -1, 1, 1);
        canvas.FrameRect(frame);
    }
}

// Tiles start at the viewport's top-left, and only each tile's overlap with ARect is copied, from
// the matching picture offset. Example: 100-pixel tiles at x = 0, 100 and 200 give a cell from 180
// to 229 picture columns 80 to 99 and 0 to 29.
void TFullGrid::DrawBackground(const QRect& ARect, TGridDrawState AState)
{
    const TBitmap& picture = *FBGImage;
    // This check also keeps the divisions below from dividing by zero.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    const int pw = picture.width();
    const int ph = picture.height();
    const int cw = viewport()->width();
    const int ch = viewport()->height();
    // The tiles are fixed to the window, not to the cells.
    for (int i = 0; i <= cw / pw; ++i) {
        for (int j = 0; j <= ch / ph; ++j) {
            const QRect tile(i * pw, j * ph, pw, ph);
            const QRect part = tile.intersected(ARect);
            if (part.isEmpty())
                continue;
            Canvas().CopyRect(part, picture, part.translated(-tile.topLeft()), AState.contains(gdSelected));
        }
    }
}

// Fills the viewport to the right of and below the visible cells, each column and row counting one
// extra pixel for its line. A fixed width of 20 and two visible columns of 64 give w = 151.
void TFullGrid::Paint()
{
    TStringGrid::Paint();
    if (FBGImage->isNull())
        return;
    // The picture also fills the window outside the cells.
    int w = 0;
    for (int c = 0; c < FixedCols(); ++c)
        w += ColWidths(c) + 1;
    const int lastCol = std::min(ColCount() - 1, LeftCol() + VisibleColCount() - 1);
    for (int c = LeftCol(); c <= lastCol; ++c)
        w += ColWidths(c) + 1;
    int h = 0;
    for (int r = 0; r < FixedRows(); ++r)
        h += RowHeights(r) + 1;
    const int lastRow = std::min(RowCount() - 1, TopRow() + VisibleRowCount() - 1);
    for (int r = TopRow(); r <= lastRow; ++r)
        h += RowHeights(r) + 1;
    const int cw = viewport()->width();
    const int ch = viewport()->height();
    if (w < cw)
        DrawBackground(QRect(QPoint(w + 1, 0), QPoint(cw - 1, h - 1)), {});
    if (h < ch)
        DrawBackground(QRect(QPoint(0, h), QPoint(cw - 1, ch - 1)), {});
}

void TFullGrid::TopLeftChanged()
{
    TStringGrid::TopLeftChanged();
    // The tiles stay put while the cells scroll, so every cell must be repainted.
    if (!FBGImage->isNull())
        InvalidateGrid();
}
