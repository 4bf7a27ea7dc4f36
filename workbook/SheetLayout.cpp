/*
 * Lays a tender out as the sheet rows the run reads. First come labelled entry rows and a headline
 * row. Then a walk of the bill in its stored order gives heading rows for groups, "H" rows for
 * remarks, item rows, and text rows for long text. Layouter counts every loss by kind while it
 * works and turns each kind into one warning with its first row and count at the end. layOut lays
 * out once, and lays out again with the leading remarks packed when the first position would land
 * below the row the run accepts.
 */
#include "workbook/SheetLayout.h"

#include "d83/Fields.h"
#include "d83/PositionRecords.h"
#include "d83/TenderEntries.h"
#include "d83/TextRecords.h"
#include "platform/Errors.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace workbook {
namespace {

using tender::Decimal;
using tender::Item;
using tender::Level;
using tender::Remark;

// Compared against d83::asciiUpper of the text, so "LV-Gruppe" matches in any ASCII case.
const QLatin1String kGroupWord("LV-GRUPPE");

// A heading row that closes the open group without opening another: its
// text must not name a group.
const char kClosingTitle[] = "Positionen ohne Gruppe";

// What the sheet cannot hold or the run would read otherwise, by kind.
enum class Loss {
    LineBreaks,
    RemarkOutline,
    JoinedRemarks,
    RemarkAboveFirst,
    HeadingAboveFirst,
    OtherFirstGroup,
    CombinedKinds,
    KindInShortText,
    SkippedLongText,
    AlternativeSerial,
    NoOrdinal,
    NoQuantity,
    NoUnit,
    ClientAddress,
    BidderAddress,
    BoQName,
    LevelNames,
    OfferTotals,
    SplitParagraph,
    PackedRemarks,
    Count
};

// Returns the text without a final full stop, because run adds either a stop or the count. Count
// has no text.
QString lossText(Loss loss)
{
    switch (loss) {
    case Loss::LineBreaks:
        return QStringLiteral("Zeilenumbrüche und Tabulatoren innerhalb eines Absatzes stehen in der Arbeitsmappe als Leerzeichen");
    case Loss::RemarkOutline:
        return QStringLiteral("Die Überschrift eines Hinweises steht als seine erste Hinweiszeile");
    case Loss::JoinedRemarks:
        return QStringLiteral("Ein Hinweis folgt unmittelbar auf einen anderen; die Umsetzung liest beide als einen Hinweis");
    case Loss::RemarkAboveFirst:
        return QStringLiteral(
            "Eine Hinweiszeile steht über der ersten Position nach dem ersten Hinweisblock; die Umsetzung übernimmt sie nicht");
    case Loss::HeadingAboveFirst:
        return QStringLiteral("Eine Gruppe steht über der ersten Position, ohne sie zu enthalten; die Umsetzung übernimmt sie nicht");
    case Loss::OtherFirstGroup:
        return QStringLiteral("Über der ersten Position nennt eine andere Zeile „LV-Gruppe“; die Umsetzung nimmt sie als erste Gruppe");
    case Loss::CombinedKinds:
        return QStringLiteral("Eine Position hat mehrere Arten (Pauschal-, Bedarfs-, Grund- oder Wahlposition); die Arbeitsmappe kennt je "
                              "Position eine Kennung, geschrieben ist die vorrangige");
    case Loss::KindInShortText:
        return QStringLiteral("Der Kurztext enthält eine Kennung (NNN, NEN, NMN, ANN, GNN, NNL), aus der die Umsetzung eine andere "
                              "Positionsart liest");
    case Loss::SkippedLongText:
        return QStringLiteral("Ein Langtextabsatz enthält ein Kennwort (NNN, NEN, NMN, ANN, GNN, NNL, LV-Gruppe, LV-Bereich, "
                              "Unterbereich); die Umsetzung übergeht ihn");
    case Loss::AlternativeSerial:
        return QStringLiteral("Die Nummer einer Wahlposition in ihrer Gruppe folgt nicht der Reihenfolge; die Umsetzung zählt die "
                              "Wahlpositionen einer Gruppe in ihrer Reihenfolge");
    case Loss::NoOrdinal:
        return QStringLiteral("Eine Gruppe oder Position hat keine Ordnungszahl; in Spalte A steht 0");
    case Loss::NoQuantity:
        return QStringLiteral("Eine Position hat keine Menge; in Spalte C steht 0");
    case Loss::NoUnit:
        return QStringLiteral("Eine Position hat keine Einheit; in Spalte D steht ein Leerzeichen");
    case Loss::ClientAddress:
        return QStringLiteral("Die Anschrift des Auftraggebers steht nicht in der Arbeitsmappe");
    case Loss::BidderAddress:
        return QStringLiteral("Die Anschrift des Bieters steht nicht in der Arbeitsmappe");
    case Loss::BoQName:
        return QStringLiteral("Der Kurzname des Leistungsverzeichnisses steht nicht in der Arbeitsmappe");
    case Loss::LevelNames:
        return QStringLiteral("Die Namen der Gliederungsstufen stehen nicht in der Arbeitsmappe");
    case Loss::OfferTotals:
        return QStringLiteral("Die Summen des Angebots (Netto, Nachlass, Mehrwertsteuer, Brutto) stehen nicht in der Arbeitsmappe");
    case Loss::SplitParagraph:
        return QStringLiteral("Ein Absatz ist länger, als eine Zelle fasst (%1 Zeichen); er steht, an Wortgrenzen geteilt, auf mehreren "
                              "Textzeilen, die die Umsetzung als eigene Absätze liest")
            .arg(kMostCellCharacters);
    case Loss::PackedRemarks:
        return QStringLiteral("Die Hinweise vor der ersten Position brauchen mehr Zeilen, als die Umsetzung vor der ersten Position "
                              "annimmt (%1); ihre Absätze stehen, durch Leerzeichen getrennt, zusammengefasst in wenigen Zeilen")
            .arg(d83::TenderEntries::kFirstRowMax);
    case Loss::Count:
        break;
    }
    return QString();
}

// A paragraph cut into pieces a cell holds: at the last blank before the
// limit where there is one in its second half, else at the limit (never
// inside a surrogate pair). Every character stays.
QStringList cellPieces(const QString& paragraph)
{
    QStringList pieces;
    QStringView rest(paragraph);
    while (rest.size() > kMostCellCharacters) {
        qsizetype cut = kMostCellCharacters;
        const qsizetype blank = rest.first(kMostCellCharacters).lastIndexOf(QLatin1Char(' '));
        // Cutting one past the blank keeps the blank at the end of the piece. Nothing is dropped,
        // so the pieces join back to the paragraph.
        if (blank > kMostCellCharacters / 2)
            cut = blank + 1;
        else if (rest[cut - 1].isHighSurrogate())
            --cut;
        pieces << rest.first(cut).toString();
        rest = rest.sliced(cut);
    }
    // The last piece may be anything from empty up to the limit.
    pieces << rest.toString();
    return pieces;
}

// One line of text for a cell: line breaks, tabs and other control
// characters become blanks, as the run's export makes them.
QString oneLine(const QString& text, bool& changed)
{
    QString line = text;
    for (QChar& c : line) {
        if (c.unicode() < 0x20 || c == QChar(0x7f) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
            changed = true;
        }
    }
    return line;
}

bool namesGroup(const QString& text)
{
    return d83::asciiUpper(text).contains(kGroupWord);
}

// run moves the finished layout out, so each layout needs a fresh Layouter, as layOut uses it.
class Layouter {
public:
    // `packLeadingRemarks`: the paragraphs of the remarks before the first
    // item stand together in as few rows as the cells allow.
    Layouter(const tender::Tender& tender, const QString& sourceName, bool packLeadingRemarks = false)
        : tender_(tender), sourceName_(sourceName), pack_(packLeadingRemarks)
    {
    }

