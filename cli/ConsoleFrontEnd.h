#pragma once
// The run's front end on the console: every message the wizard would show
// in a box goes to standard error in the same words.

#include "conversion/RunFrontEnd.h"
#include "platform/Dialogs.h"

namespace cli {

using platform::printMessage;

class ConsoleFrontEnd : public conversion::RunFrontEnd {
public:
    void showMessage(const QString& text) override { printMessage(text); }
    void showRow(int) override {}
    void serviceEvents() override {}
    void setButtonsEnabled(bool, bool) override {}
    void walkStarted() override {}
    void walkFinished() override {}
    void RausNachFehler(const QString& msg) override;
};

} // namespace cli
