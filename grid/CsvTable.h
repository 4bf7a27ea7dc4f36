#pragma once
// The rows of a CSV file without a widget: what the conversion reads after
// loading the exported sheet. It loads through the same code as
// TFullGrid::LoadFromCSV and keeps its cells in the same store, so a table
// made with minimumColumns c holds, cell for cell and in both counts, what a
// grid with no fixed rows, RowCountMin 0 and ColCount c holds after loading
// the same file.

#include "grid/CsvFileReader.h"
#include "grid/GridCells.h"

#include <QChar>
#include <QString>

namespace gridstore {

class CsvTable {
public:
    // `minimumColumns` (at least 1) is the column count every load starts from.
    explicit CsvTable(int minimumColumns = 1);

    // Empties the table and loads the file, one row per line and one column
    // per field (see readCsvFile). A name that is no file leaves the table
    // as it was; a file that cannot be opened leaves it empty.
    void load(const QString& path, QChar separator, const CsvProgress& progress = {});

    // The text of a cell; empty for a cell the file did not fill and for
    // any cell past the end or at a negative index. A field found after a
    // quote left open is kept even where it lies beyond columnCount().
    const QString& cell(int column, int row) const { return cells_.cell(column, row); }

    // After a load: the number of lines read, but at least 1, since an
    // empty file (or one that could not be opened) gives one empty row.
    // Before any load: 1.
    int rowCount() const { return cells_.rowCount(); }
    // After a load: the largest field count of any line (csv::fieldCount),
    // but at least minimumColumns.
    int columnCount() const { return cells_.colCount(); }

private:
    int minimumColumns_;
    GridCells cells_;
};

} // namespace gridstore
