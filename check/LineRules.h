#pragma once
// Rules for every line whatever its record: 80 characters, CR LF at the
// end, bytes of code page 850 without control characters, a record type
// that phase 83 knows.

#include "check/RecordFile.h"

namespace check {

void checkLines(const RecordFile& file, tender::Findings& findings);

} // namespace check
