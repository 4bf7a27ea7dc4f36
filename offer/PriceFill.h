#pragma once
// An offer's prices written back into a workbook of its own layout: the
// unit prices, and where the sheet has a total column without a formula
// the totals, of a GAEB offer (X84, D84) put into a copy of the workbook,
// rows matched by ordinal number. Only the cells written change: the sheet
// XML is edited in place and every other part of the package (sheets,
// styles, shared strings, macro container) is copied as it is. A cell that
// holds a formula is never overwritten.

#include "offer/OwnLayout.h"
#include "tender/Finding.h"

#include <QString>

namespace offer {

struct PriceFill {
    tender::Findings findings;
    int unitPrices = 0; // unit prices written
    int totals = 0;     // totals written
    bool written = false;
};

// Writes the copy to `output` (through a private file beside it) and says
// what it did. A file without prices (a request) is an error finding and
// nothing is written. Throws platform::Error with a German text naming the
// file when an input cannot be read, the workbook is no .xlsx or .xlsm
// package or has no sheet with an ordinal-number and a unit-price column,
// or the output cannot be written.
PriceFill fillPrices(const QString& offerPath, const QString& workbookPath, const QString& output, const SheetLayout& layout = {});

} // namespace offer
