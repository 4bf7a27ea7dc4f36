#pragma once
// Rules for the fields of record 21, apart from its ordinal number
// (OzRules): the three kind letters, columns 15-18, the quantity and the
// unit.

#include "check/RecordFile.h"

namespace check {

void checkRecord21(const RecordLine& line, tender::Findings& findings);

} // namespace check
