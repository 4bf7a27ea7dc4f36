#pragma once
// The breakdown of a bill of quantities (BoQBkdn): the levels its ordinal
// numbers are made of, read from the OZ mask the run computes for the first
// position ("1122PPPPI": two group levels of two characters, an item part
// of four, an index of one).

#include <QString>

#include <vector>

namespace x83 {

struct BreakdownLevel {
    enum class Type { BoQLevel, Item, Index };
    Type type = Type::BoQLevel;
    int length = 1;
};

struct Breakdown {
    std::vector<BreakdownLevel> levels;

    // Number of group levels (categories) before the item part.
    int groupLevels() const;
    bool hasIndex() const;
};

// From the first position's ordinal number as the OZ mask reads it (up
// to three group levels ended by points, then the item part; an index
// where the mask of nine places has room for one), but without the mask's
// limit of nine places: the document keeps whole ordinal numbers.
Breakdown breakdownFromOrdinal(QString ordinal);

// From a mask of 9 characters as oz_schema builds it: runs of "1", "2", "3"
// are group levels, "P" the item part, "I" the index; "0" fills.
Breakdown breakdownFromMask(const QString& mask);

} // namespace x83
