#pragma once
// The run's front end on the console: every message the wizard would show
// in a box goes to standard error in the same words.

#include "conversion/RunFrontEnd.h"
#include "platform/Dialogs.h"

namespace cli {

using platform::printMessage;

// "Zeile {sheet_row}: {text}", with the request file's line where the
// finding has one.
QString findingLine(const tender::Finding& finding);

class ConsoleFrontEnd : public conversion::RunFrontEnd {
public:
    void showMessage(const QString& text) override { printMessage(text); }
    void showRow(int) override {}
    void serviceEvents() override {}
    void setButtonsEnabled(bool, bool) override {}
    void walkStarted() override {}
    void walkFinished() override {}
    void RausNachFehler(const QString& msg) override;
    // One line per finding on standard error.
    void showFindings(const tender::Findings& findings) override;
};

} // namespace cli
