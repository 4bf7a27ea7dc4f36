/*
 * Reads lines from a buffer that is refilled in 64 KiB chunks. readLine searches for LF from pos_;
 * when it finds none, it calls fill to append more, then returns a view into the buffer. fill
 * first drops the consumed prefix, so pos_ restarts at 0 and the buffer never holds more than the
 * unread tail plus one chunk.
 */
#include "grid/TextLineReader.h"

#include "platform/Errors.h"

namespace gridstore {
namespace {
constexpr qsizetype kChunk = 1 << 16;
constexpr char kCtrlZ = 26;
} // namespace

bool TextLineReader::open(const QString& fileName)
{
    file_.setFileName(fileName);
    buffer_.clear();
    pos_ = 0;
    atEnd_ = false;
    return file_.open(QIODevice::ReadOnly);
}

bool TextLineReader::fill()
{
    if (atEnd_)
        return false;
    // Dropping the bytes before pos_ keeps the buffer small however long the file is.
    buffer_.remove(0, pos_);
    pos_ = 0;
    const qsizetype old = buffer_.size();
    buffer_.resize(old + kChunk);
    const qint64 got = file_.read(buffer_.data() + old, kChunk);
    if (got < 0) {
        buffer_.truncate(old);
        throw platform::EInOutError(QStringLiteral("Fehler beim Lesen der Datei \"%1\": %2").arg(file_.fileName(), file_.errorString()));
    }
    buffer_.truncate(old + got);
    // Ctrl-Z ends the input as if the file ended there.
    const qsizetype eof = buffer_.indexOf(kCtrlZ, old);
    if (eof >= 0) {
        buffer_.truncate(eof);
        atEnd_ = true;
    } else if (got == 0) {
        atEnd_ = true;
    }
    // True only if bytes were added; a Ctrl-Z at the very start of a chunk adds none and ends the
    // input.
    return buffer_.size() > old;
}

bool TextLineReader::readLine(QByteArray& line)
{
    QByteArrayView view;
    if (!readLine(view))
        return false;
    line = view.toByteArray();
    return true;
}

bool TextLineReader::readLine(QByteArrayView& line)
{
    qsizetype searchFrom = pos_;
    qsizetype lf = buffer_.indexOf('\n', searchFrom);
    while (lf < 0) {
        // After fill, the unread tail starts at 0, so the size - pos_ bytes already searched are
        // skipped.
        searchFrom = buffer_.size() - pos_;
        if (!fill()) {
            if (pos_ >= buffer_.size())
                return false; // nothing left: no further (empty) line
            // A last line without LF runs to the buffer's end.
            lf = buffer_.size();
            break;
        }
        lf = buffer_.indexOf('\n', searchFrom);
    }
    line = QByteArrayView(buffer_.constData() + pos_, lf - pos_);
    pos_ = std::min(lf + 1, buffer_.size());
    if (!line.isEmpty() && line.back() == '\r')
        line.chop(1);
    if (line.contains('\r')) {
        withoutCr_.clear();
        for (char c : line)
            if (c != '\r')
                withoutCr_.append(c);
        // The view now points into withoutCr_, which the next call reuses.
        line = withoutCr_;
    }
    return true;
}

} // namespace gridstore
