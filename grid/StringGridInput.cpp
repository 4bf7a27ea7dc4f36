// The string grid's input: keys move the current cell and open or close
// the editor, the mouse selects cells, sizes and moves columns, and the
// focus events reach DoEnter and DoExit.
#include "grid/StringGrid.h"

#include "grid/EventGuard.h"
#include "grid/GridKeys.h"
#include "grid/InplaceEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

// --- keyboard -------------------------------------------------------------------

bool TStringGrid::event(QEvent* event)
{
    return gridevents::guarded(event, [&] {
        // Tab belongs to the grid (moving between cells, appending rows).
        if (gridevents::takeTabKey(event, [this](QKeyEvent* key) { keyPressEvent(key); }))
            return true;
        return QAbstractScrollArea::event(event);
    });
}

bool TStringGrid::viewportEvent(QEvent* event)
{
    return gridevents::guarded(event, [&] { return QAbstractScrollArea::viewportEvent(event); });
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    // A non-zero key code goes to KeyDown first; if KeyDown consumes it by setting it to 0, the
    // character path below never runs.
    int key = gridkeys::keyCode(event);
    TShiftState shift = gridkeys::shiftState(event->modifiers());
    if (event->key() == Qt::Key_Backtab)
        shift += ssShift;
    if (key != 0) {
        KeyDown(key, shift);
        if (key == 0)
            return;
    }
    QChar ch = gridkeys::character(event);
    // KeyPress may clear the character, as it does for Enter, which then skips the editing branch.
    if (!ch.isNull())
        KeyPress(ch);
    // Only codes from 32 up start editing, so control characters such as Enter, Escape and Tab
    // never open the editor.
    if (!ch.isNull() && ch.unicode() >= 32 && options_.contains(goEditing)) {
        // Typing starts editing: the typed character replaces the cell's text.
        if (!EditorMode()) {
            ShowEditor();
            // ShowEditor can refuse, for example on a fixed cell or with goRowSelect, so the mode
            // is checked again.
            if (EditorMode())
                editor_->selectAll();
        }
        if (EditorMode() && !forwardingKey_) {
            // The flag stops a second forwarding if the key reaches this handler again while it is
            // being delivered to the editor.
            forwardingKey_ = true;
            // The copy carries only the one character as text.
            QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), QString(ch));
            QApplication::sendEvent(editor_, &copy);
            forwardingKey_ = false;
        }
    }
}

void TStringGrid::KeyDown(int& Key, TShiftState Shift)
{
    const bool ctrl = Shift.contains(ssCtrl);
    int c = col_;
    int r = row_;
    switch (Key) {
    case VK_UP:
        --r;
        break;
    case VK_DOWN:
        ++r;
        break;
    case VK_LEFT:
        --c;
        break;
    case VK_RIGHT:
        ++c;
        break;
    case VK_PRIOR:
        // A page moves by the number of rows shown, and by at least one.
        r -= std::max(1, VisibleRowCount());
        break;
    case VK_NEXT:
        r += std::max(1, VisibleRowCount());
        break;
    case VK_HOME:
        c = fixedCols_;
        if (ctrl)
            r = fixedRows_;
        break;
    case VK_END:
        c = colCount_ - 1;
        if (ctrl)
            r = rowCount_ - 1;
        break;
    case VK_TAB:
        // Tab wraps across rows: with 5 columns and 1 fixed column, Tab at (4, 2) goes to (1, 3),
        // and Shift+Tab at (1, 3) goes back to (4, 2).
        if (Shift.contains(ssShift)) {
            if (--c < fixedCols_) {
                c = colCount_ - 1;
                --r;
            }
        } else if (++c >= colCount_) {
            c = fixedCols_;
            ++r;
        }
        // Leaving the first or last ordinary row returns without consuming Key, so Tab on the
        // final cell neither moves nor is swallowed here.
        if (r < fixedRows_ || r >= rowCount_)
            return;
        break;
    case VK_F2:
        ShowEditor();
        Key = 0;
        return;
    case VK_ESCAPE:
        if (EditorMode()) {
            editor_->Reset();
            HideEditor();
        }
        Key = 0;
        return;
    default:
        // Other keys are left unconsumed for the character path.
        return;
    }
    c = std::clamp(c, fixedCols_, colCount_ - 1);
    r = std::clamp(r, fixedRows_, rowCount_ - 1);
    // OnSelectCell is asked only when the target differs from the current cell; a refused move
    // still consumes the key.
    if ((c != col_ || r != row_) && SelectCell(c, r))
        MoveColRow(c, r, true, true);
    Key = 0;
}

