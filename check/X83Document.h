#pragma once
// A GAEB DA XML document as the X83 check reads it: the header values it
// checks, the declared breakdown of the ordinal numbers, and the categories
// and items of the bill of quantities in document order, each with the line
// it starts on, with the prices and sums an offer states for them. Reading
// stops at the first thing that makes the document no document (not
// well-formed, a document type, too deep, too large); that becomes the one
// finding about it.

#include "tender/Finding.h"

#include <QByteArray>
#include <QString>

#include <variant>
#include <vector>

namespace check {

inline constexpr char kX83Namespace[] = "http://www.gaeb.de/GAEB_DA_XML/DA83/3.3";

// Limits that keep a hostile document from exhausting the machine.
inline constexpr qsizetype kX83MostBytes = qsizetype(256) * 1024 * 1024;
inline constexpr int kX83MostDepth = 256;

// The text of a leaf element and where it stood; `present` is false when the
// element is missing.
struct X83Value {
    bool present = false;
    QString text;
    int line = 0;
};

// One BoQBkdn entry of BoQInfo.
struct X83BreakdownEntry {
    int line = 0;
    X83Value type;    // "BoQLevel", "Lot", "Item" or "Index"
    X83Value length;  // number of characters of the part
    X83Value numeric; // Num: "Yes" when the part holds digits only
};

// A BoQCtgy or an Item of the bill of quantities.
struct X83Entry {
    enum class Kind { Category, Item };
    Kind kind = Kind::Item;
    int line = 0;
    // Number of BoQCtgy elements around it.
    int depth = 0;
    bool hasNumberPart = false;
    QString numberPart; // RNoPart
    bool hasIndex = false;
    QString index; // RNoIndex (items only)
    // The number parts of the enclosing categories and its own, joined
    // with "."; an item's index follows as one more part.
    QString ordinal;
    // Items only: the direct children Qty, QtyTBD and QU.
    X83Value quantity;
    X83Value quantityToBeDetermined;
    X83Value unit;
    // Items only, as an offer has them: the unit price (UP), the total
    // (IT), the kind of contingency (Provis) and the base or alternative
    // group and number (ALNGroupNo, ALNSerNo).
    X83Value unitPrice;
    X83Value total;
    X83Value provision;
    X83Value alternativeGroup;
    X83Value alternativeSerial;
    // Items only, phase 84: NotOffered ("Yes": the bidder offers no price
    // for it) and the rate of discount the total (IT) already includes.
    X83Value notOffered;
    X83Value discountPercent;
    // Items only: each child element (text: its name) in document order,
    // and below Description the elements of its first two levels (text:
    // "Description/CompleteText", "Description/CompleteText/DetailTxt").
    std::vector<X83Value> children;
    // Categories only: Totals/Total, the sum an offer states for it.
    X83Value categoryTotal;
};

// A leaf element whose schema type limits its length.
struct X83LimitedValue {
    QString element;
    QString parent;
    int most = 0;
    X83Value value;
};

// The most characters the schema allows for `element` under `parent`; 0
// when the check knows no limit for it.
int schemaLength(const QString& parent, const QString& element);

struct X83Document {
    QString rootName;
    QString rootNamespace;
    int rootLine = 0;
    X83Value version;    // GAEBInfo/Version
    X83Value phase;      // Award/DP
    bool hasBoQ = false; // Award/BoQ
    int boqLine = 0;
    bool hasBoQInfo = false;
    int boqInfoLine = 0;
    X83Value boqTotal; // BoQInfo/Totals/Total, an offer's sum of the bill
    std::vector<X83BreakdownEntry> breakdown;
    std::vector<X83Entry> entries;
    // Leaf elements with a length limit, in document order.
    std::vector<X83LimitedValue> limited;
    // Lines where a BoQBody holds both categories and an item list.
    std::vector<int> mixedBodyLines;
};

// The one finding about a document of `size` bytes, more than the check
// reads.
tender::Finding x83TooLarge(qint64 size);

// A finding of the X83 check on `element` at `line` of the document (0:
// the document as a whole), tied to `sheetRow` where a run's item is known.
tender::Finding x83Finding(tender::Severity severity, int line, const QString& element, int sheetRow, const QString& text,
                           const char* rule);
// A finding on an item's `value` (its Qty or QU, named `element`): at the
// value's line, or at the item's when the value is missing.
tender::Finding x83ValueFinding(tender::Severity severity, const X83Value& value, const X83Entry& item, const QString& element,
                                int sheetRow, const QString& text, const char* rule);

// The document, or the one finding why it is none.
std::variant<X83Document, tender::Finding> readX83Document(const QByteArray& bytes);

} // namespace check
