/*
 * Finds the HTML handbook, preferring the copy installed relative to the program's folder over the
 * source tree's page, and builds a file URL that opens it at a chapter.
 */
#include "platform/Handbook.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString installedHandbookPage(const QString& executableDir)
{
    return QDir::cleanPath(QDir(executableDir).filePath(QStringLiteral("../share/varnelo/handbuch/index.html")));
}

QString handbookPage(const QString& executableDir, const QString& sourcePage)
{
    const QString installed = installedHandbookPage(executableDir);
    // An empty executableDir is skipped, since QDir would take it as the current folder.
    if (!executableDir.isEmpty() && QFileInfo(installed).isFile())
        return installed;
    if (!sourcePage.isEmpty() && QFileInfo(sourcePage).isFile())
        return QFileInfo(sourcePage).absoluteFilePath();
    return {};
}

QUrl handbookChapter(const QString& page, const QString& chapter)
{
    QUrl url = QUrl::fromLocalFile(page);
    url.setFragment(chapter);
    return url;
}

} // namespace platform
