#pragma once
// Writes a text file line by line in code page 1252 with CR LF after every
// line. Creating, writing and closing failures raise platform::EInOutError.

#include <QFile>
#include <QString>

class TextFileWriter {
public:
    // Creates the file (an existing one is overwritten).
    explicit TextFileWriter(const QString& fileName);
    void writeLine(QStringView line);
    // Flushes and closes; a failure to do so is raised here.
    void close();

private:
    [[noreturn]] void fail();

    QFile file_;
};