    // Packed remarks still open when the walk ends, because no item followed them, are written
    // before the check above the first position looks at the rows.
    SheetLayout run()
    {
        entries();
        headline();
        std::vector<QString> path;
        walk(tender_.boq, path);
        flushPacked();
        checkAboveFirstPosition();
        reportHeaderLosses();
        // One warning per kind that occurred, in enum order. A single case gets the text plus a
        // full stop, and more cases get "(n-mal)." appended.
        for (int kind = 0; kind < int(Loss::Count); ++kind) {
            const Tally& tally = tallies_[size_t(kind)];
            if (tally.count == 0)
                continue;
            tender::Finding finding;
            finding.severity = tender::Severity::Warning;
            finding.sheetRow = tally.firstRow;
            finding.text = tally.count == 1 ? lossText(Loss(kind)) + QLatin1Char('.')
                                            : QStringLiteral("%1 (%2-mal).").arg(lossText(Loss(kind))).arg(tally.count);
            layout_.findings.push_back(finding);
        }
        return std::move(layout_);
    }

private:
    struct Tally {
        int count = 0;
        int firstRow = 0;
    };

    // The first row is kept from the first note. Where that note had no row (0), a later note
    // fills it in. For example, a note without a row followed by one at row 40 gives a count of 2
    // and a first row of 40.
    void note(Loss loss, int sheetRow = 0)
    {
        Tally& tally = tallies_[size_t(loss)];
        if (tally.count++ == 0 || tally.firstRow == 0)
            tally.firstRow = sheetRow;
    }

