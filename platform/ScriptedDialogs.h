#pragma once
// Pre-answered dialogs for tests: records every box shown with the parent
// a real box would get, and takes the answers of confirmations and file
// dialogs from queues. With an empty queue a confirmation answers No and a
// file dialog is cancelled. A file dialog that is answered with a name
// reports the file type taken from `filterAnswers`, or with that queue
// empty the type the dialog would show selected at first.

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

#include <deque>
#include <vector>

namespace platform {

class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        BoxKind kind;
        QString text;
        QPointer<QWidget> parent;
    };

    std::deque<bool> confirmAnswers;
    // The answers of questions that can be cancelled; with this queue empty
    // such a question takes its answer from confirmAnswers (Yes or No).
    std::deque<Answer> askAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    // The answers of dialogs that take several files; with this queue empty
    // such a dialog takes its answer from fileAnswers, one file.
    std::deque<QStringList> fileListAnswers;
    // The file types chosen in the file dialogs answered with a name.
    std::deque<QString> filterAnswers;
    std::vector<Shown> shown;
    // The requests as asked (their selectedFilter pointers are not kept).
    std::vector<FileDialogRequest> fileRequests;
    // The file type each dialog showed selected at first, in the same order.
    QStringList preselectedFilters;
    // The parent each file dialog would get, in the order of fileRequests.
    std::vector<QPointer<QWidget>> fileParents;

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool confirm(const QString& text) override;
    Answer ask(const QString& text) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;

    QStringList texts() const;
};

} // namespace platform
