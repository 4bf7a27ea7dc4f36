/*
 * Turns a worksheet's rows into a tender: a tree of group levels holding items and remarks,
 * together with findings for each row that is dropped or changed. The breakdown is taken from the
 * first position's ordinal before any row is walked, because the number of group levels decides
 * how every later ordinal splits into groups and the item's own part. Builder walks the rows above
 * the first position and then each row down to the last. It keeps the open levels, the item or
 * remark taking text, and pending empty rows as shared state. After the walk it closes the last
 * block, numbers base and alternative groups from column E, and fits the breakdown to all parts
 * seen.
 */
#include "conversion/SheetTender.h"

#include "conversion/RowKind.h"
#include "d83/Currency.h"
#include "d83/Fields.h"
#include "d83/Quantity.h"
#include "d83/TextBreak.h"
#include "d83/TextRecords.h"
#include "excel/SpreadsheetHost.h"
#include "platform/TextChars.h"
#include "tender/OrdinalBreakdown.h"
#include "varnelo/Version.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>

namespace conversion {
namespace {

// Width at which the joined long text is broken when column B gives an item no short text of its
// own.
constexpr int kShortTextWidth = 70;
// Highest group number that column E may give directly.
constexpr int kLargestGroup = 999;
// A first ordinal with fewer places than this gets an index level in breakdownOf.
constexpr int kMaskPlaces = 9;
// Upper bound for the length of any breakdown level, both as read from the sheet and as taken from
// the GAEB file.
constexpr int kLongestPart = 14;

// Lets Builder read an excel::Worksheet through d83::SheetSource. It holds only a reference, so
// the worksheet must outlive it.
class WorksheetCells : public d83::SheetSource {
public:
    explicit WorksheetCells(const excel::Worksheet& sheet) : sheet_(sheet) {}
    QString cellText(int row, int column) const override { return sheet_.CellText(row, column); }

private:
    const excel::Worksheet& sheet_;
};

// Removes only the first "LV-GRUPPE", found without regard to letter case, by cutting nine
// characters at the same index in the original text. This relies on asciiUpper keeping each
// character at its index. Example: "LV-Gruppe  Rohbau" becomes "Rohbau" once blanks are run
// together.
QString withoutGroupWord(QString title)
{
    const qsizetype at = d83::asciiUpper(title).indexOf(QLatin1String("LV-GRUPPE"));
    if (at >= 0)
        title.remove(at, 9);
    return d83::collapseBlanks(title);
}

// Column B without the kind code standing in it as a word, blanks run together.
QString withoutKindWord(const QString& text, const QString& code)
{
    QString result = text;
    const QString upper = d83::asciiUpper(text);
    // Matches are taken from the last one backwards, so removing one leaves the indices of earlier
    // matches in `upper` and `result` the same. The `at > 0` test ends the loop after a match at
    // index 0, where lastIndexOf(code, -1) would search from the end again.
    for (qsizetype at = upper.lastIndexOf(code); at >= 0; at = at > 0 ? upper.lastIndexOf(code, at - 1) : -1) {
        const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c.isMark(); };
        const qsizetype end = at + code.size();
        // A match counts only as a whole word. With code "NEN", the text "Rohr NEN DN100" loses
        // it, but "NENNWEITE" keeps it because a letter follows.
        if ((at == 0 || !wordChar(upper[at - 1])) && (end >= upper.size() || !wordChar(upper[end])))
            result.remove(at, code.size());
    }
    return d83::collapseBlanks(result);
}

// A whole number from 1 to 999 in column E ("7", "0012"), or 0.
int groupNumberOf(const QString& label)
{
    // An empty label has no group number.
    if (label.isEmpty())
        return 0;
    // Any sign, blank or separator rules the label out.
    for (const QChar c : label) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    QString digits = label;
    // Leading zeros are dropped, but one digit is always kept: "0012" becomes "12", and "000"
    // becomes "0", which the range check below rejects.
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    // More than three significant digits cannot be 999 or less. Checking this first also keeps
    // long labels away from toInt.
    if (digits.size() > 3)
        return 0;
    const int n = digits.toInt();
    return n >= 1 && n <= kLargestGroup ? n : 0;
}

// Used only in finding texts; any choice other than Base reads as "Wahlposition".
QString kindWord(tender::Choice choice)
{
    return choice == tender::Choice::Base ? QStringLiteral("Grundposition") : QStringLiteral("Wahlposition");
}

// Single use: build() fills tender_ and moves it out, so each instance builds one tender. Findings
// are appended to the caller's list.
class Builder {
public:
    Builder(const d83::SheetSource& sheet, const SheetTenderInput& input, tender::Findings& findings)
        : sheet_(sheet), in_(input), findings_(findings)
    {
    }

