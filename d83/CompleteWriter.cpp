/*
 * Writes a whole tender as numbered fixed-width records: header records 00 to 08, then the bill of
 * quantities in its stored order, then trailer 99 with the VAT rate and the position count. Each
 * group is wrapped in records 11, 12 and 31, each item becomes 21, 25 and 26, and each remark
 * becomes 20 and 26. Writer counts lines through a NumberedSink and sets the sink's origin before
 * each record, so the observer can tie every line to a sheet row. A cut, dropped or replaced value
 * adds a warning finding to the result and the writing goes on. unwritableOrdinal walks the same
 * tree with an OzFieldFit and reports the first item number the breakdown cannot hold.
 */
#include "d83/CompleteWriter.h"

#include "d83/Fields.h"
#include "d83/RecordLine.h"
#include "d83/RunFindings.h"
#include "d83/TextBreak.h"
#include "platform/CodePage.h"
#include "platform/TextChars.h"
#include "tender/OrdinalBreakdown.h"

namespace d83 {

// Each level adds its length in one letter: group levels (Lot or Level) take the digits 1, 2 and
// so on in order, the item takes P and the index takes I. The result is cut to nine and padded
// with '0'. For example, levels Level 1, Level 2, Item 3 and Index 1 give "122PPPI", which becomes
// "122PPPI00".
QString ozMask(const tender::Breakdown& breakdown)
{
    constexpr int kMaskPlaces = 9;
    QString mask;
    int group = 0;
    for (const tender::BreakdownLevel& level : breakdown.levels) {
        QChar place;
        switch (level.type) {
        case tender::BreakdownLevel::Type::Lot:
        case tender::BreakdownLevel::Type::Level:
            place = QChar(u'1' + group++);
            break;
        case tender::BreakdownLevel::Type::Item:
            place = u'P';
            break;
        case tender::BreakdownLevel::Type::Index:
            place = u'I';
            break;
        }
        // A negative length adds no places.
        mask += QString(std::max(level.length, 0), place);
    }
    mask.truncate(kMaskPlaces);
    return mask.leftJustified(kMaskPlaces, QLatin1Char('0'));
}

// Choice, provision and lump sum each set one letter and otherwise leave N. An alternative
// lump-sum position with provision WithTotal gives "AML", and a plain position gives "NNN".
QByteArray kindLetters(const tender::Item& item)
{
    QByteArray letters("NNN");
    if (item.choice == tender::Choice::Alternative)
        letters[0] = 'A';
    else if (item.choice == tender::Choice::Base)
        letters[0] = 'G';
    if (item.provision == tender::Provision::WithoutTotal)
        letters[1] = 'E';
    else if (item.provision == tender::Provision::WithTotal)
        letters[1] = 'M';
    if (item.lumpSum)
        letters[2] = 'L';
    return letters;
}

namespace {

constexpr int kOzWidth = 9;
constexpr int kTitleWidth = 40;
constexpr int kMostTitleRecords = 9;
constexpr int kShortTextWidth = 70;
constexpr int kLineWidth = 55;
constexpr int kMostTextRecords = 999;
constexpr int kUnitWidth = 4;
constexpr int kLvInfoWidth = 40;
constexpr int kNameWidth = 60;
constexpr long long kLargestQuantity = 99'999'999'999LL; // thousandths: 8 places before the comma

// Numbers the lines as they go out and tells the observer about each.
class NumberedSink : public LineSink {
public:
    // `origin` is public so Writer can set it before each record; the observer receives it with
    // each line.
    NumberedSink(LineSink& output, CompleteObserver* observer) : output_(output), observer_(observer) {}

    // The line goes out before the count rises, so lineWritten gets the 1-based number of the line
    // just written.
    void writeLine(QByteArrayView line) override
    {
        output_.writeLine(line);
        ++lines_;
        if (observer_)
            observer_->lineWritten(lines_, line, origin);
    }

    // The number of the next line.
    int next() const { return lines_ + 1; }
    int lines() const { return lines_; }

    tender::Origin origin;

private:
    LineSink& output_;
    CompleteObserver* observer_;
    int lines_ = 0;
};

// The ordinal number of an item as the tender writes it.
QString ordinalOf(const tender::Item& item)
{
    // A trimmed ordinal wins; when it is empty, the parts are joined with points, so ["1","2","3"]
    // gives "1.2.3".
    const QString ordinal = item.ordinal.trimmed();
    return ordinal.isEmpty() ? item.ordinalParts.join(QLatin1Char('.')) : ordinal;
}

class Writer {
public:
    Writer(const tender::Tender& tender, LineSink& output, CompleteObserver* observer)
        : tender_(tender), sink_(output, observer), observer_(observer)
    {
    }

