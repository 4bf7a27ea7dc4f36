#pragma once
// The grid's input and painting handlers, and the user's event handlers they
// call, run inside the toolkit's event dispatch, which no exception may
// cross. A failure there ends the event and is shown as an error box
// "{error kind} : {error text}"; for a paint event the box follows once the
// painting is over.

#include <QEvent>

#include <exception>

namespace gridevents {

void report(const QEvent* event, const std::exception& failure);

// Runs one event's handling; true when the event was handled (a failure counts as handled).
template <class Handler>
bool guarded(QEvent* event, Handler&& handler)
{
    try {
        return handler();
    } catch (const std::exception& failure) {
        report(event, failure);
        return true;
    }
}

}  // namespace gridevents
