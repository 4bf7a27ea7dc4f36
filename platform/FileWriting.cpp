/*
 * Tells what a name leads to and whether it can take output, and writes whole files through
 * SafeFile. The checks use stat, so symbolic links are followed; outputRefusal turns them into a
 * German reason for the user, or an empty text when the name is usable.
 */
#include "platform/FileWriting.h"

#include "platform/Errors.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void replaceFileContent(const QString& path, const QByteArray& bytes)
{
    // Renaming over a device or a folder would replace it, not write into it.
    const PathKind kind = pathKind(path);
    // A missing name passes: the commit creates it.
    if (kind == PathKind::Folder || kind == PathKind::Other)
        throw EInOutError(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(path, outputRefusal(path)));
    SafeFile file;
    file.begin(path);
    file.append(bytes);
    file.commit();
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    // Any name that stat cannot resolve makes the answer false, not an error.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Device and inode together identify one file.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

PathKind pathKind(const QString& path)
{
    struct stat st {};
    // Any stat failure, not only a missing name, counts as Missing.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return PathKind::Missing;
    if (S_ISREG(st.st_mode))
        return PathKind::Regular;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    return PathKind::Other;
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString outputRefusal(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("Es ist kein Dateiname angegeben.");
    switch (pathKind(path)) {
    case PathKind::Folder:
        return QStringLiteral("Der Name bezeichnet einen Ordner, keine Datei.");
    case PathKind::Other:
        return QStringLiteral("Der Name bezeichnet keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder einen Socket.");
    case PathKind::Regular:
        // An existing file must itself be writable; errno from access gives the reason.
        if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
            return systemReason(errno);
        break;
    case PathKind::Missing:
        break;
    }
    // The folder checked is that of the link's target, which is where SafeFile creates the file
    // and renames it into place.
    const QString folder = QFileInfo(resolvedTarget(path)).absolutePath();
    if (pathKind(folder) != PathKind::Folder)
        return QStringLiteral("Der Ordner %1 existiert nicht.").arg(folder);
    // Creating a file needs both write and search permission on the folder.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Im Ordner %1 können keine Dateien angelegt werden: %2").arg(folder, systemReason(errno));
    return QString();
}

QString resolvedTarget(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a name that does not exist yet.
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace platform
