#pragma once
// Dates as spreadsheets count them: serial days of the 1900 or the 1904
// date system, the part of the day as the fraction.

#include <QDateTime>
#include <QString>

namespace excel {

// An ISO 8601 date, or date and time ("2023-03-15", "2023-03-15T12:30:00.5");
// invalid when the text is neither.
QDateTime isoMoment(const QString& text);

// The serial day of `moment`. The 1900 system counts a 1900-02-29 that
// never was, so days before 1900-03-01 are one less.
double serialDay(const QDateTime& moment, bool date1904 = false);

} // namespace excel
