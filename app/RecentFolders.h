#pragma once
// The folders last used for opening a workbook and for saving a request
// file, and the request format last chosen, remembered between starts in
// the user's configuration folder ($XDG_CONFIG_HOME/varnelo/varnelo.conf,
// else ~/.config/varnelo/varnelo.conf). The same file keeps the columns
// chosen for sheets in another layout (RememberedColumns.h).

#include "conversion/OutputFormat.h"

#include <QString>

#include <optional>

namespace wizard {

enum class FolderUse { Open, Save };

// The folder a file dialog for `use` starts in: the one remembered, while
// it still exists; else empty (the dialog's own choice).
QString recentFolder(FolderUse use);

// Remembers the folder of `chosenFile` for `use`. A settings file that
// cannot be written is left alone: the dialogs work without it.
void rememberFolder(FolderUse use, const QString& chosenFile);

// The request format last written; nothing before the first choice or
// when the stored value is unknown.
std::optional<conversion::OutputFormat> recentFormat();
void rememberFormat(conversion::OutputFormat format);

// The settings file's full name.
QString recentFoldersFile();

} // namespace wizard
