#pragma once
// The settings of one grid column: colour, font, alignment and read-only
// state (each following the grid until set), the editor's mask, length limit,
// pick list and button, a popup menu, the display format and the title.

#include "grid/ColumnTitle.h"
#include "grid/ColumnTypes.h"
#include "grid/Font.h"
#include "grid/PopupMenu.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class TFullGrid;
class TFullGridColumns;

class TColumn {
public:
    explicit TColumn(TFullGridColumns* Collection);
    virtual ~TColumn();
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;

    // Copies the settings of another column (the set values, the title and the plain values).
    void Assign(const TColumn& Source);

    TFullGridColumns* Collection() const { return FCollection; }
    // The grid whose collection holds the item, or nullptr.
    TFullGrid* Grid() const;
    int Index() const;
    TColumnValues AssignedValues() const { return FAssignedValues; }
    int InternalCol() const { return FInternalCol; }

    QString EditMask() const { return FEditMask; }
    void setEditMask(const QString& Value) { FEditMask = Value; }
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int Value) { FMaxLength = Value; }
    bool LimitToList() const { return FLimitToList; }
    void setLimitToList(bool Value) { FLimitToList = Value; }
    unsigned DropDownRows() const { return FDropDownRows; }
    void setDropDownRows(unsigned Value) { FDropDownRows = Value; }

    TAlignment Alignment() const;
    virtual void setAlignment(TAlignment Value);
    TColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
    void setButtonStyle(TColumnButtonStyle Value);
    TColumnFormat Format() const { return FFormat; }
    void setFormat(TColumnFormat Value);
    TColor Color() const;
    void setColor(const TColor& Value);
    // Brought up to date from the grid's font while not set; changing it marks it set.
    TFont& Font();
    void setFont(const TFont& Value);
    // Created empty on first use.
    QStringList& PickList();
    bool HasPickList() const { return FPickList != nullptr; }
    void setPickList(const QStringList& Value);
    // Frees the list; reading PickList afterwards gives a new empty one.
    void clearPickList();
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void setPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }
    bool ReadOnly() const;
    virtual void setReadOnly(bool Value);
    TColumnTitle& Title();
    void setTitle(const TColumnTitle& Value) { Title().Assign(Value); }
    QString DisplayMask() const { return FDisplayMask; }
    virtual void setDisplayMask(const QString& Value);

    TAlignment DefaultAlignment() const { return taLeftJustify; }
    TColor DefaultColor() const;
    TFont DefaultFont() const;
    bool DefaultReadOnly() const;
    int DefaultWidth() const;

    virtual void RestoreDefaults();

    bool IsAlignmentStored() const;
    bool IsColorStored() const;
    bool IsFontStored() const { return FAssignedValues.contains(cvFont); }
    bool IsReadOnlyStored() const;

protected:
    friend class TColumnTitle;
    friend class TFullGridColumns;

    // Makes the item's title.
    virtual std::unique_ptr<TColumnTitle> CreateTitle();
    // Hands a change of this column (or of all columns) to the collection.
    void Changed(bool AllItems);

private:
    void FontChanged();
    void RefreshDefaultFont();

    TFullGridColumns* FCollection;
    TColor FColor = clWindow;
    bool FLimitToList = false;
    QString FEditMask;
    int FMaxLength = 0;
    TColumnFormat FFormat = cfString;
    QString FDisplayMask;
    std::unique_ptr<TColumnTitle> FTitle;
    TFont FFont;
    std::unique_ptr<QStringList> FPickList;
    QPointer<TPopupMenu> FPopupMenu;
    unsigned FDropDownRows = 7;
    TColumnButtonStyle FButtonStyle = cbsAuto;
    TAlignment FAlignment = taLeftJustify;
    bool FReadonly = false;
    TColumnValues FAssignedValues;
    int FInternalCol = 0;
    bool refreshingFont_ = false;
};
