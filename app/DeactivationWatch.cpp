/*
 * Calls one callback whenever the application as a whole turns inactive, and whenever any
 * SheetView is shown or activated. The filter sits on the application object, so it sees events
 * for every object, not only those below this one.
 */
#include "app/DeactivationWatch.h"

#include "excel/SheetView.h"

#include <QEvent>
#include <QGuiApplication>

namespace wizard {

DeactivationWatch::DeactivationWatch(std::function<void()> onLeft, QObject* parent) : QObject(parent), onLeft_(std::move(onLeft))
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationInactive)
            onLeft_();
    });
    qGuiApp->installEventFilter(this);
}

bool DeactivationWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The cheap type test comes first, so qobject_cast runs only for Show and WindowActivate
    // events. The event is always passed on and never consumed.
    if ((type == QEvent::Show || type == QEvent::WindowActivate) && qobject_cast<excel::SheetView*>(watched))
        onLeft_();
    return QObject::eventFilter(watched, event);
}

} // namespace wizard
