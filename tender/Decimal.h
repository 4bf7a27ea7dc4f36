#pragma once
// An exact decimal number for quantities, prices, totals and rates: a whole
// number of millionths. Sheets and GAEB files give at most three places for
// a quantity and a unit price and two for a total, so six places hold every
// value exactly; a product is rounded back to six places half away from zero.
// No value ever passes through a double. The range, about ±9.2 * 10^12,
// holds the total of any bill of quantities.

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace tender {

class Decimal {
public:
    static constexpr int kPlaces = 6;
    static constexpr std::int64_t kScale = 1'000'000;

    constexpr Decimal() = default;
    // A whole number.
    static constexpr Decimal fromInt(std::int64_t whole) { return Decimal(whole * kScale); }
    // `units` millionths.
    static constexpr Decimal fromMillionths(std::int64_t units) { return Decimal(units); }
    // `cents` hundredths.
    static constexpr Decimal fromCents(std::int64_t cents) { return Decimal(cents * (kScale / 100)); }

    // Reads "-1234.5", "0,125", "+12" with `decimalPoint` as the separator
    // (no digit grouping, no exponent, at most 13 digits before it). More
    // than six places are refused rather than rounded: nothing is lost
    // without a word. nullopt for anything else.
    static std::optional<Decimal> parse(QStringView text, QChar decimalPoint = QLatin1Char('.'));

    constexpr std::int64_t millionths() const { return units_; }
    // The value in cents, rounded half away from zero.
    std::int64_t roundedCents() const;

    // Rounded half away from zero to `places` (0 to 6).
    Decimal rounded(int places) const;
    // Whether the value has no more than `places` decimal places.
    bool fitsPlaces(int places) const;

    // With exactly `places` decimals (rounded half away from zero), a
    // leading "-" for negative values, `decimalPoint` as the separator.
    QString toString(int places, QChar decimalPoint = QLatin1Char('.')) const;
    // The shortest exact form: "12.5", "3", "-0.125".
    QString toShortString(QChar decimalPoint = QLatin1Char('.')) const;

    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }

    friend constexpr Decimal operator+(Decimal a, Decimal b) { return Decimal(a.units_ + b.units_); }
    friend constexpr Decimal operator-(Decimal a, Decimal b) { return Decimal(a.units_ - b.units_); }
    constexpr Decimal operator-() const { return Decimal(-units_); }
    Decimal& operator+=(Decimal other)
    {
        units_ += other.units_;
        return *this;
    }
    Decimal& operator-=(Decimal other)
    {
        units_ -= other.units_;
        return *this;
    }
    // The product, rounded half away from zero to six places.
    friend Decimal operator*(Decimal a, Decimal b);
    // The quotient, rounded half away from zero to six places; b must not be zero.
    friend Decimal operator/(Decimal a, Decimal b);

    friend constexpr bool operator==(Decimal a, Decimal b) = default;
    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;

private:
    constexpr explicit Decimal(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

} // namespace tender
