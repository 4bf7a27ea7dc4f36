#pragma once
// What the conversion run needs of whoever drives it: the step-5 window in
// the wizard, the console in varnelo-convert.

#include "d83/WriterContext.h"

#include <QString>

namespace conversion {

// From the record writers' feedback: showMessage (a plain box, or the
// console; returns when it was read), showRow (Label2: the grid row at
// hand, counted from 0) and serviceEvents (lets the window repaint and
// handle input).
class RunFrontEnd : public d83::WriterFeedback {
public:
    // "&Datei erstellen" and "Programm &beenden".
    virtual void setButtonsEnabled(bool createEnabled, bool quitEnabled) = 0;
    // The row walk begins: Label1 95 wide with "Bearbeite Zeile", Label2 and
    // Label3 shown, the hourglass cursor.
    virtual void walkStarted() = 0;
    // The run is over: normal cursor, Label2 and Label3 hidden, Label1
    // centred, 60 wide at 160, bold, "fertig"; only "Programm &beenden"
    // enabled and focused; repaint.
    virtual void walkFinished() = 0;
    // The fatal-error routine: closes the output file, shows `msg` once and
    // ends the program. The run returns at once after calling it.
    virtual void RausNachFehler(const QString& msg) = 0;
};

} // namespace conversion
