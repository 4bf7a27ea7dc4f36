#pragma once
// Message boxes and file dialogs. Everything the program asks or tells the
// user goes through the current `Dialogs`, so tests can pre-answer it and the
// command-line front end can print instead of asking. The boxes themselves
// are windows (WidgetDialogs); this interface needs none.

#include <QString>
#include <QStringList>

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
    // Where the dialog tells which entry of `filter` the user chose (the
    // whole entry, for example "CSV-Dateien (*.csv)"); not owned, may be
    // null. An entry it holds on the way in is preselected; otherwise the
    // first entry is.
    QString* selectedFilter = nullptr;
};

// The entries of a filter list, in order.
QStringList filterEntries(const QString& filter);
// The entry a file dialog shows selected at first: the one `request`'s
// selectedFilter names when it is in the list, else the first.
QString preselectedFilter(const FileDialogRequest& request);

enum class BoxKind { Plain, Error, Confirm };

// The answer to a question that can also be cancelled.
enum class Answer { Yes, No, Cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Plain box: caption the application title, one OK button.
    virtual void showMessage(const QString& text) = 0;
    // Error symbol, OK button.
    virtual void showError(const QString& text) = 0;
    // Question symbol, Yes and No; true for Yes.
    virtual bool confirm(const QString& text) = 0;
    // Question symbol, Yes, No and Cancel ("Abbrechen"); Escape and closing
    // the box cancel. Where nobody can be asked, the answer of confirm.
    virtual Answer ask(const QString& text) { return confirm(text) ? Answer::Yes : Answer::No; }
    // The chosen file's full name, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    // Several files at once, where the dialog lets the user choose more than
    // one; an empty list when the user cancels. By default one file.
    virtual QStringList openFiles(const FileDialogRequest& request)
    {
        const std::optional<QString> file = openFile(request);
        return file ? QStringList{*file} : QStringList{};
    }
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
};

// The dialogs in use: the one installed by setDialogs, else the program's
// default (setDefaultDialogs; a windowed program installs real boxes at
// start), else the console.
Dialogs& dialogs();
// Installs another implementation (not owned); nullptr restores the default.
void setDialogs(Dialogs* replacement);
// The program's default (not owned); nullptr: the console.
void setDefaultDialogs(Dialogs* fallback);

// Caption of plain boxes; the application title.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// Writes a message and a line end to standard error; a carriage return in
// it means a new line, as in the boxes, and is printed as one (on a
// terminal it would let the line overwrite itself).
void printMessage(const QString& text);

// Keeps Qt's own diagnostics off standard error (a fatal one is still
// printed): a console program's standard error carries its messages only.
void quietQtDiagnostics();

// Boxes on the console, where there is nobody to ask: every text goes to
// standard error, questions are answered No and file dialogs cancelled.
class ConsoleDialogs : public Dialogs {
public:
    void showMessage(const QString& text) override { printMessage(text); }
    void showError(const QString& text) override { printMessage(text); }
    bool confirm(const QString& text) override;
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
};

// Installs other dialogs for the lifetime of the guard.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs& d) { setDialogs(&d); }
    ~ScopedDialogs() { setDialogs(nullptr); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};

} // namespace platform
