#pragma once
// Small requests and offers built as tender models for the comparison
// tests, each item written out where the test uses it.

#include "compare/Comparison.h"
#include "tender/Tender.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace comparetest {

using tender::Decimal;

// "12.50" as a decimal; fails the test program on a typing error.
Decimal dec(const char* text);

struct ItemPlan {
    const char* ordinal;
    const char* quantity; // nullptr: none
    const char* unit;
    const char* shortText;
    tender::ItemKind kind = tender::ItemKind::Normal;
};

tender::Item makeItem(const ItemPlan& plan);

// The request of most tests:
//   01 Erdarbeiten   01.0010 Oberboden abtragen    100 m2
//                    01.0020 Baugrube ausheben     50.5 m3
//   02 Beton         02.0010 Fundament             10 m3
//                    02.0020 Fundament C30/37 (Wahlposition)  10 m3
//                    02.0030 Stundenlohn (Bedarf ohne GB)     20 h
//                    02.0040 Baustelleneinrichtung (pauschal)  1 psch
//                    02.0050 Wasserhaltung (Bedarf mit GB)     5 St
// VAT 19 %.
tender::Tender smallRequest();

// The request with every item priced as given (unit prices in the order
// of the items above; nullptr leaves an item unpriced) and the stated
// totals worked out from the quantities.
tender::Tender pricedOffer(const tender::Tender& request, const QString& bidder, const std::vector<const char*>& unitPrices);

// The item of `offer` with this ordinal number (must exist).
tender::Item& itemAt(tender::Tender& offer, const QString& ordinal);
// Removes the item from the offer.
void removeItem(tender::Tender& offer, const QString& ordinal);

// "bidder | OZ | text" for every finding.
QStringList findingLines(const compare::Comparison& c);

} // namespace comparetest
