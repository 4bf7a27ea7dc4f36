#pragma once
// The Preisspiegel workbook (.xlsx): the comparison as a committee reads
// it, in German, printable.
//
// Sheet "Preisspiegel": a header block, one heading row, the request's bill
// item by item with each bidder's unit and total price (bidders in rank
// order) and the lowest, mean and highest unit price, a sum row closing
// every level, and at the end the net total, discount, net after
// discount, VAT, gross total and rank across the bidders' total columns
// (the rank a formula over the gross totals).
// Sheet "Bieter": one row per offer with its totals and a bar chart of the
// gross totals. Sheet "Befunde": one row per finding.
//
// Numbers are numbers with currency formats; every sum is a formula that
// carries its computed value, so the workbook shows the right figures
// before any program recalculates it.

#include "compare/Comparison.h"

#include <QDate>
#include <QString>

namespace compare {

// Where things stand on sheet "Preisspiegel" (rows and columns from 1),
// for readers of the workbook and its tests.
struct PriceSheetLayout {
    int headingRow = 9;
    int firstBodyRow = 10;
    // The rows "Summe netto" ... "Rang".
    int netRow = 0;
    int discountRow = 0;
    int netAfterDiscountRow = 0;
    int vatRow = 0;
    int grossRow = 0;
    // "USt laut Angebot" and "Summe brutto laut Angebot" below the gross
    // total when an offer states another VAT rate than the one compared; 0
    // when none does.
    int ownVatRow = 0;
    int ownGrossRow = 0;
    int rankRow = 0;
    // The unit-price column of the bidder at `place` in rank order (from 0);
    // its total price stands in the next column.
    static int unitPriceColumn(int place) { return 5 + 2 * place; }
    int lowestColumn = 0;
};

PriceSheetLayout priceSheetLayout(const Comparison& comparison);

// Writes the workbook to `path` itself. Throws platform::EInOutError
// naming the file when it cannot be written. `date` is the date of the
// comparison shown in the header block.
void writePriceWorkbookFile(const Comparison& comparison, const QDate& date, const QString& path);

// Writes the workbook under `target` through a private file beside it: a
// failure leaves the file that was there as it was. Throws
// platform::EInOutError naming the target.
void savePriceWorkbook(const Comparison& comparison, const QDate& date, const QString& target);

} // namespace compare
