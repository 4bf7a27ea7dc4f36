#pragma once
// What a program leaves behind when it is interrupted: private files and
// folders (the exported sheet, the copy of a workbook LibreOffice converts,
// the records not yet under their name), the empty placeholder of a new
// request file, and the process group of a conversion program. Whoever
// makes one of them registers it here for as long as it exists; on SIGINT,
// SIGTERM or SIGHUP the program ends the process groups, removes the files
// and exits with 128 + the signal's number. The output the user named is
// never touched, except for a placeholder that is still the empty file the
// program created.

#include <QString>

#include <functional>

namespace platform {

// Makes the program end as described on SIGINT, SIGTERM and SIGHUP. Call it
// at the very start of main(), before any thread exists: the signals are
// blocked in every thread and taken by one thread of their own.
void endOnTerminationSignals();

// Never returns while a signal is ending the program: for a thread that
// has just seen a helper process end, which may be the signal's doing, so
// that it reports no failure of its own and the program ends with the
// signal's status. Returns at once otherwise.
void waitIfTerminating();

// For a child process between fork and exec: the signals blocked above are
// let through again, so that the child can be interrupted as usual.
// Async-signal-safe.
void unblockTerminationSignals();

// One registered thing; removing the guard forgets it (the thing itself is
// left alone). Movable, not copyable.
class CleanupGuard {
public:
    CleanupGuard() = default;
    ~CleanupGuard() { release(); }
    CleanupGuard(CleanupGuard&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    CleanupGuard& operator=(CleanupGuard&& other) noexcept;
    CleanupGuard(const CleanupGuard&) = delete;
    CleanupGuard& operator=(const CleanupGuard&) = delete;

    // A file removed on a signal.
    static CleanupGuard file(const QString& path);
    // A folder removed with everything in it on a signal.
    static CleanupGuard folder(const QString& path);
    // A folder `make` creates (its full name; empty when it made none),
    // removed with everything in it on a signal. Made and registered in
    // one step, so that a signal in between cannot leave it behind; `make`
    // must not register anything itself.
    static CleanupGuard madeFolder(const std::function<QString()>& make);
    // A file the program has just created empty: removed on a signal as
    // long as it is still that same file and still empty.
    static CleanupGuard placeholder(const QString& path);
    // A process group ended (SIGKILL) on a signal.
    static CleanupGuard processGroup(qint64 group);

    bool isActive() const { return id_ != 0; }
    // Forgets the thing.
    void release() noexcept;

private:
    explicit CleanupGuard(int id) : id_(id) {}
    int id_ = 0;
};

// Ends every registered process group and removes every registered file
// and folder, as a signal would, and forgets them. For the signal thread
// and for tests.
void cleanUpRegistered() noexcept;

// Which file a name leads to at one moment (device and inode), to tell
// later whether it is still that file.
struct FileIdentity {
    qint64 device = -1;
    qint64 inode = -1;
    bool isValid() const { return inode >= 0; }
    // Of the file `path` names now; invalid when there is none.
    static FileIdentity of(const QString& path);
};

// Removes `path` if it is still the empty regular file `identity`; true
// when it was removed.
bool removePlaceholder(const QString& path, const FileIdentity& identity) noexcept;

} // namespace platform
