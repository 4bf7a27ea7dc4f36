#pragma once
// A tender as GAEB DA XML 3.3, phase 83 (UTF-8, the phase's namespace, the
// elements in the schema's order), written to a device as it is serialised:
// nothing of the document is held in memory. Every character of the
// tender's texts is kept; what the schema cannot take (lengths, the
// characters of an ordinal number's parts, a body with both categories and
// items) is fitted and told as a finding with the origin's sheet row.
//
// What the tender is expected to hold:
// - header: fileDate and fileTime (GAEBInfo, and BoQInfo/Date where lvDate
//   is not valid), lvInfo (BoQInfo/LblBoQ; BoQInfo/Name where lvName is
//   empty, first 20 characters), project (PrjInfo/LblPrj), client
//   (Award/OWN/AddText), currencyCode and currencyName (Cur, CurLbl in
//   PrjInfo and AwardInfo), vatPercent (VAT of every item);
// - breakdown: one BoQBkdn per level;
// - the tree: every level below the root is a category (BoQCtgy, RNoPart,
//   LblTx with the title as it stands); every item an Item with its kind
//   marks, the group and serial numbers it carries, Qty with three decimals,
//   QU, OutlineText (the short text; "Position {ordinal}" and a finding
//   where the tender has none) and DetailTxt (one paragraph a long text
//   entry); every remark a Remark in its place.

#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QIODevice>
#include <QString>

namespace x83 {

struct WriteOptions {
    // GAEBInfo/ProgSystem.
    QString progSystem = QStringLiteral("Varnelo");
    // GAEBInfo/ProgName; empty: the tender header's program.
    QString progName;
    // Elements on lines of their own, indented (texts stay on one line).
    bool indent = true;
};

// An item as it stands in the document.
struct WrittenItem {
    // The element's ID ("I12") and the line of the document it starts on.
    QString id;
    int line = 0;
    // The ordinal number the document gives it: the RNoPart of its
    // categories and its own (and RNoIndex), joined by "." ("01.02.0010").
    QString ordinal;
    // Qty ("12.500") and QU as written; empty where there is none.
    QString quantity;
    QString unit;
    // The text of OutlineText.
    QString outline;
};

// Told about every item as it is written, so that a run can compare the
// document with the tender as it goes instead of reading it back.
class ItemObserver {
public:
    virtual ~ItemObserver() = default;
    virtual void itemWritten(const tender::Item& item, const WrittenItem& written) = 0;
};

// Writes the whole document to `device` (open for writing). Returns what
// was fitted, each finding with the element's name as its record type and
// the line of the document the element stands on.
// Throws platform::EInOutError when the device takes no more bytes.
tender::Findings writeTender(const tender::Tender& tender, QIODevice& device, const WriteOptions& options = {},
                             ItemObserver* observer = nullptr);

} // namespace x83
