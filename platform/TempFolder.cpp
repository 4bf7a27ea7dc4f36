/*
 * Finds and creates temporary folders with POSIX calls, converting names both ways with QFile's
 * file-name encoding. userPrivateFolder falls back on createPrivateFolder whenever its fixed name
 * cannot be made or cannot be trusted.
 */
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool isUsableFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // stat follows links, so a link to a usable folder counts. X_OK is the search right, which is
    // needed to create files inside.
    return ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(name.constData(), W_OK | X_OK) == 0;
}

} // namespace

QString systemTempFolder()
{
    const QString fromEnvironment = QFile::decodeName(qgetenv("TMPDIR"));
    if (isUsableFolder(fromEnvironment))
        return QDir::cleanPath(QFileInfo(fromEnvironment).absoluteFilePath());
    const QString system = QStringLiteral("/tmp");
    return isUsableFolder(system) ? system : QString();
}

QString createPrivateFolder(const QString& parent, const QString& prefix, QString* error)
{
    // mkdtemp replaces the six X's in this buffer in place, so afterwards the same bytes name the
    // new folder.
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
    // mkdtemp creates the folder with mode 0700 and fails if the name exists,
    // so nobody else can have planted it.
    if (::mkdtemp(pattern.data()) == nullptr) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }
    return QFile::decodeName(pattern);
}

QString userPrivateFolder(const QString& parent, const QString& prefix, QString* error)
{
    const QString name = QDir(parent).filePath(prefix + QString::number(::getuid()));
    const QByteArray path = QFile::encodeName(name);
    // An existing name is accepted here; the lstat check below decides whether it may be used.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return createPrivateFolder(parent, prefix, error);
    struct stat st {};
    // lstat does not follow links, so a link at this name fails S_ISDIR. Any group or other right
    // also rejects the folder.
    const bool trusted = ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
    if (!trusted)
        return createPrivateFolder(parent, prefix, error);
    return name;
}

} // namespace platform
