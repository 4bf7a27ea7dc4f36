#pragma once
// Number and date conversions of the grid in the user's regional settings
// (decimal separator, short date format): reading cell text for sorting and
// checking, writing it back, and display masks for painting.

#include "platform/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace gridconvert {

// A floating-point number: optional blanks and sign, digits with the regional
// decimal separator (no digit grouping), an optional exponent.
bool tryStrToFloat(const QString& text, double& value);
// The shortest general form, at most 15 significant digits ("1,5", "7").
QString floatToStr(double value);

// A date in the order of the regional short date format (day, month and year
// divided by its separator; a missing year is this year; a two-digit year
// lies within 50 years of today, both by `clock`). No time of day.
bool tryStrToDate(const QString& text, QDate& value, const platform::Clock& clock);
// A date, a date followed by a time of day, or a time of day alone (hh:mm[:ss]).
bool tryStrToDateTime(const QString& text, QDateTime& value, const platform::Clock& clock);
// In the regional short date format.
QString dateToStr(const QDate& value);

// A number pattern: '0' a digit always shown, '#' a digit shown when
// significant, '.' the decimal separator, ',' digit grouping, quoted text and
// other characters literal; up to three sections for positive;negative;zero.
QString formatFloat(const QString& mask, double value);
// A date-time pattern: d dd ddd dddd ddddd, m mm mmm mmmm, yy yyyy, h hh,
// n nn (minutes; m and mm right after an hour are minutes, too), s ss, z zzz,
// am/pm, '/' date and ':' time separator, quoted text literal.
QString formatDateTime(const QString& mask, const QDateTime& value);

} // namespace gridconvert