    tender::Tender build()
    {
        // Remembers where this run's findings begin, so that the sort at the end reorders only
        // these.
        const size_t firstFinding = findings_.size();
        fillHeader();
        // Column A of the entries' start row names the first position; the same text is then
        // searched for below the heading lines.
        const QString firstOz = cell(in_.entries.oz_start_row, 1);
        const int firstRow = findFirstPosition(firstOz);
        // groupLevels_ must be set before walkAbove, because heading() and position() split
        // ordinals by it.
        tender_.breakdown = breakdownOf(firstOz);
        groupLevels_ = tender_.breakdown.groupLevels();
        walkAbove(firstRow);
        for (int row = firstRow; row <= in_.lastRow; ++row) {
            walkRow(row);
            // The callback gets the row counted from the first row under the heading lines. With
            // headlineRows 3, sheet row 4 is reported as 0.
            if (in_.showRow)
                in_.showRow(row - in_.headlineRows - 1);
        }
        // Closes the last item, so that it also gets its short text.
        endBlock();
        // Runs after the walk because group numbers need every column E label. Serials follow the
        // finished tree's order.
        numberAlternatives();
        // Needs every item's ordinal parts, so it runs last.
        fitBreakdown();
        // In the order of the sheet's rows.
        std::stable_sort(findings_.begin() + qsizetype(firstFinding), findings_.end(),
                         [](const tender::Finding& a, const tender::Finding& b) { return a.sheetRow < b.sheetRow; });
        return std::move(tender_);
    }

private:
    // Each cell is composed and its control characters blanked before any comparison or
    // classification.
    QString cell(int row, int column) const { return platform::blankControls(platform::composed(sheet_.cellText(row, column))); }
    // Columns A to E of one row, in that order.
    SheetRow rowAt(int row) const { return {cell(row, 1), cell(row, 2), cell(row, 3), cell(row, 4), cell(row, 5)}; }

    void add(int row, const QString& text)
    {
        tender::Finding finding;
        finding.sheetRow = row;
        finding.text = text;
        findings_.push_back(finding);
    }

    void fillHeader() { tender_.header = headerOfEntries(in_.entries, in_.creationTime); }

    // Compares the normalized column A exactly, from the first row under the heading lines. When
    // no row matches it throws with an empty row text.
    int findFirstPosition(const QString& firstOz)
    {
        for (int row = in_.headlineRows + 1; row <= in_.lastRow; ++row) {
            if (cell(row, 1) == firstOz)
                return row;
        }
        // The search goes past the last row, whose column A is empty.
        throw ESheetRowFatal(firstPositionNotFound(firstOz, QString()));
    }

    // The rows between the heading line and the first position: remarks
    // where they stand (those before any heading at the top, before the
    // groups of the first position), the headings that open levels.
    void walkAbove(int firstRow)
    {
        // Three passes. First, the remarks above the first heading. Then the matching "LV-Gruppe"
        // titles from the heading lines. Last, the rest down to the first position.
        int row = in_.headlineRows + 1;
        // Remarks above every heading stand at the top of the bill, as in
        // the classic layout, even where the first position's groups were
        // titled above the heading line.
        for (; row < firstRow; ++row) {
            const SheetRow r = rowAt(row);
            const RowClass kind = classifyRow(r, WordRule::Word);
            if (kind.kind == RowKind::Heading)
                break;
            walkAboveRow(row, r, kind, firstRow);
        }
        endBlock();
        // "LV-Gruppe" headings above the heading line whose numbers enclose
        // the first position title its groups, as the first group of the
        // classic layout is found there too.
        const QStringList firstParts = ordinalParts(cell(firstRow, 1));
        // Rows 2 through headlineRows qualify when they have a non-empty column A, "LV-GRUPPE" in
        // column B, and parts that begin the first position's parts. With first ordinal
        // "01.02.0010", "01" and "01.02" qualify and "02" does not.
        for (int above = 2; above <= in_.headlineRows && above < firstRow; ++above) {
            const SheetRow r = rowAt(above);
            const QStringList parts = ordinalParts(r.a);
            if (r.a.isEmpty() || !d83::asciiUpper(r.b).contains(QLatin1String("LV-GRUPPE")) || parts.size() > groupLevels_ ||
                parts != firstParts.mid(0, parts.size()))
                continue;
            heading(above, r);
        }
        // Resumes at the first heading the first pass stopped at, so later rows are filed under
        // the group levels just titled.
        for (; row < firstRow; ++row) {
            const SheetRow r = rowAt(row);
            walkAboveRow(row, r, classifyRow(r, WordRule::Word), firstRow);
        }
    }

