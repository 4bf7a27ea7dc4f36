/*
 * Sorts number formats into date, time or plain number, either from a built-in id or by scanning a
 * custom format code. The scan skips quoted text, bracketed sections, escaped, spacing and fill
 * characters, and the AM/PM markers. It notes which of the letters d, m, y, h and s appear. The
 * decision is made only after the whole code has been read, because an m means minutes or months
 * depending on whether hours or seconds appear anywhere in it.
 */
#include "excel/NumberFormat.h"

namespace excel {

NumberFormatKind builtInFormatKind(int id)
{
    // Id 14 gives Date, id 20 gives Time, and ids 0 or 164 give Number; every id not listed,
    // custom ids included, falls through to Number.
    if ((id >= 14 && id <= 17) || id == 22)
        return NumberFormatKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return NumberFormatKind::Time;
    return NumberFormatKind::Number;
}

namespace {

bool startsWithNoCase(QStringView text, qsizetype at, QStringView word)
{
    // mid clips at the end of text, so a tail shorter than word simply fails to match.
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

NumberFormatKind customFormatKind(QStringView code)
{
    bool day = false, month = false, year = false, hour = false, second = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // An unclosed quote ends the scan, so nothing after it counts.
            if (end < 0)
                break;
            i = end;
            continue;
        }
        if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            // Elapsed-time parts ("[h]", "[mm]", "[ss]") still make a time.
            const QStringView inside = code.mid(i + 1, end - i - 1);
            // Counts as hours only when the brackets hold one letter repeated, as in [h], [mm] or
            // [ss]; [Red] or [$-407] adds nothing.
            if (!inside.isEmpty() &&
                (inside[0] == u'h' || inside[0] == u'H' || inside[0] == u's' || inside[0] == u'S' || inside[0] == u'm' ||
                 inside[0] == u'M') &&
                inside.count(inside[0]) == inside.size())
                hour = true;
            i = end;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is a literal, a space width or a fill
            continue;
        }
        // Skipped whole because its M would otherwise mark a month: i += 4 plus the loop's ++i
        // passes all five characters.
        if (startsWithNoCase(code, i, u"AM/PM")) {
            i += 4;
            continue;
        }
        // Three characters: i += 2 plus the loop's increment.
        if (startsWithNoCase(code, i, u"A/P")) {
            i += 2;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'd':
            day = true;
            break;
        case u'm':
            month = true;
            break;
        case u'y':
            year = true;
            break;
        case u'h':
            hour = true;
            break;
        case u's':
            second = true;
            break;
        default:
            break;
        }
    }
    // "m" is the minute next to hours or seconds, the month otherwise.
    const bool time = hour || second;
    // "hh:mm" sets hour and month, so the m is read as minutes and the result is Time; "mm.yyyy"
    // gives Date, "mm:ss" gives Time and "0.00" gives Number.
    const bool date = day || year || (month && !time);
    if (date)
        return NumberFormatKind::Date;
    if (time)
        return NumberFormatKind::Time;
    return NumberFormatKind::Number;
}

} // namespace excel
