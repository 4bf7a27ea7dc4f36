#include "platform/CodePage.h"

#include <gtest/gtest.h>

using platform::CodePage;

namespace {

struct Case {
    const char16_t* text;
    const char* cp850;
    const char* cp1252;
};

} // namespace

TEST(CodePage, OneBytePerCharacterInBothPages)
{
    const Case cases[] = {
        {u"Müller", "M\x81ller", "M\xFCller"},
        {u"äöüÄÖÜß", "\x84\x94\x81\x8E\x99\x9A\xE1", "\xE4\xF6\xFC\xC4\xD6\xDC\xDF"},
        {u"§°é", "\xF5\xF8\x82", "\xA7\xB0\xE9"},
        {u"m²", "m\xFD", "m\xB2"},
        {u"„Zitat“ – …", "\"Zitat\" - .", "\x84Zitat\x93 \x96 \x85"},
        {u"5\u00A0m", "5\xFFm", "5\xA0m"},
        {u"€", "?", "\x80"},
        {u"日😀", "??", "??"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(platform::toCp850(text), QByteArray(c.cp850)) << text.toStdString();
        EXPECT_EQ(platform::toCp1252(text), QByteArray(c.cp1252)) << text.toStdString();
    }
}

TEST(CodePage, Cp1252RoundTripsEveryDefinedByte)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(platform::toCp1252(platform::fromCp1252(all)), all);
    EXPECT_EQ(platform::fromCp1252("\x80\xE4"), QString::fromUtf16(u"€ä"));
}

// The tables are the program's own: every byte of both pages decodes to its
// character and encodes back to itself (cp850's upper half included).
TEST(CodePage, BothTablesRoundTripTheirUpperHalves)
{
    QByteArray upper;
    for (int b = 0x80; b < 256; ++b)
        upper.append(static_cast<char>(b));
    EXPECT_EQ(platform::encode(CodePage::Cp850, platform::decode(CodePage::Cp850, upper)), upper);
    EXPECT_EQ(platform::decode(CodePage::Cp850, "\x9C\xD5\xEE\xFE"), QString::fromUtf16(u"£ı¯■"));
    EXPECT_EQ(platform::decode(CodePage::Cp1252, "\x8A\x9F\x81"), QString::fromUtf16(u"ŠŸ\u0081"));
}

TEST(CodePage, ACharacterBeyondThePageIsOneQuestionMark)
{
    // A lone half of a surrogate pair is no character of either page either.
    const QString text = QString::fromUtf16(u"a😀b") + QChar(0xD83D) + QStringLiteral("c");
    EXPECT_EQ(platform::toCp850(text), QByteArray("a?b?c"));
    EXPECT_EQ(platform::toCp1252(text), QByteArray("a?b?c"));
}
