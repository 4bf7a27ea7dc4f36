#include "cli/ConsoleFrontEnd.h"

namespace cli {

void ConsoleFrontEnd::RausNachFehler(const QString& msg)
{
    printMessage(msg);
}

} // namespace cli
