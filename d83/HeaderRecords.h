#pragma once
// Records 00 to 03 open the request file of the classic layout, record 99
// closes it.

#include "d83/WriterContext.h"

namespace d83 {

// Reads the first position's OZ from the sheet (first_oz) and forgets the
// first group of an earlier run.
void readFirstPosition(WriterContext& ctx);
// Looks above the first position for the nearest "LV-Gruppe" heading
// (first_group_oz, first_group_title); a failure is shown and leaves none.
void readFirstGroup(WriterContext& ctx);
// readFirstPosition, record 00 with the OZ mask, readFirstGroup.
void create0csv(WriterContext& ctx);
// LV information and the date of the run.
void create1csv(WriterContext& ctx);
// Project name.
void create2csv(WriterContext& ctx);
// Client name.
void create3csv(WriterContext& ctx);
// VAT rate and number of positions; carries record_number without advancing it.
void create99csv(WriterContext& ctx);

} // namespace d83
