#pragma once
// Money on the model: sums and products that cannot wrap around, and the
// one rule for an item's total and for whether it counts towards a sum.
// Every comparison, check and writer takes an item's total from here.

#include "tender/Decimal.h"
#include "tender/Tender.h"

#include <optional>
#include <stdexcept>

namespace tender {

// a + b; nullopt where the result leaves the range of Decimal.
std::optional<Decimal> checkedSum(Decimal a, Decimal b);
// a × b rounded half away from zero to six places; nullopt where the
// result leaves the range of Decimal.
std::optional<Decimal> checkedProduct(Decimal a, Decimal b);

// quantity × unit price, half up to the cent; nullopt where it leaves the
// range. A lump sum's total is its unit price, whatever the quantity says.
std::optional<Decimal> itemTotal(std::optional<Decimal> quantity, Decimal unitPrice, bool lumpSum = false);

// Alternatives and contingencies without total are priced but stay out of
// every sum of the bill.
bool countsTowardsSum(const Item& item);

// A total that left the range: "Betrag außerhalb des Zahlenbereichs".
class MoneyOverflow : public std::overflow_error {
public:
    explicit MoneyOverflow(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// A running sum that refuses to wrap around: add() throws MoneyOverflow
// naming `what` (an ordinal number, "Summe netto") and the values.
class CheckedSum {
public:
    void add(Decimal value, const QString& what);
    Decimal value() const { return value_; }

private:
    Decimal value_;
};

// The item's counted total (quantity × unit price, half up to the cent; a
// lump sum's is its price), nullopt without a unit price; MoneyOverflow
// naming the item and both values where it leaves the range.
std::optional<Decimal> countedTotal(const Item& item);

} // namespace tender
