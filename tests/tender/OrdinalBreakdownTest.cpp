#include "tender/OrdinalBreakdown.h"

#include <gtest/gtest.h>

using namespace tender;

namespace {

Breakdown breakdownOf(std::initializer_list<std::pair<BreakdownLevel::Type, int>> levels)
{
    Breakdown breakdown;
    for (const auto& [type, length] : levels)
        breakdown.levels.push_back({type, length, false, QString()});
    return breakdown;
}

Item itemWithParts(const QString& ordinal)
{
    Item item;
    item.ordinal = ordinal;
    item.ordinalParts = ordinal.split(QLatin1Char('.'));
    return item;
}

constexpr auto kLevel = BreakdownLevel::Type::Level;
constexpr auto kItem = BreakdownLevel::Type::Item;
constexpr auto kIndex = BreakdownLevel::Type::Index;

} // namespace

// Each part right-aligned in its level's places, blanks in front; the
// places of levels without a part and past the breakdown blank.
TEST(OrdinalBreakdown, OzFieldPlacesEachPartRightAligned)
{
    const Breakdown breakdown = breakdownOf({{kLevel, 2}, {kItem, 2}, {kIndex, 1}});
    const struct {
        QStringList parts;
        const char* field;
    } cases[] = {
        {{"1", "1"}, " 1 1     "}, {{"1", "10"}, " 110     "}, {{"12", "5", "a"}, "12 5a    "},
        {{"1"}, " 1       "},      {{"12"}, "12       "},      {{"01", "10"}, "0110     "},
    };
    for (const auto& c : cases) {
        QString problem = QStringLiteral("unchanged");
        EXPECT_EQ(ozField(breakdown, c.parts, &problem), QString::fromLatin1(c.field)) << c.parts.join(u'.').toStdString();
        EXPECT_TRUE(problem.isEmpty());
    }
}

// A number the places cannot hold as it is gives no field, and says why.
TEST(OrdinalBreakdown, OzFieldRefusesWhatItCannotHoldAsItIs)
{
    const Breakdown narrow = breakdownOf({{kLevel, 1}, {kItem, 1}});
    const Breakdown wide = breakdownOf({{kLevel, 3}, {kLevel, 3}, {kItem, 4}});
    const struct {
        const Breakdown& breakdown;
        QStringList parts;
        const char* problem;
    } cases[] = {
        {narrow, {"1", "10"}, "der Teil „10“ hat mehr Stellen als die 1 seiner Stufe"},
        {narrow, {"1", "1", "1"}, "sie hat 3 Stufen, die Gliederung 2"},
        {narrow, {"1", "-"}, "der Teil „-“ hat andere Zeichen als Buchstaben und Ziffern"},
        {wide, {"1", "2", "0010"}, "die Gliederung braucht mehr als 9 Stellen"},
    };
    for (const auto& c : cases) {
        QString problem;
        EXPECT_EQ(ozField(c.breakdown, c.parts, &problem), QString()) << c.parts.join(u'.').toStdString();
        EXPECT_EQ(problem, QString::fromUtf8(c.problem));
    }
    // A group of the wide breakdown still fits: its places end before the ninth.
    EXPECT_EQ(ozField(wide, {QStringLiteral("1"), QStringLiteral("2")}), QStringLiteral("  1  2   "));
}

// The lengths come from the longest part of each level among the levels
// and items of the whole bill, not from the first number.
TEST(OrdinalBreakdown, WidenToPartsTakesTheLongestPartOfEachLevel)
{
    Breakdown breakdown = breakdownOf({{kLevel, 1}, {kItem, 1}, {kIndex, 1}});
    Level root;
    Level first;
    first.ordinalPart = QStringLiteral("1");
    first.addItem(itemWithParts(QStringLiteral("1.1")));
    first.addItem(itemWithParts(QStringLiteral("1.10")));
    root.addLevel(first);
    Level second;
    second.ordinalPart = QStringLiteral("123");
    second.addItem(itemWithParts(QStringLiteral("123.5")));
    root.addLevel(second);

    EXPECT_FALSE(usesIndex(breakdown, root));
    widenToParts(breakdown, root);
    ASSERT_EQ(breakdown.levels.size(), 3u);
    EXPECT_EQ(breakdown.levels[0].length, 3);
    EXPECT_EQ(breakdown.levels[1].length, 2);
    EXPECT_EQ(breakdown.levels[2].length, 1);
    EXPECT_EQ(placesOf(breakdown), 6);

    root.levels[1].addItem(itemWithParts(QStringLiteral("123.5.b")));
    EXPECT_TRUE(usesIndex(breakdown, root));
}
