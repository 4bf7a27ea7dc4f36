#pragma once
// Rule for the order of the records in phase 83: the header 00, 01, one to
// nine 02, 03 and 08; then groups (11 with one to nine 12, closed by 31),
// positions (21 with one to nine 25 and up to 999 26) and notes (20 with at
// least one 26) in any order; 99 last. In an offer (phase 84) a position
// carries no texts: a record 25 or 26 after a record 21 is an error there,
// and none is missing.

#include "check/RecordFile.h"

namespace check {

void checkRecordOrder(const RecordFile& file, tender::Findings& findings, int phase = 83);

} // namespace check
