#include "d83/D83File.h"

#include "platform/Errors.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/resource.h>

namespace d83 {
namespace {

constexpr qint64 kReserveChunk = 256 * 1024;

platform::EInOutError writeError(const QFile& file, const QString& reason)
{
    return platform::EInOutError(QStringLiteral("Fehler beim Schreiben von %1: %2").arg(file.fileName(), reason));
}

} // namespace

void D83File::open(const QString& path)
{
    close();
    file_.setFileName(path);
    const QFileInfo info(path);
    const bool regular = !info.exists() || info.isFile();
    const bool keepUntilWritten = info.exists() && info.isFile();
    const QIODevice::OpenMode mode =
        keepUntilWritten ? (QIODevice::ReadWrite | QIODevice::Unbuffered) : (QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!file_.open(mode))
        throw platform::EInOutError(QStringLiteral("%1 kann nicht zum Schreiben geöffnet werden: %2").arg(path, file_.errorString()));
    emptyBeforeFirstWrite_ = keepUntilWritten;
    lineByLine_ = !regular;
    reservedUpTo_ = 0;
    line_.clear();
    pending_.clear();
}

void D83File::write(QByteArrayView piece)
{
    line_.append(piece);
}

bool D83File::reserveFor(qint64 bytes)
{
    const qint64 end = file_.pos() + pending_.size() + bytes;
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
    const qint64 start = file_.pos();
    const qint64 written = file_.write(bytes);
    if (written == bytes.size())
        return;
    const QString reason = file_.errorString();
    // What was written in part is taken back, so that the file holds whole lines only.
    if (written > 0 && file_.resize(start))
        file_.seek(start);
    throw writeError(file_, reason);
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
    if (!file_.isOpen())
        throw platform::EInOutError(QStringLiteral("Die Ausgabedatei ist nicht geöffnet."));
    if (emptyBeforeFirstWrite_) {
        if (!file_.resize(0))
            throw platform::EInOutError(QStringLiteral("%1 kann nicht geleert werden: %2").arg(file_.fileName(), file_.errorString()));
        file_.seek(0);
        emptyBeforeFirstWrite_ = false;
    }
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

void D83File::finish()
{
    if (!file_.isOpen())
        return;
    flushPending();
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        throw writeError(file_, file_.errorString());
}

void D83File::close() noexcept
{
    try {
        flushPending();
    } catch (...) {
        // Closing reports nothing; a run reports its failures through finish().
    }
    pending_.clear();
    line_.clear();
    emptyBeforeFirstWrite_ = false;
    if (file_.isOpen())
        file_.close();
}

} // namespace d83
