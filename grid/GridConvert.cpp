/*
 * Converts between cell text and numbers, dates and times using the regional settings, and formats
 * values with display masks. Numbers accept only the regional decimal separator. Dates split on
 * the first non-letter of the short date format and read day, month and year in that format's
 * order. formatFloat picks a mask section by sign and applies a parsed pattern; formatDateTime
 * replaces runs of letters token by token.
 */
#include "grid/GridConvert.h"

#include "platform/Regional.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace gridconvert {
namespace {

const platform::RegionalSettings& regional()
{
    return platform::regional();
}

QChar dateSeparator()
{
    // "dd/MM/yyyy" gives '/'; a format with no non-letter gives '.'.
    for (QChar c : regional().shortDateFormat)
        if (!c.isLetter())
            return c;
    return u'.';
}

// The order of day, month and year in the short date format, as "DMY", "MDY" or "YMD".
QString dateOrder()
{
    QString order;
    for (QChar c : regional().shortDateFormat) {
        const QChar u = c.toUpper();
        if ((u == u'D' || u == u'M' || u == u'Y') && !order.contains(u))
            order.append(u);
    }
    // "yyyy-MM-dd" gives "YMD"; a format that lacks any of the three falls back to DMY.
    return order.size() == 3 ? order : QStringLiteral("DMY");
}

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// One- and two-digit years land from now - 50 up to but not including now + 50. With now = 2024:
// 30 gives 2030, 80 gives 1980 and 74 gives 1974. Three or more digits are kept as they are, so
// "024" is year 24.
int expandYear(int year, int digits, int now)
{
    if (digits > 2)
        return year;
    year += now - now % 100;
    if (year < now - 50)
        year += 100;
    else if (year >= now + 50)
        year -= 100;
    return year;
}

bool parseTime(QStringView text, QTime& time)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?(?:[.,](\\d{1,3}))?$"));
    const auto m = re.match(text.trimmed());
    // Minutes are required, so a bare hour such as "9" is not a time; out-of-range values such as
    // 25:00 fail at isValid.
    if (!m.hasMatch() || m.captured(2).isEmpty())
        return false;
    QString ms = m.captured(4);
    // The fraction is read as thousandths: "9:05:30.25" gives 250 ms and ",5" gives 500.
    while (!ms.isEmpty() && ms.size() < 3)
        ms.append(u'0');
    time = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms.toInt());
    return time.isValid();
}

} // namespace

bool tryStrToFloat(const QString& text, double& value)
{
    const QString trimmed = text.trimmed();
    const QChar dec = regional().decimalSeparator;
    // Accepts an optional sign, digits on either side of the regional decimal separator ("5." and
    // ".5") and an exponent. Group separators and other characters fail. With ',' as the
    // separator, "1,5" becomes "1.5" before conversion; an overflow such as "1e999" fails the
    // finiteness check.
    static const QString pattern = QStringLiteral("^[+-]?(\\d+(%1\\d*)?|%1\\d+)([eE][+-]?\\d+)?$");
    const QRegularExpression re(pattern.arg(QRegularExpression::escape(QString(dec))));
    if (!re.match(trimmed).hasMatch())
        return false;
    QString c = trimmed;
    c.replace(dec, u'.');
    bool ok = false;
    value = c.toDouble(&ok);
    return ok && std::isfinite(value);
}

