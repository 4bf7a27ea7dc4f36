#pragma once
// The offer file: rendered in the request's format (an X83 gives an X84 in
// its version, a D83 a D84) or the one asked for, read back by our own
// reader and its prices and totals compared with those computed from the
// workbook before it takes the output's name. Nothing is written when the
// workbook has errors or the file read back differs.

#include "offer/Offer.h"
#include "offer/RequestFile.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

namespace offer {

enum class OfferFormat {
    FromRequest,
    X84,
    D84,
};

struct OfferFileOptions {
    OfferFormat format = OfferFormat::FromRequest;
    // "3.1", "3.2", "3.3"; empty: the request's version (3.3 for GAEB 90).
    QString version;
    // The file's date and time (GAEBInfo).
    QDate date;
    QTime time;
};

// The format actually written and its extension (".x84", ".d84").
OfferFormat resolvedFormat(const RequestFile& request, const OfferFileOptions& options);
QString resolvedVersion(const RequestFile& request, const OfferFileOptions& options);
QString extensionOf(OfferFormat format);

// The file's bytes. Throws platform::EConvertError naming the item and the
// value when a value does not fit its field.
QByteArray renderOffer(const RequestFile& request, const Offer& offer, const OfferFileOptions& options);

// Reads `bytes` back as our reader does and compares each item's unit
// price and total and the bill's sums with the offer. Returns the
// differences, one line each; empty when there are none.
QStringList readBackDifferences(const QByteArray& bytes, const Offer& offer, const QString& fileName);

// The whole making of an offer file: build and check, render, read back,
// and only then replace `output` (through a private file beside it).
struct MadeOffer {
    Offer offer;
    bool written = false;
};
// Throws platform::Error when the output cannot be written; every other
// reason to write nothing is an error finding.
MadeOffer makeOfferFile(const RequestFile& request, const FilledWorkbook& workbook, const QString& output, const OfferOptions& options,
                        const OfferFileOptions& fileOptions);

// "{workbook}, Zeile {row}: Fehler: {text}" (the row left out where the
// finding has none), as the console and the window show a finding.
QString findingLine(const QString& workbookName, const tender::Finding& finding);

} // namespace offer
