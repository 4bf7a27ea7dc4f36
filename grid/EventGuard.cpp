/*
 * Shows a failure caught by guarded as an error box. A failure during painting is shown from a
 * zero-delay timer, so the box opens only after the paint handler has returned to the event loop.
 */
#include "grid/EventGuard.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QTimer>

namespace gridevents {

void report(const QEvent* event, const std::exception& failure)
{
    const QString text = platform::describe(failure);
    const bool painting = event != nullptr && (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest);
    if (painting)
        QTimer::singleShot(0, QCoreApplication::instance(), [text] { platform::dialogs().showError(text); });
    else
        platform::dialogs().showError(text);
}

} // namespace gridevents
