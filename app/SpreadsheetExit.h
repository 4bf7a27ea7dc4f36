#pragma once
// Leaving the spreadsheet: the question "Excel schliessen?" that step 2's
// "&Zurück" and step 5's "Programm &beenden" ask.

namespace excel {
struct Session;
}

namespace wizard {

enum class AlertsOnQuit {
    // The spreadsheet quits without asking about unsaved workbooks.
    Silenced,
    // The spreadsheet asks in its own dialog whether to save them.
    Shown,
};

// When a spreadsheet instance runs, asks "Excel schliessen?"; on Yes it is
// attached and told to quit. Either way the reference `session` holds is
// released. A failure is reported as "Fehler beim Schliessen von Excel".
void offerToQuitSpreadsheet(excel::Session& session, AlertsOnQuit alerts);

} // namespace wizard
