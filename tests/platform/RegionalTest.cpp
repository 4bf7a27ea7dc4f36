/*
 * Checks that RegionalSettings built from a locale takes its list separator from the decimal
 * separator. Where the comma is the decimal mark, as in German, the list separator is ';'; where
 * it is the point, it is ','. The settings the tests run under are checked to be German.
 */
#include "platform/Regional.h"

#include <gtest/gtest.h>

TEST(Regional, ListSeparatorFollowsDecimalSeparator)
{
    const auto de = platform::RegionalSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.decimalSeparator, QChar(u','));
    EXPECT_EQ(de.groupSeparator, QChar(u'.'));
    EXPECT_EQ(de.listSeparator, QChar(u';'));
    EXPECT_EQ(de.shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    const auto us = platform::RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSeparator, QChar(u'.'));
    EXPECT_EQ(us.listSeparator, QChar(u','));
}

TEST(Regional, TestsRunWithGermanSettings)
{
    EXPECT_EQ(platform::regional().listSeparator, QChar(u';'));
}
