/*
 * Checks the items of an X83 document: text lengths against schema limits, the form of quantities,
 * the units in requests, and, in offers (phase 84), which child elements an item holds and in what
 * order. checkX83Items is the entry point. It runs the length check over the whole document, then,
 * for each item entry, checks the quantity and either the offer's child elements or the request's
 * unit. Each item's findings carry the sheet row at the same index in sheetRows. canonicalDecimal
 * is also what the expected-items comparison uses to compare quantities.
 */
#include "check/RuleIds.h"
#include "check/X83Rules.h"

#include <QRegularExpression>

#include <iterator>

namespace check {
namespace {

// Qty is a decimal of at most 11 digits, 3 of them after the point; QU a
// unit of at most 4 characters.
constexpr int kQuantityDigits = 11;
constexpr int kQuantityFractionDigits = 3;
constexpr int kUnitLength = 4;

// Why a Qty text is no decimal of the schema's form; nothing when it is one.
std::optional<QString> quantityProblem(const QString& text)
{
    // Accepts only a point as the separator, so "1,5" is rejected here even though
    // canonicalDecimal would accept it.
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d*)(?:\\.(\\d*))?$"));
    const auto match = form.match(text);
    // The canonical form is empty both for texts the pattern rejects and for texts without any
    // digit, such as "+" or ".".
    const QString canonical = match.hasMatch() ? canonicalDecimal(text) : QString();
    if (canonical.isEmpty())
        return QStringLiteral("Menge \"%1\" ist keine Dezimalzahl (Ziffern mit Punkt)").arg(text);
    // The canonical form never keeps a '+', so only a '-' needs stripping.
    const QString digits = canonical.mid(canonical.startsWith(QLatin1Char('-')) ? 1 : 0);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const qsizetype fraction = point < 0 ? 0 : digits.size() - point - 1;
    const qsizetype whole = point < 0 ? digits.size() : point;
    // In "0.xxx" the leading zero is not significant, so only the fraction digits count. E.g.
    // "0123.4500" becomes "123.45", with whole 3, fraction 2 and significant 5. "0.001" has
    // significant 3.
    const qsizetype significant = (digits.startsWith(QStringLiteral("0")) ? 0 : whole) + fraction;
    // E.g. "12345678901.5" has 12 significant digits and "1.2345" has 4 fraction digits; both are
    // reported.
    if (fraction > kQuantityFractionDigits || significant > kQuantityDigits)
        return QStringLiteral("Menge \"%1\" hat mehr als %2 Stellen oder mehr als %3 Nachkommastellen")
            .arg(text)
            .arg(kQuantityDigits)
            .arg(kQuantityFractionDigits);
    return std::nullopt;
}

void checkQuantity(const X83Entry& item, int sheetRow, bool offer, tender::Findings& findings)
{
    if (!item.quantity.present) {
        // An offer takes its quantities from the request.
        if (offer)
            return;
        // The schema lets an item go without Qty and QtyTBD (a lead
        // description has none); a request usually asks for a quantity.
        if (!item.quantityToBeDetermined.present)
            findings.push_back(x83ValueFinding(tender::Severity::Warning, item.quantity, item, QStringLiteral("Qty"), sheetRow,
                                               QStringLiteral("Position %1 hat keine Menge (Qty)").arg(item.ordinal), rule::kQuantity));
        return;
    }
    // A Qty that is present but malformed is an error, while a missing one is at most a warning.
    if (const auto problem = quantityProblem(item.quantity.text))
        findings.push_back(x83ValueFinding(tender::Severity::Error, item.quantity, item, QStringLiteral("Qty"), sheetRow,
                                           QStringLiteral("Position %1: %2").arg(item.ordinal, *problem), rule::kQuantity));
}

void checkUnit(const X83Entry& item, int sheetRow, tender::Findings& findings)
{
    const QString element = QStringLiteral("QU");
    // Three distinct cases: no QU element is an error, an empty QU is a warning, and a QU longer
    // than kUnitLength is an error. The length is counted in UTF-16 units.
    if (!item.unit.present)
        findings.push_back(x83ValueFinding(tender::Severity::Error, item.unit, item, element, sheetRow,
                                           QStringLiteral("Position %1 hat kein Element Mengeneinheit (QU)").arg(item.ordinal),
                                           rule::kUnitElement));
    else if (item.unit.text.isEmpty())
        findings.push_back(x83ValueFinding(tender::Severity::Warning, item.unit, item, element, sheetRow,
                                           QStringLiteral("Position %1 hat keine Mengeneinheit").arg(item.ordinal), rule::kUnitMissing));
    else if (item.unit.text.size() > kUnitLength)
        findings.push_back(x83ValueFinding(tender::Severity::Error, item.unit, item, element, sheetRow,
                                           QStringLiteral("Mengeneinheit \"%1\" der Position %2 ist länger als %3 Zeichen")
                                               .arg(item.unit.text, item.ordinal)
                                               .arg(kUnitLength),
                                           rule::kUnitLength));
}

// The children of an item in an offer, in the order the phase-84 schema
// has them (GAEB DA XML 3.3, tgItem of DA84): only BidComm and SubDescr
// may repeat.
constexpr const char* kOfferItemChildren[] = {
    "NotOffered",   "Qty", "UP",  "UPComp1", "UPComp2",     "UPComp3", "UPComp4",  "UPComp5", "UPComp6",
    "DiscountPcnt", "IT",  "VAT", "TimeQu",  "Description", "BidComm", "SubDescr", "Product", "QtyDeterm",
};

// The rank is the position in kOfferItemChildren, with -1 for a name not listed. E.g. "Qty" is 1
// and "QtyDeterm" is 17.
int offerChildRank(const QString& name)
{
    for (int rank = 0; rank < int(std::size(kOfferItemChildren)); ++rank) {
        if (name == QLatin1String(kOfferItemChildren[rank]))
            return rank;
    }
    return -1;
}

bool repeats(const QString& name)
{
    // These are the only children that may follow themselves without counting as a duplicate.
    return name == QLatin1String("BidComm") || name == QLatin1String("SubDescr");
}

void offerElementError(const X83Value& child, const X83Entry& item, int sheetRow, const QString& element, const QString& text,
                       tender::Findings& findings)
{
    findings.push_back(x83Finding(tender::Severity::Error, child.line, element, sheetRow,
                                  QStringLiteral("Position %1: %2").arg(item.ordinal, text), rule::kOfferItemElement));
}

// An offer's item holds what the bidder adds to the request (a price, a
// quantity where the request leaves it open, a long text where asked for),
// nothing of the request's own: no unit, no kind, no short text.
void checkOfferItemElements(const X83Entry& item, int sheetRow, tender::Findings& findings)
{
    // lastRank and last hold the last accepted direct child, so each child is checked against the
    // last correctly placed one rather than against a misplaced one.
    int lastRank = -1;
    QString last;
    QString refused; // what is inside it is not named again
    for (const X83Value& child : item.children) {
        // A child's text is its path below the item; a '/' marks an element nested deeper than a
        // direct child.
        const QString& path = child.text;
        if (path.contains(QLatin1Char('/'))) {
            // Once a nested path is refused, its descendants are skipped, so one wrong element
            // yields one finding. Siblings of that path are still checked.
            if (!refused.isEmpty() && path.startsWith(refused + QLatin1Char('/')))
                continue;
            const QString element = path.section(QLatin1Char('/'), -1);
            // Only the long-text paths are allowed below an offer item's direct children;
            // Description itself is checked as a direct child.
            const bool allowed =
                path == QLatin1String("Description/CompleteText") || path == QLatin1String("Description/CompleteText/DetailTxt");
            if (!allowed) {
                refused = path;
                offerElementError(child, item, sheetRow, element,
                                  QStringLiteral("Element %1 gehört nicht in ein Angebot (Austauschphase 84); dort trägt "
                                                 "Description nur den Langtext (CompleteText/DetailTxt)")
                                      .arg(path),
                                  findings);
            }
            continue;
        }
        const int rank = offerChildRank(path);
        if (rank < 0) {
            offerElementError(child, item, sheetRow, path,
                              QStringLiteral("Element %1 gehört nicht in die Position eines Angebots (Austauschphase 84)").arg(path),
                              findings);
            continue;
        }
        // A lower rank than the last accepted child is out of order, and an equal rank is a
        // duplicate unless the element repeats. E.g. for Qty, UP, Qty, the second Qty (rank 1 < 2)
        // is reported as standing after UP.
        if (rank < lastRank || (rank == lastRank && !repeats(path)))
            offerElementError(child, item, sheetRow, path,
                              rank == lastRank ? QStringLiteral("Element %1 steht zweimal in der Position").arg(path)
                                               : QStringLiteral("Element %1 steht nach %2; die Reihenfolge ist %3")
                                                     .arg(path, last,
                                                          QStringLiteral("NotOffered, Qty, UP, UPComp1 bis UPComp6, DiscountPcnt, IT, VAT, "
                                                                         "TimeQu, Description, BidComm, SubDescr, Product, QtyDeterm")),
                              findings);
        else {
            // Only accepted children move the reference point; a reported child leaves it
            // unchanged.
            lastRank = rank;
            last = path;
        }
    }
}

} // namespace

