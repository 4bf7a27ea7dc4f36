#pragma once
// Message boxes and file dialogs. Everything the program asks or tells the
// user goes through the current `Dialogs`, so tests can pre-answer it and the
// command-line front end can print instead of asking.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <optional>

namespace platform {

struct FileDialogRequest {
    QString title;
    // Qt filter list, for example "Excel-Dateien (*.xl*);;CSV-Dateien (*.csv)".
    QString filter;
    QString directory;
    // Appended (with a point) to a chosen name that has no extension.
    QString defaultSuffix;
    // Ask before an existing file is replaced (save dialogs).
    bool confirmOverwrite = true;
};

enum class BoxKind { Plain, Error, Confirm };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Plain box: caption the application title, one OK button.
    virtual void showMessage(const QString& text) = 0;
    // Error symbol, OK button.
    virtual void showError(const QString& text) = 0;
    // Question symbol, Yes and No; true for Yes.
    virtual bool confirm(const QString& text) = 0;
    // The chosen file's full name, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
};

// The dialogs in use; by default real Qt dialogs.
Dialogs& dialogs();

// The window on whose behalf boxes and file dialogs are shown while the
// guard lives; a window puts one up in each handler that may ask or tell
// something. Guards nest: the innermost one counts.
class AskingWindow {
public:
    explicit AskingWindow(QWidget* window);
    ~AskingWindow();
    AskingWindow(const AskingWindow&) = delete;
    AskingWindow& operator=(const AskingWindow&) = delete;

private:
    QPointer<QWidget> previous_;
};

// The parent of the next box or file dialog: the asking window while it is
// visible, else the active window, else a visible top-level window (one that
// stays on top first, since a box behind it could not be reached).
QWidget* dialogParent();
// Installs another implementation (not owned); nullptr restores the default.
void setDialogs(Dialogs* replacement);

// Caption of plain boxes; the application title.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// Real message boxes and file dialogs; they run their own event loop until closed.
class WidgetDialogs : public Dialogs {
public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
};

// Pre-answered dialogs for tests: records every box shown with the parent
// a real box would get, and takes the answers of confirmations and file
// dialogs from queues. With an empty queue a confirmation answers No and a
// file dialog is cancelled.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        BoxKind kind;
        QString text;
        QPointer<QWidget> parent;
    };

    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::vector<Shown> shown;
    std::vector<FileDialogRequest> fileRequests;
    // The parent each file dialog would get, in the order of fileRequests.
    std::vector<QPointer<QWidget>> fileParents;

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;

    QStringList texts() const;
};

// Installs a ScriptedDialogs for the lifetime of the guard.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs& d) { setDialogs(&d); }
    ~ScopedDialogs() { setDialogs(nullptr); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};

} // namespace platform
