/*
 * Checks the helpers that fill fixed-width record fields, each by its input and the exact output
 * expected: the six-place record counter, the nine-place ordinal without its dots, the mask
 * derived from an ordinal's parts, the code page 850 conversions with their cutting and padding,
 * and the trimming and upper-casing helpers. No state is shared between the tests.
 */
#include "d83/Fields.h"

#include <gtest/gtest.h>

using namespace d83;

TEST(Fields, Satzcount)
{
    EXPECT_EQ(satzcount(1), "000001");
    EXPECT_EQ(satzcount(4711), "004711");
    EXPECT_EQ(satzcount(999999), "999999");
    // A number above six digits keeps its first six digits: 1234567 gives "123456", not a
    // remainder.
    EXPECT_EQ(satzcount(1000000), "100000");
    EXPECT_EQ(satzcount(1234567), "123456");
}

TEST(Fields, MakePosnr)
{
    // Dots are dropped and the rest is padded with blanks or cut to nine places; a blank inside
    // stays, as "1 .2" shows.
    EXPECT_EQ(make_posnr(QStringLiteral("01.02.0010")), QStringLiteral("01020010 "));
    EXPECT_EQ(make_posnr(QStringLiteral("1.2")), QStringLiteral("12       "));
    EXPECT_EQ(make_posnr(QString()), QStringLiteral("         "));
    EXPECT_EQ(make_posnr(QStringLiteral("1.10.100.1000")), QStringLiteral("110100100"));
    EXPECT_EQ(make_posnr(QStringLiteral("ABCDEFGHIJK")), QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(make_posnr(QStringLiteral("1 .2")), QStringLiteral("1 2      "));
}

TEST(Fields, OzSchema)
{
    // Every part but the last repeats its level digit over its length, the last part becomes P's,
    // then one I, then zeros up to nine places, cut at nine: "01.02.0010" gives 11, 22, PPPP, I.
    const std::pair<const char*, const char*> cases[] = {
        {"01.02.0010", "1122PPPPI"}, {"1.1", "1PI000000"}, {"01.001", "11PPPI000"},        {"0010", "PPPPI0000"},
        {"1.2.3.4", "123PI0000"},    {"", "I00000000"},    {"01.02.03.0010", "112233PPP"}, {"1.2.3.4.5", "123PPPI00"},
    };
    for (const auto& [oz, mask] : cases)
        EXPECT_EQ(oz_schema(QString::fromLatin1(oz)), QString::fromLatin1(mask)) << oz;
}

TEST(Fields, Ansi2AsciiEndsInNulAndUsesCodePage850)
{
    // The converted bytes end in a NUL, so even an empty text gives one byte.
    EXPECT_EQ(ANSI2ASCII(QStringLiteral("Müller")), QByteArray("M\x81ller\0", 7));
    EXPECT_EQ(ANSI2ASCII(QString()), QByteArray("\0", 1));
}

TEST(Fields, TextFieldCutsAndPads)
{
    EXPECT_EQ(textField(QStringLiteral("Müller"), 40), QByteArray("M\x81ller") + QByteArray(34, ' '));
    EXPECT_EQ(textField(QStringLiteral("Stunden"), 4), "Stun");
    EXPECT_EQ(textField(QString(), 3), "   ");
    EXPECT_EQ(numberField(42, 5), "00042");
}

TEST(Fields, TrimRemovesControlsAndBlanksOnly)
{
    // Only the ends are trimmed; in the byte form the trailing NUL goes and the code page byte
    // 0x81 stays. asciiUpper leaves "ä" as it is.
    EXPECT_EQ(trimControls(QStringLiteral("\t a b \r\n")), QStringLiteral("a b"));
    EXPECT_EQ(trimControls(QByteArray(" \x81x\0", 4)), QByteArray("\x81x"));
    EXPECT_EQ(asciiUpper(QStringLiteral("lv-gruppe äb")), QStringLiteral("LV-GRUPPE äB"));
}

// A character beyond the Basic Multilingual Plane is one character: it
// counts once, is never split, and becomes one "?" in the field.
TEST(Fields, CharactersBeyondTheBasicPlaneKeepTheFieldWidth)
{
    const QString text = QString::fromUtf16(u"Rohr😀😀 DN 100");
    EXPECT_EQ(d83::textField(text, 6), QByteArray("Rohr??"));
    EXPECT_EQ(d83::textField(text, 16), QByteArray("Rohr?? DN 100   "));
    EXPECT_EQ(d83::plainField(text, 5), QByteArray("Rohr?"));
    // Nine characters are kept, the emoji counting as one.
    EXPECT_EQ(d83::make_posnr(QString::fromUtf16(u"1.😀2.345678901")), QString::fromUtf16(u"1😀2345678"));
    EXPECT_EQ(d83::plainField(d83::make_posnr(QString::fromUtf16(u"😀.1")), 9), QByteArray("?1       "));
}
