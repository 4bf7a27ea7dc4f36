/*
 * Turns the sheet rows below the mapped heading row into a tender's levels, items and remarks in
 * one pass from top to bottom. Reader holds the pass's state: the level that rows land in, the
 * last item or remark that a following text row extends, the skipped sum rows, and the widths of
 * the ordinal parts seen so far. read() builds the breakdown from those widths after the last row.
 * Each row is classified by its ordinal, text, quantity and unit, and an odd row becomes a finding
 * rather than stopping the read.
 */
#include "sheet/MappedSheetReader.h"

#include "sheet/ColumnLetters.h"

#include <QRegularExpression>

#include <algorithm>

namespace sheet {
namespace {

using tender::Decimal;

bool isDigits(const QString& part)
{
    // Only ASCII digits, and at least one: an empty part is not numeric.
    return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool samePart(const QString& a, const QString& b)
{
    // Numeric parts compare by value once leading zeros are gone; one digit is kept, so "000"
    // becomes "0" and "0010" matches "10". Other parts compare case-insensitively.
    if (isDigits(a) && isDigits(b)) {
        QStringView x(a), y(b);
        while (x.size() > 1 && x.front() == u'0')
            x = x.mid(1);
        while (y.size() > 1 && y.front() == u'0')
            y = y.mid(1);
        return x == y;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isSumRow(const QString& text)
{
    static const QStringList words = {QStringLiteral("summe"),       QStringLiteral("zwischensumme"), QStringLiteral("teilsumme"),
                                      QStringLiteral("gesamtsumme"), QStringLiteral("ubertrag"),      QStringLiteral("total")};
    // Only the first word counts: "Summe Titel 1" and "Übertrag:" (comparable "ubertrag") are sum
    // rows, but "Gesamtpreis" is not.
    const QString first = text.simplified().section(QLatin1Char(' '), 0, 0);
    return words.contains(comparableHeading(first));
}

tender::Finding rowFinding(int row, const QString& text, tender::Severity severity = tender::Severity::Warning)
{
    tender::Finding finding;
    finding.severity = severity;
    finding.sheetRow = row;
    finding.text = text;
    return finding;
}

class Reader {
public:
    Reader(const CellSource& sheet, const ColumnMapping& mapping, tender::Findings& findings)
        : sheet_(sheet), mapping_(mapping), findings_(findings)
    {
    }

    MappedRead read()
    {
        MappedRead out;
        out.tender.header.source = tender::SourceFormat::Sheet;
        // Rows above and including the heading row are never read; the last sheet row is included.
        for (int row = mapping_.headingRow + 1; row <= sheet_.lastRow(); ++row)
            readRow(row, out);
        if (!sumRows_.isEmpty()) {
            QStringList rows;
            for (int row : sumRows_)
                rows << QString::number(row);
            // All sum rows go into one finding tied to the first of them: rows 12 and 30 give "2
            // Summenzeilen übergangen (Zeilen 12, 30)".
            findings_.push_back(rowFinding(
                sumRows_.front(),
                QStringLiteral("%1 Summenzeilen übergangen (Zeilen %2)").arg(sumRows_.size()).arg(rows.join(QStringLiteral(", ")))));
        }
        out.sumRows = int(sumRows_.size());
        out.tender.breakdown = breakdown_();
        // Cleared so that the Reader keeps no pointer into the result it returns.
        root_ = nullptr;
        return out;
    }

private:
    SheetCell cellOf(ColumnMeaning meaning, int row) const
    {
        const int column = mapping_.column(meaning);
        // Column 0 means the mapping has no column for this meaning, and the cell then reads as
        // empty.
        return column == 0 ? SheetCell{} : sheet_.cell(row, column);
    }

    QString textOf(ColumnMeaning meaning, int row) const { return cellOf(meaning, row).text.trimmed(); }

    void readRow(int row, MappedRead& out)
    {
        // Set for each row because the result is only reachable here; levelFor and addText start
        // from it.
        root_ = &out.tender.boq;
        const QString ordinal = textOf(ColumnMeaning::Ordinal, row);
        const QString shortText = textOf(ColumnMeaning::ShortText, row);
        // Long text stays untrimmed, so its line breaks survive as paragraphs.
        const QString longText = cellOf(ColumnMeaning::LongText, row).text;
        if (ordinal.isEmpty()) {
            const QString text = !shortText.isEmpty() ? shortText : longText.trimmed();
            if (text.isEmpty()) {
                // A row with content only in other mapped columns, such as a quantity or a price,
                // is reported; a row with no content in any mapped column is skipped silently.
                if (rowHasCells(row))
                    findings_.push_back(
                        rowFinding(row, QStringLiteral("Zeile %1 hat weder Ordnungszahl noch Text und wird nicht gelesen").arg(row)));
                return;
            }
            if (isSumRow(text)) {
                sumRows_.push_back(row);
                return;
            }
            addText(row, !shortText.isEmpty() ? shortText : longText);
            return;
        }
        const QStringList parts = splitOrdinal(ordinal);
        // splitOrdinal gives nothing for an empty inner part, as in "1..2" or ".".
        if (parts.isEmpty()) {
            findings_.push_back(rowFinding(
                row, QStringLiteral("Zeile %1: Ordnungszahl „%2“ hat keine Teile und wird nicht gelesen").arg(row).arg(ordinal)));
            return;
        }
        const SheetCell quantityCell = cellOf(ColumnMeaning::Quantity, row);
        const QString unit = textOf(ColumnMeaning::Unit, row);
        // Neither quantity nor unit makes the row a group heading. Either one makes it an item, so
        // a row with unit "psch" and no quantity is still an item.
        if (quantityCell.text.trimmed().isEmpty() && unit.isEmpty()) {
            addHeading(row, parts, !shortText.isEmpty() ? shortText : longText.simplified());
            return;
        }
        addItem(row, ordinal, parts, quantityCell, unit, shortText, longText);
        ++out.itemCount;
    }

    bool rowHasCells(int row) const
    {
        for (ColumnMeaning meaning : kAllMeanings) {
            if (!cellOf(meaning, row).text.trimmed().isEmpty())
                return true;
        }
        return false;
    }

    // The level of the group parts, opened where it first appears.
    tender::Level& levelFor(const QStringList& groupParts, int row)
    {
        // Walks down from the bill's root one part per level, matching children with samePart so
        // that "1" and "01" reach the same level. A missing level is opened with this row as its
        // origin: "01.02" under an empty root opens "01", then "02" inside it.
        tender::Level* level = root_;
        for (const QString& part : groupParts) {
            tender::Level* next = nullptr;
            for (tender::Level& child : level->levels) {
                if (samePart(child.ordinalPart, part)) {
                    next = &child;
                    break;
                }
            }
            if (!next) {
                tender::Level opened;
                opened.ordinalPart = part;
                opened.origin.sheetRow = row;
                next = &level->addLevel(std::move(opened));
            }
            level = next;
        }
        return *level;
    }

    void addHeading(int row, const QStringList& parts, const QString& title)
    {
        tender::Level& level = levelFor(parts, row);
        // A level keeps its first title; a later heading row with the same ordinal only makes the
        // level current again.
        if (level.title.isEmpty())
            level.title = title;
        notePartWidths(parts, /*item*/ false);
        current_ = &level;
        // Cleared so that text rows after a heading start a new remark in this level instead of
        // extending the item or remark above it.
        lastItem_ = nullptr;
        lastRemark_ = nullptr;
    }

    void addText(int row, const QString& text)
    {
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        // Text extends the last item's long text if there is one, otherwise the last remark,
        // otherwise a new remark in the current level (the root before any heading or item). Each
        // line break starts a new paragraph.
        if (lastItem_) {
            lastItem_->longText << paragraphs;
            return;
        }
        if (lastRemark_) {
            lastRemark_->paragraphs << paragraphs;
            return;
        }
        tender::Remark remark;
        remark.paragraphs = paragraphs;
        remark.origin.sheetRow = row;
        tender::Level& level = current_ ? *current_ : *root_;
        lastRemark_ = &level.addRemark(std::move(remark));
    }

    std::optional<Decimal> number(const SheetCell& cell, int row, const QString& what)
    {
        const QString text = cell.text.trimmed();
        if (text.isEmpty())
            return std::nullopt;
        if (cell.kind == SheetCell::Kind::Number) {
            if (std::optional<Decimal> value = Decimal::parse(text))
                return value;
            // If the exact form does not parse, as with more than six places, the text is cut six
            // places after the point and read again: "0.12345678" is read as 0.123456.
            if (std::optional<Decimal> value = Decimal::parse(text.left(text.indexOf(QLatin1Char('.')) + 7)))
                return value->rounded(6);
        } else {
            // A number typed as text, in German notation: "1.234,50".
            static const QRegularExpression german(QStringLiteral("^[-+]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
            // The euro sign, with or without a blank before it, is removed before the match.
            // "1.234,50 €" then loses its points, is read with the comma as 1234.5, and a warning
            // records that the number stood as text.
            QString plain = text;
            plain.remove(QStringLiteral(" €")).remove(QChar(u'€'));
            plain = plain.trimmed();
            if (german.match(plain).hasMatch()) {
                if (std::optional<Decimal> value = Decimal::parse(QString(plain).remove(QLatin1Char('.')), QLatin1Char(','))) {
                    findings_.push_back(rowFinding(row, QStringLiteral("Zeile %1: %2 „%3“ steht als Text in der Zelle; gelesen als %4")
                                                            .arg(row)
                                                            .arg(what, text, value->toShortString(QLatin1Char(',')))));
                    return value;
                }
            }
        }
        // Reached when a number cell still does not parse and when text is not in German notation,
        // such as "ca. 5". The value stays empty.
        findings_.push_back(
            rowFinding(row, QStringLiteral("Zeile %1: %2 „%3“ ist keine Zahl und wird nicht gelesen").arg(row).arg(what, text)));
        return std::nullopt;
    }

    void applyKind(tender::Item& item, int row)
    {
        const QString text = textOf(ColumnMeaning::Kind, row);
        const QString kind = comparableHeading(text);
        // Compared in comparable form, so case and accents do not matter. Empty, "normal" and "NP"
        // mean a normal position.
        if (kind.isEmpty() || kind == QStringLiteral("normal") || kind == QStringLiteral("np"))
            return;
        // A contingency counts as with total only if "mit" appears anywhere in the text:
        // "Eventualposition ohne GP" is without total.
        if (kind.startsWith(QStringLiteral("bedarf")) || kind.startsWith(QStringLiteral("eventual")))
            item.provision = kind.contains(QStringLiteral("mit")) ? tender::Provision::WithTotal : tender::Provision::WithoutTotal;
        else if (kind.startsWith(QStringLiteral("alternativ")) || kind.startsWith(QStringLiteral("wahl")))
            item.choice = tender::Choice::Alternative;
        else if (kind.startsWith(QStringLiteral("grund")))
            item.choice = tender::Choice::Base;
        else if (kind.startsWith(QStringLiteral("pauschal")))
            item.lumpSum = true;
        else
            findings_.push_back(
                rowFinding(row, QStringLiteral("Zeile %1: Positionsart „%2“ unbekannt; gelesen als Normalposition").arg(row).arg(text)));
    }

    void addItem(int row, const QString& ordinal, const QStringList& parts, const SheetCell& quantityCell, const QString& unit,
                 const QString& shortText, const QString& longText)
    {
        tender::Item item;
        item.ordinal = ordinal;
        item.ordinalParts = parts;
        item.origin.sheetRow = row;
        item.unit = unit;
        item.shortText = shortText;
        if (!longText.trimmed().isEmpty())
            item.longText = longText.split(QLatin1Char('\n'));
        item.quantity = number(quantityCell, row, QStringLiteral("Menge"));
        item.unitPrice = number(cellOf(ColumnMeaning::UnitPrice, row), row, QStringLiteral("EP"));
        item.total = number(cellOf(ColumnMeaning::Total, row), row, QStringLiteral("GP"));
        applyKind(item, row);
        notePartWidths(parts, /*item*/ true);
        // The last part is the item's own number, and the rest name its level. "01.02.0010" is
        // item "0010" in level "01"/"02", while a one-part ordinal puts the item in the root.
        tender::Level& level = levelFor(parts.mid(0, parts.size() - 1), row);
        current_ = &level;
        // Text rows below extend this item's long text until a heading or another item comes.
        lastItem_ = &level.addItem(std::move(item));
        lastRemark_ = nullptr;
    }

    // Each level's places: the widest part that stands at that level.
    void notePartWidths(const QStringList& parts, bool item)
    {
        // An item's last part is its own and is counted apart from the groups. Items "01.02.0010"
        // and "1.2.15" give group widths 2 and 2 and item width 4. groupNumeric_ is one flag
        // shared by all levels.
        const qsizetype groups = item ? parts.size() - 1 : parts.size();
        if (groupWidths_.size() < size_t(groups))
            groupWidths_.resize(size_t(groups), 0);
        for (qsizetype i = 0; i < groups; ++i) {
            groupWidths_[size_t(i)] = std::max(groupWidths_[size_t(i)], int(parts[i].size()));
            groupNumeric_ = groupNumeric_ && isDigits(parts[i]);
        }
        if (item) {
            itemWidth_ = std::max(itemWidth_, int(parts.back().size()));
            itemNumeric_ = itemNumeric_ && isDigits(parts.back());
            itemGroups_ = std::max(itemGroups_, int(groups));
        }
    }

    tender::Breakdown breakdown_() const
    {
        tender::Breakdown breakdown;
        // The breakdown gets only as many group levels as the deepest item has, so headings nested
        // deeper than any item add no level. Every level carries the one shared numeric flag.
        for (int i = 0; i < itemGroups_ && i < int(groupWidths_.size()); ++i) {
            tender::BreakdownLevel level;
            level.type = tender::BreakdownLevel::Type::Level;
            level.length = groupWidths_[size_t(i)];
            level.numeric = groupNumeric_;
            breakdown.levels.push_back(level);
        }
        // Without any item, the breakdown has no item level.
        if (itemWidth_ > 0) {
            tender::BreakdownLevel item;
            item.type = tender::BreakdownLevel::Type::Item;
            item.length = itemWidth_;
            item.numeric = itemNumeric_;
            breakdown.levels.push_back(item);
        }
        return breakdown;
    }

    const CellSource& sheet_;
    const ColumnMapping& mapping_;
    tender::Findings& findings_;
    tender::Level* root_ = nullptr;
    // The level of the last heading or item; a new remark goes here.
    tender::Level* current_ = nullptr;
    // At most one of lastItem_ and lastRemark_ is set at a time: addHeading clears both, and
    // addItem and addText each clear or avoid the other.
    tender::Item* lastItem_ = nullptr;
    tender::Remark* lastRemark_ = nullptr;
    QList<int> sumRows_;
    // Widest part seen at each group depth, from depth 0.
    std::vector<int> groupWidths_;
    bool groupNumeric_ = true;
    int itemWidth_ = 0;
    bool itemNumeric_ = true;
    // The largest number of group parts in front of any item's own part.
    int itemGroups_ = 0;
};

} // namespace

QStringList splitOrdinal(const QString& ordinal)
{
    QStringList parts;
    // Each part is trimmed, so "01 . 02" gives "01" and "02". A trailing point only adds an empty
    // last part, which is dropped: "1.2." gives "1" and "2".
    for (const QString& part : ordinal.split(QLatin1Char('.')))
        parts << part.trimmed();
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    if (std::any_of(parts.begin(), parts.end(), [](const QString& p) { return p.isEmpty(); }))
        return {};
    return parts;
}

bool sameOrdinal(const QStringList& a, const QStringList& b)
{
    // Different part counts never match, so "1.2" is not "1.2.0".
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!samePart(a[i], b[i]))
            return false;
    }
    return true;
}

MappedRead readMappedSheet(const CellSource& sheet, const ColumnMapping& mapping, tender::Findings& findings)
{
    // One Reader per sheet; its findings are added to the caller's list.
    return Reader(sheet, mapping, findings).read();
}

} // namespace sheet
