/*
 * Overflow-checked sums and products of Decimals, the rounded total of an item, and the rule for
 * which items count towards a sum. The checked forms return nullopt, while countedTotal and
 * CheckedSum::add turn an overflow into MoneyOverflow with a German message naming the values.
 */
#include "tender/Money.h"
#include "tender/RoundedQuotient.h"

#include <limits>

namespace tender {
namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

QString plain(Decimal value)
{
    return value.toShortString(QLatin1Char(','));
}

} // namespace

MoneyOverflow::MoneyOverflow(const QString& text) : std::overflow_error(text.toStdString()), text_(text) {}

std::optional<Decimal> checkedSum(Decimal a, Decimal b)
{
    std::int64_t out = 0;
    // The lowest 64-bit value is refused as well, so every accepted sum can be negated.
    if (__builtin_add_overflow(a.millionths(), b.millionths(), &out) || out == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Decimal::fromMillionths(out);
}

std::optional<Decimal> checkedProduct(Decimal a, Decimal b)
{
    const __int128 product = roundedQuotient(__int128(a.millionths()) * b.millionths(), Decimal::kScale);
    // The range is symmetric around zero, like checkedSum's.
    if (product > kMost || product < -__int128(kMost))
        return std::nullopt;
    return Decimal::fromMillionths(std::int64_t(product));
}

std::optional<Decimal> itemTotal(std::optional<Decimal> quantity, Decimal unitPrice, bool lumpSum)
{
    // Rounding to the cent must not step past the range either.
    constexpr std::int64_t kLargestCents = kMost - Decimal::kScale;
    // A lump sum or a missing quantity makes the unit price the total. Otherwise the product is
    // rounded to cents: 2.5 × 3.333 = 8.3325 gives 8.33.
    if (lumpSum || !quantity) {
        if (unitPrice.millionths() > kLargestCents || unitPrice.millionths() < -kLargestCents)
            return std::nullopt;
        return unitPrice.rounded(2);
    }
    const std::optional<Decimal> product = checkedProduct(*quantity, unitPrice);
    if (!product || product->millionths() > kLargestCents || product->millionths() < -kLargestCents)
        return std::nullopt;
    return product->rounded(2);
}

bool countsTowardsSum(const Item& item)
{
    // Alternatives and contingencies without total stay out of sums; base positions and
    // contingencies with total count.
    return item.choice != Choice::Alternative && item.provision != Provision::WithoutTotal;
}

std::optional<Decimal> countedTotal(const Item& item)
{
    // Without a unit price there is no total and no exception.
    if (!item.unitPrice)
        return std::nullopt;
    const std::optional<Decimal> total = itemTotal(item.quantity, *item.unitPrice, item.lumpSum);
    if (!total)
        throw MoneyOverflow(
            QStringLiteral("Position %1: Menge %2 × Einheitspreis %3 liegt außerhalb des Zahlenbereichs")
                .arg(item.ordinal.trimmed(), item.quantity ? plain(*item.quantity) : QStringLiteral("1"), plain(*item.unitPrice)));
    return total;
}

void CheckedSum::add(Decimal value, const QString& what)
{
    const std::optional<Decimal> sum = checkedSum(value_, value);
    if (!sum)
        throw MoneyOverflow(QStringLiteral("%1: Summe %2 + %3 liegt außerhalb des Zahlenbereichs").arg(what, plain(value_), plain(value)));
    // On overflow the exception leaves the running sum at its old value.
    value_ = *sum;
}

} // namespace tender
