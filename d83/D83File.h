#pragma once
// The request file: byte lines of 80 characters, each ended by CR LF, with
// every line's output checked at once.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace d83 {

class D83File {
public:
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
    // Ends the line with CR LF and writes it out; a failed output throws
    // platform::EInOutError, and the line counts as not written.
    void endLine();
    // Closing a file that is not open does nothing; failures are ignored.
    void close() noexcept;

private:
    QFile file_;
    QByteArray line_;
    bool emptyBeforeFirstWrite_ = false;
};

}  // namespace d83