    // Text and positions above the first position are dropped with a finding. Every row other than
    // a note marker or an empty row closes the open block, so a remark ends at the next heading or
    // dropped row.
    void walkAboveRow(int row, const SheetRow& r, const RowClass& kind, int firstRow)
    {
        if (kind.kind == RowKind::NoteMarker) {
            note(row, r);
        } else if (kind.kind == RowKind::Heading) {
            heading(row, r);
            inPosition_ = false;
        } else if (kind.kind == RowKind::Skipped) {
            add(row, skippedRowText(kind));
        } else if (kind.kind == RowKind::Text) {
            add(row,
                QStringLiteral("Die Textzeile steht unter einer Überschrift, nicht unter einer Position; sie steht nicht in der Datei."));
        } else if (kind.kind == RowKind::Position) {
            add(row, QStringLiteral("Die Position steht über der ersten Position (Zeile %1); sie steht nicht in der Datei.").arg(firstRow));
        }
        if (kind.kind != RowKind::NoteMarker && kind.kind != RowKind::Empty)
            endBlock();
    }

    // An empty row is remembered only while a block is open; it is reported only if that block
    // later goes on with a text or note row.
    void walkRow(int row)
    {
        const SheetRow r = rowAt(row);
        const RowClass kind = classifyRow(r, WordRule::Word);
        switch (kind.kind) {
        case RowKind::Empty:
            if (block_ != Block::None)
                emptyRows_.push_back(row);
            return;
        case RowKind::NoteMarker:
            note(row, r);
            break;
        case RowKind::Heading:
            endBlock();
            inPosition_ = false;
            heading(row, r);
            break;
        case RowKind::Position:
            endBlock();
            // classifyRow may call a row a position without column A; such a row ends the run,
            // since the item could not be placed.
            if (r.a.isEmpty())
                throw ESheetRowFatal(QStringLiteral("Fehlende Positionsnummer in der Zeile %1\n\nProgrammabbruch!").arg(row));
            position(row, r);
            inPosition_ = true;
            break;
        case RowKind::Text:
            text(row, r);
            break;
        case RowKind::Skipped:
            add(row, skippedRowText(kind));
            break;
        }
        // Any other kind drops the pending empty rows unreported, so empty rows before a heading
        // or position are not told.
        if (kind.kind != RowKind::Text && kind.kind != RowKind::NoteMarker)
            emptyRows_.clear();
    }

    // Empty rows inside a text block that goes on after them: the blocks
    // have no empty paragraphs, so they are told.
    void reportEmptyRows()
    {
        for (const int row : emptyRows_)
            add(row, QStringLiteral("Die leere Zeile im Text steht nicht in der Datei; der Text geht danach weiter."));
        emptyRows_.clear();
    }

    // ---- levels ----

    // The level at `path` (indices from the root), or the root.
    tender::Level& levelAt(const std::vector<int>& path)
    {
        // The path holds child indices from the root, taken in turn; an empty path is the root
        // itself.
        tender::Level* level = &tender_.boq;
        for (const int index : path)
            level = &level->levels[size_t(index)];
        return *level;
    }

