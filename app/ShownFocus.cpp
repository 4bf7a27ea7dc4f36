/*
 * Watches a step window's show events through an event filter and gives the focus, with its frame
 * drawn, to the first enabled widget of a fixed list.
 */
#include "app/ShownFocus.h"

#include <QEvent>
#include <QWidget>

namespace wizard {

// Parenting to the window ties this watcher's lifetime to it.
ShownFocus::ShownFocus(QWidget& window, const QList<QWidget*>& candidates) : QObject(&window)
{
    // Held as QPointer so that a candidate destroyed before a show is skipped rather than used.
    for (QWidget* candidate : candidates)
        candidates_.append(candidate);
    window.installEventFilter(this);
}

bool ShownFocus::eventFilter(QObject* watched, QEvent* event)
{
    // parent() is the window given to the constructor.
    if (event->type() == QEvent::Show && watched == parent())
        focusFirstEnabled();
    // The event is always passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

void ShownFocus::focusFirstEnabled()
{
    for (const QPointer<QWidget>& candidate : candidates_) {
        if (candidate && candidate->isEnabled()) {
            giveVisibleFocus(candidate);
            return;
        }
    }
}

void giveVisibleFocus(QWidget* widget)
{
    if (!widget)
        return;
    // Marks the window as if the keyboard had moved the focus, so styles draw the frame.
    widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget->setFocus(Qt::TabFocusReason);
    widget->update();
}

} // namespace wizard
