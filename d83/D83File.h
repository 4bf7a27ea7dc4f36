#pragma once
// The request file: byte lines of 80 characters, each ended by CR LF, with
// every line's output checked at once.
//
// The records never go straight into the file the user chose. They are
// written into a new private file beside it, which takes the chosen name
// only once the last record is on disk (finish). Until then the chosen file
// keeps what it held before: a run that fails leaves no half-written file
// under that name, where a batch job or a colleague would send it on. The
// records of a failed run are kept beside it as "{name}.abgebrochen".
//
// Lines are collected in a buffer and written in blocks, but only while
// the disk space for them has been reserved beforehand: a line is accepted
// only where its write cannot fail for want of space. Where space cannot be
// reserved (a full disk, a file size limit), every line is written on its
// own and checked at its line end.

#include "d83/LineSink.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace d83 {

class D83File : public LineSink {
public:
    ~D83File() override { close(); }

    // Opens `path` for a run. A new file is created at once (empty); an
    // existing one is only checked: it keeps its content until a run
    // finishes. Throws platform::EInOutError, naming the file and the
    // reason, when the name is no regular file (a folder, a pipe, a device)
    // or when the file or its folder cannot be written. An open file is
    // closed first.
    void open(const QString& path);
    bool isOpen() const { return open_; }
    // The name the user chose.
    QString fileName() const { return target_; }

    // One whole line: write() and endLine().
    void writeLine(QByteArrayView line) override
    {
        write(line);
        endLine();
    }
    // Appends a piece to the current line.
    void write(QByteArrayView piece);
    // Ends the line with CR LF; a failed output throws platform::EInOutError,
    // and the line counts as not written.
    void endLine();
    // Writes out what is buffered, puts the records on disk and gives them
    // the chosen name (with the permissions of the file they replace);
    // throws platform::EInOutError when that fails; abandon() then keeps
    // the records beside the file.
    void finish();
    // Ends a run that did not finish: the chosen file stays as it was, and
    // the records written so far are kept as "{name}.abgebrochen". Returns
    // that file's name, or an empty text when no record was written.
    QString abandon() noexcept;
    // As abandon(), for whoever closes the file without asking.
    void close() noexcept { abandon(); }

    // The name under which the records of a failed run are kept.
    static QString abandonedName(const QString& path);

private:
    void startRecords();
    void writeBlock(const QByteArray& bytes);
    void flushPending();
    bool reserveFor(qint64 bytes);
    void commit();

    QString target_;
    bool open_ = false;
    QFile file_;          // the private file the records go into
    QString recordsPath_; // its name while it exists
    QByteArray line_;
    QByteArray pending_;
    qint64 written_ = 0; // bytes of whole lines in the file
    qint64 reservedUpTo_ = 0;
    bool lineByLine_ = false;
};

} // namespace d83
