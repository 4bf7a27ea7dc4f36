#pragma once
// The grid's input and painting handlers, and the user's event handlers they
// call, run inside the toolkit's event dispatch, which no exception may
// cross. A failure there ends the event and is shown as an error box
// "{error kind} : {error text}"; for a paint event the box follows once the
// painting is over.

#include <QEvent>
#include <QKeyEvent>

#include <exception>

namespace gridevents {

void report(const QEvent* event, const std::exception& failure);

// Runs one event's handling; true when the event was handled (a failure counts as handled).
template <class Handler> bool guarded(QEvent* event, Handler&& handler)
{
    try {
        return handler();
    } catch (const std::exception& failure) {
        report(event, failure);
        return true;
    }
}

// Tab and Backtab belong to the grid (moving between cells), not to the
// focus chain: a key press of either goes to `keyPress` and counts as handled.
template <class KeyPress> bool takeTabKey(QEvent* event, KeyPress&& keyPress)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    keyPress(key);
    return true;
}

} // namespace gridevents
