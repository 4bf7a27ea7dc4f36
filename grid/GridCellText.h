#pragma once
// Drawing a cell's text with an alignment, as the grid's cell painting does.

#include "grid/Canvas.h"

// Draws Text into Rect: at Rect.left + DX (left), Rect's right edge less the
// text width less 3 (right) or centred (halves rounded down), DY below the
// top, clipped to Rect; unless Transparent, Rect is filled with the brush first.
// (On a device that cannot show the brush colour exactly nothing would be
// drawn; every device Qt paints on shows all colours.)
void WriteCellText(TCanvas& Canvas, const QRect& ARect, int DX, bool Transparent, TAlignment Alignment, const QString& Text, int DY);
