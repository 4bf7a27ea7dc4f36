// Values as text: numbers, serial days as dates, and which number formats
// make a date or a time.

#include "excel/SheetCellText.h"
#include "excel/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace excel {
namespace {

// formatNumber takes the decimal separator as its second argument. The cases pin its rules: at
// most fifteen significant digits with trailing zeros dropped, no digit grouping, and negative
// zero printed as 0. Plain digits are used up to 1e20 and for 0.000001, and exponent form with a
// signed exponent for 1e21 and above and for 2.5e-12.
TEST(FormatNumber, ShortestFormWithAtMostFifteenDigits)
{
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {12.5, "12,5"},
        {42, "42"},
        {-3.75, "-3,75"},
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"}, // 0.30000000000000004 rounds at 15 digits
        {1.0 / 3, "0,333333333333333"},
        {123456789012345678.0, "123456789012346000"},
        {1e20, "100000000000000000000"},
        {1234567.891, "1234567,891"}, // no digit grouping
        {0.000001, "0,000001"},
        {1e21, "1E+21"},
        {-1.5e25, "-1,5E+25"},
        {2.5e-12, "2,5E-12"},
        {1000, "1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, u','), QString::fromUtf8(c.expected)) << c.value;
    // Only the separator follows the second argument; the digits stay the same.
    EXPECT_EQ(formatNumber(12.5, u'.'), QStringLiteral("12.5"));
}

// Serials count days from 1 for 01.01.1900 in the 1900 system, and from 0 for 01.01.1904 in the
// 1904 system. Serial 60 gives the leap day 29.02.1900 and 61 gives 01.03.1900, so both sides of
// it are pinned.
TEST(FormatSerialDate, BothDateSystemsAndThe1900LeapDay)
{
    const QString fmt = QStringLiteral("dd.MM.yyyy");
    const struct {
        double serial;
        bool date1904;
        const char* expected;
    } cases[] = {
        {1, false, "01.01.1900"},
        {59, false, "28.02.1900"},
        {60, false, "29.02.1900"}, // the day that never was, kept for compatibility
        {61, false, "01.03.1900"},
        {45000, false, "15.03.2023"},
        {45000.75, false, "15.03.2023"},      // the time of day is dropped
        {45000.9999999, false, "16.03.2023"}, // rounds to the next midnight
        {2958465, false, "31.12.9999"},
        {0, true, "01.01.1904"},
        {43538, true, "15.03.2023"}, // 1462 days fewer than in the 1900 system
    };
    // ASSERT ends the test at the first serial without a text, because dereferencing an empty
    // optional below would be undefined.
    for (const auto& c : cases) {
        const auto text = formatSerialDate(c.serial, c.date1904, fmt);
        ASSERT_TRUE(text.has_value()) << c.serial;
        EXPECT_EQ(*text, QString::fromUtf8(c.expected)) << c.serial << (c.date1904 ? " (1904)" : "");
    }
    // With d.M.yy the day and month lose their leading zeros and 1900 shows as 00; the leap day
    // formats even though no calendar holds it.
    EXPECT_EQ(formatSerialDate(60, false, QStringLiteral("d.M.yy")), QStringLiteral("29.2.00"));
    // A negative serial has no date and so no text.
    EXPECT_FALSE(formatSerialDate(-1, false, fmt).has_value());
    // 2958465 is 31.12.9999, the last serial with a text; one more gives none.
    EXPECT_FALSE(formatSerialDate(2958466, false, fmt).has_value());
    // In the 1904 system the last day lies 1462 lower: 2958465 - 1462 = 2957003, so 2957004 is the
    // first serial past it, as 43538 + 1462 = 45000 above shows.
    EXPECT_FALSE(formatSerialDate(2957004, true, fmt).has_value());
    // formatSerialTime takes no date system: .5 of a day is 12:00:00, and 90/86400 adds 90
    // seconds, giving 12:01:30.
    EXPECT_EQ(formatSerialTime(45000.5 + 90.0 / 86400, QStringLiteral("HH:mm:ss")), QStringLiteral("12:01:30"));
}

TEST(NumberFormatKind, BuiltInAndCustomCodes)
{
    // Built-in ids 0 and 4 are numbers, 14 to 17 and 22 dates, 18 to 21 and 45 to 47 times, and 48
    // is a number again.
    EXPECT_EQ(builtInFormatKind(0), NumberFormatKind::Number);
    EXPECT_EQ(builtInFormatKind(4), NumberFormatKind::Number);
    for (int id : {14, 15, 16, 17, 22})
        EXPECT_EQ(builtInFormatKind(id), NumberFormatKind::Date) << id;
    for (int id : {18, 19, 20, 21, 45, 46, 47})
        EXPECT_EQ(builtInFormatKind(id), NumberFormatKind::Time) << id;
    EXPECT_EQ(builtInFormatKind(48), NumberFormatKind::Number);

    // In custom codes, case does not matter, and a code with both date and time letters (d/m/yy
    // h:mm) counts as a date. mm next to seconds (mm:ss) makes a time, while mm or mmmm among day
    // and year letters, or alone, makes a date. Bracketed locale tags and colours are skipped, but
    // [h] still marks a time; General and @ are numbers.
    const struct {
        const char* code;
        NumberFormatKind kind;
    } cases[] = {
        {"General", NumberFormatKind::Number},
        {"#,##0.00", NumberFormatKind::Number},
        {"0.00E+00", NumberFormatKind::Number},
        {"dd/mm/yyyy", NumberFormatKind::Date},
        {"DD.MM.YYYY", NumberFormatKind::Date},
        {"mmm yy", NumberFormatKind::Date},
        {"mmmm", NumberFormatKind::Date},
        {"[$-407]dddd, d. mmmm yyyy", NumberFormatKind::Date},
        {"d/m/yy h:mm", NumberFormatKind::Date},
        {"hh:mm:ss", NumberFormatKind::Time},
        {"h:mm AM/PM", NumberFormatKind::Time},
        {"mm:ss", NumberFormatKind::Time},
        {"[h]:mm", NumberFormatKind::Time},
        {"#,##0 \"Tage\"", NumberFormatKind::Number}, // letters in quotes do not count
        {"0 \\m", NumberFormatKind::Number},          // nor an escaped one
        {"[Red]#,##0;[Blue]-#,##0", NumberFormatKind::Number},
        {"#,##0 [$€-407]", NumberFormatKind::Number},
        {"0_);(0)", NumberFormatKind::Number},
        {"@", NumberFormatKind::Number},
    };
    for (const auto& c : cases)
        EXPECT_EQ(customFormatKind(QString::fromUtf8(c.code)), c.kind) << c.code;
}

} // namespace
} // namespace excel
