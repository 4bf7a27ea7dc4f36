/*
 * Opens the request file for a run, refusing the workbook's own path, and words the message for a
 * file that cannot be created.
 */
#include "conversion/RequestFileChoice.h"

#include "platform/Errors.h"
#include "platform/FileWriting.h"

namespace conversion {

void openRequestFile(d83::D83File& file, const QString& path, const QString& workbookPath)
{
    // The request file must never take the place of the tender itself.
    if (!workbookPath.isEmpty() && platform::isSameFile(path, workbookPath))
        throw platform::EInOutError(QStringLiteral("Das ist die Arbeitsmappe selbst; sie wird nicht überschrieben."));
    file.open(path);
}

QString cannotCreateMessage(const QString& path, const QString& reason)
{
    // An empty path is shown as two quote marks, so the message still names something.
    QString message = QStringLiteral("%1 kann nicht erstellt werden!").arg(path.isEmpty() ? QStringLiteral("\"\"") : path);
    if (!reason.isEmpty())
        message += QStringLiteral("\n\n") + reason;
    return message;
}

} // namespace conversion
