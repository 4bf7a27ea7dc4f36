#pragma once
// Ordinal numbers against their breakdown: the breakdown a bill needs so
// that every one of its numbers fits (each level as long as the longest
// part of that level), and a number as the nine places of a GAEB 90 OZ
// field, each part right-aligned in its level's places. A number that
// cannot be written there as it is is named, never cut or run together:
// cut, "1.10" would read back as "1.1".

#include "tender/Tender.h"

#include <QString>
#include <QStringList>

namespace tender {

// The places of a GAEB 90 OZ field (record 00's mask, columns 3-11).
inline constexpr int kOzPlaces = 9;

// Places of all levels of the breakdown together.
int placesOf(const Breakdown& breakdown);

// Each level of `breakdown` made as long as the longest part of that level
// among the levels and items of `root`: the group parts of the levels
// (depth 1 the first group level) and of the items' ordinalParts, the
// items' own part and their index; parts of other characters than letters
// and digits, which no OZ field takes, are left out. Levels are never
// shortened, and none is added.
void widenToParts(Breakdown& breakdown, const Level& root);

// Whether an item of `root` has a part for the index level (its
// ordinalParts one longer than groups and item part).
bool usesIndex(const Breakdown& breakdown, const Level& root);

// The OZ field of nine places for the parts of an ordinal number by the
// breakdown: the group parts first, then the item part and the index (a
// group's number has only its group parts). Each part stands right-aligned
// in its level's places, blanks in front; the places of levels without a
// part stay blank, as do those past the breakdown's. Where the number
// cannot be written so (a part longer than its level, a level past the
// nine places, a character other than a letter or digit, more parts than
// levels), returns an empty text and says why in `problem`, in German.
QString ozField(const Breakdown& breakdown, const QStringList& parts, QString* problem = nullptr);

// The numbers of a bill taken one after the other, in its order, against
// the breakdown they were widened to: the first one the OZ field cannot
// hold as it is. Where the breakdown's places run past nine, that is the
// number whose part took them there, not the first one of all.
class OzFieldFit {
public:
    explicit OzFieldFit(const Breakdown& breakdown);
    // The parts of the next number (an item's, or a group's); false, with
    // problem(), when it cannot be written as it is.
    bool take(const QStringList& parts);
    const QString& problem() const { return problem_; }

private:
    const Breakdown& breakdown_;
    Breakdown running_;
    bool tooWide_ = false;
    QString problem_;
};

// Whether ordinal number `a` comes before `b`: part by part, parts of
// digits by their value ("1.2" before "1.10"), others by their text, a
// number before the longer ones it begins.
bool ordinalLess(const QStringList& a, const QStringList& b);

} // namespace tender
