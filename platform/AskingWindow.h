#pragma once
// Which window asks: message boxes and file dialogs are shown as children
// of the window on whose behalf they appear, so that a window kept in front
// cannot hide them.

#include <QPointer>
#include <QWidget>

namespace platform {

// The window on whose behalf boxes and file dialogs are shown while the
// guard lives; a window puts one up in each handler that may ask or tell
// something. Guards nest: the innermost one counts.
class AskingWindow {
public:
    explicit AskingWindow(QWidget* window);
    ~AskingWindow();
    AskingWindow(const AskingWindow&) = delete;
    AskingWindow& operator=(const AskingWindow&) = delete;

private:
    QPointer<QWidget> previous_;
};

// The parent of the next box or file dialog: the asking window while it is
// visible, else the active window, else a visible top-level window (one that
// stays on top first, since a box behind it could not be reached).
QWidget* dialogParent();

} // namespace platform
