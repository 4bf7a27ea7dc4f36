#include "d83/D83File.h"

#include "platform/Errors.h"
#include "platform/FileWriting.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace d83 {
namespace {

constexpr qint64 kReserveChunk = 256 * 1024;

platform::EInOutError writeError(const QString& target, const QString& reason)
{
    return platform::EInOutError(QStringLiteral("Fehler beim Schreiben von %1: %2").arg(target, reason));
}

} // namespace

QString D83File::abandonedName(const QString& path)
{
    return path + QStringLiteral(".abgebrochen");
}

void D83File::open(const QString& path)
{
    close();
    const QString refusal = platform::outputRefusal(path);
    if (!refusal.isEmpty())
        throw platform::EInOutError(QStringLiteral("%1 kann nicht zum Schreiben geöffnet werden: %2").arg(path, refusal));
    if (platform::pathKind(path) == platform::PathKind::Missing) {
        // A new file exists from the moment it is chosen, empty until a run finishes.
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw platform::EInOutError(QStringLiteral("%1 kann nicht angelegt werden: %2").arg(path, created.errorString()));
    }
    target_ = path;
    open_ = true;
    reservedUpTo_ = 0;
    lineByLine_ = false;
    line_.clear();
    pending_.clear();
}

void D83File::write(QByteArrayView piece)
{
    line_.append(piece);
}

void D83File::startRecords()
{
    // The records go beside the file the name leads to, so that a link
    // keeps pointing at the finished file.
    recordsPath_ = platform::openSibling(platform::resolvedTarget(target_), file_);
    written_ = 0;
}

bool D83File::reserveFor(qint64 bytes)
{
    const qint64 end = written_ + pending_.size() + bytes;
    if (end <= reservedUpTo_)
        return true;
    const qint64 upTo = end + kReserveChunk;
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(upTo) > limit.rlim_cur)
        return false;
    if (::fallocate(file_.handle(), FALLOC_FL_KEEP_SIZE, reservedUpTo_, upTo - reservedUpTo_) != 0)
        return false;
    reservedUpTo_ = upTo;
    return true;
}

void D83File::writeBlock(const QByteArray& bytes)
{
    const int error = platform::writeAll(file_.handle(), bytes);
    if (error == 0) {
        written_ += bytes.size();
        return;
    }
    // What was written in part is taken back, so that the file holds whole lines only.
    if (::ftruncate(file_.handle(), written_) == 0)
        ::lseek(file_.handle(), written_, SEEK_SET);
    throw writeError(target_, platform::systemReason(error));
}

void D83File::flushPending()
{
    if (pending_.isEmpty())
        return;
    QByteArray block;
    block.swap(pending_);
    writeBlock(block);
}

void D83File::endLine()
{
    QByteArray line;
    line.swap(line_);
    if (!open_)
        throw platform::EInOutError(QStringLiteral("Die Ausgabedatei ist nicht geöffnet."));
    if (!file_.isOpen())
        startRecords();
    line.append("\r\n", 2);
    if (!lineByLine_ && !reserveFor(line.size())) {
        lineByLine_ = true;
        flushPending();
    }
    if (lineByLine_) {
        writeBlock(line);
        return;
    }
    pending_.append(line);
    if (pending_.size() >= kReserveChunk / 4)
        flushPending();
}

void D83File::commit()
{
    // A file without records still gets them: an empty run is a finished run.
    if (!file_.isOpen())
        startRecords();
    flushPending();
    // The space reserved past the end is given back.
    if (::ftruncate(file_.handle(), written_) != 0)
        throw writeError(target_, platform::systemReason(errno));
    platform::commitSibling(file_, recordsPath_, platform::resolvedTarget(target_));
    recordsPath_.clear();
}

void D83File::finish()
{
    if (!open_)
        return;
    commit();
    open_ = false;
    line_.clear();
}

QString D83File::abandon() noexcept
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
        if (!recordsPath_.isEmpty()) {
            if (QFileInfo(recordsPath_).size() > 0) {
                kept = abandonedName(target_);
                if (std::rename(QFile::encodeName(recordsPath_).constData(), QFile::encodeName(kept).constData()) != 0)
                    kept = recordsPath_;
            } else {
                QFile::remove(recordsPath_);
            }
        }
    } catch (...) {
    }
    recordsPath_.clear();
    pending_.clear();
    line_.clear();
    open_ = false;
    return kept;
}

} // namespace d83
