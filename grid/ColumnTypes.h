#pragma once
// Enumerations of the per-column settings.

#include "grid/GridTypes.h"

// Which of a column's values were set (without one the value follows its default).
enum TColumnValue { cvColor, cvWidth, cvFont, cvAlignment, cvReadOnly, cvTitleColor, cvTitleCaption, cvTitleAlignment, cvTitleFont };
using TColumnValues = TSet<TColumnValue>;

// The button the in-place editor shows for a column.
enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

// How a column's DisplayMask is applied when a cell is painted.
enum TColumnFormat { cfString, cfNumber, cfDate };
