#pragma once
// The ordinal numbers of the classic layout. Its OZ mask is that of the
// first position, and the OZ fields are column A without points: as long as
// every number fits that mask, the layout stays byte for byte. Where a later
// number has a part longer than the first position's ("1.10" after "1.1"),
// written so it would read back as another number (as "1.1" with index 0),
// the mask takes each level's length from the longest part of that level
// in the sheet, and the numbers stand in it with each part right-aligned.

#include "tender/Tender.h"

#include <QString>

namespace d83 {

class RowSource;

struct ClassicOrdinals {
    // The first position's mask does not fit every number: the mask and the
    // fields come from `breakdown`.
    bool widened = false;
    tender::Breakdown breakdown;
    // Record 00's mask (columns 63-71).
    QString mask;
    // The first position below the first one that cannot be written as it
    // stands: its loaded row (-1: none), its column A and why.
    int unwritableRow = -1;
    QString unwritableOrdinal;
    QString problem;
};

// From the first position's column A and the loaded rows from the first
// position on: the positions (column A with quantity and unit) whose parts
// match the mask's levels, and the group headings (column A and a title
// naming an LV group) with no more parts than its group levels.
ClassicOrdinals classicOrdinals(const QString& firstOz, const RowSource& rows);

// The OZ field (nine characters) for column A of a position or, with
// `group`, of a heading: make_posnr where the mask is the first position's
// or where the number's parts do not match its levels; else each part
// right-aligned in its level's places.
QString classicOz(const ClassicOrdinals& ordinals, const QString& ordinal, bool group);

} // namespace d83
