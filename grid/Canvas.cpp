/*
 * Draws through the painter given to setPainter, using the canvas's current Brush and Font. Each
 * drawing call does nothing while no painter is set, while the text measures need only the font.
 */
#include "grid/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

void TCanvas::FillRect(const QRect& rect)
{
    if (painter_ == nullptr || Brush.Style == bsClear)
        return;
    painter_->fillRect(rect, Brush.Color);
}

void TCanvas::FrameRect(const QRect& rect)
{
    if (painter_ == nullptr || rect.isEmpty())
        return;
    const QColor c = Brush.Color;
    // QRect's bottom() and right() are the last pixel row and column inside the rectangle, so a
    // 10×5 rectangle at (0,0) gets lines at y=0, y=4, x=0 and x=9.
    painter_->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), c);
    painter_->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), c);
    painter_->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), c);
    painter_->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), c);
}

void TCanvas::TextRect(const QRect& rect, int x, int y, const QString& text)
{
    if (painter_ == nullptr)
        return;
    // save and restore keep this call's clip, font and pen from reaching later drawing on the same
    // painter.
    painter_->save();
    painter_->setClipRect(rect, Qt::IntersectClip);
    if (Brush.Style != bsClear)
        painter_->fillRect(rect, Brush.Color);
    painter_->setFont(Font.qfont());
    painter_->setPen(Font.Color());
    const QFontMetrics metrics(Font.qfont());
    // drawText places the text on a baseline, so adding the ascent turns y from the text's top
    // into its baseline.
    painter_->drawText(QPoint(x, y + metrics.ascent()), text);
    painter_->restore();
}

void TCanvas::CopyRect(const QRect& destRect, const QImage& source, const QRect& sourceRect, bool inverted)
{
    if (painter_ == nullptr || destRect.isEmpty())
        return;
    QImage part = source.copy(sourceRect);
    if (inverted) {
        // Converting to RGB32 drops any alpha channel, so the inversion changes only the colours
        // of an opaque copy.
        part = part.convertToFormat(QImage::Format_RGB32);
        part.invertPixels();
    }
    painter_->drawImage(destRect, part);
}

int TCanvas::TextWidth(const QString& text) const
{
    return QFontMetrics(Font.qfont()).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& text) const
{
    return QFontMetrics(Font.qfont()).boundingRect(text).height();
}
