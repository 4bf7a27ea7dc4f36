#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace platform {
namespace {
constexpr qint64 kIntervalMs = 50;
}

void serviceEventsNow()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void serviceEvents()
{
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.elapsed() < kIntervalMs)
        return;
    serviceEventsNow();
    sinceLast.start();
}

} // namespace platform
