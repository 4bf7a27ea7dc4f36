#pragma once
// The three request formats a run can write: GAEB 90 in the classic and in
// the complete record layout, and GAEB DA XML 3.3.

#include "d83/Layout.h"

#include <QString>

namespace conversion {

enum class OutputFormat { D83Classic, D83Complete, X83 };

// The record layout of a GAEB 90 format (the classic one for X83).
d83::Layout layoutOf(OutputFormat format);
OutputFormat formatOf(d83::Layout layout);

// X83 for a name ending in ".x83" (any letter case), otherwise `fallback`.
OutputFormat formatForName(const QString& path, OutputFormat fallback);

} // namespace conversion
