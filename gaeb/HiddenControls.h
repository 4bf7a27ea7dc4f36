#pragma once
// Characters that a text shows as nothing yet that change what is around
// it: the C1 control characters (U+0080 to U+009F) and the marks and
// overrides of writing direction (U+202A to U+202E, U+2066 to U+2069, the
// direction marks). A GAEB file of another program may carry them in its
// texts and names; in a sheet cell or on the terminal they would hide or
// reorder what the user reads. The readers replace each by U+FFFD and name
// it once per kind.

#include <QString>

namespace gaeb {

inline constexpr char16_t kReplacementCharacter = 0xFFFD;

bool isHiddenControl(char16_t c);

// The character's code and kind: "U+202E (Richtungsumkehr)".
QString hiddenControlName(char16_t c);

// The finding's text for the character.
QString hiddenControlText(char16_t c);

} // namespace gaeb