    SheetRow& add(SheetRow::Type type)
    {
        // Any row other than a remark first writes out the packed text waiting to be filled, so
        // that the packed text stands above the row.
        if (type != SheetRow::Type::Remark)
            flushPacked();
        // The check uses the row about to be taken, so the message names place_, the part of the
        // bill reached so far.
        if (nextRow_ > kMostSheetRows) {
            const QString text = QStringLiteral("Das Leistungsverzeichnis braucht mehr Zeilen, als ein Tabellenblatt fasst (%1); die "
                                                "Übernahme endet bei %2.")
                                     .arg(kMostSheetRows)
                                     .arg(place_);
            throw platform::EConvertError(sourceName_.isEmpty() ? text : QStringLiteral("„%1“: %2").arg(sourceName_, text));
        }
        SheetRow row;
        row.type = type;
        row.sheetRow = nextRow_++;
        layout_.rows.push_back(row);
        // The reference points into a vector and holds only until the next add, because push_back
        // may reallocate.
        return layout_.rows.back();
    }

    // A text for one cell of the row about to be added.
    QString cellText(const QString& text)
    {
        bool changed = false;
        QString line = oneLine(text, changed);
        if (changed)
            note(Loss::LineBreaks, nextRow_);
        return line;
    }

    void entry(const QString& label, const QString& value)
    {
        SheetRow& row = add(SheetRow::Type::Entry);
        // A labelled value that names an LV group would be taken for the
        // first group by the run's search above the first position.
        bool changed = false;
        // Blanking in entry values is not counted as a loss, so `changed` is ignored.
        row.b = oneLine(value, changed);
        if (!namesGroup(row.b))
            row.a = label;
    }

    // Whatever row the entries reach, the headline is set to kHeadingLineRow. The VAT row carries
    // a number, not a text.
    void entries()
    {
        const tender::Header& header = tender_.header;
        nextRow_ = kFirstEntryRow;
        entry(QStringLiteral("Leistungsverzeichnis"), header.lvInfo);
        entry(QStringLiteral("Projekt"), header.project);
        entry(QStringLiteral("Auftraggeber"), header.client.name);
        entry(QStringLiteral("Währung"), header.currencyCode.isEmpty() ? header.currencyName : header.currencyCode);
        SheetRow& vat = add(SheetRow::Type::Entry);
        vat.a = QStringLiteral("Mehrwertsteuer (%)");
        vat.number = header.vatPercent;
        if (!header.bidder.name.isEmpty())
            entry(QStringLiteral("Bieter"), header.bidder.name);
        nextRow_ = kHeadingLineRow;
    }