void TStringGrid::KeyPress(QChar& Key)
{
    // Enter opens and closes the editor, unless the editor always shows.
    if (Key.unicode() == VK_RETURN && !options_.contains(goAlwaysShowEditor)) {
        // Enter toggles the editor only with goEditing, but it is consumed either way.
        if (options_.contains(goEditing))
            setEditorMode(!EditorMode());
        Key = QChar();
    }
}

// --- mouse ----------------------------------------------------------------------

int TStringGrid::columnBorderAt(int X, int Y) const
{
    // Borders are found only in the band of fixed rows.
    if (Y >= fixedHeight())
        return -1;
    int x = 0;
    auto near = [&](int c) {
        x += ColWidths(c) + gridLineWidth_;
        // A hit lies within 2 pixels of the last pixel of the column's line: with a 64-pixel
        // column and a 1-pixel line, that pixel is 64, so X 62..66 picks column 0.
        return std::abs(X - (x - 1)) <= 2;
    };
    for (int c = 0; c < fixedCols_; ++c)
        if (near(c))
            return c;
    // Only the scrolling columns in view are tested.
    for (int c = leftCol_; c < colCount_ && x < viewport()->width(); ++c)
        if (near(c))
            return c;
    return -1;
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    MouseDown(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event), p.x(), p.y());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A double click is handled as another press through MouseDown.
    MouseDown(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event, true), p.x(), p.y());
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseMove(gridkeys::shiftState(event), p.x(), p.y());
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseUp(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event), p.x(), p.y());
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button != mbLeft)
        return;
    pressPos_ = QPoint(X, Y);
    // A column border takes precedence over selecting the cell beneath it.
    if (options_.contains(goColSizing)) {
        const int border = columnBorderAt(X, Y);
        if (border >= 0) {
            FGridState = gsColSizing;
            sizingCol_ = border;
            sizingStartX_ = X;
            // The start X and start width are kept because MouseMove derives the width from them.
            sizingStartWidth_ = ColWidths(border);
            return;
        }
    }
    int c = -1;
    int r = -1;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0)
        return;
    // A press on a fixed row selects nothing; it can only mark a column to be moved.
    if (r < fixedRows_) {
        if (options_.contains(goColMoving) && c >= fixedCols_)
            moveFrom_ = c; // becomes a column move once the mouse is dragged
        return;
    }
    if (c < fixedCols_)
        return;
    const bool wasCurrent = c == col_ && r == row_;
    if (!wasCurrent) {
        // The open editor closes before the current cell changes.
        if (EditorMode())
            HideEditor();
        // OnSelectCell may refuse the cell; goAlwaysShowEditor still opens the editor on whichever
        // cell is current afterwards.
        if (SelectCell(c, r))
            MoveColRow(c, r, true, true);
        if (options_.contains(goAlwaysShowEditor))
            ShowEditor();
    } else if (Shift.contains(ssDouble) || options_.contains(goEditing)) {
        if (options_.contains(goEditing) && !EditorMode())
            ShowEditor();
    }
}

void TStringGrid::MouseMove(TShiftState, int X, int)
{
    if (FGridState == gsColSizing && sizingCol_ >= 0) {
        // The width follows the mouse live: starting at 64 at X 100, moving to X 130 gives 94, and
        // dragging more than 64 pixels left gives 0.
        setColWidths(sizingCol_, std::max(0, sizingStartWidth_ + X - sizingStartX_));
        return;
    }
    // The press becomes a column move only once the mouse moves horizontally past the platform's
    // drag distance.
    if (moveFrom_ >= 0 && FGridState == gsNormal && std::abs(X - pressPos_.x()) > QApplication::startDragDistance())
        FGridState = gsColMoving;
}

void TStringGrid::MouseUp(TMouseButton, TShiftState, int X, int Y)
{
    if (FGridState == gsColMoving && moveFrom_ >= 0) {
        int c = -1;
        int r = -1;
        MouseToCell(X, Y, c, r);
        // A release outside the cells, on a fixed column or on the start column, moves nothing.
        if (c >= fixedCols_ && c != moveFrom_)
            MoveColumn(moveFrom_, c);
    }
    // Every release ends sizing and moving, whatever the state was.
    FGridState = gsNormal;
    sizingCol_ = -1;
    moveFrom_ = -1;
}

// --- focus ----------------------------------------------------------------------

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    DoEnter();
    // The current cell is repainted because its draw state depends on focus.
    InvalidateCell(col_, row_);
}

void TStringGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Focus passing to the editor still counts as being inside the grid, so DoExit is skipped
    // then.
    if (editor_ == nullptr || !editor_->hasFocus())
        DoExit();
    InvalidateCell(col_, row_);
}

void TStringGrid::DoEnter() {}
void TStringGrid::DoExit() {}
