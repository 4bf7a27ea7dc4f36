#pragma once
// The text of a .csv workbook from its bytes. A byte-order mark names the
// encoding (UTF-8, UTF-16 or UTF-32, either byte order); without one, a
// file that is valid UTF-8 is read as UTF-8, anything else as code page
// 1252, the spreadsheet's own CSV code page.

#include <QByteArray>
#include <QString>

namespace excel {

// The decoded text, without its byte-order mark. A UTF-8 mark before bytes
// that are not valid UTF-8 is dropped and the rest read as code page 1252.
// Fails with LoadFailure (damaged) when a UTF-16 or UTF-32 file is not
// valid in its encoding, so that no half character or stray NUL reaches a cell.
QString decodeCsvText(const QByteArray& bytes);

} // namespace excel
