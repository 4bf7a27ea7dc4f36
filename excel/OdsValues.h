#pragma once
// The typed values of OpenDocument cells as serial days of the 1900 date
// system, the numbers the .xlsx world keeps dates and times in.

#include <QDate>

#include <optional>
#include <string_view>

namespace excel {

struct OdsDate {
    double serial = 0; // day and time of day; 0 when the day lies before the system
    QDate day;         // the calendar day
};

// An office:date-value ("2024-03-01", "2024-03-01T12:30:00.5"); nothing
// when it is not such a date. Days before 1900-01-01 have no serial.
std::optional<OdsDate> parseOdsDate(std::string_view text);

// An office:time-value, a duration such as "PT12H30M00S", "P1DT2H" or
// "-PT0.5S", in days; nothing when it is not such a duration.
std::optional<double> parseOdsDuration(std::string_view text);

// A number such as office:value holds; nothing when it is not a finite number.
std::optional<double> parseOdsNumber(std::string_view text);

} // namespace excel
