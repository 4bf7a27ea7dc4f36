/*
 * The font's setters change a value and then call changed, which fires OnChange when one is set. A
 * setter given its current value, or a size of zero or less, does nothing and fires nothing.
 */
#include "grid/Font.h"

#include <QApplication>

TFont::TFont() : font_(QApplication::font()) {}

TFont::TFont(const QFont& font, const TColor& color) : font_(font), color_(color) {}

// OnChange is left out, so a copy starts with no listener.
TFont::TFont(const TFont& other) : font_(other.font_), color_(other.color_) {}

TFont& TFont::operator=(const TFont& other)
{
    // Assignment goes through Assign, so the target keeps its own OnChange and fires it once, even
    // when both fonts are already equal.
    Assign(other);
    return *this;
}

void TFont::Assign(const TFont& Source)
{
    // Like any other change, an assignment is announced even when nothing differs.
    font_ = Source.font_;
    color_ = Source.color_;
    changed();
}

void TFont::setName(const QString& name)
{
    if (font_.family() == name)
        return;
    font_.setFamily(name);
    changed();
}

void TFont::setSize(int points)
{
    // Zero or negative sizes are ignored, so a pixel-sized font cannot be given a size of -1 here.
    if (points <= 0 || font_.pointSize() == points)
        return;
    font_.setPointSize(points);
    changed();
}

void TFont::setSizeF(double points)
{
    if (points <= 0 || font_.pointSizeF() == points)
        return;
    font_.setPointSizeF(points);
    changed();
}

void TFont::setPixelSize(int pixels)
{
    if (pixels <= 0 || font_.pixelSize() == pixels)
        return;
    font_.setPixelSize(pixels);
    changed();
}

void TFont::setBold(bool on)
{
    if (font_.bold() == on)
        return;
    font_.setBold(on);
    changed();
}

void TFont::setItalic(bool on)
{
    if (font_.italic() == on)
        return;
    font_.setItalic(on);
    changed();
}

void TFont::setColor(const TColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    changed();
}

void TFont::changed()
{
    if (OnChange)
        OnChange();
}
