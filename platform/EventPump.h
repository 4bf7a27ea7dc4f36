#pragma once
// Servicing the event queue from inside long work, so that the window
// repaints and stays responsive.

namespace platform {

// Processes pending events, but at most once every 50 ms: long runs call
// this after every line and must not spend their time in the event loop.
void serviceEvents();

// Processes pending events now.
void serviceEventsNow();

} // namespace platform
