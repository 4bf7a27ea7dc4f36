/*
 * Keeps a line edit over the grid's current cell in step with that cell. UpdateContents loads the
 * mask and text, every user edit goes back through SetGridEditText, and Reset restores the loaded
 * text. A key press passes first through KeyDown, which may hand it to the grid and consume it,
 * then through KeyPress, which lets the grid refuse typed characters, and only then reaches
 * QLineEdit. The virtual mouse hooks do nothing here, and each event still goes on to QLineEdit.
 */
#include "grid/InplaceEdit.h"

#include "grid/EventGuard.h"
#include "grid/GridKeys.h"
#include "grid/StringGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>

TInplaceEdit::TInplaceEdit(TStringGrid* Grid) : QLineEdit(Grid->viewport()), grid_(Grid)
{
    setFrame(false);
    hide();
    // textEdited is emitted only for the user's edits and not for setText, so loading a cell does
    // not write it back to the grid.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { SetGridEditText(text); });
}

void TInplaceEdit::UpdateContents()
{
    const QString mask = grid_->GetEditMask(grid_->Col(), grid_->Row());
    if (inputMask() != mask)
        setInputMask(mask);
    setText(grid_->GetEditText(grid_->Col(), grid_->Row()));
    // The text is read back from the edit, so loadedText_ holds it as the mask shaped it, and
    // Reset restores exactly that.
    loadedText_ = text();
    setModified(false);
}

void TInplaceEdit::Move(const QRect& cellRect)
{
    // An unchanged geometry brings no resize event, so BoundsChanged is called here directly; a
    // changed size reaches it through resizeEvent.
    if (geometry() != cellRect)
        setGeometry(cellRect);
    else
        BoundsChanged();
}

void TInplaceEdit::Reset()
{
    setText(loadedText_);
    // setText emits no textEdited, so the restored text is written to the cell explicitly.
    SetGridEditText(loadedText_);
    setModified(false);
}

void TInplaceEdit::SetGridEditText(const QString& text)
{
    grid_->SetEditText(grid_->Col(), grid_->Row(), text);
}

void TInplaceEdit::BoundsChanged()
{
    setTextMargins(0, 0, 0, 0);
}

void TInplaceEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    BoundsChanged();
}

void TInplaceEdit::KeyDown(int& Key, TShiftState Shift)
{
    // Keys that move between cells belong to the grid.
    const bool noSelection = !hasSelectedText();
    bool toGrid = false;
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
    case VK_ESCAPE:
        toGrid = true;
        break;
    case VK_LEFT:
    case VK_HOME:
        // Within the text these keys move the cursor; with Ctrl, or at the
        // start when the editor always shows, they move between cells.
        toGrid = Shift.contains(ssCtrl) || (grid_->Options().contains(goAlwaysShowEditor) && noSelection && cursorPosition() == 0);
        break;
    case VK_RIGHT:
    case VK_END:
        toGrid =
            Shift.contains(ssCtrl) || (grid_->Options().contains(goAlwaysShowEditor) && noSelection && cursorPosition() == text().size());
        break;
    case VK_INSERT:
    case VK_DELETE:
        toGrid = Shift.contains(ssCtrl);
        break;
    default:
        break;
    }
    if (toGrid) {
        grid_->KeyDown(Key, Shift);
        // Setting the key to 0 tells keyPressEvent that the grid took it.
        Key = 0;
    }
}

void TInplaceEdit::KeyPress(QChar& Key)
{
    // Control characters below 32 (Backspace, Enter, Ctrl+letters) are never offered to
    // CanEditAcceptKey, so editing and shortcuts keep working in any cell.
    if (Key.unicode() >= 32 && !grid_->CanEditAcceptKey(Key))
        Key = QChar();
}

void TInplaceEdit::MouseDown(TMouseButton, TShiftState, int, int) {}
void TInplaceEdit::MouseMove(TShiftState, int, int) {}
void TInplaceEdit::MouseUp(TMouseButton, TShiftState, int, int) {}

bool TInplaceEdit::event(QEvent* event)
{
    return gridevents::guarded(event, [&] {
        // Tab moves between the grid's cells, not to the next control.
        if (gridevents::takeTabKey(event, [this](QKeyEvent* key) { keyPressEvent(key); }))
            return true;
        return QLineEdit::event(event);
    });
}

void TInplaceEdit::keyPressEvent(QKeyEvent* event)
{
    int key = gridkeys::keyCode(event);
    TShiftState shift = gridkeys::shiftState(event->modifiers());
    // Backtab counts as Shift+Tab whether or not the modifiers report Shift.
    if (event->key() == Qt::Key_Backtab)
        shift += ssShift;
    // Keys without a grid code (0) skip KeyDown and go straight to the character step; for
    // example, Ctrl+Insert is passed to the grid and stops here.
    if (key != 0) {
        KeyDown(key, shift);
        if (key == 0)
            return; // consumed: no character follows
    }
    QChar ch = gridkeys::character(event);
    if (!ch.isNull()) {
        KeyPress(ch);
        if (ch.isNull())
            return;
    }
    QLineEdit::keyPressEvent(event);
    // Keys end here: what the edit does not use must not reach the grid a second time.
    event->accept();
}

void TInplaceEdit::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseDown(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event), p.x(), p.y());
    QLineEdit::mousePressEvent(event);
}

void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseDown(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event, true), p.x(), p.y());
    QLineEdit::mouseDoubleClickEvent(event);
}

void TInplaceEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseMove(gridkeys::shiftState(event), p.x(), p.y());
    QLineEdit::mouseMoveEvent(event);
}

void TInplaceEdit::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseUp(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event), p.x(), p.y());
    QLineEdit::mouseReleaseEvent(event);
}
