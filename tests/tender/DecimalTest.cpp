/*
 * Tests tender::Decimal, a fixed-point value counted in millionths of a unit. It covers parsing
 * with a given decimal point, the short and fixed-place printing, rounding half away from zero,
 * and arithmetic. The cases sit at the edges: six places after the point and the limits of a
 * 64-bit count.
 */
#include "tender/Decimal.h"

#include <gtest/gtest.h>

using tender::Decimal;

TEST(Decimal, ParsesAndPrintsExactly)
{
    // millionths is the stored count, so 12.5 is 12,500,000.
    struct Case {
        const char* text;
        QChar point;
        std::int64_t millionths;
        const char* shortForm;
    };
    // A leading '+', an empty integer part (".5") and an empty fraction ("7.") are accepted. The
    // last case is INT64_MIN + 1 millionths. The short form drops trailing zeros and a bare point.
    const Case cases[] = {
        {"12.5", QLatin1Char('.'), 12'500'000, "12.5"},
        {"0,125", QLatin1Char(','), 125'000, "0.125"},
        {"-3", QLatin1Char('.'), -3'000'000, "-3"},
        {"+.5", QLatin1Char('.'), 500'000, "0.5"},
        {"1234567890123.000001", QLatin1Char('.'), 1'234'567'890'123'000'001, "1234567890123.000001"},
        {"7.", QLatin1Char('.'), 7'000'000, "7"},
        {"-9223372036854.775807", QLatin1Char('.'), -9'223'372'036'854'775'807, "-9223372036854.775807"},
    };
    for (const Case& c : cases) {
        const auto value = Decimal::parse(QString::fromLatin1(c.text), c.point);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->millionths(), c.millionths) << c.text;
        EXPECT_EQ(value->toShortString(), QString::fromLatin1(c.shortForm)) << c.text;
    }
}

TEST(Decimal, RefusesWhatItCannotHoldExactly)
{
    // Refused: no digits, a second point, an exponent, a blank, the comma when the default point
    // is used, a seventh decimal, full-width digits, and values whose millionths pass the int64
    // range (9999999999999 already does).
    for (const char* text :
         {"", "-", ".", "1.2.3", "1e5", "12 ", "1,5", "0.0000001", "12345678901234", "9223372036854.775808", "9999999999999", "１２"})
        EXPECT_FALSE(Decimal::parse(QString::fromUtf8(text)).has_value()) << text;
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    const auto d = [](const char* text) { return *Decimal::parse(QString::fromLatin1(text)); };
    // Half goes away from zero on both sides. 2.344999 shows that all digits are looked at, not
    // rounded in steps.
    EXPECT_EQ(d("2.345").toString(2), QStringLiteral("2.35"));
    EXPECT_EQ(d("-2.345").toString(2), QStringLiteral("-2.35"));
    EXPECT_EQ(d("2.344999").toString(2, QLatin1Char(',')), QStringLiteral("2,34"));
    EXPECT_EQ(d("0.5").toString(0), QStringLiteral("1"));
    EXPECT_EQ(d("12.5").toString(3), QStringLiteral("12.500"));
    // 1.005 is held exactly, so it gives 101 cents, where the double nearest 1.005 lies just below
    // it.
    EXPECT_EQ(d("1.005").roundedCents(), 101);
    EXPECT_EQ(d("-1.005").roundedCents(), -101);
    EXPECT_TRUE(d("1.25").fitsPlaces(2));
    EXPECT_FALSE(d("1.255").fitsPlaces(2));
}

TEST(Decimal, MultipliesAndDividesWithoutDoubles)
{
    const auto d = [](const char* text) { return *Decimal::parse(QString::fromLatin1(text)); };
    // 123.456 m2 at 78.90: 9740.6784, in cents 9740.68
    EXPECT_EQ((d("123.456") * d("78.90")).toString(4), QStringLiteral("9740.6784"));
    EXPECT_EQ((d("123.456") * d("78.90")).roundedCents(), 974068);
    // a large quantity times a large price stays exact (no overflow on the way)
    EXPECT_EQ((d("9999999.999") * d("99999.99")).toString(3), QStringLiteral("999999899900.000"));
    EXPECT_EQ((d("1") / d("3")).toString(6), QStringLiteral("0.333333"));
    EXPECT_EQ((d("2") / d("-3")).toString(6), QStringLiteral("-0.666667"));
    // Exact in millionths, which doubles are not.
    EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
    EXPECT_LT(d("-0.01"), Decimal());
}
