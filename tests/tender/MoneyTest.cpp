/*
 * Tests the money rules built on Decimal. Item totals are rounded half away from zero to the cent.
 * Sums and products give no value when they leave the range, and CheckedSum throws MoneyOverflow
 * instead. The last test checks which kinds of item count towards a bill's sum.
 */
#include "tender/Money.h"

#include <gtest/gtest.h>

using tender::Decimal;

namespace {

Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

} // namespace

TEST(Money, ItemTotalsRoundHalfUpToTheCentAndRefuseTheRangesEdge)
{
    struct Case {
        const char* quantity; // nullptr: none
        const char* unitPrice;
        bool lumpSum;
        const char* total; // nullptr: out of range
    };
    // 412.75 × 18.5 = 7635.875, half a cent, so 7635.88; 3 × 0.333 = 0.999 rounds to 1.00. With no
    // quantity the price itself is rounded: 12.345 gives 12.35.
    const Case cases[] = {
        {"412.75", "18.5", false, "7635.88"},   // 7635.875 goes up
        {"412.75", "-18.5", false, "-7635.88"}, // and away from zero below it
        {"3", "0.333", false, "1"},             // 0.999
        {"2", "1500", true, "1500"},            // a lump sum's total is its price
        {nullptr, "12.345", false, "12.35"},
        {"1", "9000000000000", false, "9000000000000"},
        {"2", "9000000000000", false, nullptr},    // 1.8e13 wraps around in millionths
        {"1000000", "1000000000", false, nullptr}, // 1e15
        {"-2", "9000000000000", false, nullptr},
        {"1", "9223372036854.775807", false, nullptr}, // rounding up to the cent leaves the range
    };
    // The expected totals are parsed into Decimal, so "1" matches the rounded 1.00.
    for (const Case& c : cases) {
        // A null text becomes an empty optional, as for a position without a quantity.
        const std::optional<Decimal> quantity = c.quantity ? std::optional<Decimal>(d(c.quantity)) : std::nullopt;
        const std::optional<Decimal> total = tender::itemTotal(quantity, d(c.unitPrice), c.lumpSum);
        if (c.total) {
            ASSERT_TRUE(total.has_value()) << c.unitPrice;
            EXPECT_EQ(*total, d(c.total)) << c.unitPrice;
        } else {
            EXPECT_FALSE(total.has_value()) << c.quantity << " × " << c.unitPrice;
        }
    }
}

TEST(Money, SumsAndProductsStopAtTheRange)
{
    // most is 9223372036854.775807, the largest value. One millionth more is out of range, and so
    // is one millionth below -most; most + -most is zero.
    const Decimal most = Decimal::fromMillionths(std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(tender::checkedSum(most, Decimal::fromMillionths(1)).has_value());
    EXPECT_FALSE(tender::checkedSum(-most, Decimal::fromMillionths(-1)).has_value());
    EXPECT_EQ(tender::checkedSum(most, -most), Decimal());
    // 4,000,000 × 4,000,000 = 1.6e13, past the range. 0.5 × 0.000001 = 0.0000005 rounds half away
    // from zero to one millionth.
    EXPECT_FALSE(tender::checkedProduct(d("4000000"), d("4000000")).has_value());
    EXPECT_EQ(tender::checkedProduct(d("0.5"), d("0.000001")), d("0.000001"));

    // CheckedSum throws with the ordinal of the item that overflowed, and keeps the last sum that
    // fitted.
    tender::CheckedSum sum;
    sum.add(d("9000000000000"), QStringLiteral("01.0010"));
    try {
        sum.add(d("9000000000000"), QStringLiteral("01.0020"));
        FAIL() << "no overflow";
    } catch (const tender::MoneyOverflow& e) {
        EXPECT_EQ(e.text(), QStringLiteral("01.0020: Summe 9000000000000 + 9000000000000 liegt außerhalb des Zahlenbereichs"));
    }
    EXPECT_EQ(sum.value(), d("9000000000000"));
}

TEST(Money, CountedTotalsAndWhatCountsTowardsTheSum)
{
    // With no unit price there is no total. An overflowing product throws rather than being
    // skipped, and 2 × 1.005 gives exactly 2.01.
    tender::Item item;
    item.ordinal = QStringLiteral("01.0010");
    item.quantity = d("2");
    EXPECT_FALSE(tender::countedTotal(item).has_value());
    item.unitPrice = d("9000000000000");
    EXPECT_THROW(tender::countedTotal(item), tender::MoneyOverflow);
    item.unitPrice = d("1.005");
    EXPECT_EQ(tender::countedTotal(item), d("2.01"));

    // A plain item, a provision with total and a base item count; a provision without total and an
    // alternative do not.
    EXPECT_TRUE(tender::countsTowardsSum(item));
    item.provision = tender::Provision::WithTotal;
    EXPECT_TRUE(tender::countsTowardsSum(item));
    item.provision = tender::Provision::WithoutTotal;
    EXPECT_FALSE(tender::countsTowardsSum(item));
    item.provision = tender::Provision::None;
    item.choice = tender::Choice::Base;
    EXPECT_TRUE(tender::countsTowardsSum(item));
    item.choice = tender::Choice::Alternative;
    EXPECT_FALSE(tender::countsTowardsSum(item));
}
