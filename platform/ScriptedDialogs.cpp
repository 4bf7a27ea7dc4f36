/*
 * Test double for the program's dialogs. Each box is appended to `shown` with the dialogParent()
 * of that moment, and each answer is popped from the front of a public queue. openFile and
 * saveFile share one path and its queues, and record the request, the preselected filter and the
 * parent before they look for an answer. openFiles records these only when it has a queued list of
 * its own; otherwise it hands the call to the base class.
 */
#include "platform/ScriptedDialogs.h"

#include "platform/AskingWindow.h"

namespace platform {

void ScriptedDialogs::showMessage(const QString& text)
{
    shown.push_back({BoxKind::Plain, text, dialogParent()});
}

void ScriptedDialogs::showError(const QString& text)
{
    shown.push_back({BoxKind::Error, text, dialogParent()});
}

bool ScriptedDialogs::confirm(const QString& text)
{
    shown.push_back({BoxKind::Confirm, text, dialogParent()});
    // An exhausted queue answers No, so a test that gives too few answers takes the cautious path.
    if (confirmAnswers.empty())
        return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

Answer ScriptedDialogs::ask(const QString& text)
{
    // The fallback records the box inside confirm, so it must not be pushed here as well.
    if (askAnswers.empty())
        return confirm(text) ? Answer::Yes : Answer::No;
    shown.push_back({BoxKind::Confirm, text, dialogParent()});
    const Answer answer = askAnswers.front();
    askAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    // The stored copy drops the caller's output pointer, so the record holds no pointer into the
    // caller's variables.
    fileRequests.back().selectedFilter = nullptr;
    const QString preselected = preselectedFilter(request);
    preselectedFilters << preselected;
    fileParents.emplace_back(dialogParent());
    if (fileAnswers.empty())
        return std::nullopt;
    // A queued empty optional is a cancel. It is consumed, but it takes no entry from
    // filterAnswers.
    const bool chosen = fileAnswers.front().has_value();
    const QString name = chosen ? *fileAnswers.front() : QString();
    fileAnswers.pop_front();
    if (!chosen)
        return std::nullopt;
    QString type = preselected;
    if (!filterAnswers.empty()) {
        type = filterAnswers.front();
        filterAnswers.pop_front();
    }
    if (request.selectedFilter)
        *request.selectedFilter = type;
    return name;
}

QStringList ScriptedDialogs::openFiles(const FileDialogRequest& request)
{
    if (fileListAnswers.empty())
        return Dialogs::openFiles(request);
    fileRequests.push_back(request);
    fileRequests.back().selectedFilter = nullptr;
    preselectedFilters << preselectedFilter(request);
    fileParents.emplace_back(dialogParent());
    const QStringList answer = fileListAnswers.front();
    fileListAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::saveFile(const FileDialogRequest& request)
{
    return openFile(request);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const auto& s : shown)
        list << s.text;
    return list;
}

} // namespace platform
