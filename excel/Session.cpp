#include "excel/Session.h"

namespace excel {

// One Session for the whole program, created on first call.
Session& session()
{
    static Session theSession;
    return theSession;
}

} // namespace excel
