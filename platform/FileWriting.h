#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file `path` with `bytes` in one step: the new content is
// written beside it and only takes the old one's place once every byte is
// on disk, so a failed write leaves the old file as it was. Throws
// EInOutError naming the file and the cause.
void replaceFileContent(const QString& path, const QByteArray& bytes);

// Do both names lead to the same existing file (however they are written,
// through links included)?
bool isSameFile(const QString& a, const QString& b);

} // namespace platform
