// Loading CSV files into the grid.
#include "grid/CsvLine.h"
#include "grid/FullGrid.h"
#include "grid/TextFileWriter.h"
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

namespace {

// The file name with the extension of its last path component replaced by ".csv".
QString csvFileName(const QString& fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return (dot > slash ? fileName.left(dot) : fileName) + QStringLiteral(".csv");
}

} // namespace

void TFullGrid::SaveToCSV(const QString& FileName, QChar Separator)
{
    TextFileWriter out(csvFileName(FileName));
    const int total = RowCount() * ColCount();
    if (OnSaveProgress)
        OnSaveProgress(this, 0, total);
    QString line;
    for (int r = 0; r < RowCount(); ++r) {
        line.clear();
        for (int c = 0; c < ColCount(); ++c) {
            if (OnSaveProgress)
                OnSaveProgress(this, r * ColCount() + c, total);
            line += csv::quoteField(Cells(c, r), Separator);
            if (c < ColCount() - 1)
                line += Separator;
        }
        out.writeLine(line);
    }
    out.close();
    if (OnSaveProgress)
        OnSaveProgress(this, total, total);
}
