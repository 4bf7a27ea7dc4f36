#pragma once
// An offer as GAEB 90, phase 84: the records GAEB 90 defines for the
// phase, in the complete layout's fields: 00 to 03 and 08 as the request
// has them (phase 84 in record 00), the bidder as records 04, the groups
// with 11, 12 and 31 and each group's total in record 32 before its 31,
// each item as record 21 followed by its prices in record 23 (unit price
// with its third decimal in column 23, total, the bidder's quantity where
// the request leaves it open), and record 99 with the bill's total, the
// discount as factor and amount, the VAT rate and the offer's sum. Items
// carry no text records (25, 26), and notes (20) stay in the request: a
// strict GAEB 90 reader expects none in an offer.

#include "tender/Tender.h"

#include <QByteArray>

#include <stdexcept>
#include <vector>

namespace d83 {

struct OfferRecordMarks {
    // Per item (forEachItem order): not offered, so without record 23.
    std::vector<bool> notOffered;
    // Per item: the quantity is the bidder's (record 23, columns 38-48).
    std::vector<bool> quantityFromBidder;
};

// A value that does not fit its field: the text names the item and value.
class FieldOverflow : public std::runtime_error {
public:
    explicit FieldOverflow(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The whole file, code page 850, CR LF. Throws FieldOverflow.
QByteArray writeOfferRecords(const tender::Tender& offer, const OfferRecordMarks& marks);

} // namespace d83
