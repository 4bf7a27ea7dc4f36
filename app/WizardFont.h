#pragma once
// The font the step windows are laid out for: "MS Sans Serif", 8 point
// (characters 11 pixels high). It is registered from fonts-wine on first
// use; where that file is missing, the system's sans font takes its place.

#include <QFont>

namespace wizard {

inline constexpr const char* kMsSansSerifFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
// MS Sans Serif comes in regular bitmaps only; bold texts take the bold
// face of its TrueType successor's sibling, Tahoma, from the same package.
inline constexpr const char* kTahomaBoldFile = "/usr/share/wine/fonts/tahomabd.ttf";

QFont wizardFont();

// The bold variant of the wizard font.
QFont boldFont();

} // namespace wizard
