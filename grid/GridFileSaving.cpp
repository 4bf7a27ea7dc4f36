#include "grid/GridFileSaving.h"

#include "platform/Errors.h"
#include "platform/FileWriting.h"

namespace gridstore {

void refuseUnsavableFile(const QString& fileName)
{
    // The replacement renames a new file over the name: a device or pipe
    // would silently become a plain file, and a file without write
    // permission would be replaced although it may not be written.
    const QString refusal = platform::outputRefusal(fileName);
    if (!refusal.isEmpty())
        throw platform::EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2").arg(fileName, refusal));
}

void saveFileContent(const QString& fileName, const QByteArray& bytes)
{
    refuseUnsavableFile(fileName);
    platform::replaceFileContent(fileName, bytes);
}

} // namespace gridstore
