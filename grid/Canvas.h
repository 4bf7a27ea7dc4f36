#pragma once
// The drawing surface handed to cell painting: a painter plus the current
// brush and font, so that painting code (and user handlers) can change the
// brush and font first and draw with them afterwards.

#include "grid/Font.h"
#include "grid/GridTypes.h"

#include <QRect>

class QPainter;

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWindow;
    TBrushStyle Style = bsSolid;
};

class TCanvas {
public:
    TBrush Brush;
    TFont Font;

    QPainter* painter() const { return painter_; }
    void setPainter(QPainter* painter) { painter_ = painter; }

    // Fills the rectangle with the brush colour (nothing for a hollow brush).
    void FillRect(const QRect& rect);
    // A one-pixel outline along the rectangle's outermost pixels, in the brush colour.
    void FrameRect(const QRect& rect);
    // Draws Text with its top-left corner at (X, Y), clipped to Rect; unless
    // the brush is hollow, Rect is filled with the brush colour first.
    void TextRect(const QRect& rect, int x, int y, const QString& text);
    // Copies Source (part SourceRect) into DestRect, optionally inverted.
    void CopyRect(const QRect& destRect, const QImage& source, const QRect& sourceRect, bool inverted = false);

    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

private:
    QPainter* painter_ = nullptr;
};
