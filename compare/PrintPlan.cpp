#include "compare/PrintPlan.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace compare {
namespace {

// A column unit is the width of a digit of the font that prints the sheet:
// 0.636 em in DejaVu Sans (9.33 pixels at 11 pt), so LibreOffice with it
// makes a column a third wider than Excel with Calibri (7 pixels). Text
// widths are measured in these digits, the page in DejaVu's pixels, the
// wider of the two.
constexpr double kEmPerUnit = 0.636;
constexpr double kPixelsPerUnit = 0.636 * 11.0 * 96.0 / 72.0;
// What a column adds to the width it is given (5 of Excel's 7 pixels).
constexpr double kColumnMargin = 0.71;
// Bold letters of DejaVu Sans are about a tenth wider.
constexpr double kBoldFactor = 1.1;
// A row of one line of the 11 pt default font, and each further line.
constexpr double kLinePoints = 15;
// A4 in landscape, in points.
constexpr double kPageWidthPoints = 841.89;
constexpr double kPageHeightPoints = 595.28;
// The estimate of a page's room is kept a little short of the paper.
constexpr double kRoomFactor = 0.98;

// The advance of a character in ems, by the classes of DejaVu Sans.
double advance(QChar c)
{
    static const QString narrow = QStringLiteral(" .,:;'|!iljI");
    static const QString slim = QStringLiteral("frt()[]-/\"");
    static const QString wide = QStringLiteral("mwMW%&@—");
    if (narrow.contains(c))
        return 0.32;
    if (slim.contains(c))
        return 0.42;
    if (wide.contains(c))
        return 1.0;
    if (c.isUpper())
        return 0.78;
    return 0.64;
}

// What a column of `width` takes on paper at 100 %, with its margin.
double pointsOf(double width)
{
    return (width + kColumnMargin) * kPixelsPerUnit * 72.0 / 96.0;
}

} // namespace

double textWidth(const QString& text, bool bold)
{
    double ems = 0;
    for (QChar c : text)
        ems += advance(c);
    return ems * (bold ? kBoldFactor : 1.0) / kEmPerUnit;
}

double columnWidthFor(const QString& text, bool bold)
{
    // One unit to spare for the cell's margins and rounding.
    return std::ceil(textWidth(text, bold) + 1);
}

int wrappedLines(const QString& text, double width, bool bold)
{
    const double room = std::max(1.0, width - 0.5);
    const double blank = textWidth(QStringLiteral(" "), bold);
    int lines = 1;
    double used = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        double length = textWidth(word, bold);
        if (used > 0 && used + blank + length <= room) {
            used += blank + length;
            continue;
        }
        if (used > 0)
            ++lines;
        // A word wider than the line is broken over as many lines as it needs.
        while (length > room) {
            length -= room;
            ++lines;
        }
        used = length;
    }
    return lines;
}

double printableHeight()
{
    return (kPageHeightPoints - 2 * 72 * kTopMarginInches) * kRoomFactor;
}

double rowHeight(int lines)
{
    return kLinePoints * std::max(1, lines);
}

PageColumns planPageColumns(const std::vector<double>& widths, int repeated, const std::vector<int>& blocks)
{
    PageColumns plan;
    const double room = (kPageWidthPoints - 2 * 72 * kSideMarginInches) * kRoomFactor;
    double total = 0;
    for (double width : widths)
        total += pointsOf(width);
    if (total * kSmallestLegibleScale <= room * 100)
        return plan;
    plan.fitToWidth = false;
    plan.scale = kSmallestLegibleScale;
    const double pageRoom = room * 100 / kSmallestLegibleScale;
    double titles = 0;
    for (int column = 0; column < repeated && column < int(widths.size()); ++column)
        titles += pointsOf(widths[size_t(column)]);
    double used = titles;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const int first = blocks[b];
        const int end = b + 1 < blocks.size() ? blocks[b + 1] : int(widths.size());
        double block = 0;
        for (int column = first; column < end; ++column)
            block += pointsOf(widths[size_t(column)]);
        if (used > titles && used + block > pageRoom) {
            plan.breaksBefore.push_back(first);
            used = titles;
        }
        used += block;
    }
    return plan;
}

} // namespace compare
