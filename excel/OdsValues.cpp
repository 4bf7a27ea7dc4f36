/*
 * Parses the typed attribute values of OpenDocument cells: plain numbers with from_chars, dates
 * through isoMoment and serialDay, and ISO 8601 durations summed by hand into days. Each parser
 * first trims ASCII white space and returns nothing for text it cannot take whole.
 */
#include "excel/OdsValues.h"

#include "excel/SerialDate.h"

#include <QDateTime>
#include <QString>

#include <charconv>
#include <cmath>

namespace excel {
namespace {

std::string_view trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// A run of digits with an optional fraction at the start of `text`,
// consumed from it.
std::optional<double> leadingNumber(std::string_view& text)
{
    std::size_t n = 0;
    // Only digits and dots are taken, so "1.2.3" is taken as a run but rejected, because
    // from_chars stops at the second dot.
    while (n < text.size() && ((text[n] >= '0' && text[n] <= '9') || text[n] == '.'))
        ++n;
    if (n == 0)
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + n, value);
    if (ec != std::errc() || ptr != text.data() + n)
        return std::nullopt;
    text.remove_prefix(n);
    return value;
}

} // namespace

std::optional<double> parseOdsNumber(std::string_view text)
{
    text = trimmed(text);
    // from_chars takes no leading plus sign, so one is dropped here; "inf", "nan" and out-of-range
    // values such as "1e400" are rejected below.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<OdsDate> parseOdsDate(std::string_view text)
{
    text = trimmed(text);
    // Anything over 40 characters is refused before it reaches isoMoment.
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    const QDateTime moment = isoMoment(QString::fromLatin1(text.data(), qsizetype(text.size())));
    if (!moment.isValid())
        return std::nullopt;
    OdsDate result;
    result.day = moment.date();
    // Earlier days keep serial 0 but still carry their calendar day.
    if (result.day >= QDate(1900, 1, 1))
        result.serial = serialDay(moment);
    return result;
}

std::optional<double> parseOdsDuration(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() != 'P')
        return std::nullopt;
    text.remove_prefix(1);
    double days = 0;
    bool inTime = false;
    bool anyPart = false;
    while (!text.empty()) {
        // Only the first T switches to time parts; a second one fails in leadingNumber, since T is
        // no digit.
        if (text.front() == 'T' && !inTime) {
            inTime = true;
            text.remove_prefix(1);
            continue;
        }
        const std::optional<double> value = leadingNumber(text);
        if (!value || text.empty())
            return std::nullopt;
        const char unit = text.front();
        text.remove_prefix(1);
        // Example: "P1DT2H" gives 1 + 2/24 = 1.0833 days, and "PT12H30M00S" gives 0.5 + 30/1440 =
        // 0.5208. An M before T means months and is refused.
        if (!inTime && unit == 'D')
            days += *value;
        else if (inTime && unit == 'H')
            days += *value / 24;
        else if (inTime && unit == 'M')
            days += *value / 1440;
        else if (inTime && unit == 'S')
            days += *value / 86400;
        else
            return std::nullopt; // years and months have no fixed length
        anyPart = true;
    }
    // "P" or "PT" alone has no part and is refused.
    if (!anyPart || !std::isfinite(days))
        return std::nullopt;
    return negative ? -days : days;
}

} // namespace excel
