#pragma once
// A bill of quantities read from a sheet in its own layout, the columns
// given by a ColumnMapping. A row with an ordinal number and a quantity or
// unit is an item; one with an ordinal number alone is a group heading (its
// level from the ordinal number's parts); a text row without ordinal number
// continues the long text above it, or is a remark before the first item;
// sum rows ("Summe", "Übertrag", ...) are passed over and counted in one
// finding. Every other row that becomes nothing is a finding with its row.

#include "sheet/CellSource.h"
#include "sheet/ColumnMapping.h"
#include "tender/Finding.h"
#include "tender/Tender.h"

namespace sheet {

struct MappedRead {
    tender::Tender tender;
    // Sheet row of every item, in the order of the bill.
    int itemCount = 0;
    int sumRows = 0;
};

MappedRead readMappedSheet(const CellSource& sheet, const ColumnMapping& mapping, tender::Findings& findings);

// The parts of an ordinal number ("01.02.0010" gives "01", "02", "0010"),
// blanks around each part and an empty last part (a trailing point) dropped.
QStringList splitOrdinal(const QString& ordinal);

// Whether two ordinal numbers name the same position: part for part equal,
// numeric parts by their value ("1.10" is "01.0010").
bool sameOrdinal(const QStringList& a, const QStringList& b);

} // namespace sheet