    // The trailer must come last: it writes positionCount, which grows only while the entries are
    // written.
    CompleteResult run()
    {
        writeHeader();
        writeEntries(tender_.boq, 0, QString(), QString(), {});
        writeTrailer();
        result_.lineCount = sink_.lines();
        return std::move(result_);
    }

private:
    // Each record is numbered with the line it will occupy, which is the sink's next line.
    void write(const RecordLine& record) { record.writeTo(sink_, sink_.next()); }

    // Every finding is a warning. A fileLine of 0 marks a finding with no record of its own in the
    // file.
    void tell(const tender::Origin& origin, const char* recordType, int fileLine, const QString& text)
    {
        tender::Finding finding;
        finding.severity = tender::Severity::Warning;
        finding.sheetRow = origin.sheetRow;
        finding.fileLine = fileLine;
        finding.recordType = QString::fromLatin1(recordType);
        finding.text = text;
        result_.findings.push_back(std::move(finding));
    }

    void tellMissingCharacters(const tender::Origin& origin, const char* recordType, int fileLine, const QString& text)
    {
        const QString warning = missingCharactersText(text);
        if (!warning.isEmpty())
            tell(origin, recordType, fileLine, warning);
    }

    // A header text of `width` columns: cut and missing characters told.
    QByteArray headerField(const QString& text, int width, const char* recordType, const QString& name)
    {
        // The line is taken before the record is written, so the finding names the record this
        // field goes into.
        const int line = sink_.next();
        if (platform::charCount(text) > width)
            tell({}, recordType, line,
                 QStringLiteral("%1 ist länger als %2 Zeichen; geschrieben sind die ersten %2.").arg(name).arg(width));
        // Only the part that is written is checked for characters the code page lacks.
        tellMissingCharacters({}, recordType, line, platform::leftChars(text, width));
        return textField(text, width);
    }

    void writeHeader()
    {
        const tender::Header& h = tender_.header;
        sink_.origin = {};
        // Without a breakdown, the mask is read from the first item's number, as the classic
        // layout does.
        QString mask = ozMask(tender_.breakdown);
        if (tender_.breakdown.levels.empty())
            mask = oz_schema(firstOrdinal(tender_.boq));
        groupLevels_ = 0;
        for (const QChar c : mask) {
            if (c >= u'1' && c <= u'9')
                groupLevels_ = std::max(groupLevels_, c.unicode() - u'0');
        }
        write(RecordLine("00").blanks(8).add("83").add("L").blanks(49).add(plainField(mask, kOzWidth)).add("90").blanks(1));
        // Readers take columns 43-50 as the date of the bill of quantities
        // and 51-58 as the bid-opening date, both as TT.MM.JJ.
        const QDate date = h.lvDate.isValid() ? h.lvDate : h.fileDate;
        write(RecordLine("01")
                  .add(headerField(h.lvInfo, kLvInfoWidth, "01", QStringLiteral("Die LV-Information")))
                  .add(plainField(date.toString(QStringLiteral("dd.MM.yy")), 8))
                  .blanks(8)
                  .blanks(16));
        write(RecordLine("02").add(headerField(h.project, kNameWidth, "02", QStringLiteral("Der Projektname"))).blanks(12));
        write(RecordLine("03").add(headerField(h.client.name, kNameWidth, "03", QStringLiteral("Der Name des Auftraggebers"))).blanks(12));
        write(RecordLine("08")
                  .add(textField(h.currencyCode, 6))
                  .add(headerField(h.currencyName, 50, "08", QStringLiteral("Der Name der Währung")))
                  .blanks(16));
    }

    static QString firstOrdinal(const tender::Level& root)
    {
        QString first;
        // The walk visits every item, but only the first nonempty ordinal is kept; items without a
        // number are passed over.
        tender::forEachItem(root, [&first](const tender::Item& item, const std::vector<const tender::Level*>&) {
            if (first.isEmpty())
                first = ordinalOf(item);
        });
        return first;
    }

