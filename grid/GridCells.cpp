/*
 * Keeps cell text in two places. Rows inside the counts are vectors that grow only as far as their
 * last non-empty write, and cells beyond the counts go into a sorted side map. cell and setCell
 * choose the place by comparing against the counts. resize first cuts both places down, then pulls
 * side-map cells that now lie inside into the rows. Row and column moves rotate the dense rows
 * only.
 */
#include "grid/GridCells.h"

#include <algorithm>
#include <iterator>

namespace gridstore {
namespace {
const QString& emptyText()
{
    // One shared empty string lets cell return a reference even for cells that hold nothing.
    static const QString empty;
    return empty;
}
} // namespace

const QString& GridCells::cell(int col, int row) const
{
    if (col < 0 || row < 0)
        return emptyText();
    if (col < cols_ && row < rowCount()) {
        const Row& r = rows_[static_cast<size_t>(row)];
        return static_cast<size_t>(col) < r.size() ? r[static_cast<size_t>(col)] : emptyText();
    }
    const auto rowIt = outside_.find(row);
    if (rowIt == outside_.end())
        return emptyText();
    const auto colIt = rowIt->second.find(col);
    return colIt == rowIt->second.end() ? emptyText() : colIt->second;
}

void GridCells::setCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0)
        return;
    if (col < cols_ && row < rowCount()) {
        Row& r = rows_[static_cast<size_t>(row)];
        // An empty write past the row's end stores nothing, so a row never grows for empty text.
        if (static_cast<size_t>(col) >= r.size()) {
            if (text.isEmpty())
                return;
            if (r.capacity() == 0)
                r.reserve(static_cast<size_t>(cols_)); // one allocation for a row filled left to right
            r.resize(static_cast<size_t>(col) + 1);
        }
        r[static_cast<size_t>(col)] = text;
        return;
    }
    // Empty text erases the map entry, and the row's map once that is empty, so the side map holds
    // only non-empty text.
    if (text.isEmpty()) {
        const auto rowIt = outside_.find(row);
        if (rowIt != outside_.end()) {
            rowIt->second.erase(col);
            if (rowIt->second.empty())
                outside_.erase(rowIt);
        }
        return;
    }
    outside_[row][col] = text;
}

void GridCells::setRow(int row, std::vector<QString>& texts)
{
    Row* r = row >= 0 ? denseRow(row) : nullptr;
    if (r == nullptr)
        return;
    // Example: cols_ 5, an empty row and seven texts whose fourth and fifth are empty. n stops at
    // 3 and the row grows to 3. Texts 0 to 2 are moved in, 3 and 4 are skipped as past the row's
    // end, and 5 and 6 are never touched.
    size_t n = std::min(texts.size(), static_cast<size_t>(cols_));
    const size_t given = n;
    while (n > r->size() && texts[n - 1].isEmpty())
        --n; // empty texts past the row's end are not stored
    if (n > r->size()) {
        Row grown;
        grown.reserve(n);
        // The row is rebuilt in a vector reserved to exactly n, so its capacity matches its size.
        std::move(r->begin(), r->end(), std::back_inserter(grown));
        grown.resize(n);
        r->swap(grown);
    }
    for (size_t c = 0; c < given; ++c) {
        if (c < r->size())
            (*r)[c] = std::move(texts[c]);
    }
}

void GridCells::resize(int cols, int rows)
{
    const int oldCols = cols_;
    const int oldRows = rowCount();

    // Rows that fall away are emptied entirely.
    if (rows < oldRows) {
        rows_.resize(static_cast<size_t>(rows));
        // Map rows in [rows, oldRows) belonged to dense rows that fall away. Map rows at or past
        // oldRows were already outside and keep their text.
        outside_.erase(outside_.lower_bound(rows), outside_.lower_bound(oldRows));
    }
    // Columns that fall away are emptied in every row.
    if (cols < oldCols) {
        for (Row& r : rows_)
            if (r.size() > static_cast<size_t>(cols))
                r.resize(static_cast<size_t>(cols));
        for (auto it = outside_.begin(); it != outside_.end();) {
            auto& byCol = it->second;
            byCol.erase(byCol.lower_bound(cols), byCol.lower_bound(oldCols));
            it = byCol.empty() ? outside_.erase(it) : std::next(it);
        }
    }

    cols_ = cols;
    if (rows > oldRows)
        rows_.resize(static_cast<size_t>(rows));
    if (outside_.empty())
        return;
    // Cells written outside the old counts that now lie inside move in.
    if (cols > oldCols)
        absorbOutside(oldCols, cols, 0, std::min(oldRows, rows));
    if (rows > oldRows)
        absorbOutside(0, cols, oldRows, rows);
}

void GridCells::absorbOutside(int fromCol, int toCol, int fromRow, int toRow)
{
    for (auto it = outside_.lower_bound(fromRow); it != outside_.end() && it->first < toRow;) {
        auto& byCol = it->second;
        Row& r = rows_[static_cast<size_t>(it->first)];
        for (auto c = byCol.lower_bound(fromCol); c != byCol.end() && c->first < toCol;) {
            if (r.size() <= static_cast<size_t>(c->first))
                r.resize(static_cast<size_t>(c->first) + 1);
            r[static_cast<size_t>(c->first)] = std::move(c->second);
            c = byCol.erase(c);
        }
        it = byCol.empty() ? outside_.erase(it) : std::next(it);
    }
}

// Rotation example: moving row 1 to 3 turns a, b, c, d into a, c, d, b. Side-map cells stay where
// they are.
void GridCells::moveRow(int from, int to)
{
    const int n = rowCount();
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return;
    auto first = rows_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void GridCells::moveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= cols_ || to >= cols_)
        return;
    const size_t needed = static_cast<size_t>(std::max(from, to)) + 1;
    for (Row& r : rows_) {
        // A row this short is empty from min(from, to) on, so rotating it would change nothing.
        if (r.size() <= static_cast<size_t>(std::min(from, to)))
            continue; // both cells empty, nothing between them to shift
        if (r.size() < needed)
            r.resize(needed);
        auto first = r.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    }
}

void GridCells::clearRow(int row, int firstCol)
{
    Row* r = denseRow(row);
    if (r == nullptr)
        return;
    // Only dense cells are emptied; side-map cells of this row stay.
    if (firstCol <= 0)
        r->clear();
    else if (r->size() > static_cast<size_t>(firstCol))
        r->resize(static_cast<size_t>(firstCol));
}

} // namespace gridstore
