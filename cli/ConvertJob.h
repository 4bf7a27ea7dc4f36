#pragma once
// One conversion from the command line: open the workbook, check the
// entries as step 3 does, create the output as step 4 does, run.

#include "cli/ConvertOptions.h"

namespace cli {

enum ExitStatus { kWritten = 0, kRunFailed = 1, kRejected = 2 };

ExitStatus runConversion(const ConvertOptions& options);

} // namespace cli
