/*
 * Qt widget versions of the dialogs. Each box or file dialog is built on the stack with
 * dialogParent() as its parent and run modally by exec(). Saving and opening one file share
 * runFileDialog, which turns the request into QFileDialog settings. The chosen filter is written
 * back through the request's pointer only when the dialog is accepted, and returned file names are
 * absolute.
 */
#include "platform/WidgetDialogs.h"

#include "platform/AskingWindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {
namespace {

std::optional<QString> runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(dialogParent(), request.title, request.directory, request.filter);
    dialog.setAcceptMode(mode);
    // Open accepts only a file that exists; save accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // The request asks for the confirmation, while Qt's option suppresses it, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.filter.isEmpty())
        dialog.selectNameFilter(preselectedFilter(request));
    // A save dialog gives the name it starts with the chosen type's
    // extension; a name the caller hands in is shown as it was given.
    if (mode == QFileDialog::AcceptSave && !request.directory.isEmpty() && !QFileInfo(request.directory).isDir())
        dialog.selectFile(request.directory);
    // An accepted dialog with no file selected still counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (request.selectedFilter)
        *request.selectedFilter = dialog.selectedNameFilter();
    return QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
}

} // namespace

void useWidgetDialogs()
{
    // A function-local static lives until the program ends, so the pointer given to
    // setDefaultDialogs stays valid. Repeated calls hand over the same object.
    static WidgetDialogs boxes;
    setDefaultDialogs(&boxes);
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

Answer WidgetDialogs::ask(const QString& text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    dialogParent());
    // Escape and the title bar's close take the way out, never an answer.
    box.setEscapeButton(QMessageBox::Cancel);
    // Any other result, Cancel or a box closed by Escape, maps to Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> WidgetDialogs::openFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QStringList WidgetDialogs::openFiles(const FileDialogRequest& request)
{
    QFileDialog dialog(dialogParent(), request.title, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!request.filter.isEmpty())
        dialog.selectNameFilter(preselectedFilter(request));
    // Cancelling returns an empty list and leaves the selected filter untouched.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (request.selectedFilter)
        *request.selectedFilter = dialog.selectedNameFilter();
    QStringList files;
    // Each name is made absolute, as runFileDialog does for its single file.
    for (const QString& file : dialog.selectedFiles())
        files << QFileInfo(file).absoluteFilePath();
    return files;
}

std::optional<QString> WidgetDialogs::saveFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

} // namespace platform