    // Opens the levels of `parts` (one a group level) where they are not
    // open yet, the last one met with this part reused. Returns whether the
    // deepest one was made here.
    bool openLevels(const QStringList& parts, int row)
    {
        // At each depth the parent's children are searched from the last, so a repeated part
        // reuses the latest level with that part. Each level made here is keyed in untitled_ by
        // its joined parts. `created` reflects only the deepest part. Example: with "01" present,
        // parts {"01","02"} make only "01.02", and the call returns true.
        std::vector<int> path;
        bool created = false;
        for (qsizetype depth = 0; depth < parts.size(); ++depth) {
            tender::Level& parent = levelAt(path);
            int found = -1;
            for (int i = int(parent.levels.size()) - 1; i >= 0; --i) {
                if (parent.levels[size_t(i)].ordinalPart == parts[depth]) {
                    found = i;
                    break;
                }
            }
            created = found < 0;
            if (created) {
                tender::Level level;
                level.ordinalPart = parts[depth];
                level.origin.sheetRow = row;
                parent.addLevel(std::move(level));
                found = int(parent.levels.size()) - 1;
                untitled_.insert(parts.mid(0, depth + 1).join(QLatin1Char('.')));
            }
            path.push_back(found);
        }
        // Later positions without group parts of their own, and later remarks, go into these
        // levels.
        openPath_ = path;
        openParts_ = parts;
        return created;
    }

    // Closes the open block first, so text rows after a heading are not added to the item before
    // it.
    void heading(int row, const SheetRow& r)
    {
        endBlock();
        QStringList parts = ordinalParts(r.a);
        const QString title = withoutGroupWord(r.b);
        if (groupLevels_ == 0) {
            add(row, QStringLiteral("Das Leistungsverzeichnis hat keine Gruppenstufen; die Überschrift „%1“ steht nicht in der Datei.")
                         .arg(title));
            return;
        }
        if (parts.size() > groupLevels_) {
            add(row,
                QStringLiteral("Die Ordnungszahl „%1“ hat mehr Stufen als die Gliederung (%2 Gruppenstufen); gezählt sind die ersten %2.")
                    .arg(r.a)
                    .arg(groupLevels_));
            // Extra parts are cut off, so the heading titles the deepest group level.
            parts = parts.mid(0, groupLevels_);
        }
        openLevels(parts, row);
        tender::Level& level = levelAt(openPath_);
        const QString key = parts.join(QLatin1Char('.'));
        // A key still in untitled_ means the level has no title yet, whether made by this heading
        // or earlier by a position. It gets this title and row; a second heading for the same key
        // is only reported.
        if (untitled_.erase(key) > 0) {
            level.title = title;
            level.origin.sheetRow = row;
        } else {
            add(row, QStringLiteral("Die Gruppe „%1“ hat schon eine Überschrift (Zeile %2); diese steht nicht in der Datei.")
                         .arg(key)
                         .arg(level.origin.sheetRow));
        }
    }

    // ---- positions ----

    void position(int row, const SheetRow& r)
    {
        tender::Item item;
        item.ordinal = r.a;
        item.origin.sheetRow = row;
        // kindCodeAsWord gives the kind code in column B. NEN and NMN set the provision, GNN and
        // ANN the choice, and NNL marks a lump sum.
        const QString code = kindCodeAsWord(r.b);
        if (code == QLatin1String("NEN"))
            item.provision = tender::Provision::WithoutTotal;
        else if (code == QLatin1String("NMN"))
            item.provision = tender::Provision::WithTotal;
        else if (code == QLatin1String("GNN"))
            item.choice = tender::Choice::Base;
        else if (code == QLatin1String("ANN"))
            item.choice = tender::Choice::Alternative;
        else if (code == QLatin1String("NNL"))
            item.lumpSum = true;
        item.shortText = withoutKindWord(r.b, code);
        item.unit = d83::trimControls(r.d);
        // Throws ESheetRowFatal on a quantity that FormatMenge rejects, ending the run.
        setQuantity(item, row, r.c);
        reportOrdinalOrder(row, r.a);

        const QStringList parts = ordinalParts(r.a);
        QStringList groups;
        QStringList own;
        // When the ordinal has more parts than group levels, its leading parts are the groups.
        // Otherwise the groups come from the last opened levels, padded with zeros of each level's
        // length.
        if (parts.size() > groupLevels_) {
            groups = parts.mid(0, groupLevels_);
            own = parts.mid(groupLevels_);
        } else {
            groups = openParts_.mid(0, groupLevels_);
            for (qsizetype level = groups.size(); level < groupLevels_; ++level)
                groups << QString(tender_.breakdown.levels[size_t(level)].length, QLatin1Char('0'));
            own = {parts.isEmpty() ? QString() : parts.back()};
            if (groupLevels_ > 0)
                add(row, QStringLiteral("Die Ordnungszahl „%1“ hat weniger Stufen als die Gliederung (%2 Gruppenstufen und die Position); "
                                        "die Position steht in der Gruppe „%3“.")
                             .arg(r.a)
                             .arg(groupLevels_)
                             .arg(groups.join(QLatin1Char('.'))));
        }
        // Extra own parts are joined by "_", except for a single-character second part where the
        // breakdown has an index. {"0010","A"} stays as it is, while {"0010","20"} becomes
        // "0010_20".
        if (own.size() > 1 && !(tender_.breakdown.hasIndex() && own.size() == 2 && own.back().size() == 1)) {
            own = QStringList{own.join(QLatin1Char('_'))};
            add(row, QStringLiteral("Die Ordnungszahl „%1“ hat mehr Stufen als die Gliederung; die letzten sind mit „_“ an die Position "
                                    "gehängt.")
                         .arg(r.a));
        }
        item.ordinalParts = groups + own;
        // Makes sure the item's groups exist. Groups made here, with no heading row, stay in
        // untitled_.
        openLevels(groups, row);
        if (item.choice != tender::Choice::None)
            alternatives_.push_back({row, d83::trimControls(r.e)});
        tender::Level& level = levelAt(openPath_);
        level.addItem(std::move(item));
        // Following text rows find the item through this path and index.
        itemPath_ = openPath_;
        itemIndex_ = int(level.items.size()) - 1;
        block_ = Block::Item;
    }

