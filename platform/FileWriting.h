#pragma once
// Files and names: what a name leads to, whether it can take output, and
// writing a whole file safely.

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file `path` with `bytes` in one step (through SafeFile): a
// failed write leaves the old file as it was. A folder or device of that
// name is refused, never replaced. Throws EInOutError naming the file and
// the cause.
void replaceFileContent(const QString& path, const QByteArray& bytes);

// Do both names lead to the same existing file (however they are written,
// through links included)?
bool isSameFile(const QString& a, const QString& b);

// What kind of thing a name leads to (following symbolic links).
enum class PathKind { Missing, Regular, Folder, Other };
PathKind pathKind(const QString& path);

// The reason in words why `path` cannot serve as an output file, or an
// empty text when it can: it must be a regular file or not exist yet, and
// its folder must exist and allow new files.
QString outputRefusal(const QString& path);

// The file that a name leads to, with symbolic links followed; the name
// itself when it does not exist yet.
QString resolvedTarget(const QString& path);

// Beyond a file size limit (a quota) the system would end the program
// without a word; once this has run, such a write fails and is reported
// like any other write error. Called at program start.
void ignoreFileSizeSignal();

// The system's reason for an error number, in words.
QString systemReason(int error);

} // namespace platform
