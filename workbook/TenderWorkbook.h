#pragma once
// The workbook written from a tender: one sheet "LV" with exactly the
// layout the conversion run reads (SheetLayout.h), with column widths,
// wrapped long texts, the heading line frozen and repeated on every printed
// page, quantities with three decimals and prices with two.

#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QString>

namespace workbook {

struct WrittenWorkbook {
    // The sheet row of the first position (the run's oz_start_row); 0 when
    // the tender has no item.
    int firstPositionRow = 0;
    // What the sheet cannot hold, one finding per kind with its count.
    tender::Findings findings;
};

// Writes the workbook to `path`, a new file in a folder the caller owns
// (the file is written directly, not through a private file beside it).
// Throws platform::EInOutError with a German text naming the file when it
// cannot be written, platform::EConvertError naming `sourceName` (the file
// the tender was read from, where given) when the bill needs more rows
// than a sheet holds.
WrittenWorkbook writeTenderWorkbook(const tender::Tender& tender, const QString& path, const QString& sourceName = QString());

} // namespace workbook
