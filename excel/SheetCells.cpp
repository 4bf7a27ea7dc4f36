/*
 * Keeps a worksheet's cells in rows sorted by number, each row's cells sorted by column. Because
 * of that order, put and find locate a row and then a cell by binary search, while input that
 * arrives in order is simply appended. Texts go into a pool that cells refer to by index, and
 * PooledTexts puts a hash from text to index in front of addString so a repeated text gets the
 * index of its first copy. All state sits behind d, so a non-const call may copy a shared store
 * before changing it.
 */
#include "excel/SheetCells.h"

#include <algorithm>

namespace excel {

SheetCells::SheetCells() : d(new Data) {}

std::uint32_t SheetCells::addString(const QString& text)
{
    d->strings.append(text);
    // The new text is the last one, so its index is size minus 1: the first text added to an empty
    // pool gets 0.
    return static_cast<std::uint32_t>(d->strings.size() - 1);
}

std::uint32_t PooledTexts::add(const QString& text)
{
    const auto known = indexes_.constFind(text);
    if (known != indexes_.constEnd())
        return *known;
    const std::uint32_t index = cells_.addString(text);
    indexes_.insert(cells_.string(index), index); // the key shares the pool's text
    return index;
}

const QString& SheetCells::string(std::uint32_t index) const
{
    // An index past the pool gives this empty text rather than failing, and being static it keeps
    // the returned reference valid.
    static const QString none;
    return index < static_cast<std::uint64_t>(d->strings.size()) ? d->strings.at(index) : none;
}

Row& SheetCells::rowFor(int number)
{
    auto& rows = d->rows;
    // Rows nearly always arrive in order: append without searching.
    if (rows.empty() || rows.back().number < number) {
        rows.push_back(Row{number, {}});
        return rows.back();
    }
    // Out of order, so a binary search finds the first row not below number, and a new row is
    // inserted there unless that row already has the number. With rows 1, 5, 9, number 5 returns
    // the existing row and number 6 is inserted between 5 and 9.
    auto it = std::lower_bound(rows.begin(), rows.end(), number, [](const Row& r, int n) { return r.number < n; });
    if (it == rows.end() || it->number != number)
        it = rows.insert(it, Row{number, {}});
    return *it;
}

void SheetCells::dropRow(int number)
{
    auto& rows = d->rows;
    auto it = std::lower_bound(rows.begin(), rows.end(), number, [](const Row& r, int n) { return r.number < n; });
    // Only a row without cells is erased, so a call for a row that still holds cells changes
    // nothing.
    if (it != rows.end() && it->number == number && it->cells.empty())
        rows.erase(it);
}

void SheetCells::put(int row, const Cell& cell)
{
    if (cell.kind == CellKind::Empty) {
        if (!find(row, cell.column))
            return; // nothing to remove; do not detach a shared store for nothing
        // find has shown the row and cell exist, so rowFor returns the row without inserting and
        // the lower_bound below lands on that cell.
        Row& r = rowFor(row);
        auto it = std::lower_bound(r.cells.begin(), r.cells.end(), cell.column, [](const Cell& c, int col) { return c.column < col; });
        r.cells.erase(it);
        // A row left without cells is removed, so every kept row holds a cell, which isEmpty,
        // firstRow and lastRow rely on.
        if (r.cells.empty())
            dropRow(row);
        return;
    }
    Row& r = rowFor(row);
    auto& cells = r.cells;
    // A cell beyond the row's last column is appended; otherwise a cell in the same column is
    // overwritten, else the new cell is inserted at its sorted place.
    if (cells.empty() || cells.back().column < cell.column) {
        cells.push_back(cell);
        return;
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), cell.column, [](const Cell& c, int col) { return c.column < col; });
    if (it != cells.end() && it->column == cell.column)
        *it = cell;
    else
        cells.insert(it, cell);
}

const Cell* SheetCells::find(int row, int column) const
{
    const auto& rows = d->rows;
    auto r = std::lower_bound(rows.begin(), rows.end(), row, [](const Row& x, int n) { return x.number < n; });
    if (r == rows.end() || r->number != row)
        return nullptr;
    auto c = std::lower_bound(r->cells.begin(), r->cells.end(), column, [](const Cell& x, int col) { return x.column < col; });
    if (c == r->cells.end() || c->column != column)
        return nullptr;
    return &*c;
}

int SheetCells::lastColumn() const
{
    // Starting at 0 makes a sheet without rows give 0; a row's last cell holds its highest column
    // because cells are kept sorted.
    int last = 0;
    for (const Row& r : d->rows)
        if (!r.cells.empty())
            last = std::max(last, int(r.cells.back().column));
    return last;
}

qsizetype SheetCells::cellCount() const
{
    qsizetype n = 0;
    for (const Row& r : d->rows)
        n += qsizetype(r.cells.size());
    return n;
}

} // namespace excel
