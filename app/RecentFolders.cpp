/*
 * Keeps the last open folder, the last save folder and the last output format in one INI file
 * under the user's generic config location. Each read and each write opens its own QSettings on
 * that file, and writes are synced at once. A folder is returned only while it still exists as a
 * directory, and formats are stored by the names in kFormatNames.
 */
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

const QString kFormatKey = QStringLiteral("formats/save");

// The stored names of the formats, those of varnelo-convert's --format.
const struct {
    const char* name;
    conversion::OutputFormat format;
} kFormatNames[] = {
    {"d83", conversion::OutputFormat::D83Classic},
    {"d83-full", conversion::OutputFormat::D83Complete},
    {"x83", conversion::OutputFormat::X83},
};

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
    // A folder that was removed since it was stored reads as none.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder;
}

void rememberFolder(FolderUse use, const QString& chosenFile)
{
    // Stores the folder of the chosen file as an absolute path, not the file itself.
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (folder.isEmpty())
        return;
    QSettings settings(recentFoldersFile(), QSettings::IniFormat);
    settings.setValue(key(use), folder);
    settings.sync();
}

std::optional<conversion::OutputFormat> recentFormat()
{
    const QSettings settings(recentFoldersFile(), QSettings::IniFormat);
    const QString stored = settings.value(kFormatKey).toString();
    // A missing stored name, or one not in the table, gives nullopt.
    for (const auto& entry : kFormatNames) {
        if (stored == QLatin1String(entry.name))
            return entry.format;
    }
    return std::nullopt;
}

void rememberFormat(conversion::OutputFormat format)
{
    // A format that has no entry in the table is never written, so the stored value stays as it
    // was.
    for (const auto& entry : kFormatNames) {
        if (entry.format != format)
            continue;
        QSettings settings(recentFoldersFile(), QSettings::IniFormat);
        settings.setValue(kFormatKey, QLatin1String(entry.name));
        settings.sync();
    }
}

} // namespace wizard