    void setQuantity(tender::Item& item, int row, const QString& text)
    {
        QByteArray field;
        try {
            field = d83::FormatMenge(text);
        } catch (const d83::EInvalidQuantity& e) {
            throw ESheetRowFatal(QStringLiteral("Ungültige Menge \"%1\" in der Zeile %2\n\nProgrammabbruch!").arg(e.quantity()).arg(row));
        }
        // The integer in FormatMenge's field counts thousandths; times 1000 it becomes the
        // millionths that Decimal takes.
        item.quantity = tender::Decimal::fromMillionths(field.toLongLong() * 1000);
        const QString trimmed = text.trimmed();
        const qsizetype decimal = trimmed.indexOf(platform::regional().decimalSeparator);
        if (decimal >= 0) {
            const QString fraction = trimmed.mid(decimal + 1);
            // Only digits after the third fraction place that are not zero are reported: "1,2340"
            // passes, while "1,2345" gets a finding.
            for (qsizetype i = 3; i < fraction.size(); ++i) {
                if (fraction[i] != u'0') {
                    add(row, QStringLiteral("Die Menge „%1“ ist auf drei Nachkommastellen gerundet.").arg(trimmed));
                    break;
                }
            }
        }
    }

    // Numbers compare part by part, parts of digits by their value: "1.10"
    // comes after "1.2".
    void reportOrdinalOrder(int row, const QString& ordinal)
    {
        // Keys are the trimmed parts joined by ".", so "01.0010" and "01. 0010" count as the same
        // ordinal. A duplicate is reported instead of an order check. Either way this ordinal
        // becomes the one the next position is compared with.
        const QStringList parts = ordinalParts(ordinal);
        const QString key = parts.join(QLatin1Char('.'));
        const auto seen = seenOrdinals_.constFind(key);
        if (seen != seenOrdinals_.constEnd())
            add(row, QStringLiteral("Die Ordnungszahl „%1“ steht schon in Zeile %2.").arg(ordinal).arg(*seen));
        else if (!lastOrdinal_.isEmpty() && tender::ordinalLess(parts, lastOrdinal_))
            add(row, QStringLiteral("Die Ordnungszahl „%1“ ist kleiner als die vorige („%2“).").arg(ordinal, lastOrdinalText_));
        seenOrdinals_.insert(key, row);
        lastOrdinal_ = parts;
        lastOrdinalText_ = ordinal;
    }

    // ---- texts and notes ----

