/*
 * Derives the levels of a bill's ordinal numbers either from a mask string or from a first ordinal
 * number, and answers how many group levels there are and whether an index ends them.
 * breakdownFromOrdinal turns the number into a mask and hands it to breakdownFromMask, which folds
 * runs of equal characters into levels.
 */
#include "x83/Breakdown.h"

#include <algorithm>

namespace x83 {

int Breakdown::groupLevels() const
{
    int count = 0;
    // Group levels are counted wherever they stand in the list, not only before the item level.
    for (const BreakdownLevel& level : levels) {
        if (level.type == BreakdownLevel::Type::BoQLevel)
            ++count;
    }
    return count;
}

bool Breakdown::hasIndex() const
{
    return !levels.empty() && levels.back().type == BreakdownLevel::Type::Index;
}

Breakdown breakdownFromOrdinal(QString ordinal)
{
    constexpr int kMaskPlaces = 9;
    constexpr int kLongestLevel = 14; // the schema's limit of a level's length
    ordinal = ordinal.trimmed();
    QString mask;
    // Each pass eats one group up to its point, so a fourth point stays inside the item part.
    for (const char digit : {'1', '2', '3'}) {
        const qsizetype point = ordinal.indexOf(QLatin1Char('.'));
        if (point < 0)
            break;
        // Example: "01.02.0010" builds "1122" then "PPPP"; having eight places, it gets a trailing
        // "I". That makes two groups of two, an item of four, and an index. A point at the very
        // start adds no characters, so that group leaves no level.
        mask += QString(std::min<qsizetype>(point, kLongestLevel), QLatin1Char(digit));
        ordinal.remove(0, point + 1);
    }
    mask += QString(std::min<qsizetype>(ordinal.size(), kLongestLevel), QLatin1Char('P'));
    if (mask.size() < kMaskPlaces)
        mask += QLatin1Char('I');
    return breakdownFromMask(mask);
}

Breakdown breakdownFromMask(const QString& mask)
{
    Breakdown breakdown;
    QChar previous;
    for (const QChar c : mask) {
        BreakdownLevel::Type type;
        if (c == u'1' || c == u'2' || c == u'3')
            type = BreakdownLevel::Type::BoQLevel;
        else if (c == u'P')
            type = BreakdownLevel::Type::Item;
        else if (c == u'I')
            type = BreakdownLevel::Type::Index;
        else
            continue;
        // Skipped characters do not end a run, since previous keeps the last counted one.
        if (c == previous)
            ++breakdown.levels.back().length;
        else
            breakdown.levels.push_back({type, 1});
        previous = c;
    }
    // An ordinal number without an item part still has one item level.
    bool hasItem = false;
    for (const BreakdownLevel& level : breakdown.levels)
        hasItem = hasItem || level.type == BreakdownLevel::Type::Item;
    if (!hasItem) {
        // The item level goes before a trailing index, so "11I" from "01." becomes group, item,
        // index.
        auto at = breakdown.levels.end();
        if (breakdown.hasIndex())
            --at;
        breakdown.levels.insert(at, {BreakdownLevel::Type::Item, 1});
    }
    return breakdown;
}

} // namespace x83
