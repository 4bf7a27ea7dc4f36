#pragma once
// An offer as GAEB DA XML, phase 84, in version 3.1, 3.2 or 3.3 (each with
// its real namespace), the elements in the schema's order. An offer
// carries what the phase-84 schema allows and no more: the bill's name,
// breakdown and totals, the categories with their totals, and per item
// only NotOffered, Qty, UP and IT; units, texts, kind marks and the client
// block the planner's program takes from its request. The IDs of the bill,
// its categories and items are the request's own.
//
// What the tender is expected to hold: header.project, currencyCode and
// currencyName, bidder (name; address lines: street, then postcode and
// town), bidDate, vatPercent; the breakdown; every level's total and the
// offer totals; per item quantity, unit price and total.

#include "tender/Tender.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <vector>

namespace x83 {

struct OfferMarks {
    // "3.1", "3.2" or "3.3".
    QString version = QStringLiteral("3.3");
    QDate date;
    QTime time;
    QString progName = QStringLiteral("varnelo-offer");
    // The request's IDs: of the BoQ, of each BoQCtgy in the order they
    // open, of each Item in the order of forEachItem. An empty or missing
    // one (a GAEB 90 request has none) is numbered by the writer.
    QString boqId;
    QStringList categoryIds;
    QStringList itemIds;
    // Per item: not offered by the bidder.
    std::vector<bool> notOffered;
    // Places of the unit price (2 or 3).
    int unitPricePlaces = 3;
};

// The namespace of phase 84 in `version`.
QString offerNamespace(const QString& version);

// The whole document, UTF-8.
QByteArray writeOfferDocument(const tender::Tender& offer, const OfferMarks& marks);

} // namespace x83
