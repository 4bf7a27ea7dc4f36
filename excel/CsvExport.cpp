/*
 * Writes a sheet's cells as CSV lines. writeCsv walks the row numbers from 1 to the last row
 * alongside the stored rows, which it expects in ascending order. It writes a bare line end for
 * each row number without a stored row, and appendField quotes one field's text when needed.
 */
#include "excel/CsvExport.h"

#include "platform/CodePage.h"

namespace excel {
namespace {

void appendField(QString& line, const QString& text, QChar separator)
{
    const bool quote = text.contains(separator) || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quote) {
        line.append(text);
        return;
    }
    line.append(u'"');
    for (const QChar c : text) {
        // A quote inside the field is doubled: a"b becomes "a""b".
        if (c == u'"')
            line.append(u'"');
        line.append(c);
    }
    line.append(u'"');
}

} // namespace

QByteArray writeCsv(const SheetCells& cells, QChar separator, const TextStyle& style)
{
    QByteArray out;
    writeCsv(cells, separator, style, [&out](QByteArrayView line) { out.append(line); });
    return out;
}

void writeCsv(const SheetCells& cells, QChar separator, const TextStyle& style, const std::function<void(QByteArrayView)>& sink)
{
    const int lastColumn = cells.lastColumn();
    const auto& rows = cells.rows();
    auto next = rows.begin();
    QString line;
    for (int row = 1; row <= cells.lastRow(); ++row) {
        if (next == rows.end() || next->number != row) {
            // A row without cells: its fields would all be empty.
            sink(QByteArrayView("\r\n", 2));
            continue;
        }
        const Row& current = *next++;
        line.clear();
        // Only the row's own cells are visited; the separators between and
        // after them come in one piece each.
        int column = 1;
        for (const Cell& cell : current.cells) {
            // Separators fill the distance from the previous column: a first cell in column 3 gets
            // two before it. After a last cell in column 2 with lastColumn 5, three more follow,
            // giving five fields.
            line.append(QString(cell.column - column, separator));
            column = cell.column;
            appendField(line, sheetCellText(cells, &cell, style), separator);
        }
        line.append(QString(lastColumn - column, separator));
        line.append(QLatin1String("\r\n"));
        sink(platform::toCp1252(line));
    }
}

} // namespace excel
