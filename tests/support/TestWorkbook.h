#pragma once
// Workbooks written at test time, so that every test workbook reads as
// code: cells are given by their sheet row (counted from 1) from column A
// on. The benchmark's large sheet is written row by row with
// WorkbookWriter's streaming mode instead.

#include "WorkbookCell.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace testsupport {

class TestSheet {
public:
    explicit TestSheet(QString name) : name_(std::move(name)) {}

    // The cells of one sheet row, from column A on; replaces what the row held.
    TestSheet& row(int sheetRow, std::vector<Cell> cells);
    // The width of columns firstColumn to lastColumn (A = 1), in characters.
    TestSheet& columnWidth(int firstColumn, int lastColumn, double width);
    // Merges the range into one cell that shows `text`; written after the rows.
    TestSheet& merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text);

    const QString& name() const { return name_; }
    const std::map<int, std::vector<Cell>>& rows() const { return rows_; }

    struct ColumnWidth {
        int firstColumn;
        int lastColumn;
        double width;
    };
    const std::vector<ColumnWidth>& columnWidths() const { return widths_; }

    struct Merge {
        int firstRow;
        int firstColumn;
        int lastRow;
        int lastColumn;
        QString text;
    };
    const std::vector<Merge>& merges() const { return merges_; }

private:
    QString name_;
    std::map<int, std::vector<Cell>> rows_;
    std::vector<ColumnWidth> widths_;
    std::vector<Merge> merges_;
};

class TestWorkbook {
public:
    // A format for cells of any sheet (Cell::withFormat, date()).
    Format addFormat(const CellFormat& format);
    // Adds a sheet; the first one added is active unless setActive says otherwise.
    TestSheet& addSheet(const QString& name);
    // The sheet (counted from 0) that is active when the file is saved.
    void setActive(int index) { active_ = index; }

    // Writes the .xlsx file; returns an empty text on success, else what failed.
    QString save(const QString& path) const;

private:
    std::vector<CellFormat> formats_;
    std::vector<TestSheet> sheets_;
    int active_ = 0;
};

} // namespace testsupport
