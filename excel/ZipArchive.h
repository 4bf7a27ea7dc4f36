#pragma once
// A zip archive opened read-only with libzip. Parts are read in bounded
// portions: the sizes an archive claims are never trusted for allocating.
// Failures are thrown as LoadFailure.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

#include "excel/LoadFailure.h"

struct zip;
struct zip_file;

namespace excel {

// One part, inflated while it is read; fails once more than its limit
// comes out. After a failed read, failure() says what went wrong.
class ZipPartDevice : public QIODevice {
public:
    ZipPartDevice(zip_file* file, QString name, qint64 maxBytes);
    ~ZipPartDevice() override;

    bool isSequential() const override { return true; }
    const std::optional<LoadFailure>& failure() const { return failure_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file* file_;
    QString name_;
    qint64 max_;
    qint64 total_ = 0;
    std::optional<LoadFailure> failure_;
};

class ZipArchive {
public:
    // Opens the archive; the file is never written.
    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Part names compare without regard to letter case, as package parts do.
    bool contains(const QString& partName) const;
    // The whole part, failing when it is longer than `maxBytes`.
    QByteArray read(const QString& partName, qint64 maxBytes) const;
    // The part as a sequential device.
    std::unique_ptr<ZipPartDevice> open(const QString& partName, qint64 maxBytes) const;

private:
    zip* archive_ = nullptr;
};

} // namespace excel
