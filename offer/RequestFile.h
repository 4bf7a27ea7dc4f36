#pragma once
// A request (phase 83) as the bidder's side needs it: the tender the GAEB
// readers make of it, and what the model does not keep but an offer must
// give back unchanged or honour: the IDs of the bill, its categories and
// items (GAEB DA XML), the items whose quantity the bidder states
// (QtyTBD, GAEB 90 "freie Menge"), the places a unit price may have, and
// the file's identity (name and SHA-256) that ties a workbook to it.

#include "gaeb/GaebFile.h"
#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace offer {

enum class RequestFormat {
    Gaeb90,  // .d83, classic or complete
    GaebXml, // .x83, 3.1 to 3.3
};

// What the model leaves out of an item, in the order of forEachItem.
struct RequestItem {
    const tender::Item* item = nullptr;
    // The item's path of levels from the root's first child down.
    std::vector<const tender::Level*> path;
    // GAEB DA XML: the Item's ID attribute; empty for GAEB 90.
    QString id;
    // The quantity is left to the bidder.
    bool quantityToBeDetermined = false;
};

struct RequestFile {
    QString path;
    QString fileName;
    // SHA-256 of the file's bytes, lower-case hex.
    QString sha256;
    RequestFormat format = RequestFormat::GaebXml;
    // "3.1", "3.2", "3.3" for GAEB DA XML; empty for GAEB 90.
    QString version;
    int phase = 83;
    tender::Tender tender;
    tender::Findings readerFindings;
    std::vector<RequestItem> items;
    // GAEB DA XML: the BoQ's ID and, in the order categories open, each
    // BoQCtgy's ID; empty where the file gives none.
    QString boqId;
    QStringList categoryIds;
    // Decimal places of a unit price: the request's UPFracDig, else 2 in
    // GAEB 90 and 3 in GAEB DA XML.
    int unitPricePlaces = 2;

    // "GAEB DA XML 3.3" or "GAEB 90".
    QString formatText() const;
};

// Reads the request. Throws platform::Error with a German text naming the
// file when it cannot be read or is no request (phase 83).
RequestFile readRequest(const QString& path);
// The same for bytes in memory; `fileName` names them.
RequestFile readRequestBytes(const QByteArray& bytes, const QString& fileName);

// The values of an ordinal number's parts ("01.0010" and "1.10" are the
// same): each part without leading zeros, numeric parts compared as
// numbers, joined by ".".
QString ordinalKey(const QStringList& parts);
QString ordinalKey(const QString& ordinal);

// The ordinal number of an item as the request writes it.
QString ordinalOf(const tender::Item& item);

} // namespace offer