QString floatToStr(double value)
{
    QLocale locale = regional().locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

bool tryStrToDate(const QString& text, QDate& value, const platform::Clock& clock)
{
    QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.endsWith(dateSeparator()))
        trimmed.chop(1); // "24.12." is day and month
    // Needs two or three parts of one to four digits each, so signs or blanks inside the text
    // fail.
    const QList<QStringView> parts = trimmed.split(dateSeparator());
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    for (QStringView p : parts)
        if (!allDigits(p) || p.size() > 4)
            return false;
    const QString order = dateOrder();
    int day = 0;
    int month = 0;
    const int thisYear = clock.today().year();
    int year = thisYear;
    // With "dd.MM.yyyy", "24.12.23" gives day 24, month 12 and year 23 expanded around the clock's
    // year. "24.12." gives 24 December of the clock's year; impossible dates such as 31.02 fail at
    // isValid.
    if (parts.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            const int n = parts[i].toInt();
            if (order[i] == u'D')
                day = n;
            else if (order[i] == u'M')
                month = n;
            else
                year = expandYear(n, static_cast<int>(parts[i].size()), thisYear);
        }
    } else {
        // Without a year: day and month in their order.
        const QString dm = QString(order).remove(u'Y');
        day = parts[dm.indexOf(u'D')].toInt();
        month = parts[dm.indexOf(u'M')].toInt();
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    value = date;
    return true;
}

bool tryStrToDateTime(const QString& text, QDateTime& value, const platform::Clock& clock)
{
    // Tried in order: a date alone at midnight, then a date, one blank and a time, then a time
    // alone. A time alone is put on one fixed date, so such values compare by time among
    // themselves.
    const QString trimmed = text.trimmed();
    QDate date;
    if (tryStrToDate(trimmed, date, clock)) {
        value = QDateTime(date, QTime(0, 0));
        return true;
    }
    QTime time;
    const qsizetype blank = trimmed.indexOf(u' ');
    if (blank > 0 && tryStrToDate(trimmed.left(blank), date, clock) && parseTime(QStringView(trimmed).mid(blank + 1), time)) {
        value = QDateTime(date, time);
        return true;
    }
    if (parseTime(trimmed, time)) {
        value = QDateTime(QDate(1899, 12, 30), time);
        return true;
    }
    return false;
}

QString dateToStr(const QDate& value)
{
    return value.toString(regional().shortDateFormat);
}

// --- number patterns ----------------------------------------------------------------

namespace {

// A parsed mask section. minInt counts the '0's before the point, maxDec counts all digit places
// after it, and minDec is the position of the last '0' after it. grouping means a ',' appeared
// before the point.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// Splits a mask into its sections, honouring quoted text.
std::vector<QString> sections(const QString& mask)
{
    // Splits at ';' outside quotes and keeps the quotes for parsePattern, so "0.00;(0.00);'zero'"
    // gives three sections.
    std::vector<QString> out(1);
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out.back().append(c);
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            out.back().append(c);
        } else if (c == u';') {
            out.emplace_back();
        } else {
            out.back().append(c);
        }
    }
    return out;
}

// The first run of '0', '#', '.' and ',' is the number. Text before it is the prefix, text after
// it is the suffix, and a later run of those characters is suffix text too. Quoted text ends the
// number and is kept literally without its quotes. Example: "0.#0" gives minInt 1, maxDec 2 and
// minDec 2.
NumberPattern parsePattern(const QString& section)
{
    NumberPattern p;
    bool inNumber = false;
    bool afterPoint = false;
    bool done = false;
    QChar quote;
    for (QChar c : section) {
        QString& literal = done || inNumber ? p.suffix : p.prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal.append(c);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            if (inNumber)
                done = true;
            continue;
        }
        const bool numberChar = !done && (c == u'0' || c == u'#' || c == u'.' || c == u',');
        if (!numberChar) {
            if (inNumber)
                done = true;
            (done ? p.suffix : p.prefix).append(c);
            continue;
        }
        inNumber = true;
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                p.grouping = true;
        } else {
            p.hasDigits = true;
            if (afterPoint) {
                ++p.maxDec;
                if (c == u'0')
                    p.minDec = p.maxDec;
            } else if (c == u'0') {
                ++p.minInt;
            }
        }
    }
    return p;
}

