/*
 * Opens a workbook's zip file read-only through libzip and hands out its parts. open() gives a
 * ZipPartDevice that inflates on each read and counts the bytes against the caller's limit. read()
 * pulls a whole part through that same device in 64 KiB portions. libzip error codes become
 * LoadFailure reasons: not found, no workbook, unreadable, encrypted, or damaged with libzip's own
 * message.
 */
#include "excel/ZipArchive.h"

#include "excel/LoadFailure.h"

#include <QFile>

#include <zip.h>

namespace excel {
namespace {

QString zipErrorText(int code)
{
    // The zip_error_t is filled from the bare code only to get libzip's message for it, and it is
    // released again before returning.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

ZipPartDevice::ZipPartDevice(zip_file* file, QString name, qint64 maxBytes) : file_(file), name_(std::move(name)), max_(maxBytes)
{
    // Unbuffered, so QIODevice keeps no read-ahead of its own and every read reaches readData,
    // where the bytes are counted.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ZipPartDevice::~ZipPartDevice()
{
    zip_fclose(file_);
}

qint64 ZipPartDevice::readData(char* data, qint64 maxSize)
{
    // Once a read has failed, every later read fails as well, and failure_ keeps the first cause.
    if (failure_)
        return -1;
    const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
    if (n < 0) {
        failure_ = damaged(QStringLiteral("Der Teil \"%1\" lässt sich nicht entpacken (%2).")
                               .arg(name_, QString::fromLocal8Bit(zip_file_strerror(file_))));
        setErrorString(failure_->detail());
        return -1;
    }
    total_ += n;
    // The limit is checked after the portion has come out. With 1 MiB allowed and 64 KiB reads,
    // the 17th read brings total_ to 1114112 and fails; the message shows 1048576 >> 20 = 1 MB.
    if (total_ > max_) {
        failure_ =
            LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Der Teil \"%1\" ist größer als %2 MB.").arg(name_).arg(max_ >> 20));
        setErrorString(failure_->detail());
        return -1;
    }
    return n;
}

ZipArchive::ZipArchive(const QString& path)
{
    int code = 0;
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (archive_)
        return;
    switch (code) {
    case ZIP_ER_NOENT:
        throw LoadFailure(LoadFailure::Reason::NotFound);
    case ZIP_ER_NOZIP: {
        // A file that starts like a zip but has no directory at its end
        // has been cut short.
        QFile file(path);
        // A file that cannot be opened here, or whose first four bytes differ, is reported as no
        // workbook at all.
        if (file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4))
            throw damaged(QStringLiteral("Das Zip-Archiv ist unvollständig, sein Inhaltsverzeichnis fehlt."));
        throw LoadFailure(LoadFailure::Reason::NotWorkbook);
    }
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
        throw LoadFailure(LoadFailure::Reason::Unreadable, zipErrorText(code));
    default:
        throw damaged(QStringLiteral("Das Zip-Archiv ist fehlerhaft (%1).").arg(zipErrorText(code)));
    }
}

ZipArchive::~ZipArchive()
{
    zip_discard(archive_); // read-only: nothing to write back
}

bool ZipArchive::contains(const QString& partName) const
{
    // Part names go to libzip as UTF-8, and the lookup ignores letter case.
    return zip_name_locate(archive_, partName.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

std::unique_ptr<ZipPartDevice> ZipArchive::open(const QString& partName, qint64 maxBytes) const
{
    const zip_int64_t index = zip_name_locate(archive_, partName.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        throw damaged(QStringLiteral("Der Teil \"%1\" fehlt.").arg(partName));
    zip_file* file = zip_fopen_index(archive_, zip_uint64_t(index), 0);
    if (!file) {
        // The error is taken from the archive after the failed open. Password and encryption codes
        // count as an encrypted workbook, not a damaged one.
        const int code = zip_error_code_zip(zip_get_error(archive_));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            throw LoadFailure(LoadFailure::Reason::Encrypted);
        throw damaged(QStringLiteral("Der Teil \"%1\" lässt sich nicht öffnen (%2).").arg(partName, zipErrorText(code)));
    }
    return std::make_unique<ZipPartDevice>(file, partName, maxBytes);
}

QByteArray ZipArchive::read(const QString& partName, qint64 maxBytes) const
{
    std::unique_ptr<ZipPartDevice> device = open(partName, maxBytes);
    QByteArray all;
    char buffer[65536];
    for (;;) {
        const qint64 n = device->read(buffer, sizeof buffer);
        if (n < 0)
            throw device->failure().value_or(damaged(device->errorString()));
        if (n == 0)
            break;
        all.append(buffer, n);
    }
    return all;
}

} // namespace excel
