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

QString systemTempFolder()
{
    const QByteArray env = qgetenv("TMPDIR");
    const QString candidate = env.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(env);
    const QFileInfo info(candidate);
    if (!info.exists() || !info.isDir())
        return QString();
    return candidate;
}

QString createPrivateFolder(const QString& parent, const QString& prefix, QString* error)
{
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
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return createPrivateFolder(parent, prefix, error);
    struct stat st {};
    const bool trusted = ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
    if (!trusted)
        return createPrivateFolder(parent, prefix, error);
    return name;
}

} // namespace platform
