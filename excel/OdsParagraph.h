#pragma once
// The text of an OpenDocument paragraph (<text:p>) as a cell shows it:
// runs of white space in the markup read as one blank, <text:s> as its
// count of blanks, <text:tab> and <text:line-break> as tab and line feed;
// spans, links and fields give their text; notes give none.

#include "excel/XmlScanner.h"

#include <string>

namespace excel {

// Appends the paragraph's text to `out`; called on the paragraph's start
// element, returns after its end. `budget` counts the bytes of text the
// workbook may still take; the reader lowers it and fails with LoadFailure
// (too large) when it is used up.
void appendOdsParagraph(XmlScanner& scanner, std::string& out, long long& budget);

} // namespace excel
