/*
 * Checks the ordinal numbers of an X83 document against the breakdown declared in BoQBkdn.
 * readBreakdown sorts the breakdown entries into levels, one item part and an optional index,
 * reporting each malformed entry. Only when the breakdown is usable is each category and item
 * checked against the entry for its depth. checkX83Ordinals always reports BoQBody elements that
 * mix subcategories with an item list, and always checks that no ordinal occurs twice. sheetRows
 * must parallel document.entries.
 */
#include "check/RuleIds.h"
#include "check/X83Rules.h"

#include <QHash>

#include <optional>

namespace check {
namespace {

// The schema's longest part of an ordinal number.
constexpr int kMostPartLength = 14;

// The pointers refer into document.breakdown, so a Breakdown is valid only while that document
// lives and its breakdown vector is not changed.
struct Breakdown {
    std::vector<const X83BreakdownEntry*> levels; // BoQLevel and Lot, outermost first
    const X83BreakdownEntry* item = nullptr;
    const X83BreakdownEntry* index = nullptr;
};

// A missing or non-numeric Length reads as 0, which entryProblem then rejects as outside 1 to 14.
int declaredLength(const X83BreakdownEntry& entry)
{
    bool ok = false;
    const int length = entry.length.text.toInt(&ok);
    return ok ? length : 0;
}

struct EntryProblem {
    int line = 0;
    QString element;
    QString text;
};

// Where one entry breaks the form of a breakdown: levels first, then the
// item, then at most one index, each with a length of 1 to 14.
std::optional<EntryProblem> entryProblem(const X83BreakdownEntry& entry, const Breakdown& sofar)
{
    const QString type = entry.type.text;
    // A problem with the entry's type is placed at the Type element's line.
    const auto atType = [&entry](const QString& text) { return EntryProblem{entry.type.line, QStringLiteral("Type"), text}; };
    if (!entry.type.present)
        return EntryProblem{entry.line, QStringLiteral("BoQBkdn"), QStringLiteral("Gliederungseintrag ohne Type")};
    if (type != QLatin1String("BoQLevel") && type != QLatin1String("Lot") && type != QLatin1String("Item") &&
        type != QLatin1String("Index"))
        return atType(QStringLiteral("Gliederungseintrag mit unbekanntem Type \"%1\"").arg(type));
    // E.g. Length "15" and Length "abc" both fail here. The message quotes the raw text.
    if (declaredLength(entry) < 1 || declaredLength(entry) > kMostPartLength)
        return EntryProblem{entry.length.present ? entry.length.line : entry.line, QStringLiteral("Length"),
                            QStringLiteral("Gliederungseintrag %1 ohne gültige Länge von 1 bis %2 (Length \"%3\")")
                                .arg(type)
                                .arg(kMostPartLength)
                                .arg(entry.length.text)};
    // Entries are checked in document order against those already accepted. E.g. for Item, Index,
    // BoQLevel, the BoQLevel is reported as standing after the item.
    if (type == QLatin1String("Item") && sofar.item)
        return atType(QStringLiteral("Die Gliederung hat mehr als eine Positionsstelle (Type Item)"));
    if (type == QLatin1String("Index") && (!sofar.item || sofar.index))
        return atType(sofar.index ? QStringLiteral("Die Gliederung hat mehr als eine Indexstelle (Type Index)")
                                  : QStringLiteral("Die Indexstelle (Type Index) steht vor der Positionsstelle"));
    if ((type == QLatin1String("BoQLevel") || type == QLatin1String("Lot")) && sofar.item)
        return atType(QStringLiteral("Die LV-Ebene (Type %1) steht nach der Positionsstelle").arg(type));
    return std::nullopt;
}

// The breakdown, or nothing when it is none (each problem reported).
std::optional<Breakdown> readBreakdown(const X83Document& document, tender::Findings& findings)
{
    // Without a BoQ there is no breakdown to read; checkX83Header reports the missing BoQ.
    if (!document.hasBoQ)
        return std::nullopt;
    if (document.breakdown.empty()) {
        findings.push_back(
            x83Finding(tender::Severity::Error, document.hasBoQInfo ? document.boqInfoLine : document.boqLine, QStringLiteral("BoQInfo"), 0,
                       QStringLiteral("Das Leistungsverzeichnis hat keine Gliederung der Ordnungszahlen (BoQBkdn)"), rule::kBreakdown));
        return std::nullopt;
    }
    Breakdown breakdown;
    bool usable = true;
    for (const X83BreakdownEntry& entry : document.breakdown) {
        // A faulty entry is reported and not recorded, and scanning continues, so each entry's
        // problem is reported in one pass.
        if (const auto problem = entryProblem(entry, breakdown)) {
            findings.push_back(x83Finding(tender::Severity::Error, problem->line, problem->element, 0, problem->text, rule::kBreakdown));
            usable = false;
        } else if (entry.type.text == QLatin1String("Item")) {
            breakdown.item = &entry;
        } else if (entry.type.text == QLatin1String("Index")) {
            breakdown.index = &entry;
        } else {
            breakdown.levels.push_back(&entry);
        }
    }
    // A missing item part is reported only when every entry was valid, since an invalid Item entry
    // would already have been reported.
    if (usable && !breakdown.item) {
        findings.push_back(x83Finding(tender::Severity::Error, document.breakdown.front().line, QStringLiteral("BoQBkdn"), 0,
                                      QStringLiteral("Die Gliederung hat keine Positionsstelle (Type Item)"), rule::kBreakdown));
        usable = false;
    }
    if (!usable)
        return std::nullopt;
    return breakdown;
}

bool allDigits(const QString& text)
{
    // Only ASCII digits count. An empty text yields true, but partProblem rejects an empty part
    // before this is used.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Why `part` does not fit the breakdown entry that `what` names.
std::optional<QString> partProblem(const QString& part, const X83BreakdownEntry& entry, const QString& what)
{
    if (part.isEmpty())
        return QStringLiteral("Die Ordnungszahl hat keinen Teil für %1").arg(what);
    const int length = declaredLength(entry);
    // The declared length is a maximum, so a shorter part passes. E.g. with Length 2, "123" is
    // reported and "7" is not. Length is counted in UTF-16 units.
    if (part.size() > length)
        return QStringLiteral("Teil \"%1\" der Ordnungszahl hat %2 Stellen, die Gliederung erlaubt für %3 %4")
            .arg(part)
            .arg(part.size())
            .arg(what)
            .arg(length);
    // The part must be numeric only when the Numeric text is exactly "Yes".
    if (entry.numeric.text == QLatin1String("Yes") && !allDigits(part))
        return QStringLiteral("Teil \"%1\" der Ordnungszahl ist nicht numerisch, die Gliederung verlangt für %2 Ziffern").arg(part, what);
    return std::nullopt;
}

void checkCategory(const X83Entry& entry, const Breakdown& breakdown, int sheetRow, tender::Findings& findings)
{
    // A category at depth 0 is on level 1. E.g. with 2 levels, a category at depth 2 is on level 3
    // and is reported.
    const int level = entry.depth + 1;
    const int levels = static_cast<int>(breakdown.levels.size());
    if (level > levels) {
        findings.push_back(x83Finding(
            tender::Severity::Error, entry.line, QStringLiteral("BoQCtgy"), sheetRow,
            QStringLiteral("Bereich %1 steht in LV-Ebene %2, die Gliederung hat %3 LV-Ebenen").arg(entry.ordinal).arg(level).arg(levels),
            rule::kCategoryDepth));
        return;
    }
    const auto problem =
        partProblem(entry.numberPart, *breakdown.levels[static_cast<size_t>(level - 1)], QStringLiteral("die LV-Ebene %1").arg(level));
    if (problem)
        findings.push_back(x83Finding(tender::Severity::Error, entry.line, QStringLiteral("BoQCtgy"), sheetRow, *problem, rule::kOzForm));
}

void checkItem(const X83Entry& entry, const Breakdown& breakdown, int sheetRow, tender::Findings& findings)
{
    // An item may stand directly under a category of a higher level than
    // the breakdown's deepest (its ordinal number leaves the deeper levels
    // out), but never below the deepest.
    const int levels = static_cast<int>(breakdown.levels.size());
    // An item may stand at depth equal to the number of levels (directly under the deepest level)
    // or higher. E.g. with 2 levels, an item at depth 3 is reported.
    if (entry.depth > levels)
        findings.push_back(x83Finding(tender::Severity::Error, entry.line, QStringLiteral("Item"), sheetRow,
                                      QStringLiteral("Position %1 steht unter %2 LV-Ebenen, die Gliederung hat nur %3")
                                          .arg(entry.ordinal)
                                          .arg(entry.depth)
                                          .arg(levels),
                                      rule::kCategoryDepth));
    // The number part is checked even after a depth finding, so both problems can appear for one
    // item.
    if (const auto problem = partProblem(entry.numberPart, *breakdown.item, QStringLiteral("die Position")))
        findings.push_back(x83Finding(tender::Severity::Error, entry.line, QStringLiteral("Item"), sheetRow, *problem, rule::kOzForm));
    if (!entry.hasIndex)
        return;
    // An index part is checked only for an item that has one; its absence in an item is never
    // reported.
    if (!breakdown.index)
        findings.push_back(
            x83Finding(tender::Severity::Error, entry.line, QStringLiteral("Item"), sheetRow,
                       QStringLiteral("Position %1 hat einen Index (RNoIndex), die Gliederung hat keine Indexstelle").arg(entry.ordinal),
                       rule::kOzForm));
    else if (const auto problem = partProblem(entry.index, *breakdown.index, QStringLiteral("den Index")))
        findings.push_back(x83Finding(tender::Severity::Error, entry.line, QStringLiteral("Item"), sheetRow, *problem, rule::kOzForm));
}

void checkUnique(const X83Document& document, const std::vector<int>& sheetRows, tender::Findings& findings)
{
    // Maps each key to the line of its first occurrence, which later duplicates cite.
    QHash<QString, int> firstLine;
    for (size_t i = 0; i < document.entries.size(); ++i) {
        const X83Entry& entry = document.entries[i];
        const bool item = entry.kind == X83Entry::Kind::Item;
        // The prefixes keep items and categories apart, so an item and a category with the same
        // ordinal are not duplicates.
        const QString key = (item ? QStringLiteral("P ") : QStringLiteral("B ")) + entry.ordinal;
        const auto seen = firstLine.constFind(key);
        if (seen == firstLine.constEnd()) {
            firstLine.insert(key, entry.line);
            continue;
        }
        // Every occurrence after the first is reported, each citing the first line.
        findings.push_back(x83Finding(tender::Severity::Error, entry.line, item ? QStringLiteral("Item") : QStringLiteral("BoQCtgy"),
                                      sheetRows[i],
                                      QStringLiteral("%1 %2 kommt mehrfach vor (zuerst in Zeile %3)")
                                          .arg(item ? QStringLiteral("Ordnungszahl") : QStringLiteral("Bereich"), entry.ordinal)
                                          .arg(seen.value()),
                                      rule::kOzTwice));
    }
}

} // namespace

void checkX83Ordinals(const X83Document& document, const std::vector<int>& sheetRows, tender::Findings& findings)
{
    for (const int line : document.mixedBodyLines)
        findings.push_back(x83Finding(tender::Severity::Error, line, QStringLiteral("BoQBody"), 0,
                                      QStringLiteral("Ein LV-Bereich (BoQBody) enthält Unterbereiche (BoQCtgy) und eine Positionsliste "
                                                     "(Itemlist) nebeneinander; das Schema erlaubt nur eins von beiden"),
                                      rule::kMixedBody));
    // readBreakdown reports its own problems. When it gives nothing, the per-entry checks are
    // skipped, but uniqueness is still checked.
    if (const auto breakdown = readBreakdown(document, findings)) {
        for (size_t i = 0; i < document.entries.size(); ++i) {
            const X83Entry& entry = document.entries[i];
            // Every entry that is not a category is checked as an item.
            if (entry.kind == X83Entry::Kind::Category)
                checkCategory(entry, *breakdown, sheetRows[i], findings);
            else
                checkItem(entry, *breakdown, sheetRows[i], findings);
        }
    }
    checkUnique(document, sheetRows, findings);
}

} // namespace check
