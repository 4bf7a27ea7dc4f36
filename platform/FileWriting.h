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

class QFile;

namespace platform {

// What kind of thing a name leads to (following symbolic links).
enum class PathKind { Missing, Regular, Folder, Other };
PathKind pathKind(const QString& path);

// The reason in words why `path` cannot serve as an output file, or an
// empty text when it can: it must be a regular file or not exist yet, and
// its folder must exist and allow new files.
QString outputRefusal(const QString& path);

// Opens `file` as a new file beside `target` (same folder, so that it can
// take the target's place in one step) that only the user can read and
// write, and returns its name. Throws EInOutError naming the folder and the
// cause.
QString openSibling(const QString& target, QFile& file);

// Puts the open sibling's content on disk, gives it the permissions of the
// file it replaces (or those of a newly created file), closes it and gives
// it the name `target`. Throws EInOutError naming the file and the cause;
// the sibling then stays under its own name.
void commitSibling(QFile& file, const QString& siblingName, const QString& target);

// The file that a name leads to, with symbolic links followed; the name
// itself when it does not exist yet.
QString resolvedTarget(const QString& path);

// Writes every byte to the open file `fd`; 0 on success, else the
// system's error number (a full disk, a file size limit).
int writeAll(int fd, QByteArrayView bytes);

// Beyond a file size limit (a quota) the system would end the program
// without a word; once this has run, such a write fails and is reported
// like any other write error. Called at program start.
void ignoreFileSizeSignal();

// The system's reason for an error number, in words.
QString systemReason(int error);

} // namespace platform
