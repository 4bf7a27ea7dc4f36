#pragma once
// Records 11 (group start), 12 (group title) and 31 (group end). One level
// of groups; at most one group is open at a time.

#include "d83/WriterContext.h"

namespace d83 {

// Handles the heading row at csv_row (closing the open group and opening
// the heading's group when its text holds "LV-GRUPPE"), the first group
// found above the first position, or, with csv_row past the end, the end
// of the run.
void create11csv(WriterContext& ctx);
// Record 12 from group_title, without its first "LV-GRUPPE".
void create12csv(WriterContext& ctx);

} // namespace d83
