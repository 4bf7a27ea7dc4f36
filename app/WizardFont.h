#pragma once
// The font the step windows are laid out for: "MS Sans Serif", 8 point
// (characters 11 pixels high). It is registered from fonts-wine on first
// use; where that file is missing, the system's sans font takes its place.
//
// MS Sans Serif holds bitmaps of one size only. On a screen scaled by
// another factor than 1 they would be drawn stretched, with wide gaps
// between the letters, so there the windows take a scalable face whose
// average character widths match it: Tahoma from the same package (at
// 8 point its average width equals MS Sans Serif's; it is taken at 7.5 so
// that the labels laid out to the pixel keep their texts), else DejaVu
// Sans Condensed. The layout keeps its pixel proportions, scaled as a whole.

#include <QFont>

namespace wizard {

inline constexpr const char* kMsSansSerifFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
// MS Sans Serif comes in regular bitmaps only; bold texts take the bold
// face of its TrueType successor's sibling, Tahoma, from the same package.
inline constexpr const char* kTahomaBoldFile = "/usr/share/wine/fonts/tahomabd.ttf";
inline constexpr const char* kTahomaFile = "/usr/share/wine/fonts/tahoma.ttf";

QFont wizardFont();

// The bold variant of the wizard font.
QFont boldFont();

// Whether the screen draws a logical pixel with more or fewer than one
// device pixel (QT_SCALE_FACTOR, a high-density screen).
bool screenIsScaled();

} // namespace wizard
