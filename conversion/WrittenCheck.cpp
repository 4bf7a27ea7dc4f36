/*
 * Checks GAEB 90 output while it is being written, and GAEB DA XML items as they are rendered.
 * RecordStreamCheck runs the single-line and field rules as each line arrives and keeps only the
 * records that the order and ordinal rules need. finish() then runs those rules, merges all
 * findings in file order with ties by rule family, and caps them per rule. Lines must be passed in
 * file order and finish() called once after the last. X83ItemCheck compares each written item with
 * its tender item and remembers each ordinal it has seen.
 */
#include "conversion/WrittenCheck.h"

#include "check/CurrencyRules.h"
#include "check/GroupRules.h"
#include "check/HeaderRules.h"
#include "check/LineRules.h"
#include "check/OrderRules.h"
#include "check/OzRules.h"
#include "check/PositionRules.h"
#include "check/RecordFile.h"
#include "check/RequestCheck.h"
#include "check/RuleIds.h"
#include "check/TextRules.h"
#include "check/TrailerRules.h"
#include "check/X83Rules.h"
#include "platform/CountText.h"
#include "platform/TextChars.h"

#include <algorithm>
#include <tuple>

namespace conversion {
namespace {

// The rule families in the order the whole-file check runs them, so that
// findings at the same place come in the same order.
enum Rank { kLineRank, kNumberRank, kOrderRank, kFieldRank, kOrdinalRank };

// Dispatches on the two-character record type; a type with no branch gets no field check. Record
// 99 also receives the number of position records counted so far, which at the trailer is the
// total.
void checkFields(const check::RecordLine& line, int positionRecords, tender::Findings& findings)
{
    const QByteArray type = line.type();
    if (type == "00")
        check::checkRecord00(line, findings);
    else if (type == "01")
        check::checkRecord01(line, findings);
    else if (type == "02" || type == "03")
        check::checkRecord02Or03(line, findings);
    else if (type == "08")
        check::checkRecord08(line, findings);
    else if (type == "11")
        check::checkRecord11(line, findings);
    else if (type == "12")
        check::checkRecord12(line, findings);
    else if (type == "31")
        check::checkRecord31(line, findings);
    else if (type == "21")
        check::checkRecord21(line, findings);
    else if (type == "20")
        check::checkRecord20(line, findings);
    else if (type == "25")
        check::checkRecord25(line, findings);
    else if (type == "26")
        check::checkRecord26(line, findings);
    else if (type == "99")
        check::checkRecord99(line, positionRecords, findings);
}

// Pairs a finding with its rule family, so findings at the same line and column sort by family.
struct Ranked {
    tender::Finding finding;
    int rank;
};

} // namespace

void RecordStreamCheck::keep(tender::Finding&& finding)
{
    RuleCount& count = ruleCounts_[finding.rule];
    // The findings of a line come before those of any later line, so one
    // that lies past the line of the last of the first kMostPerRule + 1 of
    // its rule is neither shown nor the one that stands for the rest.
    if (count.kept > check::kMostPerRule && finding.fileLine > count.lastKeptLine) {
        // If kMostPerRule were 3, a rule's first four findings are kept; a fifth on a later line
        // is only counted, while one on the fourth's own line is still kept.
        ++count.leftOut;
        return;
    }
    ++count.kept;
    count.lastKeptLine = std::max(count.lastKeptLine, finding.fileLine);
    findings_.push_back(std::move(finding));
}

// The findings of one family of rules, in the order they take among all:
// of a rule, those behind its first kMostPerRule + 1 are neither shown nor
// stand for the rest, so they are only counted.
void RecordStreamCheck::leaveOutUnshown(tender::Findings& findings)
{
    // Sorting by line, then column, makes "first" below mean first in the file, whatever order the
    // rule produced them in.
    std::stable_sort(findings.begin(), findings.end(), [](const tender::Finding& a, const tender::Finding& b) {
        return std::tie(a.fileLine, a.fromColumn) < std::tie(b.fileLine, b.fromColumn);
    });
    QHash<QString, int> seen;
    tender::Findings kept;
    for (tender::Finding& f : findings) {
        // Added to ruleCounts_ so that finish() reports these as left out, together with those
        // dropped in keep().
        if (++seen[f.rule] > check::kMostPerRule + 1)
            ++ruleCounts_[f.rule].leftOut;
        else
            kept.push_back(std::move(f));
    }
    findings = std::move(kept);
}

void RecordStreamCheck::line(int number, QByteArrayView bytes, int sheetRow)
{
    rows_.push_back(sheetRow);
    // splitLines works on whole lines, so the bytes are copied and given CR LF to form a file of
    // one line.
    QByteArray withEnd(bytes.data(), bytes.size());
    withEnd.append("\r\n", 2);
    check::RecordFile one = check::splitLines(withEnd);
    check::RecordLine& line = one.lines.front();
    line.number = number;

    tender::Findings found;
    check::checkLines(one, found);
    // Frame characters are one warning for the whole file, at their first line.
    for (tender::Finding& f : found) {
        // frameLines_ counts every line with a code-page finding, but only the first is kept;
        // finish() adds the total to that one.
        if (f.rule == QLatin1String(check::rule::kCodePage) && frameLines_++ > 0)
            continue;
        keep(std::move(f));
    }

    if (line.isRecord()) {
        const QByteArray field = line.field(75, 80);
        const QString wanted = QString::number(expectedNumber_).rightJustified(6, QLatin1Char('0'));
        const QString rule = QLatin1String(check::rule::kRecordNumber);
        if (!check::isDigits(field)) {
            keep(check::errorAt(
                line, 75, 80,
                QStringLiteral("Satznummer \"%1\" ist keine sechsstellige Zahl (erwartet %2)").arg(check::shownText(field), wanted), rule));
            // A field that is not a number still advances the expectation by one, so a single bad
            // field is not reported again on every later line.
            ++expectedNumber_;
        } else {
            const int foundNumber = field.toInt();
            if (foundNumber != expectedNumber_)
                keep(check::errorAt(line, 75, 80, QStringLiteral("Satznummer %1 statt %2").arg(QString::fromLatin1(field), wanted), rule));
            // Following the number found means a jump is reported once, where it happens, not on
            // every record after it.
            expectedNumber_ = foundNumber + 1;
        }
        const QByteArray type = line.type();
        // Counted before the field checks, so a record 99 sees every record 21 written before it.
        if (type == "21")
            ++positionRecords_;
        tender::Findings fields;
        checkFields(line, positionRecords_, fields);
        for (tender::Finding& f : fields)
            keep(std::move(f));
        // The order and ordinal rules need every record but the text lines;
        // of those only the first after a record 20, which must have one.
        if (type != "26" || previousType_ == "20") {
            kept_.append(withEnd);
            keptNumbers_.push_back(number);
        }
        previousType_ = type;
    }
}

tender::Findings RecordStreamCheck::finish()
{
    check::RecordFile structure = check::splitLines(kept_);
    // The structural records are given back their numbers in the written file, since the dropped
    // text lines make the positions within kept_ differ from the file's lines.
    for (size_t i = 0; i < structure.lines.size() && i < keptNumbers_.size(); ++i)
        structure.lines[i].number = keptNumbers_[i];
    tender::Findings order;
    check::checkRecordOrder(structure, order);
    leaveOutUnshown(order);
    tender::Findings ordinals;
    check::checkOrdinalNumbers(structure, ordinals);
    leaveOutUnshown(ordinals);
    // The structure is checked; its records make room for sorting the findings.
    structure = check::RecordFile();
    kept_ = QByteArray();
    std::vector<int>().swap(keptNumbers_);

    std::vector<Ranked> all;
    all.reserve(findings_.size() + order.size() + ordinals.size());
    for (tender::Finding& f : findings_) {
        int rank = kFieldRank;
        if (f.rule == QLatin1String(check::rule::kRecordNumber))
            rank = kNumberRank;
        else if (f.rule == QLatin1String(check::rule::kLineLength) || f.rule == QLatin1String(check::rule::kLineEnd) ||
                 f.rule == QLatin1String(check::rule::kControlChar) || f.rule == QLatin1String(check::rule::kCodePage) ||
                 f.rule == QLatin1String(check::rule::kRecordType))
            rank = kLineRank;
        if (f.rule == QLatin1String(check::rule::kCodePage) && frameLines_ > 1)
            f.text += QStringLiteral(" (%1 Zeilen betroffen)").arg(platform::countText(frameLines_));
        all.push_back({std::move(f), rank});
    }
    for (tender::Finding& f : order)
        all.push_back({std::move(f), kOrderRank});
    for (tender::Finding& f : ordinals)
        all.push_back({std::move(f), kOrdinalRank});
    tender::Findings().swap(findings_);
    // A stable sort keeps each family's own order where line, column and rank tie.
    std::stable_sort(all.begin(), all.end(), [](const Ranked& a, const Ranked& b) {
        return std::tie(a.finding.fileLine, a.finding.fromColumn, a.rank) < std::tie(b.finding.fileLine, b.finding.fromColumn, b.rank);
    });
    tender::Findings sorted;
    sorted.reserve(all.size());
    for (Ranked& r : all)
        sorted.push_back(std::move(r.finding));
    QHash<QString, int> leftOut;
    for (auto it = ruleCounts_.cbegin(); it != ruleCounts_.cend(); ++it) {
        if (it->leftOut > 0)
            leftOut.insert(it.key(), it->leftOut);
    }
    // capPerRule is given the counts already dropped in keep() and leaveOutUnshown(), per rule,
    // together with the findings that are left.
    tender::Findings result = check::capPerRule(sorted, leftOut);
    // A last stable sort by line alone keeps the column and rank order within each line.
    std::stable_sort(result.begin(), result.end(),
                     [](const tender::Finding& a, const tender::Finding& b) { return a.fileLine < b.fileLine; });
    for (tender::Finding& f : result) {
        if (f.sheetRow == 0 && f.fileLine >= 1 && f.fileLine <= int(rows_.size()))
            f.sheetRow = rows_[size_t(f.fileLine - 1)];
    }
    return result;
}

void X83ItemCheck::itemWritten(const tender::Item& item, const x83::WrittenItem& written)
{
    const int row = item.origin.sheetRow;
    const auto add = [&](const QString& element, const QString& text, const char* rule) {
        tender::Finding f;
        f.severity = tender::Severity::Error;
        f.sheetRow = row;
        f.recordType = element;
        f.text = text;
        f.rule = QLatin1String(rule);
        findings_.push_back(f);
    };
    // A repeated ordinal is reported once, naming the sheet row that first wrote it, and the
    // item's other checks are skipped.
    const auto seen = seen_.constFind(written.ordinal);
    if (seen != seen_.constEnd()) {
        add(QStringLiteral("Item"),
            QStringLiteral("Ordnungszahl %1 kommt mehrfach vor (zuerst aus Zeile %2 der Tabelle)").arg(written.ordinal).arg(*seen),
            check::rule::kOzTwice);
        return;
    }
    seen_.insert(written.ordinal, row);
    const QString wantedQuantity = item.quantity ? item.quantity->toString(3) : QString();
    // Both sides pass through check::canonicalDecimal, so only values it tells apart count as
    // different; an item without a quantity is compared as an empty text.
    if (check::canonicalDecimal(written.quantity) != check::canonicalDecimal(wantedQuantity))
        add(QStringLiteral("Qty"),
            QStringLiteral("Position %1: Menge %2 im Dokument, %3 in der Tabelle")
                .arg(written.ordinal, written.quantity.isEmpty() ? QStringLiteral("keine") : written.quantity, wantedQuantity),
            check::rule::kQuantityDiffers);
    // The expected unit is what the writer keeps: at most four characters, trimmed.
    const QString wantedUnit = platform::leftChars(item.unit, 4).trimmed();
    if (written.unit != wantedUnit)
        add(QStringLiteral("QU"),
            QStringLiteral("Position %1: Mengeneinheit \"%2\" im Dokument, \"%3\" in der Tabelle")
                .arg(written.ordinal, written.unit, wantedUnit),
            check::rule::kUnitDiffers);
    // The item's own part against the breakdown's item part.
    const QStringList parts = written.ordinal.split(QLatin1Char('.'));
    const int groups = breakdown_.groupLevels();
    for (const tender::BreakdownLevel& level : breakdown_.levels) {
        // The item part follows the group parts: with two group levels, "01.02.0030" splits into
        // three parts and parts[2], "0030", is measured against the item level's length.
        if (level.type != tender::BreakdownLevel::Type::Item || parts.size() <= groups)
            continue;
        const QString part = parts[groups];
        if (part.size() > level.length)
            add(QStringLiteral("Item"),
                QStringLiteral("Teil \"%1\" der Ordnungszahl hat %2 Stellen, die Gliederung erlaubt für die Position %3")
                    .arg(part)
                    .arg(part.size())
                    .arg(level.length),
                check::rule::kOzForm);
    }
}

} // namespace conversion