    // The children of `level` (at `depth`: 0 the root) in their order.
    // `oz` is the group's OZ without points, `ordinal` with them.
    void writeEntries(const tender::Level& level, int depth, const QString& oz, const QString& ordinal, const QStringList& parts)
    {
        // Each entry holds a type and an index into the matching vector. Groups are written one
        // level deeper, while items and remarks stay at this depth.
        for (const tender::Level::Entry& entry : level.order) {
            switch (entry.type) {
            case tender::Level::EntryType::Level:
                writeGroup(level.levels[size_t(entry.index)], depth + 1, oz, ordinal, parts);
                break;
            case tender::Level::EntryType::Item:
                writeItem(level.items[size_t(entry.index)], depth);
                break;
            case tender::Level::EntryType::Remark:
                writeRemark(level.remarks[size_t(entry.index)]);
                break;
            }
        }
    }

    void writeGroup(const tender::Level& group, int depth, const QString& parentOz, const QString& parentOrdinal,
                    const QStringList& parentParts)
    {
        // The group's part loses its points, so `oz` holds digits only: a parent oz "1" and a part
        // "02" give oz "102" and ordinal "1.02".
        QString part = group.ordinalPart.trimmed();
        part.remove(QLatin1Char('.'));
        const QString oz = parentOz + part;
        const QString ordinal = parentOrdinal.isEmpty() ? part : parentOrdinal + QLatin1Char('.') + part;
        const QStringList parts = parentParts + QStringList{part};
        sink_.origin = group.origin;
        // A group deeper than the mask's group levels writes no records 11, 12 or 31, so its
        // finding has fileLine 0. Its children are still written: its items count at this same
        // depth, and its nested groups go one deeper.
        if (depth > groupLevels_) {
            tell(group.origin, "11", 0,
                 QStringLiteral("Die Gruppe „%1“ liegt tiefer als die %2 Gruppenstufen der Ordnungszahlen; sie hat keinen Satz 11, ihr "
                                "Titel „%3“ fehlt in der Datei.")
                     .arg(ordinal)
                     .arg(groupLevels_)
                     .arg(group.title));
            writeEntries(group, depth, oz, ordinal, parts);
            return;
        }
        // The parts are placed by the breakdown first. Only when that fails does make_posnr take
        // the digits, with a finding when there are more than nine.
        QString ozField = placedOz(parts);
        if (ozField.isEmpty()) {
            if (platform::charCount(oz) > kOzWidth)
                tell(group.origin, "11", sink_.next(),
                     QStringLiteral("Die Ordnungszahl „%1“ hat mehr als 9 Stellen; geschrieben sind die ersten 9.").arg(ordinal));
            ozField = make_posnr(oz);
        }
        write(RecordLine("11").add(plainField(ozField, kOzWidth)).add("N").blanks(62));
        writeTitle(group, ordinal);
        writeEntries(group, depth, oz, ordinal, parts);
        // The children changed the origin, so it is reset to make record 31 count for the group
        // again.
        sink_.origin = group.origin;
        write(RecordLine("31").add(plainField(ozField, kOzWidth)).blanks(63));
    }

    // The whole title in records 12 of up to 40 characters (columns 3-42,
    // where readers look), at most nine.
    void writeTitle(const tender::Level& group, const QString& ordinal)
    {
        // An empty title still writes one blank record 12, and a title longer than nine records is
        // cut after the ninth.
        QStringList pieces = breakAtWords(group.title, kTitleWidth);
        if (pieces.isEmpty()) {
            tell(group.origin, "12", sink_.next(),
                 QStringLiteral("Die Gruppe „%1“ hat keine Überschrift; ihr Satz 12 bleibt leer.").arg(ordinal));
            pieces << QString();
        }
        if (pieces.size() > kMostTitleRecords) {
            tell(group.origin, "12", sink_.next(),
                 QStringLiteral("Der Gruppentitel braucht mehr als %1 Sätze 12 zu 40 Zeichen; der Rest fehlt in der Datei.")
                     .arg(kMostTitleRecords));
            pieces = pieces.mid(0, kMostTitleRecords);
        }
        // Missing characters are checked only in the records that are kept, joined with blanks.
        tellMissingCharacters(group.origin, "12", sink_.next(), pieces.join(QLatin1Char(' ')));
        for (const QString& piece : std::as_const(pieces))
            write(RecordLine("12").add(textField(piece, kTitleWidth)).blanks(72 - kTitleWidth));
    }

