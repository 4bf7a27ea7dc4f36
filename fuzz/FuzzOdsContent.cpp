// Any bytes as the content part of an .ods file: opening either succeeds
// or fails with our error, never crashes or hangs.
#include "OpenAndRead.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const char mimetype[] = "application/vnd.oasis.opendocument.spreadsheet";
    const QString path = dir.filePath(QStringLiteral("fuzz.ods"));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return 0;
    zip_file_add(archive, "mimetype", zip_source_buffer(archive, mimetype, sizeof mimetype - 1, 0), 0);
    zip_file_add(archive, "content.xml", zip_source_buffer(archive, data, size, 0), 0);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return 0;
    }
    fuzz::openAndRead(path);
    return 0;
}
