#pragma once
// While LibreOffice converts a workbook the engine waits for it in short
// slices. Whoever shows a window installs a function for the time of an
// open; it runs between the slices, so that the window keeps repainting and
// answering. Without one the engine simply waits.

#include <functional>

namespace excel {

class OfficeWaitServicing {
public:
    // Installs `service` until the guard ends; the one installed before
    // comes back then. An empty function installs nothing new.
    explicit OfficeWaitServicing(std::function<void()> service);
    ~OfficeWaitServicing();
    OfficeWaitServicing(const OfficeWaitServicing&) = delete;
    OfficeWaitServicing& operator=(const OfficeWaitServicing&) = delete;

private:
    std::function<void()> previous_;
    bool installed_ = false;
};

// Runs the installed function, if any.
void serviceWhileWaiting();

} // namespace excel
