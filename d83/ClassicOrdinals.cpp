/*
 * Works out the OZ mask and OZ fields of the classic layout from column A of the loaded rows.
 * classicOrdinals reads a breakdown from the first position's number. It then walks the rows from
 * that position down and widens each level to the longest matching part of a position or an
 * LV-group heading. Only when some length grew does it build the mask from the breakdown and pass
 * every counted number, in row order, through one OzFieldFit, stopping at the first that does not
 * fit. classicOz reads the returned struct: numbers of an unwidened mask, or numbers that do not
 * match its levels, go through make_posnr, and the rest through tender::ozField.
 */
#include "d83/ClassicOrdinals.h"

#include "d83/CompleteWriter.h"
#include "d83/Fields.h"
#include "d83/TextRecords.h"
#include "d83/WriterContext.h"
#include "tender/OrdinalBreakdown.h"

#include <algorithm>

namespace d83 {
namespace {

constexpr int kMostGroupLevels = 3;

// Column A split at its points, a trailing point dropped, parts trimmed.
QStringList partsOf(const QString& ordinal)
{
    // "1.2." splits into "1", "2" and an empty part, and the empty last part is dropped; a column
    // A without points stays one part, even when that part is empty.
    QStringList parts = ordinal.trimmed().split(QLatin1Char('.'));
    if (parts.size() > 1 && parts.back().trimmed().isEmpty())
        parts.removeLast();
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

// The breakdown oz_schema reads from the first position: a group level for
// each of the first three points, the item part, an index where the nine
// places leave room.
tender::Breakdown firstBreakdown(QString first)
{
    // The first three points each close a group level of the length before that point; whatever
    // follows, points included, is the item part. "1.2.10" gives levels of 1 and 1 and an item of
    // 2 (4 places), and "1.2.3.4.5" gives three levels of 1 and an item "4.5" of 3.
    tender::Breakdown breakdown;
    int places = 0;
    for (int level = 0; level < kMostGroupLevels; ++level) {
        const qsizetype point = first.indexOf(QLatin1Char('.'));
        if (point < 0)
            break;
        breakdown.levels.push_back({tender::BreakdownLevel::Type::Level, int(point), false, QString()});
        places += int(point);
        first.remove(0, point + 1);
    }
    breakdown.levels.push_back({tender::BreakdownLevel::Type::Item, int(first.size()), false, QString()});
    places += int(first.size());
    // The one-place index is added only while the places so far stay below kOzPlaces.
    if (places < tender::kOzPlaces)
        breakdown.levels.push_back({tender::BreakdownLevel::Type::Index, 1, false, QString()});
    return breakdown;
}

// Whether a position's parts stand one to one in the breakdown's levels.
bool matchesLevels(const tender::Breakdown& breakdown, const QStringList& parts)
{
    // A position needs one part per group level plus the item part, or one more part when the
    // breakdown has an index, and that extra part must be a single character: with one group
    // level, "1.1" and "1.1.a" match, but "1.1.ab" does not.
    const qsizetype groups = breakdown.groupLevels();
    if (parts.size() == groups + 1)
        return true;
    return breakdown.hasIndex() && parts.size() == groups + 2 && parts.back().size() == 1;
}

bool isPosition(const RowSource& rows, int row)
{
    // A position is a row with column A, quantity (column C) and unit (column D) all filled.
    return !rows.cell(0, row).isEmpty() && !rows.cell(2, row).isEmpty() && !rows.cell(3, row).isEmpty();
}

// A heading the walk writes as a group: its title names an LV group.
bool isHeading(const RowSource& rows, int row)
{
    // Column A must be filled and not a note marker, column B must hold a title, and C and D must
    // be empty; only the first 60 characters of the title are searched, upper-cased.
    return !rows.cell(0, row).isEmpty() && !isNoteMarker(rows.cell(0, row)) && !rows.cell(1, row).isEmpty() &&
           rows.cell(2, row).isEmpty() && rows.cell(3, row).isEmpty() &&
           asciiUpper(rows.cell(1, row).left(60)).contains(QLatin1String("LV-GRUPPE"));
}

// The loaded row of the first position, where the walk starts; the rows
// above it write no position and no group of their own.
int firstRowOf(const QString& firstOz, const RowSource& rows)
{
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.cell(0, row) == firstOz)
            return row;
    }
    // When no row holds the first number, rowCount is returned, so both walks in classicOrdinals
    // visit no row and the mask stays the first position's.
    return rows.rowCount();
}

} // namespace

