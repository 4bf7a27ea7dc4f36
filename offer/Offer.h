#pragma once
// The offer built from a request and the workbook the bidder filled in.
// Everything but the prices comes from the request: the workbook gives the
// unit prices, the bidder block, the quantities the request leaves to the
// bidder and the discount. Before anything is written the workbook is
// checked; each finding names the sheet row and the ordinal number.

#include "offer/FilledWorkbook.h"
#include "offer/RequestFile.h"
#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace offer {

struct OfferOptions {
    // Unpriced items are a warning rather than an error ("--unvollstaendig").
    bool allowIncomplete = false;
    // The bidder's name where the workbook has no bidder block (one in its
    // own layout); a name in the bidder block wins.
    QString bidderName;
};

struct Offer {
    // The request's tender with the prices, totals and bidder put in;
    // phase 84.
    tender::Tender tender;
    // Per item (the request's order): not offered by the bidder.
    std::vector<bool> notOffered;
    // Per item: its ID in the request (GAEB DA XML), else empty.
    QStringList itemIds;
    QString boqId;
    QStringList categoryIds;
    // Per item: the quantity was stated by the bidder (QtyTBD).
    std::vector<bool> quantityFromBidder;
    int unitPricePlaces = 2;

    // The bill's sums, computed as the workbook's formulas do.
    tender::Decimal net;
    tender::Decimal discountPercent;
    tender::Decimal discount; // the amount taken off, not negative
    tender::Decimal netAfterDiscount;
    tender::Decimal vatPercent;
    tender::Decimal vat;
    tender::Decimal gross;

    int unpricedItems = 0;
    tender::Findings findings;
};

// Builds the offer and checks the workbook against the request.
Offer buildOffer(const RequestFile& request, const FilledWorkbook& workbook, const OfferOptions& options = {});

// True when one of the findings is an error.
bool hasError(const tender::Findings& findings);

// Every item of the tree in the order of forEachItem, to change.
std::vector<tender::Item*> itemsOf(tender::Level& root);

} // namespace offer
