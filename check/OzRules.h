#pragma once
// Rules for the ordinal numbers (OZ) of records 11, 21 and 31: each fits the
// OZ mask of record 00, no position or group number stands twice, every
// group is closed by its own record 31, and (a warning) every group level a
// position's number declares was opened by a record 11.

#include "check/RecordFile.h"

namespace check {

void checkOrdinalNumbers(const RecordFile& file, tender::Findings& findings);

} // namespace check
