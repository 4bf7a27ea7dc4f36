#include "excel/OfficeWait.h"

#include <utility>

namespace excel {
namespace {

std::function<void()>& installed()
{
    static std::function<void()> service;
    return service;
}

} // namespace

OfficeWaitServicing::OfficeWaitServicing(std::function<void()> service)
{
    if (!service)
        return;
    previous_ = std::exchange(installed(), std::move(service));
    installed_ = true;
}

OfficeWaitServicing::~OfficeWaitServicing()
{
    if (installed_)
        installed() = std::move(previous_);
}

void serviceWhileWaiting()
{
    // A copy, so that the function may install another one while it runs.
    const std::function<void()> service = installed();
    if (service)
        service();
}

} // namespace excel
