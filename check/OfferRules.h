#pragma once
// The rules of an offer (phase 84) on top of those of a request: every
// position that is priced carries a unit price, its total is its quantity
// times its unit price rounded half up to the cent, and the sums the offer
// states for its groups and for the whole bill are the sums of the totals
// of the positions that count towards them. Alternatives and contingencies
// without total are priced but not added. Price and sum findings are
// warnings (a reader takes the file, but its numbers do not add up); a
// price field that is no number is an error. All of it in exact decimals.

#include "check/RecordFile.h"
#include "tender/Decimal.h"

#include <optional>

namespace check {

// GAEB 90: record 23 of each record 21 (the unit price in columns 13-22
// with its third decimal in column 23, the total in 25-36, the bidder's
// quantity in 38-48, each with its sign in the column before), record 32
// (the sum of a group, columns 13-24) and record 99 (the sum of the bill,
// columns 3-14).
void checkOfferPrices(const RecordFile& file, tender::Findings& findings);

// The pieces both formats word their findings with.
namespace offer {

// A decimal of the XML's form ("1052.1", "-3", "0.125"): at most twelve
// digits before the point (a bill of quantities needs fewer) and six after
// it; nullopt for anything else.
std::optional<tender::Decimal> xmlDecimal(const QString& text);

// Quantity × unit price rounded half up (away from zero) to the cent;
// nullopt when the product is beyond what a bill of quantities holds.
std::optional<tender::Decimal> itemTotal(tender::Decimal quantity, tender::Decimal unitPrice);

// A running sum of totals that notices when it leaves the range of exact
// decimals instead of overflowing.
class Sum {
public:
    void add(tender::Decimal value);
    bool valid() const { return valid_; }
    tender::Decimal value() const { return value_; }

private:
    tender::Decimal value_;
    bool valid_ = true;
};

// German forms without digit grouping, as the files have them: an amount
// with two places ("1052,10"), a unit price with two or three, a quantity
// with three.
QString amountText(tender::Decimal value);
QString priceText(tender::Decimal value);
QString quantityText(tender::Decimal value);

QString unitPriceMissingText(const QString& ordinal);
QString totalMissingText(const QString& ordinal, std::optional<tender::Decimal> computed);
QString miscalculatedText(const QString& ordinal, tender::Decimal stated, tender::Decimal quantity, tender::Decimal unitPrice,
                          tender::Decimal computed);
// `what` names the sum: "Summe der Gruppe 01", "Summe des Leistungsverzeichnisses".
QString sumDiffersText(const QString& what, tender::Decimal stated, tender::Decimal items);

} // namespace offer
} // namespace check