    void text(int row, const SheetRow& r)
    {
        const QString paragraph = d83::trimControls(r.b);
        // Text is taken only while a position is open. After a heading, inPosition_ is false, so
        // text under a remark there is dropped with a finding.
        if (block_ == Block::Remark && inPosition_) {
            // The empty rows waiting in the block are reported only now that the text goes on
            // after them.
            reportEmptyRows();
            levelAt(remarkPath_).remarks[size_t(remarkIndex_)].paragraphs << paragraph;
        } else if (block_ == Block::Item && inPosition_) {
            reportEmptyRows();
            levelAt(itemPath_).items[size_t(itemIndex_)].longText << paragraph;
        } else {
            add(row,
                QStringLiteral("Die Textzeile steht unter einer Überschrift, nicht unter einer Position; sie steht nicht in der Datei."));
        }
    }

    void note(int row, const SheetRow& r)
    {
        const QString paragraph = d83::trimControls(r.b);
        // Outside a remark block, a note marker opens a new remark in the open levels. An empty
        // paragraph opens nothing, and inside a remark it adds nothing.
        if (block_ != Block::Remark) {
            if (paragraph.isEmpty())
                return; // a lone "H" starts nothing
            endBlock();
            tender::Remark remark;
            remark.origin.sheetRow = row;
            tender::Level& level = levelAt(openPath_);
            level.addRemark(std::move(remark));
            remarkPath_ = openPath_;
            remarkIndex_ = int(level.remarks.size()) - 1;
            block_ = Block::Remark;
        }
        if (paragraph.isEmpty())
            return;
        reportEmptyRows();
        levelAt(remarkPath_).remarks[size_t(remarkIndex_)].paragraphs << paragraph;
    }

    // The block of the item or remark at hand ends: an item gets its short
    // text by the rule of record 25.
    void endBlock()
    {
        // Empty rows pending at a block's end are dropped unreported.
        emptyRows_.clear();
        if (block_ == Block::Item) {
            tender::Item& item = levelAt(itemPath_).items[size_t(itemIndex_)];
            if (item.shortText.isEmpty()) {
                // The long text is joined with blanks and broken at 70 characters; the first piece
                // becomes the short text.
                const QStringList pieces = d83::breakAtWords(item.longText.join(QLatin1Char(' ')), kShortTextWidth);
                if (!pieces.isEmpty()) {
                    item.shortText = pieces.front();
                } else {
                    // With no text at all, the ordinal stands in, so no item is left without a
                    // short text.
                    item.shortText = QStringLiteral("Position %1").arg(item.ordinal);
                    add(item.origin.sheetRow, QStringLiteral("Die Position hat keinen Text; als Kurztext steht „%1“.").arg(item.shortText));
                }
            }
        }
        block_ = Block::None;
    }

    // The levels of the breakdown as long as the longest part of each over
    // the whole sheet (and at least as long as those of the GAEB file the
    // workbook was made from): the first position gives only how many
    // levels there are. An index that no number uses gives up its place where the
    // nine places of the OZ mask would not hold it.
    void fitBreakdown()
    {
        tender::Breakdown& breakdown = tender_.breakdown;
        // widenToParts fits the level lengths to the parts in the tree. What follows only widens
        // to the GAEB file and then caps.
        tender::widenToParts(breakdown, tender_.boq);
        // A workbook made from a GAEB file keeps the places of that file's
        // breakdown where its levels are those of the sheet's numbers.
        const tender::Breakdown& file = in_.entries.breakdown;
        if (file.groupLevels() == breakdown.groupLevels()) {
            const auto isGroup = [](const tender::BreakdownLevel& level) {
                return level.type != tender::BreakdownLevel::Type::Item && level.type != tender::BreakdownLevel::Type::Index;
            };
            for (size_t i = 0; i < breakdown.levels.size() && i < file.levels.size(); ++i) {
                tender::BreakdownLevel& level = breakdown.levels[i];
                const tender::BreakdownLevel& given = file.levels[i];
                // A level takes the file's length when the kinds match, counting all group kinds
                // as one kind. It is never narrowed by this.
                if (given.type == level.type || (isGroup(given) && isGroup(level)))
                    level.length = std::max(level.length, std::min(given.length, kLongestPart));
            }
        }
        for (tender::BreakdownLevel& level : breakdown.levels)
            level.length = std::min(level.length, kLongestPart);
        // The index level goes only when it exists, the places exceed kOzPlaces and no item uses
        // it.
        if (breakdown.hasIndex() && tender::placesOf(breakdown) > tender::kOzPlaces && !tender::usesIndex(breakdown, tender_.boq))
            breakdown.levels.pop_back();
    }

