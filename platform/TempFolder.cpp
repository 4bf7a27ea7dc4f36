#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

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

} // namespace platform