    void headline()
    {
        // hasPrices decides both the headline's width here and whether the layout carries price
        // columns.
        layout_.hasPrices = hasPrices(tender_.boq);
        SheetRow& row = add(SheetRow::Type::Headline);
        const char* const texts[] = {kOrdinalHeading, "Kurztext / Langtext", "Menge", "Einheit", "Gruppe", "Einheitspreis", "Gesamtbetrag"};
        // Seven headings with prices (unit price and total), five without.
        const int columns = layout_.hasPrices ? 7 : 5;
        for (int c = 0; c < columns; ++c)
            row.headline[c] = QString::fromUtf8(texts[c]);
    }

    // True as soon as any group total, item unit price or item total exists anywhere below
    // `level`.
    static bool hasPrices(const Level& level)
    {
        if (level.total)
            return true;
        for (const Item& item : level.items) {
            if (item.unitPrice || item.total)
                return true;
        }
        for (const Level& child : level.levels) {
            if (hasPrices(child))
                return true;
        }
        return false;
    }

    // `path` holds the ordinal parts of the enclosing groups, and its size is the depth passed to
    // items. A derived group gets no heading, but it still counts towards the depth of its items.
    // Those items are therefore never shallower than depth_ and get no closing row.
    void walk(const Level& level, std::vector<QString>& path)
    {
        const int depth = int(path.size());
        for (const Level::Entry& entry : level.order) {
            switch (entry.type) {
            case Level::EntryType::Remark:
                remark(level.remarks[size_t(entry.index)]);
                break;
            case Level::EntryType::Level: {
                const Level& child = level.levels[size_t(entry.index)];
                path.push_back(child.ordinalPart);
                if (!isDerived(child))
                    heading(child, path);
                walk(child, path);
                path.pop_back();
                break;
            }
            case Level::EntryType::Item:
                item(level.items[size_t(entry.index)], depth);
                break;
            }
        }
    }

    // A GAEB 90 group without a record 11 of its own, which the reader
    // formed from the ordinal number of the position that opened it: the
    // file has no heading there, so the sheet has none either, and the
    // position stays in the group it stands in.
    bool isDerived(const Level& level) const
    {
        // It follows the first entries down through nested groups to the first item. The group
        // counts as derived when that item comes from the same file line as the group itself. A
        // group whose first entry is a remark, or that has no items, keeps its heading.
        if (tender_.header.source != tender::SourceFormat::Gaeb90 || !level.title.isEmpty() || level.origin.fileLine == 0)
            return false;
        const Level* first = &level;
        while (!first->order.empty() && first->order.front().type == Level::EntryType::Level)
            first = &first->levels[size_t(first->order.front().index)];
        if (first->order.empty() || first->order.front().type != Level::EntryType::Item)
            return false;
        return first->items[size_t(first->order.front().index)].origin.fileLine == level.origin.fileLine;
    }

