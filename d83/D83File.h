#pragma once
// The request file: byte lines of 80 characters, each ended by CR LF, with
// every line's output checked at once.
//
// Lines are collected in a buffer and written in blocks, but only while
// the disk space for them has been reserved beforehand: a line is accepted
// only where its write cannot fail for want of space. Where space cannot be
// reserved (a full disk, a file size limit, a device), every line is
// written on its own and checked at its line end.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace d83 {

class D83File {
public:
    ~D83File() { close(); }

    // Opens `path` for writing. A new file is created at once (empty). An
    // existing file is only checked for writing: it keeps its content until
    // the first record is written, so that choosing a name and going back
    // leaves it as it was. Throws platform::EInOutError when the file cannot
    // be opened for writing. An open file is closed first.
    void open(const QString& path);
    bool isOpen() const { return file_.isOpen(); }
    QString fileName() const { return file_.fileName(); }

    // Appends a piece to the current line.
    void write(QByteArrayView piece);
    // Ends the line with CR LF; a failed output throws platform::EInOutError,
    // and the line counts as not written.
    void endLine();
    // Writes out what is buffered and closes the file; throws
    // platform::EInOutError when that fails.
    void finish();
    // Writes out what is buffered and closes; failures are ignored. Closing
    // a file that is not open does nothing.
    void close() noexcept;

private:
    void writeBlock(const QByteArray& bytes);
    void flushPending();
    bool reserveFor(qint64 bytes);

    QFile file_;
    QByteArray line_;
    QByteArray pending_;
    qint64 reservedUpTo_ = 0;
    bool lineByLine_ = false;
    bool emptyBeforeFirstWrite_ = false;
};

} // namespace d83
