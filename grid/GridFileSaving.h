#pragma once
// How the grid's files (CSV, the native line format, column settings) reach
// the disk: the whole content is built in memory and then put in the file's
// place in one step, so that a failed save leaves an existing file as it was.

#include <QByteArray>
#include <QString>

namespace gridstore {

// Raises platform::EInOutError ("Die Datei "…" kann nicht angelegt werden:
// <reason>") when the name cannot take a saved file: a folder, a device, a
// pipe or a socket, a file that may not be written, or a folder that does
// not exist or allows no new files.
void refuseUnsavableFile(const QString& fileName);

// Checks the name as refuseUnsavableFile does, then replaces the file's
// content with `bytes` through platform::replaceFileContent.
void saveFileContent(const QString& fileName, const QByteArray& bytes);

} // namespace gridstore