ClassicOrdinals classicOrdinals(const QString& firstOz, const RowSource& rows)
{
    ClassicOrdinals result;
    const tender::Breakdown first = firstBreakdown(firstOz);
    tender::Breakdown& breakdown = result.breakdown;
    breakdown = first;
    const int groups = breakdown.groupLevels();
    bool indexUsed = false;
    const int firstRow = firstRowOf(firstOz, rows);
    // Parts line up with levels from the first one on. A heading counted below has no more parts
    // than group levels, so it can only widen group levels; a position's last part widens the item
    // or the index.
    const auto widen = [&](const QStringList& parts) {
        for (qsizetype i = 0; i < parts.size() && i < qsizetype(breakdown.levels.size()); ++i)
            breakdown.levels[size_t(i)].length = std::max(breakdown.levels[size_t(i)].length, int(parts[i].size()));
    };
    for (int row = firstRow; row < rows.rowCount(); ++row) {
        const QStringList parts = partsOf(rows.cell(0, row));
        if (isPosition(rows, row) && matchesLevels(breakdown, parts)) {
            widen(parts);
            // Remembers whether any position used the index part, so an unused index can be
            // dropped once the widened lengths take too many places.
            indexUsed = indexUsed || parts.size() == groups + 2;
        } else if (isHeading(rows, row) && parts.size() <= groups) {
            widen(parts);
        }
    }
    // Both breakdowns still have the same number of levels here, because nothing has been removed
    // yet.
    for (size_t i = 0; i < breakdown.levels.size(); ++i)
        result.widened = result.widened || breakdown.levels[i].length != first.levels[i].length;
    // With every length unchanged, the mask comes from oz_schema of the first number, so the
    // output stays as the first position defines it.
    if (!result.widened) {
        result.mask = oz_schema(firstOz);
        return result;
    }
    // Dropping the index is safe only because no position used it: after the pop, positions with
    // an index part no longer match the levels.
    if (breakdown.hasIndex() && !indexUsed && tender::placesOf(breakdown) > tender::kOzPlaces)
        breakdown.levels.pop_back();
    result.mask = ozMask(breakdown);
    tender::OzFieldFit fit(breakdown);
    // Same selection of rows as the first walk, now against the final breakdown; the first number
    // the fit refuses is recorded with its row and reason, and the walk stops there.
    for (int row = firstRow; row < rows.rowCount(); ++row) {
        const QStringList parts = partsOf(rows.cell(0, row));
        const bool position = isPosition(rows, row) && matchesLevels(breakdown, parts);
        if (!position && !(isHeading(rows, row) && parts.size() <= groups))
            continue;
        if (!fit.take(parts)) {
            result.unwritableRow = row;
            result.unwritableOrdinal = rows.cell(0, row);
            result.problem = fit.problem();
            break;
        }
    }
    return result;
}

// When the mask was widened, a heading fits when it has no more parts than the group levels, and a
// position fits when its parts match the levels. A number that does not fit, or that
// tender::ozField cannot place (empty field), keeps the make_posnr form.
QString classicOz(const ClassicOrdinals& ordinals, const QString& ordinal, bool group)
{
    if (!ordinals.widened)
        return make_posnr(ordinal);
    const QStringList parts = partsOf(ordinal);
    const bool fits = group ? parts.size() <= ordinals.breakdown.groupLevels() : matchesLevels(ordinals.breakdown, parts);
    if (!fits)
        return make_posnr(ordinal);
    const QString field = tender::ozField(ordinals.breakdown, parts);
    return field.isEmpty() ? make_posnr(ordinal) : field;
}

} // namespace d83
