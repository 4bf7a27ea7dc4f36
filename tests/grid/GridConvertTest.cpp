// Number and date conversions in the German regional settings of the test
// run (decimal comma, short date dd.MM.yy): reading cells, writing them back,
// and the display masks of painting.
#include "GridTestSupport.h"

#include "grid/GridConvert.h"
#include "platform/Regional.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace gridconvert;

// The fixture skips every test unless the regional decimal separator is a comma, because every
// expected text below is written with German separators and would fail for the wrong reason on
// other settings.
class GermanSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (platform::regional().decimalSeparator != u',')
            GTEST_SKIP() << "needs German regional settings";
    }
};

TEST_F(GermanSettings, ReadsNumbers)
{
    // An empty optional means tryStrToFloat must return false. Surrounding spaces are accepted,
    // and so is an exponent in either case. A dot is never read as a decimal or a thousands
    // separator here, so "1.5" and "1.000" both fail. More than one comma also fails.
    const std::vector<std::pair<QString, std::optional<double>>> cases = {
        {"7", 7},    {" 1,5 ", 1.5}, {"-2,25", -2.25}, {"+3", 3},   {",5", 0.5},   {"1e3", 1000}, {"1,5E-1", 0.15},
        {"1.5", {}}, {"1.000", {}},  {"", {}},         {"abc", {}}, {"1,2,3", {}}, {"12a", {}},
    };
    for (const auto& [text, expected] : cases) {
        double value = 0;
        // The value is compared only after a successful conversion; what a failed call leaves in
        // it is not checked.
        EXPECT_EQ(tryStrToFloat(text, value), expected.has_value()) << text.toStdString();
        if (expected) {
            EXPECT_DOUBLE_EQ(value, *expected) << text.toStdString();
        }
    }
}

TEST_F(GermanSettings, WritesNumbersInTheShortestForm)
{
    EXPECT_EQ(floatToStr(7), "7");
    EXPECT_EQ(floatToStr(1.5), "1,5");
    EXPECT_EQ(floatToStr(1234567.25), "1234567,25");
    // 0.1 + 0.2 is not exactly 0.3 in binary, and the expected "0,3" requires that this tiny error
    // is not printed.
    EXPECT_EQ(floatToStr(0.1 + 0.2), "0,3");
}

TEST_F(GermanSettings, ReadsDates)
{
    // Today is 9 March 2026: a date without a year is in 2026, a two-digit
    // year lies from 1976 to 2075.
    const platform::FixedClock clock(QDate(2026, 3, 9));
    // "29.2." fails because the clock's year 2026 has no 29 February. The two-digit window runs
    // from 2026 − 50 = 1976 to 2026 + 49 = 2075, so "75" becomes 2075 and "76" becomes 1976. A
    // four-digit "0075" is taken literally as year 75. Any time part or an ISO form is rejected.
    const std::vector<std::pair<QString, std::optional<QDate>>> cases = {
        {"03.01.2024", QDate(2024, 1, 3)},
        {"3.1.24", QDate(2024, 1, 3)},
        {"24.12.", QDate(2026, 12, 24)},
        {"29.2.", {}},
        {"1.1.75", QDate(2075, 1, 1)},
        {"1.1.76", QDate(1976, 1, 1)},
        {"1.1.00", QDate(2000, 1, 1)},
        {"1.1.0075", QDate(75, 1, 1)},
        {"29.02.2023", {}},
        {"01.13.2024", {}},
        {"01.01.2024 10:00", {}},
        {"2024-01-03", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        QDate value;
        // The fixed clock is passed in so that the yearless and two-digit cases do not depend on
        // the real date.
        EXPECT_EQ(tryStrToDate(text, value, clock), expected.has_value()) << text.toStdString();
        if (expected) {
            EXPECT_EQ(value, *expected) << text.toStdString();
        }
    }
    QDateTime withTime;
    // tryStrToDateTime accepts the time part that tryStrToDate refuses. A yearless date with a
    // time still takes the clock's year, and an hour of 25 is rejected.
    ASSERT_TRUE(tryStrToDateTime("01.01.2024 10:30", withTime, clock));
    EXPECT_EQ(withTime, QDateTime(QDate(2024, 1, 1), QTime(10, 30)));
    ASSERT_TRUE(tryStrToDateTime("24.12. 18:00", withTime, clock));
    EXPECT_EQ(withTime, QDateTime(QDate(2026, 12, 24), QTime(18, 0)));
    EXPECT_FALSE(tryStrToDateTime("01.01.2024 25:00", withTime, clock));
}

TEST_F(GermanSettings, NumberMasks)
{
    struct Case {
        const char* mask;
        double value;
        const char* text;
    };
    // In a mask the dot and the comma stand for the decimal and thousands places, while the output
    // uses the German "," and ".". A half rounds away from zero (-1234.5 gives "-1.235"). "#"
    // drops a leading zero (",5"). The three sections separated by ";" serve positive, negative
    // and zero values. -0.2 rounded to "0" shows no minus sign.
    const std::vector<Case> cases = {
        {"0.00", 3, "3,00"},
        {"0.00", 2.005, "2,00"}, // 2.005 is a little below in binary
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0", -1234.5, "-1.235"},
        {"0.###", 1.5, "1,5"},
        {"#.##", 0.5, ",5"},
        {"000", 7, "007"},
        {"0.00 \"EUR\"", 12.5, "12,50 EUR"},
        {"0.00;(0.00);null", -4, "(4,00)"},
        {"0.00;(0.00);null", 0, "null"},
        {"0", -0.2, "0"},
    };
    // The mask and the value are streamed into the failure message, so a failing case names
    // itself.
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.mask, c.value), c.text) << c.mask << " " << c.value;
}

TEST_F(GermanSettings, DateTimeMasks)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 4));
    // "/" in a mask becomes the regional date separator ".", and "mm" next to day and year means
    // the month.
    EXPECT_EQ(formatDateTime("dd/mm/yyyy", when), "05.03.2024");
    EXPECT_EQ(formatDateTime("d.m.yy", when), "5.3.24");
    EXPECT_EQ(formatDateTime("hh:nn:ss", when), "09:07:04");
    EXPECT_EQ(formatDateTime("h:mm", when), "9:07"); // m right after the hour is minutes
    EXPECT_EQ(formatDateTime("yyyy \"KW\"", when), "2024 KW");
    // "mmmm" gives the full month name in the regional language.
    EXPECT_EQ(formatDateTime("mmmm", when), "März");
}

} // namespace