    // Columns 24-34: the quantity in thousandths, zero-padded.
    QByteArray quantityField(const tender::Item& item, int line)
    {
        // An item without a quantity writes eleven zeros and adds no finding.
        if (!item.quantity)
            return numberField(0, 11);
        const tender::Decimal quantity = *item.quantity;
        if (!quantity.fitsPlaces(3))
            tell(item.origin, "21", line,
                 QStringLiteral("Die Menge „%1“ ist auf drei Nachkommastellen gerundet.").arg(quantity.toShortString(QLatin1Char(','))));
        // For example, 12.3456 rounds to 12.346, whose millionths, 12,346,000, divided by 1000
        // give 12346.
        const long long thousandths = quantity.rounded(3).millionths() / 1000;
        // A negative quantity, or one with more than eight places before the comma, writes zeros
        // with a finding instead.
        if (thousandths < 0 || thousandths > kLargestQuantity) {
            tell(item.origin, "21", line,
                 QStringLiteral("Die Menge „%1“ passt nicht in das Mengenfeld (nicht negativ, höchstens 8 Stellen vor dem Komma); dort "
                                "stehen Nullen.")
                     .arg(quantity.toShortString(QLatin1Char(','))));
            return numberField(0, 11);
        }
        return numberField(thousandths, 11);
    }

    // Columns 15-18 of a base or alternative position: its group (15-17) and
    // its number within the group (18; 0 for the base position), as
    // ALNGroupNo and ALNSerNo of the XML.
    QByteArray groupNumberField(const tender::Item& item, const QByteArray& kind, int line)
    {
        // A position that is neither base nor alternative gets four blanks and no finding. A base
        // position always gets serial 0, whatever its stored serial.
        if (item.choice == tender::Choice::None)
            return QByteArray(4, ' ');
        const int serial = item.choice == tender::Choice::Alternative ? item.alternativeSerial : 0;
        // The group takes three places (1 to 999) and the serial one place (0 to 9); anything
        // outside leaves the four columns blank with a finding.
        if (item.alternativeGroup >= 1 && item.alternativeGroup <= 999 && serial >= 0 && serial <= 9)
            return numberField(item.alternativeGroup, 3) + numberField(serial, 1);
        tell(item.origin, "21", line,
             item.alternativeGroup < 1
                 ? QStringLiteral("Die %1-Position hat keine Gruppennummer; Spalten 15-18 bleiben leer.").arg(QString::fromLatin1(kind))
                 : QStringLiteral("Die %1-Position hat die Gruppe %2 und die Nummer %3; Spalten 15-17 fassen Gruppen bis 999, Spalte 18 "
                                  "Nummern bis 9. Spalten 15-18 bleiben leer.")
                       .arg(QString::fromLatin1(kind))
                       .arg(item.alternativeGroup)
                       .arg(serial));
        return QByteArray(4, ' ');
    }

    // The OZ field of a number whose parts stand by the breakdown (the
    // group parts, then the item part and the index), each right-aligned in
    // its level's places; empty where the parts do not fit the breakdown.
    QString placedOz(const QStringList& parts) const
    {
        // Without a breakdown there is nothing to place, so the callers fall back to make_posnr.
        if (tender_.breakdown.levels.empty())
            return QString();
        return tender::ozField(tender_.breakdown, parts);
    }

    QString itemOz(const tender::Item& item) const
    {
        // The parts left over after the group levels must be the item part alone, or the item part
        // and an index when the breakdown has one. With two group levels, ["1","2","30"]
        // qualifies, and ["1","2","30","a"] qualifies only with an index.
        const qsizetype own = item.ordinalParts.size() - tender_.breakdown.groupLevels();
        if (own != 1 && !(own == 2 && tender_.breakdown.hasIndex()))
            return QString();
        return placedOz(item.ordinalParts);
    }

