#include "platform/FileWriting.h"

#include "platform/Errors.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace platform {

void replaceFileContent(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // QSaveFile buffers; a failure of the last block only shows in flush(),
    // which commit() does not report on its own.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EInOutError(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(path, reason));
    }
    if (!file.commit())
        throw EInOutError(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(path, file.errorString()));
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace platform
