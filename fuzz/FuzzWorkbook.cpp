// Any bytes as an .xlsx file: opening either succeeds or fails with our
// error, never crashes or hangs.
#include "excel/Session.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.xlsx"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    auto app = excel::Registry::start(excel::kProgId);
    try {
        auto book = app->WorkbooksOpen(path);
        auto sheet = book->ActiveSheet();
        const int rows = sheet->UsedRangeRowCount();
        for (int r = 1; r <= rows && r <= 50; ++r)
            for (int c = 1; c <= 5; ++c)
                (void)sheet->CellText(r, c);
    } catch (const platform::Error&) {
    }
    app->Quit();
    return 0;
}
