#include "platform/FileWriting.h"

#include "platform/Errors.h"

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

int writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

void replaceFileContent(const QString& path, const QByteArray& bytes)
{
    // Renaming over a device or a folder would replace it, not write into it.
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Folder || kind == PathKind::Other)
        throw EInOutError(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(path, outputRefusal(path)));
    const QString target = resolvedTarget(path);
    QFile file;
    const QString sibling = openSibling(target, file);
    const int error = writeAll(file.handle(), bytes);
    if (error != 0) {
        const QString reason = systemReason(error);
        file.close();
        QFile::remove(sibling);
        throw EInOutError(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(path, reason));
    }
    try {
        commitSibling(file, sibling, target);
    } catch (const std::exception&) {
        QFile::remove(sibling);
        throw;
    }
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

PathKind pathKind(const QString& path)
{
    struct stat st {};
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
        if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
            return systemReason(errno);
        break;
    case PathKind::Missing:
        break;
    }
    const QString folder = QFileInfo(resolvedTarget(path)).absolutePath();
    if (pathKind(folder) != PathKind::Folder)
        return QStringLiteral("Der Ordner %1 existiert nicht.").arg(folder);
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Im Ordner %1 können keine Dateien angelegt werden: %2").arg(folder, systemReason(errno));
    return QString();
}

QString resolvedTarget(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

QString openSibling(const QString& target, QFile& file)
{
    const QFileInfo info(target);
    QByteArray pattern =
        QFile::encodeName(QDir(info.absolutePath()).filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
    // mkstemp creates the file with mode 0600 and never opens an existing one.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw EInOutError(
            QStringLiteral("Im Ordner %1 kann keine Datei angelegt werden: %2").arg(info.absolutePath(), systemReason(errno)));
    // A file opened by its handle has no name; the caller keeps it.
    if (!file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(pattern.constData());
        throw EInOutError(QStringLiteral("%1 kann nicht geöffnet werden: %2").arg(QFile::decodeName(pattern), file.errorString()));
    }
    return QFile::decodeName(pattern);
}

namespace {

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void commitSibling(QFile& file, const QString& siblingName, const QString& target)
{
    const auto fail = [&](const QString& reason) {
        file.close();
        return EInOutError(QStringLiteral("%1 kann nicht fertiggestellt werden: %2").arg(target, reason));
    };
    if (!file.flush())
        throw fail(file.errorString());
    const int fd = file.handle();
    if (::fsync(fd) != 0)
        throw fail(systemReason(errno));
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(fd, mode) != 0)
        throw fail(systemReason(errno));
    file.close();
    if (::rename(QFile::encodeName(siblingName).constData(), QFile::encodeName(target).constData()) != 0)
        throw EInOutError(QStringLiteral("%1 kann nicht fertiggestellt werden: %2").arg(target, systemReason(errno)));
}

} // namespace platform
