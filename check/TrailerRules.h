#pragma once
// Rules for record 99, the end of the file: the VAT rate in columns 22-25
// and the number of positions in columns 70-74, which must equal the
// number of records 21.

#include "check/RecordFile.h"

namespace check {

void checkRecord99(const RecordLine& line, int positionRecords, tender::Findings& findings);

} // namespace check
