#pragma once
// The hand-written X83 request document of the check's tests
// (x83/anfrage.x83: two levels of two and four digits, three items, a
// note) and small edits of it, each breaking one rule.

#include <QByteArray>
#include <QString>

namespace checktest {

QByteArray x83Document();

// The document with the first `from` replaced by `to`; fails the test when
// `from` does not occur.
QByteArray x83With(const char* from, const char* to);

// The line (from 1) of the first occurrence of `needle` in `bytes`.
int lineOf(const QByteArray& bytes, const char* needle);

} // namespace checktest
