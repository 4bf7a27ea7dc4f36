#pragma once
// What a cell's number format makes of a number: a plain number, a date or
// a time of day. Only this distinction matters for reading the value as text.

#include <QStringView>

namespace excel {

enum class NumberFormatKind { Number, Date, Time };

// Built-in formats by id: 14-17 and 22 are dates, 18-21 and 45-47 times.
NumberFormatKind builtInFormatKind(int id);

// A custom format code is a date when it has day, month or year parts, a
// time when it has only hour, minute and second parts. Text in quotes, in
// brackets ("[Red]", "[$-407]", "[h]"), after a backslash, and the AM/PM
// markers do not count.
NumberFormatKind customFormatKind(QStringView code);

} // namespace excel
