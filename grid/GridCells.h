#pragma once
// The text of a grid's cells. Cells inside the grid's counts live in a
// vector of rows (each row only as long as its last written cell); cells
// written outside the counts live in a side map, so that any non-negative
// index can be written without allocating the rectangle up to it.

#include <QString>

#include <map>
#include <vector>

namespace gridstore {

class GridCells {
public:
    // Extent of the dense part: the grid's ColCount and RowCount.
    int colCount() const { return cols_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    const QString& cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // Sets the cells of row `row` from column 0 on to `texts`, as setCell
    // does one by one inside the column count; texts past it, and a row
    // outside the row count, are left out. A row that was empty takes
    // exactly the room its last non-empty text needs. `texts` is left with
    // emptied strings.
    void setRow(int row, std::vector<QString>& texts);

    // New counts. Rows and columns that fall away are emptied (also their
    // cells beyond the other count); cells written outside the old counts that
    // come to lie inside the new ones keep their text.
    void resize(int cols, int rows);

    // Moves row `from` to index `to`, the rows between shifting by one; only
    // the cells inside the column count move.
    void moveRow(int from, int to);
    // The same for columns, in every row inside the row count.
    void moveColumn(int from, int to);
    // Empties the cells of one row from column `firstCol` to the column count.
    void clearRow(int row, int firstCol = 0);

private:
    using Row = std::vector<QString>;
    Row* denseRow(int row) { return row < rowCount() ? &rows_[static_cast<size_t>(row)] : nullptr; }
    void absorbOutside(int fromCol, int toCol, int fromRow, int toRow);

    int cols_ = 0;
    std::vector<Row> rows_;
    // row -> column -> text, for cells outside the counts.
    std::map<int, std::map<int, QString>> outside_;
};

} // namespace gridstore