    void remark(const Remark& remark)
    {
        // Set before any add, so a full sheet is reported at this remark.
        place_ = lastOrdinal_.isEmpty() ? QStringLiteral("einem Hinweis vor der ersten Position")
                                        : QStringLiteral("einem Hinweis nach der Position „%1“").arg(lastOrdinal_);
        QStringList paragraphs = remark.paragraphs;
        // A non-blank outline becomes the first paragraph and is noted once for each remark.
        if (!remark.outline.trimmed().isEmpty()) {
            note(Loss::RemarkOutline, nextRow_);
            paragraphs.prepend(remark.outline);
        }
        bool first = true;
        for (const QString& paragraph : std::as_const(paragraphs)) {
            const QString text = cellText(paragraph);
            // Paragraphs that are empty after blanking write no row and do not count as the
            // remark's first paragraph.
            if (d83::trimControls(text).isEmpty())
                continue;
            // Packing applies only until the first item has taken its row. After that, remarks are
            // laid out row by row again.
            if (pack_ && layout_.firstPositionRow == 0) {
                packParagraph(text);
                continue;
            }
            // Only the first written paragraph can join a preceding remark. A remark directly
            // after packed rows counts too, because flushPacked also sets lastRow_.
            if (first && lastRow_ == SheetRow::Type::Remark)
                note(Loss::JoinedRemarks, nextRow_);
            first = false;
            for (const QString& piece : pieces(text)) {
                SheetRow& row = add(SheetRow::Type::Remark);
                row.a = QStringLiteral("H");
                row.b = piece;
            }
            lastRow_ = SheetRow::Type::Remark;
        }
    }

    QString ordinalOr0(const QString& ordinal)
    {
        if (!ordinal.trimmed().isEmpty())
            return ordinal;
        note(Loss::NoOrdinal, nextRow_);
        return QStringLiteral("0");
    }

    // The ordinal gives every path part a trailing dot, so path {"01", "02"} becomes "01.02.".
    // Column B always begins with "LV-Gruppe", which is what the run searches for.
    void heading(const Level& level, const std::vector<QString>& path)
    {
        QString ordinal;
        for (const QString& part : path)
            ordinal += part.trimmed() + QLatin1Char('.');
        if (level.ordinalPart.trimmed().isEmpty())
            note(Loss::NoOrdinal, nextRow_);
        const QString title = cellText(level.title).trimmed();
        place_ = QStringLiteral("der Gruppe „%1“").arg(ordinal);
        SheetRow& row = add(SheetRow::Type::Heading);
        row.a = ordinal;
        row.b = title.isEmpty() ? QStringLiteral("LV-Gruppe") : QStringLiteral("LV-Gruppe ") + title;
        row.total = level.total;
        // The recorded depth is the size of the path. checkAboveFirstPosition relies on it to find
        // the enclosing headings.
        headingRows_.push_back({row.sheetRow, int(path.size()), path});
        lastRow_ = SheetRow::Type::Heading;
        // Items shallower than this depth later trigger a closing row.
        depth_ = int(path.size());
    }

    // Blank parts are dropped and the rest are trimmed, so {"01", " ", "0010"} becomes "01.0010".
    // The plain ordinal is used only when no part is left. When that is blank too, "0" is written
    // and NoOrdinal is noted.
    QString itemOrdinal(const Item& item)
    {
        QStringList parts;
        for (const QString& part : item.ordinalParts) {
            if (!part.trimmed().isEmpty())
                parts << part.trimmed();
        }
        return ordinalOr0(parts.isEmpty() ? item.ordinal.trimmed() : parts.join(QLatin1Char('.')));
    }

