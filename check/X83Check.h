#pragma once
// The conformity check of a GAEB DA XML request document (phase 83,
// version 3.3) or offer (phase 84): well-formed XML without a document
// type, the namespace and the phase, ordinal numbers that fit the declared
// breakdown and are unique, every item with quantity and unit, and, when
// the items a run wrote are given, the same quantities and units for the
// same items. An offer's items carry unit prices and totals that add up.
// Findings name the element (tender::Finding::recordType) and its line.

#include "check/OfferRules.h"
#include "tender/Finding.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace check {

// An item as a run wrote it.
struct ExpectedItem {
    // The full ordinal number: the number parts of the enclosing categories
    // and the item's own, joined with "." (the index, if any, last).
    QString ordinal;
    QString quantity;
    QString unit;
    // Sheet row (from 1) the item came from; 0 when unknown.
    int sheetRow = 0;
};

// The items a run wrote, in order: the document's items are compared with
// them (quantity and unit of the same ordinal; items missing or extra).
// Findings about an item carry the sheet row of its expected item.
// `phase` is the exchange phase the document is checked as: 83 (a
// request) or 84 (an offer); the namespace and Award/DP must state it. An
// offer's items carry no kinds: `request` gives them, and without it the
// sums of an offer are not compared.
tender::Findings checkX83Bytes(const QByteArray& bytes, const std::vector<ExpectedItem>* expected = nullptr, int phase = 83,
                               const RequestItems* request = nullptr);

// Throws platform::EInOutError, naming the file and the reason, when the
// file cannot be read. A file larger than the check reads is one finding.
tender::Findings checkX83File(const QString& path, const std::vector<ExpectedItem>* expected = nullptr);

// True when the bytes are an XML document rather than GAEB 90 records: the
// first character after an optional UTF-8 byte order mark and blanks or
// line ends is "<"; or they are UTF-16, told by the byte-order mark or the
// XML declaration's "<?" in two bytes per character (checked as XML then).
bool isX83Document(const QByteArray& bytes);

} // namespace check
