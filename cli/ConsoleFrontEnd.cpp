#include "cli/ConsoleFrontEnd.h"

#include "d83/RunState.h"

namespace cli {

void ConsoleFrontEnd::RausNachFehler(const QString& msg)
{
    // The records written so far stay in the file.
    d83::runState().d83_file.close();
    d83::runState().run_active = false;
    printMessage(msg);
}

} // namespace cli