    void item(const Item& item, int depth)
    {
        // Leaving a group for positions that stand outside it (GAEB 90 after
        // a record 31): a heading that names no group closes it.
        if (depth < depth_) {
            SheetRow& closing = add(SheetRow::Type::Closing);
            const QStringList parts = item.ordinalParts;
            // With at least two ordinal parts, the first part and a dot name the outer level the
            // item stays in. Otherwise "0." is used.
            closing.a =
                parts.size() > 1 && !parts.front().trimmed().isEmpty() ? parts.front().trimmed() + QLatin1Char('.') : QStringLiteral("0.");
            closing.b = QString::fromUtf8(kClosingTitle);
            depth_ = depth;
        }
        // Taken after any closing row, so firstPositionRow and the notes below point at the item's
        // own row.
        const int sheetRow = nextRow_;
        if (layout_.firstPositionRow == 0) {
            layout_.firstPositionRow = sheetRow;
            firstItemDepth_ = depth;
        }
        const QString code = kindCode(item.kind());
        // Counts the kind marks the item carries. A single code is written, from
        // kindCode(item.kind()), so two or more marks lose something.
        int marks = 0;
        marks += item.provision != tender::Provision::None;
        marks += item.choice != tender::Choice::None;
        marks += item.lumpSum;
        if (marks > 1)
            note(Loss::CombinedKinds, sheetRow);

        const QString shortText = cellText(item.shortText).trimmed();
        QString b = shortText;
        if (!code.isEmpty())
            b = shortText.isEmpty() ? code : shortText + QLatin1Char(' ') + code;
        // The expected code is the written one, or "NNN" for a normal item. When d83::positionKind
        // reads another code from the final column B text, the run would take a different kind.
        if (d83::positionKind(b) != (code.isEmpty() ? QStringLiteral("NNN") : code))
            note(Loss::KindInShortText, sheetRow);

        const QString a = itemOrdinal(item);
        place_ = QStringLiteral("der Position „%1“").arg(a);
        lastOrdinal_ = a;
        SheetRow& row = add(SheetRow::Type::Item);
        row.a = a;
        row.b = b;
        row.quantity = item.quantity;
        // A missing quantity is written as a default Decimal, which column C shows as 0 according
        // to the loss text.
        if (!row.quantity) {
            note(Loss::NoQuantity, sheetRow);
            row.quantity = Decimal();
        }
        row.d = cellText(item.unit).trimmed();
        if (row.d.isEmpty()) {
            note(Loss::NoUnit, sheetRow);
            row.d = QStringLiteral(" ");
        }
        // Column E gets the group number for any choice. Only alternatives are counted, per group
        // in sheet order. For example, alternatives of group 1 with serials 1 and 3 are counted 1
        // and 2, so the second is noted. Serial 0 is never checked.
        if (item.choice != tender::Choice::None && item.alternativeGroup > 0) {
            row.e = QString::number(item.alternativeGroup);
            if (item.choice == tender::Choice::Alternative) {
                const int serial = ++alternatives_[item.alternativeGroup];
                if (item.alternativeSerial != 0 && item.alternativeSerial != serial)
                    note(Loss::AlternativeSerial, sheetRow);
            }
        }
        row.unitPrice = item.unitPrice;
        row.total = item.total;
        lastRow_ = SheetRow::Type::Item;

        // Empty paragraphs between others are blank lines of the text: they
        // stay, as empty text rows; before the first and after the last
        // text they carry nothing.
        const QStringList& paragraphs = item.longText;
        // Example: paragraphs {"", "a", "", "b", ""} give three text rows: "a", an empty row and
        // "b".
        qsizetype first = 0;
        qsizetype last = paragraphs.size() - 1;
        while (first <= last && d83::trimControls(paragraphs[first]).isEmpty())
            ++first;
        while (last >= first && d83::trimControls(paragraphs[last]).isEmpty())
            --last;
        for (qsizetype i = first; i <= last; ++i) {
            const QString text = cellText(paragraphs[i]);
            if (d83::trimControls(text).isEmpty()) {
                add(SheetRow::Type::Text);
                continue;
            }
            // Such a paragraph is still written. It is only noted, because the run passes over it.
            if (d83::isLongTextSkipped(d83::trimControls(text)))
                note(Loss::SkippedLongText, nextRow_);
            for (const QString& piece : pieces(text)) {
                SheetRow& textRow = add(SheetRow::Type::Text);
                textRow.b = piece;
            }
        }
    }

