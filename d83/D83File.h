#pragma once
// The request file: byte lines of 80 characters, each ended by CR LF, with
// every line's output checked at once.
//
// The records never go straight into the file the user chose: they are
// written safely (platform::SafeFile) and take the chosen name only once
// the last record is on disk (finish). Until then the chosen file keeps what
// it held before: a run that fails leaves no half-written file under that
// name, where a batch job or a colleague would send it on. The records of a
// failed run are kept beside it as "{name}.abgebrochen".

#include "d83/LineSink.h"
#include "platform/ExitCleanup.h"
#include "platform/SafeFile.h"

#include <QByteArray>
#include <QString>

namespace d83 {

class D83File : public LineSink {
public:
    ~D83File() override { close(); }

    // Opens `path` for a run. A new file is created at once (empty), as a
    // placeholder that keeps the name; it is removed again when the run
    // does not finish (abandon, close, a signal). An existing one is only
    // checked: it keeps its content until a run finishes. Throws platform::EInOutError with the reason in words when
    // the name is no regular file (a folder, a pipe, a device) or when the
    // file or its folder cannot be written. An open file is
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
    // Puts the records on disk and gives them the chosen name (with the
    // permissions of the file they replace); throws platform::EInOutError
    // when that fails, and abandon() then keeps the records beside the file.
    void finish();
    // Ends a run that did not finish: the chosen file stays as it was (a
    // placeholder made by open() is removed, as long as it is still that
    // empty file), and the records written so far are kept as
    // "{name}.abgebrochen". Returns that file's name, or an empty text when
    // no record was written.
    QString abandon() noexcept;
    // As abandon(), for whoever closes the file without asking.
    void close() noexcept { abandon(); }

    // The name under which the records of a failed run are kept.
    static QString abandonedName(const QString& path);

private:
    QString target_;
    bool open_ = false;
    QByteArray line_;
    platform::SafeFile records_;
    // The empty file open() created, while it stands for a run to come.
    platform::FileIdentity placeholder_;
    platform::CleanupGuard placeholderOnSignal_;
};

} // namespace d83
