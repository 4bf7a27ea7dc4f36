#pragma once
// Rules for the fields of the header records 00 (phase, "L", OZ mask,
// version), 01 (the dates TT.MM.JJ), 02 and 03.

#include "check/RecordFile.h"

namespace check {

void checkRecord00(const RecordLine& line, tender::Findings& findings);
void checkRecord01(const RecordLine& line, tender::Findings& findings);
// 02 (project) and 03 (client): a text in columns 3-62.
void checkRecord02Or03(const RecordLine& line, tender::Findings& findings);

} // namespace check
