/*
 * Implements CellSource over a map from (row, column) to cell, filled through put. put also tracks
 * the largest row and column for lastRow and lastColumn. The constructor numbers rows and columns
 * from 1.
 */
#pragma once
// A sheet held in a map, for tests: rows given as lists of cells, a cell
// written as text, or as a number with a leading '#' ("#12.5").

#include "sheet/CellSource.h"

#include <QList>
#include <QStringList>

#include <map>

class MemorySheet : public sheet::CellSource {
public:
    // An empty list still takes a row number, so {} leaves that row blank.
    MemorySheet(std::initializer_list<QStringList> rows)
    {
        int row = 0;
        for (const QStringList& cells : rows) {
            ++row;
            for (int column = 1; column <= cells.size(); ++column)
                put(row, column, cells[column - 1]);
        }
    }
    void put(int row, int column, const QString& written)
    {
        // Empty texts store nothing, so they never raise lastRow or lastColumn and read back as a
        // default cell.
        if (written.isEmpty())
            return;
        sheet::SheetCell cell;
        if (written.startsWith(QLatin1Char('#'))) {
            cell.kind = sheet::SheetCell::Kind::Number;
            // "#12.5" becomes a Number cell with the text "12.5".
            cell.text = written.mid(1);
        } else {
            cell.kind = sheet::SheetCell::Kind::Text;
            cell.text = written;
        }
        cells_[{row, column}] = cell;
        lastRow_ = std::max(lastRow_, row);
        lastColumn_ = std::max(lastColumn_, column);
    }
    int lastRow() const override { return lastRow_; }
    int lastColumn() const override { return lastColumn_; }
    sheet::SheetCell cell(int row, int column) const override
    {
        const auto found = cells_.find({row, column});
        // A position never written gives a default SheetCell.
        return found == cells_.end() ? sheet::SheetCell{} : found->second;
    }

private:
    std::map<std::pair<int, int>, sheet::SheetCell> cells_;
    int lastRow_ = 0;
    int lastColumn_ = 0;
};
