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
    const int lastColumn = cells.lastColumn();
    const auto& rows = cells.rows();
    auto next = rows.begin();
    QString line;
    for (int row = 1; row <= cells.lastRow(); ++row) {
        line.clear();
        const Row* current = next != rows.end() && next->number == row ? &*next++ : nullptr;
        auto cell = current ? current->cells.begin() : std::vector<Cell>::const_iterator{};
        for (int column = 1; column <= lastColumn; ++column) {
            if (column > 1)
                line.append(separator);
            if (current && cell != current->cells.end() && cell->column == column)
                appendField(line, sheetCellText(cells, &*cell++, style), separator);
        }
        line.append(QLatin1String("\r\n"));
        out.append(platform::toCp1252(line));
    }
    return out;
}

} // namespace excel
