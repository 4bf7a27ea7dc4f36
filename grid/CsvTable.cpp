#include "grid/CsvTable.h"

#include <algorithm>
#include <vector>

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
        line_.clear();
    }
    void beginLine(int row, int fieldCount) override
    {
        cells_.resize(std::max(cells_.colCount(), fieldCount), std::max(cells_.rowCount(), row + 1));
    }
    // The fields of a line are gathered and stored at its end, each row
    // in storage just as long as its last non-empty cell.
    void field(int column, int row, QString text) override
    {
        if (column >= cells_.colCount()) {
            cells_.setCell(column, row, text);
            return;
        }
        if (line_.size() <= static_cast<size_t>(column))
            line_.resize(static_cast<size_t>(column) + 1);
        line_[static_cast<size_t>(column)] = std::move(text);
    }
    void endLine(int row) override
    {
        cells_.setRow(row, line_);
        line_.clear();
    }

private:
    GridCells& cells_;
    int minimumColumns_;
    std::vector<QString> line_;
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