    // ---- alternatives ----

    struct AlternativeLabel {
        int row;
        QString label;
    };

    // Walks each level in its entry order. Every base or alternative item gets its group, and
    // alternatives are counted per group from 1, while a base item's serial is 0. Example in group
    // 3: base, alternative, alternative give 0, 1, 2.
    void numberItems(tender::Level& level, std::map<int, int>& groupOfRow, std::map<int, int>& serials)
    {
        for (const tender::Level::Entry& entry : level.order) {
            if (entry.type == tender::Level::EntryType::Level) {
                numberItems(level.levels[size_t(entry.index)], groupOfRow, serials);
            } else if (entry.type == tender::Level::EntryType::Item) {
                tender::Item& item = level.items[size_t(entry.index)];
                if (item.choice == tender::Choice::None)
                    continue;
                item.alternativeGroup = groupOfRow[item.origin.sheetRow];
                item.alternativeSerial = item.choice == tender::Choice::Alternative ? ++serials[item.alternativeGroup] : 0;
            }
        }
    }

    // Column E names the group of a base or alternative position: a whole
    // number from 1 to 999 is the group; any other label is numbered in
    // the order the labels first appear, with the numbers no numeric label
    // uses; an empty column E is a group of its own.
    void numberAlternatives()
    {
        // Numeric labels are reserved first, so freeNumber never hands out a number that a later
        // numeric label claims.
        if (alternatives_.empty())
            return;
        std::set<int> used;
        for (const AlternativeLabel& a : alternatives_) {
            if (const int n = groupNumberOf(a.label))
                used.insert(n);
        }
        // `next` only grows, so free numbers are given in ascending order. Example: labels "5",
        // "A", "", "A" give 5, 1, 2, 1.
        int next = 1;
        const auto freeNumber = [&] {
            while (used.count(next))
                ++next;
            used.insert(next);
            return next;
        };
        std::map<int, int> groupOfRow;
        QHash<QString, int> labels;
        std::map<int, tender::Choice> choices;
        collectChoices(tender_.boq, choices);
        for (const AlternativeLabel& a : alternatives_) {
            if (const int n = groupNumberOf(a.label)) {
                groupOfRow[a.row] = n;
                continue;
            }
            // Each alternative row holds an item, so the map has its choice.
            const QString kind = kindWord(choices[a.row]);
            if (a.label.isEmpty()) {
                const int n = freeNumber();
                groupOfRow[a.row] = n;
                add(a.row, QStringLiteral("Spalte E ist leer; die %1 bildet die Gruppe %2 für sich.").arg(kind).arg(n));
                continue;
            }
            auto known = labels.constFind(a.label);
            if (known == labels.constEnd())
                known = labels.insert(a.label, freeNumber());
            groupOfRow[a.row] = *known;
            add(a.row, QStringLiteral("Spalte E („%1“) ist keine Gruppennummer von 1 bis 999; die %2 gehört zur Gruppe %3.")
                           .arg(a.label, kind)
                           .arg(*known));
        }
        std::map<int, int> serials;
        numberItems(tender_.boq, groupOfRow, serials);
    }

    // Maps sheet row to choice across the whole tree; a row holds at most one item.
    void collectChoices(const tender::Level& level, std::map<int, tender::Choice>& choices)
    {
        for (const tender::Item& item : level.items)
            choices[item.origin.sheetRow] = item.choice;
        for (const tender::Level& child : level.levels)
            collectChoices(child, choices);
    }

    const d83::SheetSource& sheet_;
    const SheetTenderInput& in_;
    tender::Findings& findings_;
    tender::Tender tender_;
    int groupLevels_ = 0;

    enum class Block { None, Item, Remark };
    Block block_ = Block::None;
    // True after a position row, false after a heading. Text rows are taken only while it is true.
    bool inPosition_ = false;
    // Path of the levels last opened by a heading or position; new remarks and unnumbered
    // positions go there.
    std::vector<int> openPath_;
    QStringList openParts_;
    std::vector<int> itemPath_;
    int itemIndex_ = -1;
    std::vector<int> remarkPath_;
    int remarkIndex_ = -1;
    // Empty rows seen inside the open block, pending until the block goes on or ends.
    std::vector<int> emptyRows_;
    // Levels without a heading row of their own yet (their parts joined by
    // "."); the writers tell about those left without a title.
    std::set<QString> untitled_;
    std::vector<AlternativeLabel> alternatives_;
    QHash<QString, int> seenOrdinals_; // parts joined by "." -> sheet row
    QStringList lastOrdinal_;
    QString lastOrdinalText_;
};

} // namespace

