/*
 * Holds a column title's caption, alignment and font, each following its default until set. The
 * title keeps no flags of its own: it reads and writes the owning column's FAssignedValues through
 * friendship and reports changes through the column's Changed. Its font follows the default
 * through the same refresh-and-guard scheme as the column's font.
 */
#include "grid/ColumnTitle.h"

#include "grid/Column.h"
#include "grid/FullGrid.h"

TColumnTitle::TColumnTitle(TColumn* Column) : FColumn(Column)
{
    RefreshDefaultFont();
    FFont.OnChange = [this] { FontChanged(); };
}

TColumnTitle::~TColumnTitle()
{
    FFont.OnChange = nullptr;
}

void TColumnTitle::Assign(const TColumnTitle& Source)
{
    // Flags come from Source's column. Only values set there are copied, and values unset there
    // are left as they are here.
    const TColumnValues set = Source.FColumn->AssignedValues();
    if (set.contains(cvTitleAlignment))
        setAlignment(Source.Alignment());
    if (set.contains(cvTitleCaption))
        setCaption(Source.Caption());
    // The font's OnChange goes to FontChanged, which marks cvTitleFont as set.
    if (set.contains(cvTitleFont))
        setFont(Source.FFont);
}

TAlignment TColumnTitle::Alignment() const
{
    return FColumn->AssignedValues().contains(cvTitleAlignment) ? FAlignment : DefaultAlignment();
}

void TColumnTitle::setAlignment(TAlignment Value)
{
    if (FColumn->AssignedValues().contains(cvTitleAlignment) && Value == FAlignment)
        return;
    FAlignment = Value;
    FColumn->FAssignedValues += cvTitleAlignment;
    FColumn->Changed(false);
}

QString TColumnTitle::Caption() const
{
    return FColumn->AssignedValues().contains(cvTitleCaption) ? FCaption : DefaultCaption();
}

void TColumnTitle::setCaption(const QString& Value)
{
    if (FColumn->AssignedValues().contains(cvTitleCaption) && Value == FCaption)
        return;
    FCaption = Value;
    FColumn->FAssignedValues += cvTitleCaption;
    FColumn->Changed(false);
}

TFont& TColumnTitle::Font()
{
    if (!FColumn->AssignedValues().contains(cvTitleFont))
        RefreshDefaultFont();
    return FFont;
}

void TColumnTitle::setFont(const TFont& Value)
{
    FFont.Assign(Value);
}

TColor TColumnTitle::DefaultColor() const
{
    const TFullGrid* grid = FColumn->Grid();
    return grid != nullptr ? grid->FixedColor() : clBtnFace;
}

TFont TColumnTitle::DefaultFont() const
{
    const TFullGrid* grid = FColumn->Grid();
    // The title defaults to the grid's font, or to the column's own font when the column belongs
    // to no grid.
    return grid != nullptr ? grid->Font() : FColumn->Font();
}

void TColumnTitle::RefreshDefaultFont()
{
    // The title follows its default in everything, colour included.
    const TFont def = DefaultFont();
    // Full equality, colour included, so an unset title also takes the colour of its default.
    if (FFont == def)
        return;
    refreshingFont_ = true;
    FFont.Assign(def);
    refreshingFont_ = false;
}

void TColumnTitle::FontChanged()
{
    if (refreshingFont_)
        return;
    FColumn->FAssignedValues += cvTitleFont;
    // A title font change is reported as a change of all columns.
    FColumn->Changed(true);
}

void TColumnTitle::RestoreDefaults()
{
    const bool fontWasSet = FColumn->AssignedValues().contains(cvTitleFont);
    FColumn->FAssignedValues -= cvTitleColor;
    FColumn->FAssignedValues -= cvTitleCaption;
    FColumn->FAssignedValues -= cvTitleAlignment;
    FColumn->FAssignedValues -= cvTitleFont;
    // FAlignment keeps its old value, but with its flag cleared Alignment() returns the default.
    FCaption.clear();
    RefreshDefaultFont();
    FColumn->Changed(fontWasSet);
}

bool TColumnTitle::IsAlignmentStored() const
{
    return FColumn->AssignedValues().contains(cvTitleAlignment) && FAlignment != taLeftJustify;
}

bool TColumnTitle::IsCaptionStored() const
{
    // A caption that is set but empty is not stored.
    return FColumn->AssignedValues().contains(cvTitleCaption) && !FCaption.isEmpty();
}

bool TColumnTitle::IsFontStored() const
{
    return FColumn->AssignedValues().contains(cvTitleFont);
}
