#pragma once
// The settings of a column's title cells: caption, alignment and font, each
// following its default until it is set.

#include "grid/ColumnTypes.h"
#include "grid/Font.h"

class TColumn;

class TColumnTitle {
public:
    explicit TColumnTitle(TColumn* Column);
    virtual ~TColumnTitle();
    TColumnTitle(const TColumnTitle&) = delete;
    TColumnTitle& operator=(const TColumnTitle&) = delete;

    // Copies alignment, caption and font where they are set in Source's column.
    void Assign(const TColumnTitle& Source);

    TColumn* Column() const { return FColumn; }

    TAlignment Alignment() const;
    void setAlignment(TAlignment Value);
    QString Caption() const;
    virtual void setCaption(const QString& Value);
    // Brought up to date from the default while not set; changing it marks it set.
    TFont& Font();
    void setFont(const TFont& Value);

    TAlignment DefaultAlignment() const { return taLeftJustify; }
    TColor DefaultColor() const;
    TFont DefaultFont() const;
    QString DefaultCaption() const { return {}; }

    virtual void RestoreDefaults();

    bool IsAlignmentStored() const;
    bool IsCaptionStored() const;
    bool IsFontStored() const;

private:
    void FontChanged();
    void RefreshDefaultFont();

    TColumn* FColumn;
    QString FCaption;
    TFont FFont;
    TAlignment FAlignment = taLeftJustify;
    bool refreshingFont_ = false;
};
