#pragma once
// Small helpers shared by every test program.

#include <QByteArray>
#include <QString>

#include <sys/resource.h>

namespace testsupport {

// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);
// The SHA-256 of the file's bytes, to show that a file was left as it was;
// empty when it cannot be read.
QByteArray fileHash(const QString& path);
// Writes the bytes as the file's whole content; false when that fails.
bool writeFile(const QString& path, const QByteArray& bytes);

// Lets every file the process writes grow to `bytes` and no further while
// it lives, as a full disk would: a write beyond fails ("file too large").
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
};

} // namespace testsupport
