#pragma once
// How a sheet of the Preisspiegel goes onto A4 paper: column widths and
// row heights from the texts they hold, and the pages across. Text widths
// are estimated on the wide side (the metrics of DejaVu Sans, the font
// LibreOffice on Debian prints Calibri with when Carlito is missing), so a
// label fits whichever of the usual fonts prints it.
//
// Widths are in the units of a sheet's column (the width of a digit of the
// font that prints it), heights in points.

#include <QString>

#include <vector>

namespace compare {

// The width a text takes in the default font (11 pt), bold or regular.
double textWidth(const QString& text, bool bold = false);
// The width a text needs to stand in one cell without being cut.
double columnWidthFor(const QString& text, bool bold = false);
// How many lines a text wraps into in a column of `width`, broken at
// blanks as a spreadsheet breaks it (a word longer than the line gets a
// line of its own and is broken there).
int wrappedLines(const QString& text, double width, bool bold = false);
// The height of a row holding `lines` lines of the default font.
double rowHeight(int lines);

// The columns of a sheet as they go onto pages across.
struct PageColumns {
    // Fit to the page's width (the whole sheet stays legible at the scale
    // that takes); else printed at `scale` percent over several pages.
    bool fitToWidth = true;
    int scale = 100;
    // Columns (from 0) that start a new page across.
    std::vector<int> breaksBefore;
};

// Plans the pages across for columns of `widths` on landscape A4 with the
// margins of printSetup: the first `repeated` columns stand on every page;
// the rest go in `blocks` (each the index of its first column, in order)
// that a page break never splits. A sheet that fits at a scale that keeps
// 11 pt text legible (kSmallestLegibleScale) is fitted; a wider one is printed at that
// scale, as many blocks to a page as fit.
PageColumns planPageColumns(const std::vector<double>& widths, int repeated, const std::vector<int>& blocks);

// Landscape A4 with these margins (inches), left and right, top and bottom.
inline constexpr double kSideMarginInches = 0.5;
inline constexpr double kTopMarginInches = 0.75;

// The height a page of landscape A4 holds inside its margins, in points.
double printableHeight();
// The smallest scale (percent) the sheets print at: 11 pt text stays at
// 8.25 pt.
inline constexpr int kSmallestLegibleScale = 75;

} // namespace compare
