#pragma once
// The columns the user chose for a sheet that is not in the program's own
// layout, remembered in the settings file (varnelo.conf) by the texts of
// the sheet's heading row, and offered again for a sheet with the same
// heading row.

#include "sheet/CellSource.h"
#include "sheet/ColumnMapping.h"

#include <optional>

namespace wizard {

// The remembered mapping whose heading row `sheet` holds with the same
// texts in the same row; nothing where none fits. The newest fitting one
// wins.
std::optional<sheet::ColumnMapping> rememberedColumns(const sheet::CellSource& sheet);

// Remembers `mapping` under its heading texts, replacing what was stored
// for them. A mapping without heading texts has nothing to be found by and
// is not stored; a settings file that cannot be written is left alone.
void rememberColumns(const sheet::ColumnMapping& mapping);

} // namespace wizard
