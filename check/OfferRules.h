#pragma once
// The rules of an offer (phase 84) on top of those of a request: every
// position that is priced carries a unit price, its total is its quantity
// times its unit price rounded half up to the cent, and the sums the offer
// states for its groups and for the whole bill are the sums of the totals
// of the positions that count towards them. Alternatives and contingencies
// without total are priced but not added. Price and sum findings are
// warnings (a reader takes the file, but its numbers do not add up); a
// price field that is no number, and a total or sum beyond the range of
// amounts, is an error. A sum is compared only where the kinds of all its
// positions are known: from the offer where its format carries them, else
// from the request. All of it in exact decimals.

#include "check/RecordFile.h"
#include "tender/Decimal.h"
#include "tender/Tender.h"

#include <QHash>

#include <optional>
#include <variant>

namespace check {

// What a request says of one of its items that the offer need not repeat:
// whether the item counts towards the sums (alternatives and contingencies
// without total do not), its quantity and whether it is a lump sum.
struct RequestItem {
    bool counts = true;
    std::optional<tender::Decimal> quantity;
    bool lumpSum = false;
};

// The request's items by offer::ordinalKey of their ordinal numbers.
using RequestItems = QHash<QString, RequestItem>;
RequestItems requestItems(const tender::Tender& request);

// GAEB 90: record 23 of each record 21 (the unit price in columns 13-22
// with its third decimal in column 23, the total in 25-36, the bidder's
// quantity in 38-48, each with its sign in the column before), record 32
// (the sum of a group, columns 13-24) and record 99 (the sum of the bill,
// columns 3-14). Record 21 states the kind of each position; where
// `request` is given, the request's kinds, quantities and lump sums count.
void checkOfferPrices(const RecordFile& file, const RequestItems* request, tender::Findings& findings);

// The pieces both formats word their findings with.
namespace offer {

// "01.0010", "1.10" and " 01 . 0010" are the same ordinal number: its
// parts without blanks and leading zeros, joined with ".".
QString ordinalKey(const QString& ordinal);

// A decimal of the XML's form ("1052.1", "-3", "0.125") with at most
// `digits` significant digits, `fraction` of them after the point (the
// schema's tgDecimal_13_3 for a unit price: 13 and 3); nullopt for anything
// else, and for a value beyond the range of amounts (about 9.2 * 10^12).
std::optional<tender::Decimal> xmlDecimal(const QString& text, int digits = 13, int fraction = 3);
// Whether the text has that form, whatever its value.
bool isXmlDecimal(const QString& text, int digits = 13, int fraction = 3);

// The item's total by the model's one rule (quantity × unit price half up
// to the cent, a lump sum's its price), or the text that says it leaves
// the range of amounts, naming the position and both values.
std::variant<tender::Decimal, QString> itemTotal(const QString& ordinal, std::optional<tender::Decimal> quantity, tender::Decimal unitPrice,
                                                 bool lumpSum);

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
