/*
 * Reads, hashes and writes whole files for tests, and limits the size of files the process may
 * write for as long as a FileSizeLimit lives.
 */
#include "TestSupport.h"

#include <csignal>

#include <QCryptographicHash>
#include <QFile>

namespace testsupport {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when every byte was written; a short write, as under FileSizeLimit, gives false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Ignored, the signal lets the write fail instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the old pair is kept for the destructor to restore.
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &old_);
}

} // namespace testsupport
