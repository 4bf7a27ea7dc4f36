/*
 * Reads the request document once per test process and hands out copies of it. Edited copies and
 * line lookups fail the running test when their text is absent.
 */
#include "X83Fixture.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace checktest {

QByteArray x83Document()
{
    static const QByteArray bytes = testsupport::readFile(QStringLiteral(VARNELO_SOURCE_DIR "/tests/check/x83/anfrage.x83"));
    return bytes;
}

QByteArray x83With(const char* from, const char* to)
{
    QByteArray bytes = x83Document();
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << "not in the document: " << from;
    if (at >= 0)
        bytes.replace(at, qsizetype(qstrlen(from)), to);
    return bytes;
}

int lineOf(const QByteArray& bytes, const char* needle)
{
    const qsizetype at = bytes.indexOf(needle);
    EXPECT_GE(at, 0) << "not in the document: " << needle;
    // The line number is the count of newlines before the match, plus one; a missing needle gives
    // 0.
    return at < 0 ? 0 : static_cast<int>(bytes.left(at).count('\n')) + 1;
}

} // namespace checktest
