/*
 * Writes a file through a private temporary beside its target and renames it over the target on
 * commit, so a failed write leaves the old file as it was. begin creates the temporary and
 * registers it for removal on a termination signal. append buffers units while reserving disk
 * space ahead. commit flushes, trims, syncs, sets the mode and renames, and abandon removes or
 * keeps the partial file. After a failed reservation, units are written one at a time.
 */
#include "platform/SafeFile.h"

#include "platform/Errors.h"
#include "platform/FileWriting.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Reservations reach 256 KiB past what is needed; the buffer is flushed at a quarter of that, 64
// KiB.
constexpr qint64 kReserveChunk = 256 * 1024;

// Every byte to the open file `fd`; 0 on success, else the error number.
int writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        // A write interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is reported as EIO rather than retried forever.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

mode_t newFileMode()
{
    // umask can only be read by setting it, so the old mask goes straight back; a mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

EInOutError writeError(const QString& target, const QString& reason)
{
    return EInOutError(QStringLiteral("Fehler beim Schreiben von %1: %2").arg(target, reason));
}

} // namespace

void SafeFile::begin(const QString& target)
{
    // Anything left from an earlier begin is discarded first, and nothing of it is kept.
    abandon(QString());
    const QFileInfo info(resolvedTarget(target));
    // The temporary sits in the resolved target's folder as a dot file, for example
    // ".data.csv.XXXXXX", so the final rename stays within one folder.
    QByteArray pattern =
        QFile::encodeName(QDir(info.absolutePath()).filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
    // mkstemp creates the file with mode 0600 and never opens an existing one.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw EInOutError(
            QStringLiteral("Im Ordner %1 kann keine Datei angelegt werden: %2").arg(info.absolutePath(), systemReason(errno)));
    if (!file_.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(pattern.constData());
        throw EInOutError(QStringLiteral("%1 kann nicht geöffnet werden: %2").arg(QFile::decodeName(pattern), file_.errorString()));
    }
    target_ = target;
    privatePath_ = QFile::decodeName(pattern);
    // From here a termination signal removes the temporary; commit and abandon release this
    // registration.
    onSignal_ = CleanupGuard::file(privatePath_);
    pending_.clear();
    written_ = 0;
    reservedUpTo_ = 0;
    unitByUnit_ = false;
}

bool SafeFile::reserveFor(qint64 bytes)
{
    const qint64 end = written_ + pending_.size() + bytes;
    if (end <= reservedUpTo_)
        return true;
    const qint64 upTo = end + kReserveChunk;
    rlimit limit{};
    // A reservation past the soft file size limit is refused before fallocate is tried.
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(upTo) > limit.rlim_cur)
        return false;
    if (::fallocate(file_.handle(), FALLOC_FL_KEEP_SIZE, reservedUpTo_, upTo - reservedUpTo_) != 0)
        return false;
    reservedUpTo_ = upTo;
    return true;
}

void SafeFile::writeBlock(QByteArrayView bytes)
{
    const int error = writeAll(file_.handle(), bytes);
    if (error == 0) {
        written_ += bytes.size();
        return;
    }
    // What was written in part is taken back, so that the file holds whole units only.
    if (::ftruncate(file_.handle(), written_) == 0)
        ::lseek(file_.handle(), written_, SEEK_SET);
    throw writeError(target_, systemReason(error));
}

void SafeFile::flushPending()
{
    if (pending_.isEmpty())
        return;
    QByteArray block;
    // Swapping empties pending_ before the write, so a failure does not leave those bytes to be
    // written again.
    block.swap(pending_);
    writeBlock(block);
}

void SafeFile::append(QByteArrayView unit)
{
    if (!file_.isOpen())
        throw EInOutError(QStringLiteral("Die Datei %1 ist nicht geöffnet.").arg(target_));
    // The first failed reservation switches to writing unit by unit for the rest of the file;
    // buffered units are written first to keep their order.
    if (!unitByUnit_ && !reserveFor(unit.size())) {
        unitByUnit_ = true;
        flushPending();
    }
    if (unitByUnit_) {
        writeBlock(unit);
        return;
    }
    pending_.append(unit);
    if (pending_.size() >= kReserveChunk / 4)
        flushPending();
}

void SafeFile::commit()
{
    if (!file_.isOpen())
        throw EInOutError(QStringLiteral("Die Datei %1 ist nicht geöffnet.").arg(target_));
    const auto fail = [this](int error) {
        return EInOutError(QStringLiteral("%1 kann nicht fertiggestellt werden: %2").arg(target_, systemReason(error)));
    };
    flushPending();
    const int fd = file_.handle();
    // The space reserved past the end is given back.
    if (::ftruncate(fd, written_) != 0 || ::fsync(fd) != 0)
        throw fail(errno);
    const QString destination = resolvedTarget(target_);
    struct stat old {};
    // An existing target keeps its permission bits; a new one gets 0666 minus the umask rather
    // than mkstemp's 0600.
    const mode_t mode = ::stat(QFile::encodeName(destination).constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(fd, mode) != 0)
        throw fail(errno);
    file_.close();
    if (::rename(QFile::encodeName(privatePath_).constData(), QFile::encodeName(destination).constData()) != 0)
        throw fail(errno);
    privatePath_.clear();
    onSignal_.release();
}

QString SafeFile::abandon(const QString& keptName) noexcept
{
    QString kept;
    try {
        if (file_.isOpen()) {
            try {
                flushPending();
            } catch (...) {
                // What could not be written is not kept either.
            }
            file_.close();
        }
        if (!privatePath_.isEmpty()) {
            // A non-empty partial file is kept under keptName; if that rename fails, the private
            // name is returned instead.
            if (!keptName.isEmpty() && QFileInfo(privatePath_).size() > 0) {
                kept = keptName;
                if (std::rename(QFile::encodeName(privatePath_).constData(), QFile::encodeName(keptName).constData()) != 0)
                    kept = privatePath_;
            } else {
                QFile::remove(privatePath_);
            }
        }
    } catch (...) {
    }
    // Reached even after a failure; an empty name is returned when nothing was kept.
    privatePath_.clear();
    pending_.clear();
    onSignal_.release();
    return kept;
}

} // namespace platform
