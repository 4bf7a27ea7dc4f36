#pragma once
// Collects a text file line by line in code page 1252 with CR LF after every
// line, and saves it as a whole on close(). Until then the file on disk is
// untouched; failures raise platform::EInOutError.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace gridstore {

class TextFileWriter {
public:
    // Refuses at once a name that cannot take the file (see refuseUnsavableFile).
    explicit TextFileWriter(const QString& fileName);
    void writeLine(QStringView line);
    // Saves every line written; a failure to do so is raised here.
    void close();

private:
    QString fileName_;
    QByteArray bytes_;
};

} // namespace gridstore
