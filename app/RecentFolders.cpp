#include "app/RecentFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace wizard {
namespace {

QString key(FolderUse use)
{
    return use == FolderUse::Open ? QStringLiteral("folders/open") : QStringLiteral("folders/save");
}

} // namespace

QString recentFoldersFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("varnelo/varnelo.conf"));
}

QString recentFolder(FolderUse use)
{
    const QSettings settings(recentFoldersFile(), QSettings::IniFormat);
    const QString folder = settings.value(key(use)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder;
}

void rememberFolder(FolderUse use, const QString& chosenFile)
{
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (folder.isEmpty())
        return;
    QSettings settings(recentFoldersFile(), QSettings::IniFormat);
    settings.setValue(key(use), folder);
    settings.sync();
}

} // namespace wizard
