// Loading and saving CSV files.
#include "grid/CsvFileReader.h"
#include "grid/CsvLine.h"
#include "grid/FullGrid.h"
#include "grid/TextFileWriter.h"

#include <algorithm>

namespace {

// Loading into the grid: the counts grow to every line's field count and
// line number and never shrink during a load.
class GridReceiver final : public gridstore::CsvReceiver {
public:
    explicit GridReceiver(TFullGrid& grid) : grid_(grid) {}

    void clear() override { grid_.Clear(); }
    void beginLine(int row, int fieldCount) override
    {
        if (grid_.ColCount() < fieldCount)
            grid_.setColCount(fieldCount);
        if (grid_.RowCount() < row + 1)
            grid_.setRowCount(row + 1);
    }
    void field(int column, int row, QString text) override { grid_.setCells(column, row, text); }

private:
    TFullGrid& grid_;
};

} // namespace

void TFullGrid::LoadFromCSV(const QString& FileName, QChar Separator)
{
    GridReceiver receiver(*this);
    gridstore::readCsvFile(FileName, Separator, receiver, [this](int Progression, int Total) {
        if (OnLoadProgress)
            OnLoadProgress(this, Progression, Total);
    });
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
    gridstore::TextFileWriter out(csvFileName(FileName));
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
