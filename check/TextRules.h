#pragma once
// Rules for the fields of the text records: 20 (start of a note, blank), 25
// (short text in columns 3-72) and 26 (a line of text in columns 6-60).

#include "check/RecordFile.h"

namespace check {

void checkRecord20(const RecordLine& line, tender::Findings& findings);
void checkRecord25(const RecordLine& line, tender::Findings& findings);
void checkRecord26(const RecordLine& line, tender::Findings& findings);

} // namespace check