    // Before the first item, when packing: the paragraph joins the text
    // of the row being filled while it fits.
    void packParagraph(const QString& text)
    {
        // The first row of packing is kept for the finding, even after flushes have moved nextRow_
        // on.
        if (packedRow_ == 0)
            packedRow_ = nextRow_;
        for (const QString& piece : cellPieces(text)) {
            // Pieces join with a single blank. A piece that would push the row past the cell limit
            // first writes out the row being filled.
            if (!packed_.isEmpty() && packed_.size() + 1 + piece.size() > kMostCellCharacters)
                flushPacked();
            if (!packed_.isEmpty())
                packed_ += QLatin1Char(' ');
            packed_ += piece;
        }
    }

    void flushPacked()
    {
        if (packed_.isEmpty())
            return;
        // Noted once for each packed row written, all at the first packed row.
        note(Loss::PackedRemarks, packedRow_);
        QString text;
        // The swap empties packed_, so the next paragraph starts a new row.
        std::swap(text, packed_);
        SheetRow& row = add(SheetRow::Type::Remark);
        row.a = QStringLiteral("H");
        row.b = text;
        lastRow_ = SheetRow::Type::Remark;
    }

    // A paragraph as the cells of one or more rows.
    QStringList pieces(const QString& text)
    {
        // A paragraph that fits gives one piece and no note. A longer one is noted once, however
        // many pieces it makes.
        if (text.size() <= kMostCellCharacters)
            return {text};
        note(Loss::SplitParagraph, nextRow_);
        return cellPieces(text);
    }

    // Above the first position the run writes only the first block of "H"
    // rows and the group it finds nearest above (with the groups enclosing
    // it); everything else there is named.
    void checkAboveFirstPosition()
    {
        // Without any item there is no first position, so nothing above it is checked.
        const int first = layout_.firstPositionRow;
        if (first == 0)
            return;
        // Only the first contiguous run of remark rows between the headline and the first position
        // is taken. Every remark row after a non-remark row is noted.
        bool inFirstBlock = false;
        bool blockSeen = false;
        for (const SheetRow& row : layout_.rows) {
            if (row.sheetRow <= kHeadingLineRow || row.sheetRow >= first)
                continue;
            if (row.type == SheetRow::Type::Remark) {
                if (!blockSeen) {
                    blockSeen = true;
                    inFirstBlock = true;
                }
                if (!inFirstBlock)
                    note(Loss::RemarkAboveFirst, row.sheetRow);
            } else {
                inFirstBlock = false;
            }
        }
        // The headings that enclose the first position: the last heading of
        // each depth up to the first item's.
        std::vector<int> enclosing;
        for (const HeadingRow& heading : headingRows_) {
            if (heading.sheetRow >= first)
                break;
            // Cutting to depth - 1 before pushing keeps the last heading of each depth on the
            // current path. Example: headings at depth 1 (row 10), depth 2 (row 11) and depth 1
            // (row 20) leave [20], so rows 10 and 11 are noted.
            enclosing.resize(size_t(heading.depth - 1));
            enclosing.push_back(heading.sheetRow);
        }
        // Headings deeper than the first item do not enclose it.
        enclosing.resize(std::min(enclosing.size(), size_t(firstItemDepth_)));
        for (const HeadingRow& heading : headingRows_) {
            if (heading.sheetRow >= first)
                break;
            if (std::find(enclosing.begin(), enclosing.end(), heading.sheetRow) == enclosing.end())
                note(Loss::HeadingAboveFirst, heading.sheetRow);
        }
        // The run's search for the first group: the nearest row above the
        // first position with an ordinal number and "LV-Gruppe" in the first
        // 60 characters of column B.
        const int wanted = enclosing.empty() ? 0 : enclosing.back();
        for (auto row = layout_.rows.rbegin(); row != layout_.rows.rend(); ++row) {
            if (row->sheetRow >= first || row->sheetRow < 2)
                continue;
            // Entry rows count too when they have a label, which is why entry() drops the label of
            // a value that names a group. Closing rows do not match, because their title has no
            // group word.
            if (!row->a.isEmpty() && namesGroup(row->b.left(60))) {
                if (row->sheetRow != wanted)
                    note(Loss::OtherFirstGroup, row->sheetRow);
                break;
            }
        }
    }

