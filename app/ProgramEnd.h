#pragma once
// Ending the program: the application leaves its event loop as soon as
// control returns to it. The way out can be replaced (tests keep their
// process and count the requests).

#include <functional>

namespace wizard {

class ProgramEnd {
public:
    // By default the application's event loop is told to exit.
    ProgramEnd();

    void setHandler(std::function<void()> handler);
    // Asks the application to end (again, when several windows close).
    void request();
    // A function that requests the end, for windows below the wizard.
    std::function<void()> asFunction();

private:
    std::function<void()> handler_;
};

} // namespace wizard
