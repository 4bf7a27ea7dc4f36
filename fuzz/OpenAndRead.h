#pragma once
// What every workbook fuzz target does with the file it made: open it in
// the engine and read the first rows of its active sheet. Our own errors
// are the expected outcome of bad input; anything else escapes and is a
// finding.

#include <QString>

namespace fuzz {

void openAndRead(const QString& path);

} // namespace fuzz
