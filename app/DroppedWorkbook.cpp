/*
 * Scans the drop's URLs in order and returns the absolute path of the first local regular file
 * with a workbook suffix, else an empty string.
 */
#include "app/DroppedWorkbook.h"

#include "app/WorkbookTypes.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace wizard {

QString droppedWorkbook(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        // A remote URL is skipped, so a local workbook listed after it can still win.
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (file.isFile() && hasWorkbookSuffix(file.fileName()))
            return file.absoluteFilePath();
    }
    return {};
}

} // namespace wizard
