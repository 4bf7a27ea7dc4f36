// The string grid as host of the in-place editor: creating, placing,
// showing, hiding and releasing it, and the hooks through which it reads
// and writes the current cell.
#include "grid/StringGrid.h"

#include "grid/InplaceEdit.h"

#include <utility>

void TStringGrid::ReleaseEditor()
{
    // The editor goes before the grid, so that nothing it does on its way
    // out (losing the focus, hiding) reaches a grid that is half destroyed.
    editorReleased_ = true;
    TInplaceEdit* editor = std::exchange(editor_, nullptr);
    delete editor;
}

// --- in-place editor ----------------------------------------------------------

TInplaceEdit* TStringGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

QString TStringGrid::GetEditText(int ACol, int ARow)
{
    return Cells(ACol, ARow);
}

void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    setCells(ACol, ARow, Value);
}

QString TStringGrid::GetEditMask(int, int)
{
    return {};
}

bool TStringGrid::CanEditModify() const
{
    return options_.contains(goEditing);
}

bool TStringGrid::CanEditAcceptKey(QChar) const
{
    return true;
}

bool TStringGrid::CanEditShow() const
{
    return options_.contains(goEditing) && !options_.contains(goRowSelect) && col_ >= fixedCols_ && row_ >= fixedRows_;
}

bool TStringGrid::EditorMode() const
{
    return editor_ != nullptr && !editor_->isHidden();
}

void TStringGrid::setEditorMode(bool on)
{
    if (on)
        ShowEditor();
    else
        HideEditor();
}

void TStringGrid::ShowEditor()
{
    if (editorReleased_ || !CanEditShow())
        return;
    if (editor_ == nullptr)
        editor_ = CreateEditor();
    scrollIntoView(col_, row_);
    placeEditor();
    editor_->UpdateContents();
    editor_->show();
    if (hasFocus() || isActiveWindow())
        editor_->setFocus();
}

void TStringGrid::HideEditor()
{
    if (!EditorMode())
        return;
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus)
        setFocus();
    InvalidateCell(col_, row_);
}

void TStringGrid::InvalidateEditor()
{
    if (!EditorMode())
        return;
    placeEditor();
    editor_->UpdateContents();
}

void TStringGrid::placeEditor()
{
    const QRect r = CellRect(col_, row_);
    if (!r.isEmpty())
        editor_->Move(r);
}

void TStringGrid::followEditor()
{
    if (!EditorMode())
        return;
    // The editor stays over its cell; once the cell is out of view it closes.
    if (CellRect(col_, row_).isEmpty())
        HideEditor();
    else
        placeEditor();
}