    void writeItem(const tender::Item& item, int depth)
    {
        sink_.origin = item.origin;
        // Record 21's line number, taken before it is written, labels every finding of this item
        // up to the short text.
        const int line = sink_.next();
        const QString ordinal = ordinalOf(item);
        QString ozField = itemOz(item);
        if (ozField.isEmpty()) {
            // The digit count without points serves only the warning; make_posnr receives the
            // ordinal with its points.
            QString digits = ordinal;
            digits.remove(QLatin1Char('.'));
            if (platform::charCount(digits) > kOzWidth)
                tell(item.origin, "21", line,
                     QStringLiteral("Die Ordnungszahl „%1“ hat mehr als 9 Stellen; geschrieben sind die ersten 9.").arg(ordinal));
            ozField = make_posnr(ordinal);
        }
        // A position shallower than the group levels is still written, with a finding.
        if (depth < groupLevels_)
            tell(item.origin, "21", line,
                 depth == 0
                     ? QStringLiteral("Die Position „%1“ steht in keiner Gruppe, obwohl die Ordnungszahlen %2 Gruppenstufen haben.")
                           .arg(ordinal)
                           .arg(groupLevels_)
                     : QStringLiteral("Die Position „%1“ steht in einer Gruppe der Stufe %2, die Ordnungszahlen haben %3 Gruppenstufen.")
                           .arg(ordinal)
                           .arg(depth)
                           .arg(groupLevels_));
        const QByteArray kind = kindLetters(item);
        const QString unit = item.unit.trimmed();
        if (platform::charCount(unit) > kUnitWidth)
            tell(item.origin, "21", line,
                 QStringLiteral("Die Einheit „%1“ ist länger als 4 Zeichen; geschrieben sind die ersten 4.").arg(unit));
        tellMissingCharacters(item.origin, "21", line, platform::leftChars(unit, kUnitWidth));
        write(RecordLine("21")
                  .add(plainField(ozField, kOzWidth))
                  .add(kind)
                  .add(groupNumberField(item, kind, line))
                  .blanks(5)
                  .add(quantityField(item, line))
                  .add(textField(unit, kUnitWidth))
                  .blanks(36));
        // The count rises once per record 21, and the trailer writes the total.
        ++result_.positionCount;
        if (observer_)
            observer_->itemWritten(item, line);
        const QString shortText = writeShortText(item, ordinal);
        // Without a long text, the whole short text is written again as records 26, so none of it
        // is lost.
        writeTexts(item.longText.isEmpty() ? QStringList{shortText} : item.longText, item.origin);
    }

    // Record 25; returns the short text (a stand-in where the item has none).
    QString writeShortText(const tender::Item& item, const QString& ordinal)
    {
        const int line = sink_.next();
        // Blanks are collapsed before the empty test, so an all-blank short text also gets
        // "Position <ordinal>".
        QString shortText = collapseBlanks(item.shortText);
        if (shortText.isEmpty()) {
            shortText = QStringLiteral("Position %1").arg(ordinal);
            tell(item.origin, "25", line, QStringLiteral("Die Position hat keinen Text; als Kurztext steht „%1“.").arg(shortText));
        }
        // Only the first 70-character piece goes into record 25.
        const QStringList pieces = breakAtWords(shortText, kShortTextWidth);
        // Without a long text the whole short text follows as records 26.
        if (pieces.size() > 1 && !item.longText.isEmpty())
            tell(item.origin, "25", line,
                 QStringLiteral("Der Kurztext ist länger als %1 Zeichen; Satz 25 hält „%2“, der Rest fehlt in der Datei.")
                     .arg(kShortTextWidth)
                     .arg(pieces.front()));
        tellMissingCharacters(item.origin, "25", line, pieces.front());
        write(RecordLine("25").add(textField(pieces.front(), kShortTextWidth)).blanks(2));
        return shortText;
    }

    // Records 26: each paragraph broken at blanks into lines of at most 55
    // characters (a longer word is cut), at most 999 lines.
    void writeTexts(const QStringList& paragraphs, const tender::Origin& origin)
    {
        // `written` counts across all paragraphs, so the 999-line limit covers the whole text.
        // Reaching it adds one finding and drops everything after, later paragraphs included.
        int written = 0;
        for (const QString& paragraph : paragraphs) {
            const QStringList pieces = breakAtWords(paragraph, kLineWidth);
            // A paragraph that breaks into no pieces writes nothing and is not checked.
            if (pieces.isEmpty())
                continue;
            tellMissingCharacters(origin, "26", sink_.next(), paragraph);
            for (const QString& piece : pieces) {
                if (written == kMostTextRecords) {
                    tell(origin, "26", sink_.next(),
                         QStringLiteral("Der Langtext hat mehr als %1 Zeilen; die weiteren fehlen in der Datei.").arg(kMostTextRecords));
                    return;
                }
                write(RecordLine("26").blanks(3).add(textField(piece, kLineWidth)).blanks(14));
                ++written;
            }
        }
    }

