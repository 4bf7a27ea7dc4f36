// Any bytes as the exported sheet: LoadFromCSV reads them into the grid.
#include "grid/FullGrid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The application is made once for all inputs, on the offscreen platform so that no display is
    // needed. argc and argv are static because QApplication keeps referring to them.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    // The directory lives for the whole fuzzing run, so each input overwrites the same file.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tmp.csv"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    TFullGrid grid;
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.LoadFromCSV(path, QChar(u';'));
    // Every cell is read after loading, so faults in cell access are reached too, not only faults
    // in parsing.
    for (int r = 0; r <= grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount() + 1; ++c)
            (void)grid.Cells(c, r);
    return 0;
}
