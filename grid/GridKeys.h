#pragma once
// Keyboard and mouse input in the grid's own terms: key codes, characters
// and shift states taken from the toolkit's events.

#include "grid/GridTypes.h"

#include <QChar>

class QKeyEvent;
class QMouseEvent;

namespace gridkeys {

// The key code of a key press (VK_* or the upper-case letter or digit); 0 for
// keys the grid does not know.
int keyCode(const QKeyEvent* event);
// The character a key press types: its text, or the control character of
// Tab, Enter, Esc, Backspace and Ctrl+letter; a null QChar for none.
QChar character(const QKeyEvent* event);
TShiftState shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
TShiftState shiftState(const QMouseEvent* event, bool doubleClick = false);
TMouseButton mouseButton(Qt::MouseButton button);

} // namespace gridkeys
