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

QPointer<QWidget> g_asking;

bool isShownWindow(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized();
}

// A box parented to a window that stays on top stays above it too.
QWidget* visibleTopLevelWindow()
{
    QWidget* anyShown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() != Qt::Window || !isShownWindow(window))
            continue;
        if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
        if (!anyShown)
            anyShown = window;
    }
    return anyShown;
}

std::optional<QString> runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(dialogParent(), request.title, request.directory, request.filter);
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

AskingWindow::AskingWindow(QWidget* window) : previous_(g_asking)
{
    g_asking = window ? window->window() : nullptr;
}

AskingWindow::~AskingWindow()
{
    g_asking = previous_;
}

QWidget* dialogParent()
{
    if (isShownWindow(g_asking))
        return g_asking;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return visibleTopLevelWindow();
}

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
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

void WidgetDialogs::showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

bool WidgetDialogs::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Yes | QMessageBox::No, dialogParent());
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
    shown.push_back({BoxKind::Plain, text, dialogParent()});
}

void ScriptedDialogs::showError(const QString& text)
{
    shown.push_back({BoxKind::Error, text, dialogParent()});
}

bool ScriptedDialogs::confirm(const QString& text)
{
    shown.push_back({BoxKind::Confirm, text, dialogParent()});
    if (confirmAnswers.empty())
        return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    fileParents.emplace_back(dialogParent());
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
