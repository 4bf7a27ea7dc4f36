#pragma once
// The checks of the tender entries that the wizard's step 3 and the
// command line share.

#include <QString>

namespace conversion {

// Number of characters of `posnr` other than points; counting stops at 100.
int pos_toolong(const QString& posnr);

// Is every character of a non-empty text a blank, a point, a digit or an
// underscore?
bool looksLikePositionNumber(const QString& cellText);

// Does the text of the first position's cell look like a position number?
// At least one character, each a blank, a point, a digit or an underscore,
// not only points, and the row within the first-row range of the entries.
bool positionCellPasses(const QString& cellText, int row);

// Does the first position number have more characters than the OZ field?
bool positionNumberTooLong(const QString& cellText);

// The message for missing entries, or an empty text when all four are filled.
QString missingEntriesMessage(const QString& lvInfo, const QString& project, const QString& client, const QString& currency);

// The letter of a sheet column, "A" to "Z" for 1 to 26; empty otherwise.
QString Number2ABC(int column);

// Shown when the first position number is longer than the OZ field.
QString longPositionNumberMessage();

} // namespace conversion