QString applyPattern(const NumberPattern& p, double magnitude)
{
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    // Rounds to maxDec places, drops trailing zeros down to minDec, drops a lone 0 when minInt is
    // 0, and pads to minInt. With "#.##" and '.' as separator, 0.5 gives ".5" and 0 gives "0"
    // through the fallback below.
    const QString fixed = QString::number(magnitude, 'f', p.maxDec);
    const qsizetype point = fixed.indexOf(u'.');
    QString intPart = point >= 0 ? fixed.left(point) : fixed;
    QString decPart = point >= 0 ? fixed.mid(point + 1) : QString();
    while (decPart.size() > p.minDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    if (intPart == u"0" && p.minInt == 0)
        intPart.clear();
    while (intPart.size() < p.minInt)
        intPart.prepend(u'0');
    if (p.grouping && intPart.size() > 3) {
        const QChar group = regional().groupSeparator;
        // Groups are inserted from the right: "1234567" becomes "1,234,567" with ',' as the group
        // separator.
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, group);
    }
    QString number = intPart;
    if (!decPart.isEmpty())
        number += regional().decimalSeparator + decPart;
    if (number.isEmpty())
        number = QStringLiteral("0");
    return p.prefix + number + p.suffix;
}

} // namespace

QString formatFloat(const QString& mask, double value)
{
    // Mask sections are positive;negative;zero. The zero section is used only for an exact zero.
    // The negative section gets the magnitude with no sign added. Otherwise the first section is
    // applied to the magnitude.
    const std::vector<QString> parts = sections(mask);
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return applyPattern(parsePattern(parts[2]), 0);
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return applyPattern(parsePattern(parts[1]), -value);
    const NumberPattern p = parsePattern(parts[0]);
    QString text = applyPattern(p, std::fabs(value));
    // A negative number that does not round to zero keeps its sign.
    if (value < 0 && QString::number(-value, 'f', p.maxDec).contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.prepend(u'-');
    return text;
}

// --- date-time patterns -----------------------------------------------------------

QString formatDateTime(const QString& mask, const QDateTime& value)
{
    // Letters are read in runs with case ignored. d to dddd give day, padded day, short and long
    // day name, and five or more give the short date. y and yy give two digits and longer runs the
    // full year. h, n and s give hours, minutes and seconds, padded when doubled.
    const QLocale& locale = regional().locale;
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool lastWasHour = false;
    auto run = [&](qsizetype i, QChar c) {
        qsizetype n = 0;
        while (i + n < mask.size() && mask[i + n].toLower() == c)
            ++n;
        return n;
    };
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        const QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = mask.indexOf(c, i + 1);
            out += mask.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? mask.size() : end + 1;
            continue;
        }
        // This is checked before the run of 'a'. It gives "am" for hours before 12 and "pm"
        // otherwise.
        if (mask.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        const qsizetype n = run(i, lc);
        if (lc == u'd') {
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            else if (n == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else
                out += dateToStr(d);
            i += n;
            lastWasHour = false;
        } else if (lc == u'm') {
            // m or mm right after an hour, with only ':' or blanks between, means minutes: "hh:mm"
            // shows the minute, "dd.mm" the month. The tokens d, m, y, n and s, and other
            // characters, reset this.
            if (lastWasHour && n <= 2)
                out += n == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            else if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            else if (n == 3)
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(d.month(), QLocale::LongFormat);
            i += n;
            lastWasHour = false;
        } else if (lc == u'y') {
            out += n <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')) : QString::number(d.year());
            i += n;
            lastWasHour = false;
        } else if (lc == u'h' || lc == u'n' || lc == u's') {
            const int v = lc == u'h' ? t.hour() : lc == u'n' ? t.minute() : t.second();
            out += n == 1 ? QString::number(v) : QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
            i += n;
            lastWasHour = lc == u'h';
        } else if (lc == u'z') {
            out += n < 3 ? QString::number(t.msec()) : QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
            i += n;
        } else if (c == u'/') {
            out += dateSeparator();
            ++i;
        } else {
            out += c;
            ++i;
            if (c != u':' && c != u' ')
                lastWasHour = false;
        }
    }
    return out;
}

} // namespace gridconvert
