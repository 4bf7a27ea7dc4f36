#pragma once
// Rules for record 08, the currency: its code in columns 3-8 (letters,
// left-aligned, blank-padded; three of them for an ISO 4217 code) and its
// name in columns 9-58.

#include "check/RecordFile.h"

namespace check {

void checkRecord08(const RecordLine& line, tender::Findings& findings);

} // namespace check
