#pragma once
// Rules for the fields of the group records 11 (group kind), 12 (title in
// columns 3-42) and 31, apart from their ordinal numbers (OzRules).

#include "check/RecordFile.h"

namespace check {

void checkRecord11(const RecordLine& line, tender::Findings& findings);
void checkRecord12(const RecordLine& line, tender::Findings& findings);
void checkRecord31(const RecordLine& line, tender::Findings& findings);

} // namespace check
