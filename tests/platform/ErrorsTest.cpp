/*
 * Checks that report joins the given heading, a blank line and the exception's kind and text. It
 * also checks that describe names a standard out_of_range "ERangeError".
 */
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Errors, ReportNamesKindAndText)
{
    try {
        throw platform::EInOutError(QStringLiteral("Datenträger voll"));
    } catch (const std::exception& e) {
        EXPECT_EQ(platform::report(QStringLiteral("Lesen"), e), QStringLiteral("Lesen\n\nEInOutError : Datenträger voll"));
    }
    const std::out_of_range range("index");
    EXPECT_EQ(platform::describe(range), QStringLiteral("ERangeError : index"));
}
