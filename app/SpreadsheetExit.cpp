/*
 * Asks whether to close a running Excel instance and, on Yes, attaches to it and quits it. Past
 * the check for a running instance, the session's reference is released on every path, failures
 * included.
 */
#include "app/SpreadsheetExit.h"

#include "excel/Session.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/EventPump.h"

namespace wizard {

void offerToQuitSpreadsheet(excel::Session& session, AlertsOnQuit alerts)
{
    try {
        // With no instance registered as active, nothing is asked and session.excel_app is left as
        // it was.
        if (!excel::Registry::IsObjectActive(excel::kProgId))
            return;
        if (platform::dialogs().confirm(QStringLiteral("Excel schliessen?"))) {
            session.excel_app = excel::Registry::attach(excel::kProgId);
            // Pending events are handled between attaching and the calls on the instance.
            platform::serviceEventsNow();
            if (alerts == AlertsOnQuit::Silenced)
                session.excel_app->SetDisplayAlerts(false);
            session.excel_app->Quit();
        }
        session.excel_app.reset();
    } catch (const std::exception& e) {
        // Released before the message shows, so a failure in attach or Quit leaves no reference
        // behind.
        session.excel_app.reset();
        platform::dialogs().showMessage(platform::report(QStringLiteral("Fehler beim Schliessen von Excel"), e));
    }
}

} // namespace wizard
