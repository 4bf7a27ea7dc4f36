/*
 * Compares the items of a parsed X83 document with a list of expected items from a sheet, matching
 * them by ordinal number. Both public functions first build an index from each ordinal to its
 * first expected item. expectedSheetRows uses it to give each document entry the sheet row of its
 * expected item. checkX83AgainstRun uses it to report items found on only one side, and to report
 * quantity or unit differences for matched items. Only the first document item of an ordinal is
 * compared.
 */
#include "check/RuleIds.h"
#include "check/X83Rules.h"

#include <QHash>

namespace check {
namespace {

// The first expected item of each ordinal number.
QHash<QString, size_t> expectedByOrdinal(const std::vector<ExpectedItem>& expected)
{
    QHash<QString, size_t> byOrdinal;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Keeping only the first index means a later duplicate in expected never replaces it; e.g.
        // ordinals A, B, A give A→0 and B→1.
        if (!byOrdinal.contains(expected[i].ordinal))
            byOrdinal.insert(expected[i].ordinal, i);
    }
    return byOrdinal;
}

QString shownQuantity(const X83Entry& item)
{
    // An absent Qty is shown as "keine", so the finding text still names a value.
    return item.quantity.present ? item.quantity.text : QStringLiteral("keine");
}

void compareItem(const X83Entry& item, const ExpectedItem& wanted, tender::Findings& findings)
{
    // Quantities compare in canonical form, so "1,50" and "1.5" match. Texts that are no decimal
    // all canonicalize to empty and so count as equal. An absent Qty matches only an expected
    // quantity that is blank after trimming.
    const bool sameQuantity = item.quantity.present ? canonicalDecimal(item.quantity.text) == canonicalDecimal(wanted.quantity)
                                                    : wanted.quantity.trimmed().isEmpty();
    if (!sameQuantity)
        findings.push_back(x83ValueFinding(
            tender::Severity::Error, item.quantity, item, QStringLiteral("Qty"), wanted.sheetRow,
            QStringLiteral("Position %1: Menge %2 im Dokument, %3 in der Tabelle").arg(item.ordinal, shownQuantity(item), wanted.quantity),
            rule::kQuantityDiffers));
    // The document's unit is compared as it stands, while the expected one is trimmed, so spaces
    // around the document's unit count as a difference.
    if (item.unit.text != wanted.unit.trimmed())
        findings.push_back(x83ValueFinding(tender::Severity::Error, item.unit, item, QStringLiteral("QU"), wanted.sheetRow,
                                           QStringLiteral("Position %1: Mengeneinheit \"%2\" im Dokument, \"%3\" in der Tabelle")
                                               .arg(item.ordinal, item.unit.text, wanted.unit.trimmed()),
                                           rule::kUnitDiffers));
}

} // namespace

// Returns one row per document entry, in entry order, so callers can index it alongside
// document.entries. Categories and unmatched items get 0.
std::vector<int> expectedSheetRows(const X83Document& document, const std::vector<ExpectedItem>& expected)
{
    const QHash<QString, size_t> byOrdinal = expectedByOrdinal(expected);
    std::vector<int> rows;
    rows.reserve(document.entries.size());
    for (const X83Entry& entry : document.entries) {
        const auto found = byOrdinal.constFind(entry.ordinal);
        // Only items are matched; a category that shares an item's ordinal still gets 0.
        const bool matches = entry.kind == X83Entry::Kind::Item && found != byOrdinal.constEnd();
        rows.push_back(matches ? expected[found.value()].sheetRow : 0);
    }
    return rows;
}

void checkX83AgainstRun(const X83Document& document, const std::vector<ExpectedItem>& expected, tender::Findings& findings)
{
    const QHash<QString, size_t> byOrdinal = expectedByOrdinal(expected);
    // Marks the expected items already compared, so each expected item is compared with at most
    // one document item.
    std::vector<bool> written(expected.size(), false);
    for (const X83Entry& item : document.entries) {
        if (item.kind != X83Entry::Kind::Item)
            continue;
        const auto found = byOrdinal.constFind(item.ordinal);
        if (found == byOrdinal.constEnd()) {
            // An extra item has no sheet row, so it is reported with row 0 at its document line.
            findings.push_back(
                x83Finding(tender::Severity::Error, item.line, QStringLiteral("Item"), 0,
                           QStringLiteral("Position %1 steht im Dokument, aber nicht unter den Positionen der Tabelle").arg(item.ordinal),
                           rule::kItemExtra));
            continue;
        }
        if (written[found.value()])
            continue; // a second item of the same number: the ordinal rules report it
        written[found.value()] = true;
        compareItem(item, expected[found.value()], findings);
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        // The second condition reports only the first of several expected items with the same
        // ordinal. Later duplicates are never reachable through the index, so they are never
        // written.
        if (!written[i] && byOrdinal.value(expected[i].ordinal) == i)
            findings.push_back(x83Finding(tender::Severity::Error, 0, QString(), expected[i].sheetRow,
                                          QStringLiteral("Position %1 der Tabelle fehlt im Dokument").arg(expected[i].ordinal),
                                          rule::kItemMissing));
    }
}

} // namespace check
