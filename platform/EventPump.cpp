#include "platform/EventPump.h"

#include <QCoreApplication>

namespace platform {
namespace {

EventPump::Milliseconds steadyNow()
{
    return std::chrono::duration_cast<EventPump::Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

void serviceEventsNow()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

EventPump::EventPump() : now_(steadyNow) {}

void EventPump::setTimeSource(TimeSource now)
{
    now_ = now ? std::move(now) : TimeSource(steadyNow);
}

void EventPump::service()
{
    const Milliseconds now = now_();
    if (servicedBefore_ && now - lastServiced_ < interval_)
        return;
    serviceEventsNow();
    // The time after servicing: a long pass through the queue does not
    // count towards the next pause.
    lastServiced_ = now_();
    servicedBefore_ = true;
}

} // namespace platform
