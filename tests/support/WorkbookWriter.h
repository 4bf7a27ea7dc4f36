#pragma once
// Writes an .xlsx workbook cell by cell with libxlsxwriter, the one place
// that calls it. Rows and columns count from 1 (row 1, column A), as the
// spreadsheet host's Cells(row, column) does. Numbers are written in the C
// locale whatever the process's regional settings.
//
// The first failure is kept and reported by close(); later calls after a
// failure still run, so that a test sees the first cause.

#include "WorkbookCell.h"

#include <QString>

#include <memory>
#include <vector>

namespace testsupport {

class WorkbookWriter {
public:
    enum class Mode {
        // The cells stay in memory until close(); any order.
        InMemory,
        // Each row goes to a temporary file once a later row is written, so
        // that a sheet of any size needs little memory: rows must come in
        // ascending order (libxlsxwriter's constant_memory).
        Streaming,
    };

    explicit WorkbookWriter(const QString& path, Mode mode = Mode::InMemory);
    // Closes the workbook if close() has not; its failure is then lost.
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    Format addFormat(const CellFormat& format);
    // Adds a sheet and returns its index (counted from 0).
    int addSheet(const QString& name);

    void setColumnWidth(int sheet, int firstColumn, int lastColumn, double width);
    void write(int sheet, int row, int column, const Cell& cell);
    // Merges the range (rows and columns from 1) into one cell showing `text`.
    void mergeRange(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text);
    // The cells of one row from column A on.
    void writeRow(int sheet, int row, const std::vector<Cell>& cells);
    // The sheet that is active when the file is opened; else the first one.
    void activate(int sheet);

    // Writes the file; returns an empty text on success, else what failed first.
    QString close();

private:
    struct Workbook;
    std::unique_ptr<Workbook> workbook_;
};

} // namespace testsupport
