#pragma once
// The folders last used for opening a workbook and for saving a request
// file, remembered between starts in the user's configuration folder
// ($XDG_CONFIG_HOME/varnelo/varnelo.conf, else ~/.config/varnelo/varnelo.conf).
// Nothing else is stored there.

#include <QString>

namespace wizard {

enum class FolderUse { Open, Save };

// The folder a file dialog for `use` starts in: the one remembered, while
// it still exists; else empty (the dialog's own choice).
QString recentFolder(FolderUse use);

// Remembers the folder of `chosenFile` for `use`. A settings file that
// cannot be written is left alone: the dialogs work without it.
void rememberFolder(FolderUse use, const QString& chosenFile);

// The settings file's full name.
QString recentFoldersFile();

} // namespace wizard
