/*
 * Parses, rounds and formats decimals held in millionths, and multiplies and divides them through
 * 128-bit intermediates. kPowers is indexed by six minus the places, so `places` must lie between
 * 0 and 6.
 */
#include "tender/Decimal.h"
#include "tender/RoundedQuotient.h"

#include <cstdlib>
#include <limits>

namespace tender {
namespace {

constexpr std::int64_t kPowers[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};

} // namespace

std::optional<Decimal> Decimal::parse(QStringView text, QChar decimalPoint)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0;
    int wholeDigits = 0;
    // QChar::isDigit also accepts non-ASCII digits; the code point check keeps only '0' to '9'.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        if (++wholeDigits > 13)
            return std::nullopt;
        whole = whole * 10 + (text[i].unicode() - '0');
    }
    std::int64_t fraction = 0;
    int places = 0;
    if (i < text.size() && text[i] == decimalPoint) {
        ++i;
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
            if (++places > kPlaces)
                return std::nullopt;
            fraction = fraction * 10 + (text[i].unicode() - '0');
        }
    }
    // Refuses trailing characters and a text without any digit, such as "-" or ","; ".5" and "5."
    // are accepted.
    if (i != text.size() || (wholeDigits == 0 && places == 0))
        return std::nullopt;
    // Fraction digits are scaled to millionths: "0,125" has three places, giving 125 × 1000 =
    // 125000.
    const std::int64_t fractionUnits = fraction * kPowers[kPlaces - places];
    // Thirteen digits before the point reach beyond what millionths in 64
    // bits hold from 9223372036854.775807 on.
    if (whole > (std::numeric_limits<std::int64_t>::max() - fractionUnits) / kScale)
        return std::nullopt;
    const std::int64_t units = whole * kScale + fractionUnits;
    return Decimal(negative ? -units : units);
}

std::int64_t Decimal::roundedCents() const
{
    return std::int64_t(roundedQuotient(units_, kScale / 100));
}

Decimal Decimal::rounded(int places) const
{
    // For two places the step is 10000: 1.235 (1235000) is 123.5 steps, which rounds to 124 and
    // gives 1.24.
    const std::int64_t step = kPowers[kPlaces - places];
    return Decimal(std::int64_t(roundedQuotient(units_, step)) * step);
}

bool Decimal::fitsPlaces(int places) const
{
    return units_ % kPowers[kPlaces - places] == 0;
}

QString Decimal::toString(int places, QChar decimalPoint) const
{
    const std::int64_t step = kPowers[kPlaces - places];
    // Rounding happens before the sign is taken, so -0.004 with two places gives "0.00" without a
    // minus.
    const std::int64_t scaled = std::int64_t(roundedQuotient(units_, step));
    const std::int64_t magnitude = std::llabs(scaled);
    const std::int64_t divisor = kPowers[places];
    QString out;
    if (scaled < 0)
        out += QLatin1Char('-');
    out += QString::number(magnitude / divisor);
    if (places > 0) {
        out += decimalPoint;
        out += QString::number(magnitude % divisor).rightJustified(places, QLatin1Char('0'));
    }
    return out;
}

QString Decimal::toShortString(QChar decimalPoint) const
{
    int places = kPlaces;
    // 12.5 fits one place but not none, so it prints "12.5"; zero prints "0".
    while (places > 0 && fitsPlaces(places - 1))
        --places;
    return toString(places, decimalPoint);
}

Decimal operator*(Decimal a, Decimal b)
{
    // The product of two millionths counts is in millionths squared; dividing by kScale brings it
    // back to millionths.
    return Decimal(std::int64_t(roundedQuotient(__int128(a.units_) * b.units_, Decimal::kScale)));
}

Decimal operator/(Decimal a, Decimal b)
{
    __int128 n = __int128(a.units_) * Decimal::kScale;
    __int128 d = b.units_;
    // The sign moves to the numerator, so the divisor handed to roundedQuotient is positive.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Decimal(std::int64_t(roundedQuotient(n, d)));
}

} // namespace tender
