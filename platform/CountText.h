#pragma once
// Counts as the messages and windows show them: German, with the thousands
// grouped ("19.978"), whatever the user's regional settings, since every
// text around them is German.

#include <QString>

#include <cstdint>

namespace platform {

// "7", "1.234", "19.978".
QString countText(std::int64_t count);
// The count and the noun that fits it: "1 Warnung", "19.978 Warnungen".
QString countOf(std::int64_t count, const QString& one, const QString& many);

} // namespace platform
