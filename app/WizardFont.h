#pragma once
// The font the step windows are laid out for: "MS Sans Serif", 8 point
// (characters 11 pixels high). It is registered from fonts-wine on first
// use; where that file is missing, the system's sans font takes its place.

#include <QFont>

namespace wizard {

inline constexpr const char* kMsSansSerifFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";

QFont wizardFont();

// A font that only sets the weight to bold and takes everything else from
// the window it sits in.
QFont boldOnly();

}  // namespace wizard
