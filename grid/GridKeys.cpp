/*
 * Translates the toolkit's key and mouse events into the grid's key codes, typed characters,
 * shift-state sets and mouse buttons. Each function reads only the event or flags it is given and
 * keeps no state. keyCode and character are separate readings of one press, so Tab yields both
 * VK_TAB and the character 9, and a caller can run a key-down step and then a character step.
 */
#include "grid/GridKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace gridkeys {

int keyCode(const QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_F2:
        return VK_F2;
    default:
        break;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // the same codes as the upper-case letters and digits
    // Function keys other than F2, lone modifier keys and punctuation give 0.
    return 0;
}

QChar character(const QKeyEvent* event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // Ctrl+letter is taken by letter position before the event's text is read: Ctrl+A gives 1,
    // Ctrl+C gives Key_C - Key_A + 1 = 3, and Ctrl+Z gives 26.
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    switch (key) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    const QString text = event->text();
    // Keys without text, such as arrows or a lone Shift, give a null QChar, and so does text
    // starting with a control character or DEL (127). Only the first character of a longer text is
    // returned.
    if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127)
        return {};
    return text[0];
}

TShiftState shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // The set starts empty, and each held modifier or button adds its member, so Shift with the
    // left button down gives {ssShift, ssLeft}.
    TShiftState s;
    if (modifiers.testFlag(Qt::ShiftModifier))
        s += ssShift;
    if (modifiers.testFlag(Qt::AltModifier))
        s += ssAlt;
    if (modifiers.testFlag(Qt::ControlModifier))
        s += ssCtrl;
    if (buttons.testFlag(Qt::LeftButton))
        s += ssLeft;
    if (buttons.testFlag(Qt::RightButton))
        s += ssRight;
    if (buttons.testFlag(Qt::MiddleButton))
        s += ssMiddle;
    return s;
}

TShiftState shiftState(const QMouseEvent* event, bool doubleClick)
{
    TShiftState s = shiftState(event->modifiers(), event->buttons());
    // A double click is not among the event's buttons, so the caller states it.
    if (doubleClick)
        s += ssDouble;
    return s;
}

TMouseButton mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // Any other button, NoButton included, counts as the left one.
    default:
        return mbLeft;
    }
}

} // namespace gridkeys
