#pragma once
// Reads an 8-bit text file line by line the way the grid's file formats
// expect: a line ends at LF; CR characters are dropped (a CR before LF goes
// with the line break, a lone CR is removed from the line); a Ctrl-Z byte ends
// the input; a last line without a line break counts, a line break at the
// very end makes no extra line. Lines have no length limit.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace gridstore {

class TextLineReader {
public:
    // Opens the file; false when it cannot be opened for reading.
    bool open(const QString& fileName);
    // The next line, without its line break; false at the end of the input.
    // A read error raises platform::EInOutError.
    bool readLine(QByteArray& line);
    // The same without copying: the view stays valid until the next call.
    bool readLine(QByteArrayView& line);

private:
    bool fill();

    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool atEnd_ = false;
    QByteArray withoutCr_;
};

} // namespace gridstore
