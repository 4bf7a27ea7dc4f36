/*
 * Holds one replaceable end handler, which by default tells the event loop to exit with code 0.
 * request calls the handler on every call and does nothing once it has been set empty. asFunction
 * captures this, so the returned function must not outlive the object.
 */
#include "app/ProgramEnd.h"

#include <QCoreApplication>

namespace wizard {

ProgramEnd::ProgramEnd() : handler_([] { QCoreApplication::exit(0); }) {}

void ProgramEnd::setHandler(std::function<void()> handler)
{
    handler_ = std::move(handler);
}

void ProgramEnd::request()
{
    if (handler_)
        handler_();
}

std::function<void()> ProgramEnd::asFunction()
{
    return [this] { request(); };
}

} // namespace wizard
