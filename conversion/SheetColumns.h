#pragma once
// Which layout a sheet is in. The program's own layout has a heading line
// holding "Position-Nr." and fixed columns; any other sheet is read by the
// columns its headings name (or that the user gives), through the sheet
// floor.

#include "sheet/CellSource.h"
#include "sheet/ColumnMapping.h"

#include <memory>
#include <optional>

namespace excel {
class Worksheet;
}

namespace conversion {

// Whether a cell of the sheet holds "Position-Nr." (any letter case), the
// heading line of the program's own layout.
bool isFixedLayout(const excel::Worksheet& sheet);

// The cells of a sheet held by the spreadsheet engine, seen through the
// sheet floor; valid while the sheet is. nullptr for a sheet of another host.
std::unique_ptr<sheet::CellSource> cellsOf(const excel::Worksheet& sheet);

// The mapping to read `sheet` with: nothing for a sheet in the program's own
// layout; otherwise the columns found by their headings. Throws
// sheet::EColumnLayout where they cannot be found.
std::optional<sheet::ColumnMapping> foundColumns(const excel::Worksheet& sheet, tender::Findings& findings);

} // namespace conversion
