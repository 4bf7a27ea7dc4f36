/*
 * TestSheet and TestWorkbook only record formats, sheets, rows, widths and merges. save replays
 * them into a WorkbookWriter: formats first, then per sheet its widths, rows and merges, then the
 * active sheet. It returns what the writer's close reports.
 */
#include "TestWorkbook.h"

#include "WorkbookWriter.h"

namespace testsupport {

TestSheet& TestSheet::row(int sheetRow, std::vector<Cell> cells)
{
    // The whole row is replaced; the map keeps rows sorted, so save writes them in ascending
    // order.
    rows_[sheetRow] = std::move(cells);
    return *this;
}

TestSheet& TestSheet::merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text)
{
    merges_.push_back({firstRow, firstColumn, lastRow, lastColumn, text});
    return *this;
}

TestSheet& TestSheet::columnWidth(int firstColumn, int lastColumn, double width)
{
    widths_.push_back({firstColumn, lastColumn, width});
    return *this;
}

Format TestWorkbook::addFormat(const CellFormat& format)
{
    formats_.push_back(format);
    // The index is the format's position: the first format added is 0, the second 1.
    return Format{static_cast<int>(formats_.size()) - 1};
}

TestSheet& TestWorkbook::addSheet(const QString& name)
{
    sheets_.emplace_back(name);
    return sheets_.back();
}

QString TestWorkbook::save(const QString& path) const
{
    WorkbookWriter writer(path);
    // Added in the same order, the writer's formats have the same indices.
    for (const CellFormat& format : formats_)
        writer.addFormat(format);
    for (const TestSheet& sheet : sheets_) {
        const int index = writer.addSheet(sheet.name());
        for (const TestSheet::ColumnWidth& w : sheet.columnWidths())
            writer.setColumnWidth(index, w.firstColumn, w.lastColumn, w.width);
        for (const auto& [sheetRow, cells] : sheet.rows())
            writer.writeRow(index, sheetRow, cells);
        for (const TestSheet::Merge& m : sheet.merges())
            writer.mergeRange(index, m.firstRow, m.firstColumn, m.lastRow, m.lastColumn, m.text);
    }
    // An index outside the sheets added is not passed on.
    if (active_ >= 0 && static_cast<size_t>(active_) < sheets_.size())
        writer.activate(active_);
    return writer.close();
}

} // namespace testsupport
