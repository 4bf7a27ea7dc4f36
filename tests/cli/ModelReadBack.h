#pragma once
// The items of a request file read back, so that the complete GAEB 90
// layout and GAEB DA XML written from the same sheet can be compared with
// each other and with the sheet: ordinal number, kind, group number,
// quantity, unit, short and long text, and the titles of the groups around
// each item. A plain reader of its own, written from the formats' rules,
// not the program's.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace clitest {

struct ReadBackItem {
    // Points removed, at most nine places (the OZ field of GAEB 90).
    QString ordinal;
    // "NNN", "NEN", "NMN", "GNN", "ANN", "NNL".
    QString kind;
    // Group of a base or alternative position; 0 for none.
    int group = 0;
    // Three decimals with a point ("12.500").
    QString quantity;
    QString unit;
    QString shortText;
    // The paragraphs (GAEB 90: the lines) joined by one blank.
    QString longText;
    // Titles of the enclosing groups, outermost first.
    QStringList categories;
    // Number of an alternative position in its group; 0 for none and for
    // the base position.
    int serial = 0;
};

std::vector<ReadBackItem> readCompleteD83(const QByteArray& file);
std::vector<ReadBackItem> readX83(const QByteArray& document);

// The same items in both: the GAEB 90 texts are those of the document as
// code page 850 holds them (a character it lacks as "?"), the short text
// cut at a word to 70 characters and a title to nine lines of 40; every
// other value the same.
::testing::AssertionResult sameItems(const std::vector<ReadBackItem>& d83, const std::vector<ReadBackItem>& x83);

// One item a line, for failure messages.
std::string describe(const std::vector<ReadBackItem>& items);

} // namespace clitest
