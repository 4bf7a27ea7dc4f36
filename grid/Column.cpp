/*
 * Holds one column's settings. Colour, font, alignment and read-only state either carry their own
 * value or follow the grid, and FAssignedValues records which are set. The title keeps its flags
 * in the same set. The font is watched through its OnChange callback, and refreshingFont_ tells
 * refreshes from the grid apart from real changes. Every change is reported to the owning
 * collection through Changed, and Assign wraps its many setter calls in one BeginUpdate/EndUpdate
 * pair.
 */
#include "grid/Column.h"

#include "grid/FullGrid.h"
#include "grid/FullGridColumns.h"

TColumn::TColumn(TFullGridColumns* Collection) : FCollection(Collection)
{
    RefreshDefaultFont();
    // The callback is hooked only after the first refresh. From then on, each change of FFont that
    // RefreshDefaultFont does not make goes to FontChanged and marks the font as set.
    FFont.OnChange = [this] { FontChanged(); };
}

TColumn::~TColumn()
{
    // Unhooked so that no change of FFont during teardown reaches FontChanged of a column being
    // destroyed.
    FFont.OnChange = nullptr;
}

TFullGrid* TColumn::Grid() const
{
    return FCollection != nullptr ? FCollection->Grid() : nullptr;
}

int TColumn::Index() const
{
    return FCollection != nullptr ? FCollection->IndexOf(this) : -1;
}

TColumnTitle& TColumn::Title()
{
    // Created on first use through the virtual CreateTitle, so a derived column can supply its own
    // title type.
    if (!FTitle)
        FTitle = CreateTitle();
    return *FTitle;
}

std::unique_ptr<TColumnTitle> TColumn::CreateTitle()
{
    return std::make_unique<TColumnTitle>(this);
}

void TColumn::Changed(bool AllItems)
{
    // A null item tells the collection that the change concerns all columns.
    if (FCollection != nullptr)
        FCollection->Changed(AllItems ? nullptr : this);
}

// --- set or default ---------------------------------------------------------------

TAlignment TColumn::Alignment() const
{
    return FAssignedValues.contains(cvAlignment) ? FAlignment : DefaultAlignment();
}

void TColumn::setAlignment(TAlignment Value)
{
    // The setter returns early only for an already set, equal value. Setting a value equal to the
    // default still marks it as set, so the column stops following the grid.
    if (FAssignedValues.contains(cvAlignment) && Value == FAlignment)
        return;
    FAlignment = Value;
    FAssignedValues += cvAlignment;
    Changed(false);
}

TColor TColumn::Color() const
{
    return FAssignedValues.contains(cvColor) ? FColor : DefaultColor();
}

void TColumn::setColor(const TColor& Value)
{
    if (FAssignedValues.contains(cvColor) && Value == FColor)
        return;
    FColor = Value;
    FAssignedValues += cvColor;
    Changed(false);
}

bool TColumn::ReadOnly() const
{
    return FAssignedValues.contains(cvReadOnly) ? FReadonly : DefaultReadOnly();
}

void TColumn::setReadOnly(bool Value)
{
    if (FAssignedValues.contains(cvReadOnly) && Value == FReadonly)
        return;
    FReadonly = Value;
    FAssignedValues += cvReadOnly;
    Changed(false);
}

TFont& TColumn::Font()
{
    // While the font is not set, each read copies the grid's current font again, so the column
    // follows later grid changes.
    if (!FAssignedValues.contains(cvFont))
        RefreshDefaultFont();
    return FFont;
}

void TColumn::setFont(const TFont& Value)
{
    FFont.Assign(Value);
}

void TColumn::RefreshDefaultFont()
{
    // A column follows the grid's font in everything but the colour.
    const TFont def = DefaultFont();
    // When the shape already matches, the method returns before Assign, so ordinary reads cause no
    // OnChange.
    if (FFont.sameShape(def))
        return;
    // The flag makes FontChanged ignore the OnChange that Assign raises, so a refresh never marks
    // the font as set.
    refreshingFont_ = true;
    FFont.Assign(def);
    refreshingFont_ = false;
}

void TColumn::FontChanged()
{
    if (refreshingFont_)
        return;
    // Any other change marks the font as set, whether it comes through setFont or through the
    // reference returned by Font().
    FAssignedValues += cvFont;
    if (FTitle && !FAssignedValues.contains(cvTitleFont))
        FTitle->Font(); // brings the title's font up to date
    Changed(false);
}