    // Record 20 and the remark's lines; a remark without text writes nothing.
    void writeRemark(const tender::Remark& remark)
    {
        // The outline comes first, then the paragraphs; blank ones are dropped, and the kept ones
        // go out as they are, without collapsed blanks.
        QStringList paragraphs;
        if (!collapseBlanks(remark.outline).isEmpty())
            paragraphs << remark.outline;
        for (const QString& paragraph : remark.paragraphs) {
            if (!collapseBlanks(paragraph).isEmpty())
                paragraphs << paragraph;
        }
        if (paragraphs.isEmpty())
            return;
        sink_.origin = remark.origin;
        // Record 20 is a blank marker line, and the remark's text follows as records 26.
        write(RecordLine("20").blanks(72));
        writeTexts(paragraphs, remark.origin);
    }

    void writeTrailer()
    {
        sink_.origin = {};
        const tender::Header& h = tender_.header;
        // The rate in hundredths of a percent: 19 gives 1900, 7 gives 0700.
        const long long vat = h.vatPercent ? h.vatPercent->roundedCents() : 0;
        // The last five columns hold the number of records 21 written.
        write(RecordLine("99").blanks(19).add(numberField(vat, 4)).blanks(44).add(numberField(result_.positionCount, 5)));
    }

    const tender::Tender& tender_;
    NumberedSink sink_;
    CompleteObserver* observer_;
    CompleteResult result_;
    int groupLevels_ = 0;
};

} // namespace

namespace {

// One OzFieldFit takes every item number in document order, and the walk stops at the first number
// it refuses. Group numbers are not passed to it.
class OrdinalFit {
public:
    explicit OrdinalFit(const tender::Tender& tender) : tender_(tender), fit_(tender.breakdown) {}

    std::optional<UnwritableOrdinal> run()
    {
        // Without a breakdown nothing is checked, and the writer writes every number through
        // make_posnr.
        if (tender_.breakdown.levels.empty())
            return std::nullopt;
        visit(tender_.boq, {});
        return found_;
    }

private:
    bool fits(const QStringList& parts, const QString& ordinal, const tender::Origin& origin)
    {
        if (fit_.take(parts))
            return true;
        found_ = UnwritableOrdinal{ordinal, origin, fit_.problem()};
        return false;
    }

    // Returns false as soon as `found_` is set, so every enclosing call stops too.
    bool visit(const tender::Level& level, const QStringList& path)
    {
        const int groups = tender_.breakdown.groupLevels();
        for (const tender::Level::Entry& entry : level.order) {
            if (entry.type == tender::Level::EntryType::Level) {
                const tender::Level& child = level.levels[size_t(entry.index)];
                // A heading's own number is fitted with a finding by the
                // writer (record 11); the numbers of its items are checked.
                if (!visit(child, path + QStringList{child.ordinalPart.trimmed()}))
                    return false;
            } else if (entry.type == tender::Level::EntryType::Item) {
                const tender::Item& item = level.items[size_t(entry.index)];
                // Items without number parts are skipped.
                if (item.ordinalParts.isEmpty())
                    continue;
                const qsizetype own = item.ordinalParts.size() - groups;
                // The same count rule as itemOz: one own part, or two when the breakdown has an
                // index.
                if (own < 1 || own > (tender_.breakdown.hasIndex() ? 2 : 1)) {
                    found_ = UnwritableOrdinal{ordinalOf(item), item.origin,
                                               QStringLiteral("sie hat %1 Stufen, die Gliederung %2")
                                                   .arg(item.ordinalParts.size())
                                                   .arg(tender_.breakdown.levels.size())};
                    return false;
                }
                if (!fits(item.ordinalParts, ordinalOf(item), item.origin))
                    return false;
            }
        }
        return true;
    }

    const tender::Tender& tender_;
    tender::OzFieldFit fit_;
    std::optional<UnwritableOrdinal> found_;
};

} // namespace

std::optional<UnwritableOrdinal> unwritableOrdinal(const tender::Tender& tender)
{
    return OrdinalFit(tender).run();
}

// A new Writer runs for each call, so line numbers, counts and findings start fresh.
CompleteResult writeComplete(const tender::Tender& tender, LineSink& output, CompleteObserver* observer)
{
    return Writer(tender, output, observer).run();
}

} // namespace d83
