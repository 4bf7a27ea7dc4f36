#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {
namespace {

Dialogs* g_current = nullptr;
QString g_title;

WidgetDialogs& defaultDialogs()
{
    static WidgetDialogs instance;
    return instance;
}

QWidget* activeParent()
{
    return QApplication::activeWindow();
}

std::optional<QString> runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(activeParent(), request.title, request.directory, request.filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
}

} // namespace

Dialogs& dialogs()
{
    return g_current ? *g_current : defaultDialogs();
}

void setDialogs(Dialogs* replacement)
{
    g_current = replacement;
}

QString applicationTitle()
{
    return g_title;
}

void setApplicationTitle(const QString& title)
{
    g_title = title;
}

void WidgetDialogs::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, activeParent());
    box.exec();
}

void WidgetDialogs::showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, activeParent());
    box.exec();
}

bool WidgetDialogs::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Yes | QMessageBox::No, activeParent());
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> WidgetDialogs::openFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<QString> WidgetDialogs::saveFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

void ScriptedDialogs::showMessage(const QString& text)
{
    shown.push_back({BoxKind::Plain, text});
}

void ScriptedDialogs::showError(const QString& text)
{
    shown.push_back({BoxKind::Error, text});
}

bool ScriptedDialogs::confirm(const QString& text)
{
    shown.push_back({BoxKind::Confirm, text});
    if (confirmAnswers.empty())
        return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    if (fileAnswers.empty())
        return std::nullopt;
    const bool chosen = fileAnswers.front().has_value();
    const QString name = chosen ? *fileAnswers.front() : QString();
    fileAnswers.pop_front();
    if (!chosen)
        return std::nullopt;
    return name;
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