    void reportHeaderLosses()
    {
        const tender::Header& header = tender_.header;
        // The client address is placed at row 3, the short name at row 1, and the other header
        // losses at no row.
        if (!header.client.address.isEmpty())
            note(Loss::ClientAddress, 3);
        if (!header.bidder.address.isEmpty())
            note(Loss::BidderAddress);
        // The request writers give the short name as the first 20
        // characters of the LV information; only another one is lost.
        if (!header.lvName.isEmpty() && header.lvName != header.lvInfo.left(20).trimmed())
            note(Loss::BoQName, 1);
        for (const tender::BreakdownLevel& level : tender_.breakdown.levels) {
            if (!level.label.isEmpty()) {
                // Noted once, however many levels have labels.
                note(Loss::LevelNames);
                break;
            }
        }
        const tender::OfferTotals& offer = tender_.offer;
        // Any of the six offer values being set is enough.
        if (offer.net || offer.discountPercent || offer.discountAmount || offer.netAfterDiscount || offer.vatAmount || offer.gross)
            note(Loss::OfferTotals);
    }

    struct HeadingRow {
        int sheetRow;
        int depth;
        // The ordinal parts of the group and the groups enclosing it.
        std::vector<QString> path;
    };

    const tender::Tender& tender_;
    QString sourceName_;
    // Whether remarks before the first item are packed into as few rows as possible.
    bool pack_ = false;
    // The text of the packed row being filled. It is empty when no packed row is open.
    QString packed_;
    // The row where packing began, for the finding, or 0 before any packing.
    int packedRow_ = 0;
    // Where the walk stands, for the message when the sheet is full.
    QString place_ = QStringLiteral("den Angaben zum Leistungsverzeichnis");
    // The last item's ordinal, for naming the place of a remark that follows it.
    QString lastOrdinal_;
    SheetLayout layout_;
    std::array<Tally, size_t(Loss::Count)> tallies_{};
    int nextRow_ = kFirstEntryRow;
    // The depth of the last heading, lowered by a closing row. An item shallower than this first
    // gets a closing row.
    int depth_ = 0;
    // The depth of the first item, used to cut the enclosing headings above it.
    int firstItemDepth_ = 0;
    // The kind of the last heading, item or remark row. Text and closing rows leave it unchanged.
    // It starts as Headline so that a first remark is never taken as joined.
    SheetRow::Type lastRow_ = SheetRow::Type::Headline;
    std::vector<HeadingRow> headingRows_;
    // Counts the alternatives seen in each group, in sheet order, for comparison with their
    // serials.
    QHash<int, int> alternatives_; // group number -> alternatives so far
};

} // namespace

QString kindCode(tender::ItemKind kind)
{
    // A normal item gets no code, and each other kind gets one of the codes named in the loss
    // texts.
    switch (kind) {
    case tender::ItemKind::Normal:
        return QString();
    case tender::ItemKind::ContingencyWithoutTotal:
        return QStringLiteral("NEN");
    case tender::ItemKind::ContingencyWithTotal:
        return QStringLiteral("NMN");
    case tender::ItemKind::Base:
        return QStringLiteral("GNN");
    case tender::ItemKind::Alternative:
        return QStringLiteral("ANN");
    case tender::ItemKind::LumpSum:
        return QStringLiteral("NNL");
    }
    return QString();
}

SheetLayout layOut(const tender::Tender& tender, const QString& sourceName)
{
    // The first pass lays out every remark row by row.
    SheetLayout layout = Layouter(tender, sourceName).run();
    // The run takes the first position from row 65000 at the latest: a
    // long preamble of remarks is packed so that the items come first.
    if (layout.firstPositionRow > d83::TenderEntries::kFirstRowMax)
        layout = Layouter(tender, sourceName, true).run();
    return layout;
}

} // namespace workbook
