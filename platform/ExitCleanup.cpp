#include "platform/ExitCleanup.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// Set by the signal thread before it ends what the program started: from
// then on the program ends only by that thread's exit status.
std::atomic<bool> terminating{false};

enum class Kind { File, Folder, Placeholder, ProcessGroup };

struct Entry {
    Kind kind = Kind::File;
    QString path;
    FileIdentity identity;
    qint64 group = 0;
};

struct Registry {
    std::mutex mutex;
    std::map<int, Entry> entries;
    int lastId = 0;
};

Registry& registry()
{
    // Never destroyed: the signal thread may use it while the program ends.
    static Registry* instance = new Registry;
    return *instance;
}

int add(Entry entry)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    const int id = ++r.lastId;
    r.entries.emplace(id, std::move(entry));
    return id;
}

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

void clean(const Entry& entry)
{
    switch (entry.kind) {
    case Kind::ProcessGroup:
        if (entry.group > 0)
            ::kill(-pid_t(entry.group), SIGKILL);
        break;
    case Kind::File:
        ::unlink(QFile::encodeName(entry.path).constData());
        break;
    case Kind::Folder:
        QDir(entry.path).removeRecursively();
        break;
    case Kind::Placeholder:
        removePlaceholder(entry.path, entry.identity);
        break;
    }
}

} // namespace

FileIdentity FileIdentity::of(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_dev), qint64(st.st_ino)};
}

bool removePlaceholder(const QString& path, const FileIdentity& identity) noexcept
{
    if (!identity.isValid())
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
        return false;
    if (qint64(st.st_dev) != identity.device || qint64(st.st_ino) != identity.inode)
        return false;
    return ::unlink(name.constData()) == 0;
}

CleanupGuard& CleanupGuard::operator=(CleanupGuard&& other) noexcept
{
    if (this != &other) {
        release();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

CleanupGuard CleanupGuard::file(const QString& path)
{
    return CleanupGuard(add({Kind::File, path, {}, 0}));
}

CleanupGuard CleanupGuard::folder(const QString& path)
{
    return CleanupGuard(add({Kind::Folder, path, {}, 0}));
}

CleanupGuard CleanupGuard::madeFolder(const std::function<QString()>& make)
{
    Registry& r = registry();
    // The signal thread cleans up under the same lock: it waits until the
    // folder is made and known.
    const std::lock_guard lock(r.mutex);
    const QString path = make();
    if (path.isEmpty())
        return CleanupGuard();
    const int id = ++r.lastId;
    r.entries.emplace(id, Entry{Kind::Folder, path, {}, 0});
    return CleanupGuard(id);
}

CleanupGuard CleanupGuard::placeholder(const QString& path)
{
    return CleanupGuard(add({Kind::Placeholder, path, FileIdentity::of(path), 0}));
}

CleanupGuard CleanupGuard::processGroup(qint64 group)
{
    return CleanupGuard(add({Kind::ProcessGroup, QString(), {}, group}));
}

void CleanupGuard::release() noexcept
{
    if (id_ == 0)
        return;
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.entries.erase(id_);
    id_ = 0;
}

void cleanUpRegistered() noexcept
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    // Processes first, so that none of them writes into a folder being removed.
    for (const auto& [id, entry] : r.entries)
        if (entry.kind == Kind::ProcessGroup)
            clean(entry);
    // Newest first: a file inside a folder goes before the folder.
    for (auto it = r.entries.rbegin(); it != r.entries.rend(); ++it)
        if (it->second.kind != Kind::ProcessGroup) {
            try {
                clean(it->second);
            } catch (...) {
            }
        }
    r.entries.clear();
}

void endOnTerminationSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const sigset_t set = terminationSignals();
        ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread([set] {
            int signal = 0;
            while (::sigwait(&set, &signal) != 0) {
            }
            terminating.store(true);
            cleanUpRegistered();
            ::_exit(128 + signal);
        }).detach();
        // A main thread that ends because the signal thread stopped its
        // helper (a conversion that "failed") must not exit with its own
        // status first: it waits here for the signal thread's exit.
        std::atexit(waitIfTerminating);
    });
}

void waitIfTerminating()
{
    while (terminating.load())
        ::pause();
}

void unblockTerminationSignals()
{
    const sigset_t set = terminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

} // namespace platform
