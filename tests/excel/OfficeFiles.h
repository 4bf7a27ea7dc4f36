#pragma once
// Files saved by LibreOffice at test time (never kept in the tree): a
// workbook written by the tests is saved again in another format.

#include <QString>

namespace excel::test {

// The LibreOffice program the tests use; empty when none is installed
// (the tests that need it are skipped then).
QString officeForTests();

// Has LibreOffice save the file at `source` in the format of `suffix`
// ("xls") into `folder`, with a profile of its own. Returns the new file's
// full name, or an empty text with `error` set.
QString saveWithOffice(const QString& source, const QString& suffix, const QString& folder, QString* error);

} // namespace excel::test
