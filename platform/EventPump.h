#pragma once
// Servicing the event queue from inside long work, so that the window
// repaints and stays responsive.

#include <chrono>
#include <functional>

namespace platform {

// Processes pending events from inside long work, but at most once per
// interval (50 ms unless set otherwise): long runs call it after every line
// and must not spend their time in the event loop.
class EventPump {
public:
    using Milliseconds = std::chrono::milliseconds;
    // A monotonic time; the steady clock unless a test sets another.
    using TimeSource = std::function<Milliseconds()>;

    static constexpr Milliseconds kDefaultInterval{50};

    EventPump();

    // Processes pending events when the last servicing is at least the
    // interval ago (or there was none).
    void service();

    Milliseconds interval() const { return interval_; }
    // Zero services the events at every call.
    void setInterval(Milliseconds interval) { interval_ = interval; }
    // An empty source restores the steady clock.
    void setTimeSource(TimeSource now);

private:
    TimeSource now_;
    Milliseconds interval_ = kDefaultInterval;
    bool servicedBefore_ = false;
    Milliseconds lastServiced_{0};
};

// Processes pending events now.
void serviceEventsNow();

} // namespace platform
