/*
 * Turns stored cell values into the text a reader sees. formatNumber writes a double with at most
 * 15 significant digits, in positional form inside a range and in E notation outside it.
 * formatSerialDate and formatSerialTime write serial days through the regional locale, using
 * formatParts for the two 1900-system days QDate cannot hold. sheetCellText chooses among these by
 * cell kind, with a TextStyle from regional() or invariant().
 */
#include "excel/SheetCellText.h"

#include "platform/Regional.h"

#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace excel {

TextStyle TextStyle::regional()
{
    const platform::RegionalSettings& r = platform::regional();
    TextStyle s;
    s.decimalSeparator = r.decimalSeparator;
    // Only the boolean texts depend on the language; every other locale keeps TRUE/FALSE.
    if (r.locale.language() == QLocale::German) {
        s.trueText = QStringLiteral("WAHR");
        s.falseText = QStringLiteral("FALSCH");
    }
    s.dateFormat = r.shortDateFormat;
    s.timeFormat = r.locale.timeFormat(QLocale::ShortFormat);
    return s;
}

QString formatNumber(double value, QChar decimalSeparator)
{
    // NaN and the infinities give the error text.
    if (!std::isfinite(value))
        return QStringLiteral("#ZAHL!");
    // Zero, including -0, gives "0" before any sign is written.
    if (value == 0)
        return QStringLiteral("0");

    // The significant digits and the decimal exponent: the shortest form
    // that reads back exactly, or rounded to 15 digits when that is longer.
    char sci[40];
    const double magnitude = std::fabs(value);
    // to_chars writes the shortest exact form, for example 12.5 as "1.25e+01"; %.14e then rounds
    // to 15 significant digits when that form is longer.
    auto [sciEnd, ec] = std::to_chars(sci, sci + sizeof sci - 1, magnitude, std::chars_format::scientific);
    *sciEnd = '\0';
    const std::string_view shortest(sci, std::size_t(sciEnd - sci));
    const std::size_t e = shortest.find('e');
    if (ec != std::errc() || e == std::string_view::npos || e > 16) { // more than 15 digits
        std::snprintf(sci, sizeof sci, "%.14e", magnitude);
        sciEnd = sci + std::strlen(sci);
    }
    char digits[20];
    int n = 0;
    const char* p = sci;
    // Collects digits up to 'e' and skips the point: "1.25e+01" gives digits 125 and exponent 1.
    for (; p < sciEnd && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && n < 17)
            digits[n++] = *p;
    const int exponent = p < sciEnd ? std::atoi(p + 1) : 0;
    // Trailing zeros are trimmed with one digit kept: "1.00000000000000e+20" leaves the digit 1
    // with exponent 20.
    while (n > 1 && digits[n - 1] == '0')
        --n;

    char out[64];
    int o = 0;
    if (value < 0)
        out[o++] = '-';
    // For example, 1.5e25 gives "1.5E+25" and 1e-10 gives "1E-10"; the exponent has at least two
    // digits.
    if (exponent > 20 || exponent < -9) {
        out[o++] = digits[0];
        if (n > 1) {
            out[o++] = '.';
            for (int i = 1; i < n; ++i)
                out[o++] = digits[i];
        }
        o += std::snprintf(out + o, sizeof out - std::size_t(o), "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    } else if (exponent < 0) {
        // For example, 0.0125 has digits 125 and exponent -2, which gives "0." followed by one
        // zero and then "125".
        out[o++] = '0';
        out[o++] = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            out[o++] = '0';
        for (int i = 0; i < n; ++i)
            out[o++] = digits[i];
    } else {
        // For example, 12.5 gives whole 2 and "12.5", while 1e20 gives whole 21: a 1 followed by
        // twenty padded zeros.
        const int whole = exponent + 1; // digits before the separator
        for (int i = 0; i < std::max(n, whole); ++i) {
            if (i == whole)
                out[o++] = '.';
            out[o++] = i < n ? digits[i] : '0';
        }
    }
    QString text = QString::fromLatin1(out, o);
    // Only the point is swapped; no digit grouping is ever added.
    if (decimalSeparator != u'.')
        text.replace(u'.', decimalSeparator);
    return text;
}

namespace {

constexpr double kLastSerial = 2958465; // 9999-12-31 in the 1900 system

// Day, month and year in a QDate-style format, for the days QDate cannot
// hold (1900-01-00 and 1900-02-29 of the 1900 system). Names of days and
// months are not needed for them; such parts are written as numbers.
QString formatParts(int year, int month, int day, const QString& format)
{
    QString out;
    // Quoted text is copied without its quotes, and an unclosed quote runs to the end of the
    // format.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            const qsizetype end = format.indexOf(u'\'', i + 1);
            out.append(format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1));
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        // Counts the run of one letter. A single d or M gives an unpadded number and longer runs
        // give two digits; one or two y give the last two digits of the year and more give the
        // full year. Any other character is copied as often as it repeats.
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (c == u'd')
            out.append(run == 1 ? QString::number(day) : QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
        else if (c == u'M')
            out.append(run == 1 ? QString::number(month) : QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
        else if (c == u'y')
            out.append(run <= 2 ? QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')) : QString::number(year));
        else
            out.append(QString(run, c));
        i += run;
    }
    return out;
}

} // namespace

std::optional<QString> formatSerialDate(double serial, bool date1904, const QString& format)
{
    // The 1904 system's last serial lies 1462 below that of the 1900 system.
    const double limit = date1904 ? kLastSerial - 1462 : kLastSerial;
    if (!std::isfinite(serial) || serial < 0 || serial >= limit + 1)
        return std::nullopt;
    // Round to the second first, so 23:59:59.9 belongs to the next day.
    const long long seconds = std::llround(serial * 86400.0);
    // For example, 1.9999999 days is 172799.99 seconds, which rounds to 172800 and so gives day 2.
    // This is also why a serial just under limit + 1 is checked again below.
    const long long day = seconds / 86400;
    if (day > limit)
        return std::nullopt;
    if (date1904)
        return platform::regional().locale.toString(QDate(1904, 1, 1).addDays(day), format);
    if (day == 0)
        return formatParts(1900, 1, 0, format);
    if (day == 60)
        return formatParts(1900, 2, 29, format);
    // Days 1 to 59 count from 1899-12-31 and days from 61 on count from 1899-12-30, which skips
    // the fictitious day 60: day 1 is 1900-01-01 and day 61 is 1900-03-01.
    const QDate date = day < 60 ? QDate(1899, 12, 31).addDays(day) : QDate(1899, 12, 30).addDays(day);
    return platform::regional().locale.toString(date, format);
}

QString formatSerialTime(double serial, const QString& format)
{
    // Whole days are dropped by the modulo. For example, 0.5 gives 43200 seconds, which is 12:00,
    // and 0.99999999 rounds to 86400, which is midnight.
    const long long seconds = std::llround(std::fabs(serial) * 86400.0) % 86400;
    return platform::regional().locale.toString(QTime(0, 0).addSecs(int(seconds)), format);
}

QString sheetCellText(const SheetCells& store, const Cell* cell, const TextStyle& style)
{
    if (!cell)
        return {};
    switch (cell->kind) {
    case CellKind::Empty:
    case CellKind::FormulaWithoutResult:
        return {};
    case CellKind::Text:
    case CellKind::Error:
        return store.string(cell->text);
    case CellKind::Number:
        return formatNumber(cell->number, style.decimalSeparator);
    case CellKind::Boolean:
        // Any non-zero number counts as true.
        return cell->number != 0 ? style.trueText : style.falseText;
    case CellKind::Date:
        if (auto text = formatSerialDate(cell->number, store.date1904(), style.dateFormat))
            return *text;
        // A date serial outside the calendar falls back to the plain number.
        return formatNumber(cell->number, style.decimalSeparator);
    case CellKind::Time:
        // Negative time serials are shown as numbers rather than as a time of day.
        if (cell->number < 0)
            return formatNumber(cell->number, style.decimalSeparator);
        return formatSerialTime(cell->number, style.timeFormat);
    }
    // Reached only for a kind outside the listed enumerators.
    return {};
}

} // namespace excel
