#pragma once
// Rule for columns 75-80: the records are numbered 1 to n without a gap.

#include "check/RecordFile.h"

namespace check {

void checkRecordNumbers(const RecordFile& file, tender::Findings& findings);

} // namespace check
