#pragma once
// Byte-for-byte comparison of a written request file with its expected
// file, with a line-by-line report of every difference.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <gtest/gtest.h>

namespace clitest {

// The expected file tests/fixtures/d83/<name>, with the date placeholder
// "DDMMYYYY" of record 01 (columns 51-58 of line 2) replaced by `runDate`
// as day, month and four-digit year. Empty when the file is missing or
// has no placeholder there.
QByteArray expectedRequestFile(const QString& name, const QDate& runDate);

// Success when both are the same bytes; otherwise every differing line,
// expected and actual, with the first differing column and its bytes.
::testing::AssertionResult sameRequestFile(const QByteArray& expected, const QByteArray& actual);

} // namespace clitest