// Trims whitespace, accepts an optional sign and a point or comma, and returns empty when there is
// no digit on either side of the separator. E.g. " -007,500 " gives "-7.5", ".5" gives "0.5" and
// "-0.0" gives "0".
QString canonicalDecimal(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return QString();
    QString whole = match.captured(2);
    QString fraction = match.captured(3);
    // Leading zeros are stripped but one digit is kept, so "000" becomes "0".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString result = whole;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    // A '+' sign is always dropped, and a '-' sign only survives on a value that is not zero.
    if (match.captured(1) == QLatin1String("-") && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    return result;
}

void checkX83Lengths(const X83Document& document, tender::Findings& findings)
{
    for (const X83LimitedValue& limited : document.limited) {
        // The schema counts characters, not UTF-16 units.
        const qsizetype length = limited.value.text.toUcs4().size();
        // limited.most is the maximum for that element, so a value exactly at the limit passes.
        if (length <= limited.most)
            continue;
        findings.push_back(x83Finding(tender::Severity::Error, limited.value.line, limited.element, 0,
                                      QStringLiteral("%1/%2 hat %3 Zeichen, das Schema erlaubt höchstens %4: \"%5\"")
                                          .arg(limited.parent, limited.element)
                                          .arg(length)
                                          .arg(limited.most)
                                          .arg(limited.value.text),
                                      rule::kTextLength));
    }
}

void checkX83Items(const X83Document& document, const std::vector<int>& sheetRows, int phase, tender::Findings& findings)
{
    // Lengths are checked over all limited values of the document, independent of the entries.
    checkX83Lengths(document, findings);
    const bool offer = phase == 84;
    // sheetRows is indexed by entry position, so it needs at least as many elements as
    // document.entries, as expectedSheetRows provides.
    for (size_t i = 0; i < document.entries.size(); ++i) {
        const X83Entry& entry = document.entries[i];
        if (entry.kind != X83Entry::Kind::Item)
            continue;
        checkQuantity(entry, sheetRows[i], offer, findings);
        // Offer items are checked for their child elements instead of their unit, since a QU is
        // not among an offer item's allowed children.
        if (offer)
            checkOfferItemElements(entry, sheetRows[i], findings);
        else
            checkUnit(entry, sheetRows[i], findings);
    }
}

} // namespace check
