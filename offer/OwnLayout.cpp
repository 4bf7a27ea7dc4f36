/*
 * Finds the sheet of a loaded workbook that holds a bill in a user's own layout and reads its
 * items. Visible sheets are tried active one first. For each, the columns come from the user's
 * list or from the headings. A sheet without an ordinal-number or a unit-price column is skipped,
 * and the reason of the first such sheet goes into the final error. With given columns the first
 * sheet tried decides, and any fault there throws at once.
 */
#include "offer/OwnLayout.h"

#include "platform/Errors.h"
#include "sheet/WorkbookCells.h"

namespace offer {
namespace {

// Wraps a name in German low-high quotes for the error texts.
QString quoted(const QString& name)
{
    return QStringLiteral("„%1“").arg(name);
}

// The visible sheets, the active one first.
std::vector<int> sheetOrder(const excel::LoadedWorkbook& book)
{
    // A hidden or out-of-range active sheet is not put first; for example active 2 of four sheets
    // with sheet 1 hidden gives 2, 0, 3.
    std::vector<int> order;
    const int count = int(book.sheets.size());
    if (book.activeSheet >= 0 && book.activeSheet < count && !book.sheets[size_t(book.activeSheet)].hidden)
        order.push_back(book.activeSheet);
    for (int i = 0; i < count; ++i) {
        if (i != book.activeSheet && !book.sheets[size_t(i)].hidden)
            order.push_back(i);
    }
    return order;
}

} // namespace

BillSheet findBillSheet(const excel::LoadedWorkbook& book, const SheetLayout& layout, const QString& fileName, tender::Findings& findings)
{
    const QString priceWords = sheet::headingWords(sheet::ColumnMeaning::UnitPrice).join(QStringLiteral(", "));
    // Only the first skipped sheet's reason is kept; later ones are dropped.
    QString firstReason;
    for (int index : sheetOrder(book)) {
        const excel::LoadedSheet& loaded = book.sheets[size_t(index)];
        const sheet::WorkbookCells cells(loaded.cells);
        // Heading findings are gathered per sheet so that those of a skipped sheet never reach the
        // caller.
        tender::Findings found;
        BillSheet bill;
        bill.sheet = index;
        try {
            bill.mapping = layout.isGiven() ? sheet::givenColumns(cells, layout.columns, layout.headingRow)
                                            : sheet::findColumns(cells, found, layout.headingRow);
        } catch (const sheet::EColumnLayout& e) {
            // With given columns no other sheet is tried: the first visible sheet either serves or
            // ends the search.
            if (layout.isGiven())
                throw platform::EConvertError(
                    QStringLiteral("Die Spalten der Arbeitsmappe %1 (Blatt %2): %3").arg(quoted(fileName), quoted(loaded.name), e.text()));
            if (firstReason.isEmpty())
                firstReason = QStringLiteral("Blatt %1: %2").arg(quoted(loaded.name), e.text());
            continue;
        }
        // The ordinal number is checked before the price, so a sheet lacking both is reported for
        // the ordinal number.
        const QString missing = bill.mapping.column(sheet::ColumnMeaning::Ordinal) == 0 ? QStringLiteral("die Ordnungszahl (oz)")
                                : bill.mapping.column(sheet::ColumnMeaning::UnitPrice) == 0
                                    ? QStringLiteral("den Einheitspreis (ep; gesucht: %1)").arg(priceWords)
                                    : QString();
        if (!missing.isEmpty()) {
            if (layout.isGiven())
                throw platform::EConvertError(
                    QStringLiteral("Die Spalten der Arbeitsmappe %1: --columns nennt keine Spalte für %2.").arg(quoted(fileName), missing));
            if (firstReason.isEmpty())
                firstReason = QStringLiteral("Blatt %1 hat keine Spalte für %2").arg(quoted(loaded.name), missing);
            continue;
        }
        tender::Finding used;
        used.severity = tender::Severity::Warning;
        used.text =
            QStringLiteral("Blatt %1 in eigener Anordnung gelesen. %2").arg(quoted(loaded.name), sheet::describeMapping(bill.mapping));
        findings.push_back(used);
        // The sheet's heading findings follow the warning that names the mapping used.
        findings.insert(findings.end(), found.begin(), found.end());
        // The rows are read for their items alone: prices and totals are
        // taken from their cells by the caller (a bidder's "nicht
        // angeboten" is no number fault), so the reading leaves them out.
        sheet::ColumnMapping rows = bill.mapping;
        // Only the reading copy loses these columns; bill.mapping keeps them for the caller to
        // find the price and total cells.
        rows.set(sheet::ColumnMeaning::UnitPrice, 0);
        rows.set(sheet::ColumnMeaning::Total, 0);
        bill.read = sheet::readMappedSheet(cells, rows, findings);
        return bill;
    }
    // Reached when no visible sheet served or none is visible; without a kept reason the
    // parenthesis is left out.
    throw platform::EConvertError(
        QStringLiteral("In der Arbeitsmappe %1 ist kein Blatt mit einer Spalte für die Ordnungszahl und einer für den Einheitspreis zu "
                       "finden%2.")
            .arg(quoted(fileName), firstReason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(firstReason)));
}

} // namespace offer
