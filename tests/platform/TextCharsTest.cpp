/*
 * Checks text helpers that count characters, not UTF-16 units. charCount and leftChars treat a
 * surrogate pair such as an emoji as one character and never split it. composed joins a letter and
 * a following combining mark into one character. blankControls puts one blank in place of each
 * line break or control character but keeps tabs. hasControls tells whether blanking would change
 * the text.
 */
#include "platform/TextChars.h"

#include <gtest/gtest.h>

TEST(TextChars, CountsAndCutsCharactersNotUnits)
{
    const QString emoji = QString::fromUtf16(u"ab😀cd");
    // The emoji takes two UTF-16 units, so six units make five characters, and leftChars(…, 3)
    // must keep the pair whole.
    EXPECT_EQ(emoji.size(), 6);
    EXPECT_EQ(platform::charCount(emoji), 5);
    EXPECT_EQ(platform::leftChars(emoji, 2), QStringLiteral("ab"));
    EXPECT_EQ(platform::leftChars(emoji, 3), QString::fromUtf16(u"ab😀"));
    EXPECT_EQ(platform::leftChars(emoji, 9), emoji);
    // Zero characters gives an empty text, and a count past the end gives the whole text.
    EXPECT_EQ(platform::leftChars(emoji, 0), QString());
}

TEST(TextChars, ComposesDecomposedUmlauts)
{
    // "u" followed by the combining diaeresis U+0308 is seven units for six letters; composed
    // turns the pair into one "ü".
    const QString decomposed = QString::fromUtf16(u"Mu\u0308ller");
    EXPECT_EQ(platform::composed(decomposed), QString::fromUtf16(u"Müller"));
    EXPECT_EQ(platform::charCount(platform::composed(decomposed)), 6);
    EXPECT_EQ(platform::composed(QStringLiteral("Beton")), QStringLiteral("Beton"));
}

TEST(TextChars, LineBreaksAndControlsBecomeOneBlankEach)
{
    const struct {
        const char16_t* text;
        const char16_t* blanked;
    } cases[] = {
        {u"a\r\nb", u"a b"},
        {u"a\rb", u"a b"},
        {u"a\nb", u"a b"},
        {u"a\n\nb", u"a  b"},
        {u"a\r\n\r\nb", u"a  b"},
        {u"a\x1a"
         u"b",
         u"a b"},
        {u"a\tb", u"a\tb"},
        {u"a\x7f"
         u"b",
         u"a b"},
        {u"\x01", u" "},
        {u"Maße", u"Maße"},
        {u"", u""},
    };
    // "\r\n" counts as one break, so "a\r\n\r\nb" gets two blanks, as "a\n\nb" does. DEL (0x7f),
    // 0x1a and 0x01 each become one blank.
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(platform::blankControls(text), QString::fromUtf16(c.blanked));
        // hasControls must be true exactly when blanking changes the text.
        EXPECT_EQ(platform::hasControls(text), text != QString::fromUtf16(c.blanked));
    }
}
