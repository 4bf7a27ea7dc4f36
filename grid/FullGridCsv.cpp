// Loading CSV files into the grid.
#include "grid/CsvLine.h"
#include "grid/FullGrid.h"
#include "grid/TextLineReader.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

void TFullGrid::LoadFromCSV(const QString& FileName, QChar Separator)
{
    if (!QFileInfo(FileName).isFile())
        return;
    Clear();

    int Total = 0;
    {
        QFile bytes(FileName);
        if (bytes.open(QIODevice::ReadOnly))
            Total = static_cast<int>(std::min<qint64>(bytes.size(), std::numeric_limits<int>::max()));
    }
    int Progression = 0;

    TextLineReader reader;
    if (!reader.open(FileName))
        return;

    QByteArrayView raw;
    int n = 0;
    while (reader.readLine(raw)) {
        const QString s = platform::fromCp1252(raw);
        Progression += static_cast<int>(s.size()) + 2;
        if (OnLoadProgress)
            OnLoadProgress(this, Progression, Total);

        const int k = csv::fieldCount(s, Separator);
        if (ColCount() < k)
            setColCount(k);
        ++n;
        if (RowCount() < n)
            setRowCount(n);
        const int R = n - 1;
        csv::split(s, Separator, [this, R](int col, QString text) { setCells(col, R, text); });
    }
    if (OnLoadProgress)
        OnLoadProgress(this, Total, Total);
}
