#pragma once
// Real message boxes and file dialogs; they run their own event loop until
// closed, as children of the asking window.

#include "platform/Dialogs.h"

namespace platform {

class WidgetDialogs : public Dialogs {
public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool confirm(const QString& text) override;
    Answer ask(const QString& text) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
};

// Makes real boxes the program's default dialogs; a windowed program calls
// it at start.
void useWidgetDialogs();

} // namespace platform
