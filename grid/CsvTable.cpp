#include "grid/CsvTable.h"

#include <algorithm>

namespace gridstore {
namespace {

// The counts follow the file as a grid's do: they grow to every line's
// field count and line number and never shrink during a load.
class TableReceiver final : public CsvReceiver {
public:
    TableReceiver(GridCells& cells, int minimumColumns) : cells_(cells), minimumColumns_(minimumColumns) {}

    void clear() override
    {
        cells_ = GridCells();
        cells_.resize(minimumColumns_, 1);
    }
    void beginLine(int row, int fieldCount) override
    {
        cells_.resize(std::max(cells_.colCount(), fieldCount), std::max(cells_.rowCount(), row + 1));
    }
    void field(int column, int row, QString text) override { cells_.setCell(column, row, text); }

private:
    GridCells& cells_;
    int minimumColumns_;
};

} // namespace

CsvTable::CsvTable(int minimumColumns) : minimumColumns_(std::max(minimumColumns, 1))
{
    cells_.resize(minimumColumns_, 1);
}

void CsvTable::load(const QString& path, QChar separator, const CsvProgress& progress)
{
    TableReceiver receiver(cells_, minimumColumns_);
    readCsvFile(path, separator, receiver, progress);
}

} // namespace gridstore
