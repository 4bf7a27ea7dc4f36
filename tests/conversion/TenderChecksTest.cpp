/*
 * Tests the tender-check helpers against fixed inputs. They cover which first-position cells pass
 * and how long position numbers may be, the message that lists missing entries, and how column
 * numbers turn into letters.
 */
#include "conversion/TenderChecks.h"

#include <gtest/gtest.h>

using namespace conversion;

TEST(TenderChecks, FirstPositionCell)
{
    // Digits, dots, blanks and "_" pass. Empty text, dots alone, letters, "/", "-" and "," fail.
    for (const char* good : {"01.02.0010", "1", "12 34", "_", " "})
        EXPECT_TRUE(positionCellPasses(QString::fromLatin1(good), 8)) << good;
    for (const char* bad : {"", "...", "1.2a", "01/02", "-1", "1,5"})
        EXPECT_FALSE(positionCellPasses(QString::fromLatin1(bad), 8)) << bad;
    // With the same cell, the second argument fails at 1 and above 65000, and passes at 8 and at
    // 65000.
    EXPECT_FALSE(positionCellPasses(QStringLiteral("1"), 1));
    EXPECT_TRUE(positionCellPasses(QStringLiteral("1"), 65000));
    EXPECT_FALSE(positionCellPasses(QStringLiteral("1"), 65001));
    // pos_toolong gives 8 for the ten-character "01.02.0010" and 100 for 150 digits.
    EXPECT_EQ(pos_toolong(QStringLiteral("01.02.0010")), 8);
    EXPECT_EQ(pos_toolong(QString(150, QLatin1Char('1'))), 100);
    EXPECT_TRUE(positionNumberTooLong(QStringLiteral("01.02.03.0010")));
    EXPECT_FALSE(positionNumberTooLong(QStringLiteral("01.02.00100")));
}

TEST(TenderChecks, MissingEntriesMessage)
{
    const QString ten(10, QLatin1Char(' '));
    // Empty when all four are given; a single blank still counts as given. Otherwise there is one
    // line, indented by ten blanks, for each missing entry, in a fixed order.
    EXPECT_EQ(missingEntriesMessage(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "), QStringLiteral("Euro")), QString());
    EXPECT_EQ(missingEntriesMessage({}, {}, {}, {}),
              ten + QStringLiteral("Es fehlen folgende Angaben:") + ten + QStringLiteral("\n\n") + ten +
                  QStringLiteral("- Bezeichnung des Leistungsverzeichnisses\n") + ten + QStringLiteral("- Projektbezeichnung\n") + ten +
                  QStringLiteral("- Name des Auftraggebers\n") + ten + QStringLiteral("- Kurzbezeichnung der Währung\n"));
    EXPECT_EQ(missingEntriesMessage(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), {}),
              ten + QStringLiteral("Es fehlen folgende Angaben:") + ten + QStringLiteral("\n\n") + ten +
                  QStringLiteral("- Kurzbezeichnung der Währung\n"));
    // Number2ABC maps 1 to "A" and 26 to "Z"; 0 gives an empty string.
    EXPECT_EQ(Number2ABC(1), QStringLiteral("A"));
    EXPECT_EQ(Number2ABC(26), QStringLiteral("Z"));
    EXPECT_EQ(Number2ABC(0), QString());
}
