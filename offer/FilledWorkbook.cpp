/*
 * Reads a filled-in workbook through excel::loadWorkbook into a FilledWorkbook. A workbook that
 * has both the offer sheet and the request sheet, with no layout given, is read at fixed places:
 * the bidder block in column B, the request identity from labelled rows of the hidden sheet, and
 * one row per ordinal number in column A. Any other workbook goes through readOwnLayout, which
 * takes the items findBillSheet reads and picks their cells from the columns its mapping names.
 * cellAt turns each loaded cell into a FilledCell, and cellNumber later reads exact numbers from
 * those.
 */
#include "offer/FilledWorkbook.h"

#include "excel/LoadedWorkbook.h"
#include "excel/WorkbookLoader.h"
#include "offer/OfferWorkbook.h"
#include "platform/Errors.h"
#include "sheet/ColumnLetters.h"

#include <QFileInfo>

#include <cmath>

namespace offer {
namespace {

// The shortest form of a double that reads back as the same value, with at
// most 15 significant digits: what the user typed into the cell.
QString shortest(double value)
{
    // Uses up to 15 significant digits; when that form needs an exponent, six fixed decimals are
    // used instead, so the text never has an exponent. For example, 1e20 becomes
    // "100000000000000000000.000000".
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')))
        text = QString::number(value, 'f', 6);
    return text;
}

FilledCell cellAt(const excel::SheetCells& cells, int row, int column)
{
    // A missing cell stays Empty. Boolean cells become numbers, Error cells become text, and a
    // formula without a cached result becomes Unknown, which the offer then leaves out of the
    // total check.
    FilledCell result;
    const excel::Cell* cell = cells.find(row, column);
    if (!cell)
        return result;
    switch (cell->kind) {
    case excel::CellKind::Empty:
        break;
    case excel::CellKind::Text:
        result.kind = FilledCell::Kind::Text;
        result.text = cells.string(cell->text);
        break;
    case excel::CellKind::Number:
    case excel::CellKind::Boolean:
        result.kind = FilledCell::Kind::Number;
        result.text = shortest(cell->number);
        break;
    case excel::CellKind::Date:
    case excel::CellKind::Time: {
        result.kind = FilledCell::Kind::Number;
        result.text = shortest(cell->number);
        // Date and time cells keep their serial number as text and also get the day it falls on:
        // the whole days counted from the workbook's epoch. For example, serial 2.5 is two days
        // after the epoch.
        const QDate epoch = cells.date1904() ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        result.date = epoch.addDays(qint64(std::floor(cell->number)));
        break;
    }
    case excel::CellKind::Error:
        result.kind = FilledCell::Kind::Text;
        result.text = cells.string(cell->text);
        break;
    case excel::CellKind::FormulaWithoutResult:
        result.kind = FilledCell::Kind::Unknown;
        break;
    }
    return result;
}

QString textAt(const excel::SheetCells& cells, int row, int column)
{
    const FilledCell cell = cellAt(cells, row, column);
    // Trimmed, so a cell holding only blanks reads as empty.
    return cell.text.trimmed();
}

} // namespace

std::optional<tender::Decimal> cellNumber(const FilledCell& cell)
{
    // Empty and Unknown cells give no number.
    if (cell.kind != FilledCell::Kind::Number && cell.kind != FilledCell::Kind::Text)
        return std::nullopt;
    QString text = cell.text.trimmed();
    // Only typed text is rewritten. With a comma present, points count as thousands separators:
    // "1.234,50" loses its point and its comma becomes a point, giving "1234.50". Without a comma,
    // "1234.50" stays as it is. Blanks are removed before the trailing euro sign is cut, so "12 €"
    // becomes "12".
    if (cell.kind == FilledCell::Kind::Text) {
        // "1.234,50" as a German user types it, or "1234.50".
        if (text.contains(QLatin1Char(','))) {
            text.remove(QLatin1Char('.'));
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        }
        text.remove(QLatin1Char(' '));
        if (text.endsWith(QStringLiteral("€")))
            text.chop(1);
    }
    return tender::Decimal::parse(text);
}

namespace {

// Depth first, in each level's own order, so items come in the order the bill lists them.
void collectItems(const tender::Level& level, std::vector<const tender::Item*>& items)
{
    for (const tender::Level::Entry& entry : level.order) {
        if (entry.type == tender::Level::EntryType::Item)
            items.push_back(&level.items[size_t(entry.index)]);
        else if (entry.type == tender::Level::EntryType::Level)
            collectItems(level.levels[size_t(entry.index)], items);
    }
}

FilledWorkbook readOwnLayout(const QString& path, const excel::LoadedWorkbook& book, const SheetLayout& layout)
{
    FilledWorkbook filled;
    filled.path = path;
    filled.ownLayout = true;
    // findBillSheet picks the sheet and its column mapping, and it is handed readFindings to
    // report into.
    const BillSheet bill = findBillSheet(book, layout, QFileInfo(path).fileName(), filled.readFindings);
    const excel::SheetCells& cells = book.sheets[size_t(bill.sheet)].cells;
    const auto letters = [&](sheet::ColumnMeaning meaning) {
        const int column = bill.mapping.column(meaning);
        // Column 0 means the mapping has no such column: its letter stays empty and its cells read
        // as Empty.
        return column == 0 ? QString() : sheet::columnLetters(column);
    };
    filled.columns.text = letters(sheet::ColumnMeaning::ShortText);
    filled.columns.quantity = letters(sheet::ColumnMeaning::Quantity);
    filled.columns.unitPrice = letters(sheet::ColumnMeaning::UnitPrice);
    filled.columns.total = letters(sheet::ColumnMeaning::Total);
    const auto cellOf = [&](int row, sheet::ColumnMeaning meaning) {
        const int column = bill.mapping.column(meaning);
        return column == 0 ? FilledCell{} : cellAt(cells, row, column);
    };
    std::vector<const tender::Item*> items;
    collectItems(bill.read.tender.boq, items);
    // One row per read item, at the sheet row the item came from. The ordinal and text come from
    // the read item, not from the cell.
    for (const tender::Item* item : items) {
        FilledRow row;
        row.sheetRow = item->origin.sheetRow;
        row.ordinal = item->ordinal;
        row.text = item->shortText;
        row.quantity = cellOf(row.sheetRow, sheet::ColumnMeaning::Quantity);
        row.unitPrice = cellOf(row.sheetRow, sheet::ColumnMeaning::UnitPrice);
        row.total = cellOf(row.sheetRow, sheet::ColumnMeaning::Total);
        filled.rows.push_back(std::move(row));
    }
    return filled;
}

} // namespace

FilledWorkbook readFilledWorkbook(const QString& path, const SheetLayout& layout)
{
    const excel::LoadedWorkbook book = excel::loadWorkbook(path);
    const excel::LoadedSheet* sheet = nullptr;
    const excel::LoadedSheet* request = nullptr;
    for (const excel::LoadedSheet& s : book.sheets) {
        // Only the first sheet of each name counts; later sheets with the same name are passed
        // over.
        if (s.name == QLatin1String(kSheetName) && !sheet)
            sheet = &s;
        else if (s.name == QLatin1String(kRequestSheetName) && !request)
            request = &s;
    }
    // The workbook prepare writes keeps the request's identity in its
    // hidden sheet; any other is read in its own layout.
    if (!sheet || !request || layout.isGiven())
        return readOwnLayout(path, book, layout);
    FilledWorkbook filled;
    filled.path = path;
    const excel::SheetCells& cells = sheet->cells;
    // The bidder block sits in column B at fixed rows, and each value is trimmed.
    filled.bidder = textAt(cells, kBidderRow, 2);
    filled.street = textAt(cells, kStreetRow, 2);
    filled.postcode = textAt(cells, kPostcodeRow, 2);
    filled.town = textAt(cells, kTownRow, 2);
    filled.bidDate = cellAt(cells, kBidDateRow, 2);
    filled.discountPercent = cellAt(cells, kDiscountRow, 2);
    if (request) {
        // The hidden sheet's first ten rows are searched for the labels in column A, with the
        // value beside each in column B. If a label appears twice, the later row wins.
        for (int row = 1; row <= 10; ++row) {
            const QString label = textAt(request->cells, row, 1);
            if (label == QLatin1String("Datei"))
                filled.requestFileName = textAt(request->cells, row, 2);
            else if (label == QLatin1String("SHA-256"))
                filled.requestSha256 = textAt(request->cells, row, 2);
        }
    }
    for (const excel::Row& row : cells.rows()) {
        // Rows up to the headline row hold the bidder block and the headings.
        if (row.number <= kHeadlineRow)
            continue;
        const QString a = textAt(cells, row.number, 1);
        // Headings end with a point, notes are "H", sum rows have no number.
        if (a.isEmpty() || a.endsWith(QLatin1Char('.')) || a == QLatin1String("H"))
            continue;
        FilledRow filledRow;
        filledRow.sheetRow = row.number;
        filledRow.ordinal = a;
        filledRow.text = textAt(cells, row.number, 2);
        filledRow.quantity = cellAt(cells, row.number, 3);
        filledRow.unitPrice = cellAt(cells, row.number, 6);
        filledRow.total = cellAt(cells, row.number, 7);
        filled.rows.push_back(std::move(filledRow));
    }
    return filled;
}

} // namespace offer