// The fatal message used when the first position's ordinal is not found in column A.
QString firstPositionNotFound(const QString& firstOz, const QString& rowText)
{
    return QStringLiteral("Die erste Positionsnummer %1\n wurde im csvReader nicht gefunden.\ncsvReader-Zeile:\n%2\nProgrammabbruch!")
        .arg(firstOz, rowText);
}

// Splits at every ".", drops one empty trailing part and trims each part. "01.02." gives
// {"01","02"}, while an empty ordinal gives one empty part.
QStringList ordinalParts(const QString& ordinal)
{
    QStringList parts = ordinal.trimmed().split(QLatin1Char('.'));
    if (parts.size() > 1 && parts.back().trimmed().isEmpty())
        parts.removeLast();
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

// Up to three dot-ended parts become group levels and the rest is the item part. Lengths are
// clamped from 1 to 14, but the place count uses the raw lengths. Example: "01.02.0010" gives 2, 2
// and 4, eight places in all, so an index of one place is added. "001.002.0030" has ten places and
// gets none. With more dots, "1.2.3.4.5" gets the item part "4.5".
tender::Breakdown breakdownOf(const QString& firstOrdinal)
{
    tender::Breakdown breakdown;
    QString rest = firstOrdinal.trimmed();
    int places = 0;
    for (int level = 0; level < 3; ++level) {
        const qsizetype point = rest.indexOf(QLatin1Char('.'));
        if (point < 0)
            break;
        const QString part = rest.left(point);
        tender::BreakdownLevel group;
        group.type = tender::BreakdownLevel::Type::Level;
        group.length = int(std::clamp<qsizetype>(part.size(), 1, kLongestPart));
        // A sheet's numbers may hold letters further down: only the
        // breakdown's lengths are taken from the first position.
        group.numeric = false;
        breakdown.levels.push_back(group);
        places += int(part.size());
        rest.remove(0, point + 1);
    }
    tender::BreakdownLevel item;
    item.type = tender::BreakdownLevel::Type::Item;
    item.length = int(std::clamp<qsizetype>(rest.size(), 1, kLongestPart));
    item.numeric = false;
    breakdown.levels.push_back(item);
    places += int(rest.size());
    if (places < kMaskPlaces) {
        tender::BreakdownLevel index;
        index.type = tender::BreakdownLevel::Type::Index;
        index.length = 1;
        index.numeric = false;
        breakdown.levels.push_back(index);
    }
    return breakdown;
}

tender::Header headerOfEntries(const d83::TenderEntries& e, QTime creationTime)
{
    tender::Header h;
    // Phase 83 and the sheet as source. The run date serves as both the bill's date and the file's
    // date.
    h.phase = 83;
    h.source = tender::SourceFormat::Sheet;
    h.program = QString::fromUtf8(varnelo::kProgramTitle);
    h.lvInfo = e.lv_info;
    h.project = e.project_name;
    h.client.name = e.client_name;
    // currencyOf resolves the entries' currency to the code and name written into the header.
    const d83::Currency currency = d83::currencyOf(e.currency);
    h.currencyCode = currency.code;
    h.currencyName = currency.name;
    h.vatPercent = tender::Decimal::fromInt(e.vat_percent);
    h.lvDate = e.run_date;
    h.fileDate = e.run_date;
    h.fileTime = creationTime;
    return h;
}

// Each call uses a new Builder, so no state carries from one sheet to the next.
tender::Tender buildSheetTender(const d83::SheetSource& sheet, const SheetTenderInput& input, tender::Findings& findings)
{
    Builder builder(sheet, input, findings);
    return builder.build();
}

tender::Tender buildSheetTender(const excel::Worksheet& sheet, const SheetTenderInput& input, tender::Findings& findings)
{
    // The adapter lives only for this call, within the caller's worksheet's lifetime.
    const WorksheetCells cells(sheet);
    return buildSheetTender(cells, input, findings);
}

} // namespace conversion
