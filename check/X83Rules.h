#pragma once
// The rule families of the X83 check, each over the document as read. The
// item rules tie their findings to the sheet rows the expected items came
// from: `sheetRows` holds one row per document entry (0 when none).

#include "check/X83Check.h"
#include "check/X83Document.h"
#include "tender/Finding.h"

#include <vector>

namespace check {

// The root element GAEB in the namespace of `phase` (83 a request, 84 an
// offer) and of version 3.1 to 3.3 (or the one namespace of 3.0 and 3.1
// for every phase), GAEBInfo/Version the namespace's version, Award/DP the
// phase, and a bill of quantities.
void checkX83Header(const X83Document& document, int phase, tender::Findings& findings);
// "http://www.gaeb.de/GAEB_DA_XML/DA84/3.3" for phase 84.
QString x83Namespace(int phase);

// An offer's prices: every item has a unit price (UP), its total (IT) is
// its quantity times its unit price rounded to the cent, and the totals of
// the categories and of the bill (Totals/Total) are the sums of their
// items. The kinds of the items, which decide what a sum holds, come from
// `request`; without it the sums are not compared.
void checkX83Prices(const X83Document& document, const RequestItems* request, tender::Findings& findings);

// The BoQBkdn entries form a breakdown (levels, the item, an optional
// index), and every category and item number fits it and is unique.
void checkX83Ordinals(const X83Document& document, const std::vector<int>& sheetRows, tender::Findings& findings);

// Every leaf element with a length limit keeps to it (checkX83Lengths).
// A request's item has a quantity and a unit of the schema's form; an
// offer's item (phase 84) has only the elements its phase defines, in
// their order, its long text only as Description/CompleteText/DetailTxt,
// and a quantity of the schema's form where it has one.
void checkX83Lengths(const X83Document& document, tender::Findings& findings);
void checkX83Items(const X83Document& document, const std::vector<int>& sheetRows, int phase, tender::Findings& findings);

// The sheet row of the expected item with each entry's ordinal number.
std::vector<int> expectedSheetRows(const X83Document& document, const std::vector<ExpectedItem>& expected);

// The document's items against the ones a run wrote: the same quantity and
// unit for the same ordinal number, none missing, none extra.
void checkX83AgainstRun(const X83Document& document, const std::vector<ExpectedItem>& expected, tender::Findings& findings);

// "12,50", "12.5" and "012.500" are the same quantity: the digits without
// leading and trailing zeros, or an empty text when `text` is no decimal.
QString canonicalDecimal(const QString& text);

} // namespace check
