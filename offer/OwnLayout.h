#pragma once
// A workbook in the bidder's or the planner's own layout: the sheet that
// holds the bill and its columns, found by their headings or as the user
// gives them ("oz=A,ep=F"), and the bill read from it. Used where a
// workbook is not the one `prepare` writes: to make an offer from it and
// to write an offer's prices back into it.

#include "excel/LoadedWorkbook.h"
#include "sheet/ColumnMapping.h"
#include "sheet/MappedSheetReader.h"
#include "tender/Finding.h"

#include <QString>

namespace offer {

// How the columns are taken: found by their headings (`columns` empty or
// "auto"), or as given; `headingRow` other than 0 names the heading row.
struct SheetLayout {
    QString columns;
    int headingRow = 0;

    bool isGiven() const
    {
        return !columns.trimmed().isEmpty() && columns.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) != 0;
    }
};

struct BillSheet {
    // Index into the workbook's sheets.
    int sheet = -1;
    sheet::ColumnMapping mapping;
    // The bill's items with their sheet rows; their unit prices and totals
    // are not read here but stand in the cells the mapping names.
    sheet::MappedRead read;
};

// The sheet of `book` that holds the bill: with given columns the active
// sheet, else the first visible sheet (the active one first) whose
// headings name an ordinal-number, a text and a unit-price column. Adds the
// mapping used (sheet and columns) and the reading's findings to
// `findings`. Throws platform::EConvertError naming the workbook and what
// was looked for when no sheet serves.
BillSheet findBillSheet(const excel::LoadedWorkbook& book, const SheetLayout& layout, const QString& fileName, tender::Findings& findings);

} // namespace offer
