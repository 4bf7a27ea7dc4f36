#pragma once
// Record 21: one line a position (OZ, kind, quantity, unit).

#include "d83/WriterContext.h"

namespace d83 {

// The position at csv_row: columns A, C and D hold text. Throws
// EInvalidQuantity when column C is no quantity.
void create21csv(WriterContext& ctx);

// The kind code found in a position's text; "NNN" when it holds none.
QString positionKind(const QString& text);

} // namespace d83
