/*
 * Puts the text's start at the left, right or centre of the cell using its measured width, draws
 * it DY below the top, and then restores the brush style that transparent drawing clears.
 */
#include "grid/GridCellText.h"

void WriteCellText(TCanvas& Canvas, const QRect& ARect, int DX, bool Transparent, TAlignment Alignment, const QString& Text, int DY)
{
    const int right = ARect.left() + ARect.width();
    int x = ARect.left() + DX;
    switch (Alignment) {
    case taLeftJustify:
        break;
    case taRightJustify:
        x = right - Canvas.TextWidth(Text) - 3;
        break;
    case taCenter:
        x = ARect.left() + ARect.width() / 2 - Canvas.TextWidth(Text) / 2;
        break;
    }
    const TBrushStyle style = Canvas.Brush.Style;
    if (Transparent)
        Canvas.Brush.Style = bsClear;
    Canvas.TextRect(ARect, x, ARect.top() + DY, Text);
    Canvas.Brush.Style = style;
}
