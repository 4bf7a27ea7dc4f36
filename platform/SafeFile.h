#pragma once
// The one way the program writes a file: into a new private file beside the
// target, which takes the target's name only once everything is on disk.
// A failure at any point leaves the target as it was.
//
// Content is appended in units (a record line, a whole file) that are
// written whole or not at all. Units are collected and written in blocks,
// but only while disk space for them has been reserved beforehand; where
// none can be reserved (a full disk, a file size limit) every unit is
// written on its own and checked at once, and what was written of a failed
// unit is taken back.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include "platform/ExitCleanup.h"

namespace platform {

class SafeFile {
public:
    SafeFile() = default;
    ~SafeFile() { abandon(QString()); }
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Creates the private file beside `target` (beside the file a link leads
    // to). Throws EInOutError naming the folder and the cause.
    void begin(const QString& target);
    bool isStarted() const { return !privatePath_.isEmpty(); }

    // Appends one unit; throws EInOutError naming the target and the cause,
    // and nothing of the unit stays.
    void append(QByteArrayView unit);

    // Puts everything on disk, gives the file the permissions of the file it
    // replaces (or those of a newly created file) and the target's name.
    // Throws EInOutError naming the target and the cause; the private file
    // is then left for abandon().
    void commit();

    // Ends without a commit. What was written is kept under `keptName` when
    // that is given and anything was written (its name is returned; the
    // private file's own name if the renaming fails); otherwise the private
    // file is removed and an empty text returned. Does nothing once
    // committed or abandoned.
    QString abandon(const QString& keptName) noexcept;

private:
    void writeBlock(QByteArrayView bytes);
    void flushPending();
    bool reserveFor(qint64 bytes);

    QString target_;      // as given
    QString privatePath_; // the private file while it exists
    QFile file_;
    QByteArray pending_;
    qint64 written_ = 0; // bytes of whole units in the file
    qint64 reservedUpTo_ = 0;
    bool unitByUnit_ = false;
    // The private file goes when the program is interrupted.
    CleanupGuard onSignal_;
};

} // namespace platform
