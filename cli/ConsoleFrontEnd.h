#pragma once
// The run's front end on the console: every message the wizard would show
// in a box goes to standard error in the same words.

#include "conversion/RunFrontEnd.h"
#include "platform/Dialogs.h"

#include <cstdio>

namespace cli {

void printMessage(const QString& text);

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

// Message boxes of the engine's layers, printed; questions are answered No
// and file dialogs cancelled, as there is nobody to ask.
class ConsoleDialogs : public platform::Dialogs {
public:
    void showMessage(const QString& text) override { printMessage(text); }
    void showError(const QString& text) override { printMessage(text); }
    bool confirm(const QString& text) override;
    std::optional<QString> openFile(const platform::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const platform::FileDialogRequest&) override { return std::nullopt; }
};

} // namespace cli