// --- other setters ----------------------------------------------------------------

void TColumn::setButtonStyle(TColumnButtonStyle Value)
{
    if (Value == FButtonStyle)
        return;
    FButtonStyle = Value;
    Changed(false);
}

void TColumn::setFormat(TColumnFormat Value)
{
    if (Value == FFormat)
        return;
    FFormat = Value;
    // A new format clears the mask, so a mask written for one format is not applied under another.
    FDisplayMask.clear();
    Changed(false);
}

void TColumn::setDisplayMask(const QString& Value)
{
    FDisplayMask = Value;
    Changed(false);
}

QStringList& TColumn::PickList()
{
    if (!FPickList)
        FPickList = std::make_unique<QStringList>();
    return *FPickList;
}

void TColumn::setPickList(const QStringList& Value)
{
    // Writes into the list created on demand, so even an empty list leaves HasPickList true.
    PickList() = Value;
}

void TColumn::clearPickList()
{
    FPickList.reset();
}

// --- defaults -----------------------------------------------------------------------

TColor TColumn::DefaultColor() const
{
    const TFullGrid* grid = Grid();
    return grid != nullptr ? grid->Color() : clWindow;
}

TFont TColumn::DefaultFont() const
{
    const TFullGrid* grid = Grid();
    return grid != nullptr ? grid->Font() : TFont();
}

bool TColumn::DefaultReadOnly() const
{
    const TFullGrid* grid = Grid();
    // Without a grid, or with a grid lacking goEditing, the column is read-only.
    return grid == nullptr || !grid->Options().contains(goEditing);
}

int TColumn::DefaultWidth() const
{
    const TFullGrid* grid = Grid();
    return grid != nullptr ? grid->DefaultColWidth() : 64;
}

bool TColumn::IsAlignmentStored() const
{
    // Stored means set and different from the default. An explicitly set left alignment is
    // therefore not written.
    return FAssignedValues.contains(cvAlignment) && FAlignment != taLeftJustify;
}

bool TColumn::IsColorStored() const
{
    return FAssignedValues.contains(cvColor) && FColor != DefaultColor();
}

bool TColumn::IsReadOnlyStored() const
{
    return FAssignedValues.contains(cvReadOnly) && FReadonly != DefaultReadOnly();
}

// --- copying and resetting --------------------------------------------------------------

void TColumn::Assign(const TColumn& Source)
{
    if (&Source == this)
        return;
    // The setters below each call Changed; the update bracket lets the collection treat them as
    // one change.
    if (FCollection != nullptr)
        FCollection->BeginUpdate();
    // Clearing every flag first makes values that are unset in Source follow their defaults here
    // too, instead of keeping this column's old values.
    RestoreDefaults();
    const TColumnValues set = Source.FAssignedValues;
    if (set.contains(cvColor))
        setColor(Source.FColor);
    // setFont goes through FFont's OnChange, which marks cvFont as set.
    if (set.contains(cvFont))
        setFont(Source.FFont);
    if (set.contains(cvAlignment))
        setAlignment(Source.FAlignment);
    if (set.contains(cvReadOnly))
        setReadOnly(Source.FReadonly);
    if (Source.FTitle)
        Title().Assign(*Source.FTitle);
    // These plain values are copied unconditionally. A Source without a pick list gives this
    // column an empty one.
    setDropDownRows(Source.FDropDownRows);
    setButtonStyle(Source.FButtonStyle);
    setPickList(Source.FPickList ? *Source.FPickList : QStringList());
    setPopupMenu(Source.FPopupMenu);
    setEditMask(Source.FEditMask);
    setMaxLength(Source.FMaxLength);
    setLimitToList(Source.FLimitToList);
    setFormat(Source.FFormat);
    setDisplayMask(Source.FDisplayMask);
    if (FCollection != nullptr)
        FCollection->EndUpdate();
}

void TColumn::RestoreDefaults()
{
    // A dropped font is reported as a change of all columns; other resets report only this column.
    const bool fontWasSet = FAssignedValues.contains(cvFont);
    // The title is reset before the set is cleared, because it removes its own flags from the same
    // FAssignedValues.
    Title().RestoreDefaults();
    FAssignedValues = {};
    // With cvFont now cleared, the refresh brings FFont back to the grid's font without marking it
    // as set.
    RefreshDefaultFont();
    FPickList.reset();
    FButtonStyle = cbsAuto;
    Changed(fontWasSet);
}
