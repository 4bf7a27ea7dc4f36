/*
 * Checks FormatMenge, which turns a regional number text into an eleven-digit field of
 * thousandths, and the EInvalidQuantity it throws, which carries the rejected text unchanged. Most
 * cases read German input through kGerman, and the kEnglish case shows that the separators come
 * from the settings passed in.
 */
#include "d83/Quantity.h"

#include <gtest/gtest.h>

using namespace d83;

namespace {
const platform::RegionalSettings kGerman = platform::RegionalSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany));
const platform::RegionalSettings kEnglish = platform::RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
} // namespace

TEST(FormatMenge, ReadsRegionalNumbersAndRoundsToThousandths)
{
    // Rounding is half up at the thousandth: 0,0005 gives 1, 0,00049 gives 0, and 2,9995 carries
    // into 00000003000. Blanks around the number and leading zeros are allowed.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "00000001000"},       {"12,5", "00000012500"},       {"0,125", "00000000125"},
        {"3,33333", "00000003333"}, {"1.234,5", "00001234500"},    {"99999999,999", "99999999999"},
        {"  7,25 ", "00000007250"}, {"0,0005", "00000000001"},     {"0,00049", "00000000000"},
        {"2,9995", "00000003000"},  {"12.345.678", "12345678000"}, {"00000012,5", "00000012500"},
        {",5", "00000000500"},      {"0", "00000000000"},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(FormatMenge(QString::fromUtf8(text), kGerman), QByteArray(field)) << text;
    EXPECT_EQ(FormatMenge(QStringLiteral("1,234.5"), kEnglish), "00001234500");
}

TEST(FormatMenge, RejectsWhatIsNoQuantity)
{
    // Rejected here are nine integer digits, which do not fit the eight places, 99999999,9995,
    // whose rounding would carry past them, signs, exponents, misplaced grouping points and
    // trailing units.
    const char* bad[] = {"12.5",          "-3",     "1,2,3",   "abc", "",    "   ", "12 m", "123456789",
                         "99999999,9995", "1.23,4", "1,234.5", "+1",  "1e3", ","};
    for (const char* text : bad) {
        try {
            FormatMenge(QString::fromUtf8(text), kGerman);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EInvalidQuantity& e) {
            EXPECT_EQ(e.quantity(), QString::fromUtf8(text));
        }
    }
}
