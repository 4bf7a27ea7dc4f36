#pragma once
// A font with its colour, as the grid's painting and the column settings use
// it: every change is announced through OnChange, so an owner can tell when
// somebody altered the font it handed out.

#include "grid/GridTypes.h"

#include <QFont>

#include <functional>

class TFont {
public:
    TFont();
    explicit TFont(const QFont& font, const TColor& color = clWindowText);
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    // Takes name, size, style and colour of Source; announced by one OnChange.
    void Assign(const TFont& Source);

    QString Name() const { return font_.family(); }
    void setName(const QString& name);
    // Size in points; -1 for a font whose size is given in pixels.
    int Size() const { return font_.pointSize(); }
    void setSize(int points);
    // Size in points with its fraction; -1 for a pixel-sized font.
    double SizeF() const { return font_.pointSizeF(); }
    void setSizeF(double points);
    // Size in pixels; -1 for a font whose size is given in points.
    int PixelSize() const { return font_.pixelSize(); }
    void setPixelSize(int pixels);
    bool Bold() const { return font_.bold(); }
    void setBold(bool on);
    bool Italic() const { return font_.italic(); }
    void setItalic(bool on);
    TColor Color() const { return color_; }
    void setColor(const TColor& color);

    const QFont& qfont() const { return font_; }

    // Same in everything but the colour.
    bool sameShape(const TFont& other) const { return font_ == other.font_; }
    bool operator==(const TFont& other) const { return font_ == other.font_ && color_ == other.color_; }

    // Called after every change; not copied by Assign or copying.
    std::function<void()> OnChange;

private:
    void changed();

    QFont font_;
    TColor color_ = clWindowText;
};
