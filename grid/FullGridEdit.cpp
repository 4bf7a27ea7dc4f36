// The grid's side of the in-place editor.
#include "grid/FullGrid.h"
#include "grid/FullGridInplaceEdit.h"

TInplaceEdit* TFullGrid::CreateEditor()
{
    return new TFullGridInplaceEdit(this);
}

QString TFullGrid::GetEditMask(int ACol, int ARow)
{
    QString value;
    // The column's mask is the starting value. OnGetEditMask may replace it, even for a cell
    // without a column item.
    if (TColumn* column = FColumns->Items(ACol); column != nullptr)
        value = column->EditMask();
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, value);
    return value;
}

void TFullGrid::EditButtonClick()
{
    if (OnEditButtonClick)
        OnEditButtonClick(this);
}

void TFullGrid::DoEnter()
{
    // With both options set, the editor follows the focus: it is shown on enter and hidden on
    // exit, before the base class runs.
    if (Options().contains(goEditing) && Options().contains(goAlwaysShowEditor))
        ShowEditor();
    TStringGrid::DoEnter();
}

void TFullGrid::DoExit()
{
    if (Options().contains(goEditing) && Options().contains(goAlwaysShowEditor))
        HideEditor();
    TStringGrid::DoExit();
}
