#pragma once
// Rules for the fields of the header records 00 (phase, "L", OZ mask,
// version), 01 (the dates TT.MM.JJ), 02 and 03.

#include "check/RecordFile.h"

namespace check {

// `phase` is the exchange phase the file is checked as (83 a request, 84 an
// offer); columns 11-12 must state it.
void checkRecord00(const RecordLine& line, int phase, tender::Findings& findings);
// A request: phase 83.
void checkRecord00(const RecordLine& line, tender::Findings& findings);
void checkRecord01(const RecordLine& line, tender::Findings& findings);
// 02 (project) and 03 (client): a text in columns 3-62.
void checkRecord02Or03(const RecordLine& line, tender::Findings& findings);

} // namespace check
