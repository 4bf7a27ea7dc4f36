#pragma once
// The rule families of the X83 check, each over the document as read. The
// item rules tie their findings to the sheet rows the expected items came
// from: `sheetRows` holds one row per document entry (0 when none).

#include "check/X83Check.h"
#include "check/X83Document.h"
#include "tender/Finding.h"

#include <vector>

namespace check {

// The root element GAEB in the phase-83 namespace of version 3.3,
// GAEBInfo/Version 3.3, Award/DP 83 and a bill of quantities.
void checkX83Header(const X83Document& document, tender::Findings& findings);

// The BoQBkdn entries form a breakdown (levels, the item, an optional
// index), and every category and item number fits it and is unique.
void checkX83Ordinals(const X83Document& document, const std::vector<int>& sheetRows, tender::Findings& findings);

// Every item has a quantity and a unit of the schema's form, and every
// leaf element with a length limit keeps to it (checkX83Lengths).
void checkX83Lengths(const X83Document& document, tender::Findings& findings);
void checkX83Items(const X83Document& document, const std::vector<int>& sheetRows, tender::Findings& findings);

// The sheet row of the expected item with each entry's ordinal number.
std::vector<int> expectedSheetRows(const X83Document& document, const std::vector<ExpectedItem>& expected);

// The document's items against the ones a run wrote: the same quantity and
// unit for the same ordinal number, none missing, none extra.
void checkX83AgainstRun(const X83Document& document, const std::vector<ExpectedItem>& expected, tender::Findings& findings);

// "12,50", "12.5" and "012.500" are the same quantity: the digits without
// leading and trailing zeros, or an empty text when `text` is no decimal.
QString canonicalDecimal(const QString& text);

} // namespace check
