/*
 * Reads a written workbook back for the tests in two ways. The project's .xlsx reader turns every
 * cell value into text, and a regular expression over the raw sheet XML, taken from the zip
 * package by readPart, collects the formulas. The text form marks numbers and dates so that they
 * differ from text.
 */
#include "SheetReading.h"

#include "excel/SheetCellText.h"
#include "excel/XlsxReader.h"
#include "excel/ZipArchive.h"

#include <QRegularExpression>

namespace comparetest {

WorkbookText readWorkbookText(const QString& path)
{
    const excel::LoadedWorkbook book = excel::readXlsx(path);
    WorkbookText out;
    for (const excel::LoadedSheet& sheet : book.sheets) {
        out.sheetNames << sheet.name;
        // One list per row up to the last used row, so row n sits at index n-1; rows with no cells
        // stay empty lists.
        SheetText rows(size_t(sheet.cells.lastRow()));
        for (const excel::Row& row : sheet.cells.rows()) {
            QStringList& line = rows[size_t(row.number - 1)];
            for (const excel::Cell& cell : row.cells) {
                // Pads the row with empty strings up to the cell's 1-based column, so column C
                // lands at index 2 even when A and B are empty.
                while (line.size() < cell.column)
                    line << QString();
                QString& text = line[cell.column - 1];
                switch (cell.kind) {
                case excel::CellKind::Text:
                    text = sheet.cells.string(cell.text);
                    break;
                case excel::CellKind::Number:
                    // The '#' prefix keeps the number 12 apart from the text "12"; '.' is the
                    // decimal separator.
                    text = QLatin1Char('#') + excel::formatNumber(cell.number, u'.');
                    break;
                case excel::CellKind::Date:
                    text = QStringLiteral("date:") +
                           excel::formatSerialDate(cell.number, sheet.cells.date1904(), QStringLiteral("yyyy-MM-dd")).value_or(QString());
                    break;
                default:
                    // Any other kind shows as "?kind" and its numeric value, so a comparison
                    // against expected text fails.
                    text = QStringLiteral("?kind %1").arg(int(cell.kind));
                }
            }
        }
        out.sheets.push_back(rows);
    }
    return out;
}

QString readPart(const QString& path, const QString& part)
{
    const excel::ZipArchive archive(path);
    // Passes 64 MiB as the read limit for the part.
    return QString::fromUtf8(archive.read(part, 64 * 1024 * 1024));
}

QHash<QString, QString> readFormulas(const QString& path, int sheet)
{
    const QString xml = readPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
    // Matches only a plain <f> element directly after the opening c tag. An <f> with attributes,
    // or a self-closing one, is not collected.
    static const QRegularExpression formulaCell(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*><f>([^<]*)</f>"));
    QHash<QString, QString> formulas;
    for (const QRegularExpressionMatch& m : formulaCell.globalMatch(xml)) {
        QString f = m.captured(2);
        // Turns the four XML entities back into their characters.
        f.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"));
        f.replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
        formulas.insert(m.captured(1), f);
    }
    return formulas;
}

} // namespace comparetest
