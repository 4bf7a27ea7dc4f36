#pragma once
// A cell's value as text: what Cells(row, column).Value gives when it is
// read as a string, either in the user's regional format or in the
// invariant format that a non-local CSV export writes.

#include "excel/SheetCells.h"

#include <QString>

#include <optional>

namespace excel {

struct TextStyle {
    QChar decimalSeparator = u'.';
    QString trueText = QStringLiteral("TRUE");
    QString falseText = QStringLiteral("FALSE");
    // QDate/QTime notation.
    QString dateFormat = QStringLiteral("M/d/yyyy");
    QString timeFormat = QStringLiteral("H:mm:ss");

    // The user's settings: regional decimal separator and short date and
    // time formats; "WAHR"/"FALSCH" under a German locale.
    static TextStyle regional();
    // Decimal point, "TRUE"/"FALSE", month/day/year.
    static TextStyle invariant() { return {}; }
};

// The number rounded to 15 significant digits and written without trailing
// zeros or digit grouping: 12.5 gives "12,5" with a comma separator, 1e20
// gives "100000000000000000000". Beyond that range, and below 1e-9, the
// scientific form "1,5E+25" is used.
QString formatNumber(double value, QChar decimalSeparator);

// A serial day as a date in `format`, or nothing when the serial lies
// outside the calendar (negative, or after 9999-12-31). The 1900 system
// counts 1900-01-01 as day 1 and keeps the fictitious 1900-02-29 (day 60);
// the 1904 system counts 1904-01-01 as day 0. A time of day is dropped.
std::optional<QString> formatSerialDate(double serial, bool date1904, const QString& format);
// The time-of-day part of a serial day in `format`.
QString formatSerialTime(double serial, const QString& format);

// The text of a cell of `store`; nullptr (an empty cell) and a formula
// without a stored result give "". Texts and errors as stored; numbers by formatNumber; booleans as `trueText` or
// `falseText`; cells with a date format as the date alone (a time of day
// beside it is dropped), cells with a time-only format as the time in
// `timeFormat`. A date format on a serial outside the calendar shows the number.
QString sheetCellText(const SheetCells& store, const Cell* cell, const TextStyle& style);

} // namespace excel
