#pragma once
// What a conversion run needs of whoever drives it: the step-5 window in
// the wizard, the console in varnelo-convert, a recorder in the tests. It
// speaks of the run only; how a front end shows it is its own affair.

#include "d83/WriterContext.h"
#include "tender/Finding.h"

#include <QString>

namespace conversion {

// From the record writers' feedback: showMessage (a message the user reads
// before the run goes on), showRow (the loaded row at hand, counted from 0)
// and serviceEvents (lets a window repaint and handle input).
class RunFrontEnd : public d83::WriterFeedback {
public:
    // Whether a run may be started now and whether the program may be left.
    virtual void setButtonsEnabled(bool createEnabled, bool quitEnabled) = 0;
    // The row walk begins; showRow follows for every row.
    virtual void walkStarted() = 0;
    // The run is over and its file finished (or, with a message shown
    // before, incomplete); only leaving the program remains.
    virtual void walkFinished() = 0;
    // The run ended with a fatal error. The run has already been abandoned
    // (the request file left as it was, the records kept beside it, the
    // spreadsheet released): the front end shows `msg` once and ends the
    // program. The run returns at once after calling it.
    virtual void RausNachFehler(const QString& msg) = 0;
    // After walkFinished, when the run found something the user should know
    // (a text cut, a character replaced, a rule the file breaks): the
    // findings, each tied to its sheet row. A run without findings does
    // not call it.
    virtual void showFindings(const tender::Findings& findings) = 0;
};

} // namespace conversion
