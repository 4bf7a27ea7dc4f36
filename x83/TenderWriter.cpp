/*
 * Writes a tender as a GAEB DA XML document for the award phase, with DP 83, to a device, and
 * returns its warnings. Writer::run emits GAEBInfo, PrjInfo and Award in the schema's order. Award
 * holds the owner's text and the BoQ: BoQInfo with its breakdown, then bodies that hold categories
 * down to the breakdown's group levels and items below them. Every output byte passes through
 * LineCounter, so each finding and each written item can name its line. Texts that are too long,
 * characters that XML does not allow, and ordinals the schema cannot hold are cut, replaced or
 * fitted, and each such change adds a finding. A failed write throws EInOutError.
 */
#include "x83/TenderWriter.h"

#include "platform/Errors.h"
#include "platform/TextChars.h"
#include "x83/BoQBuilder.h"
#include "x83/DocumentWriter.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <algorithm>

namespace x83 {
namespace {

// Lengths and numbers the schema allows.
constexpr int kBoQNameLength = 20;
constexpr int kUnitLength = 4;
constexpr int kBreakdownLabelLength = 40;
constexpr int kBoQLabelLength = 60;
constexpr int kProjectLength = 100;
// Qty holds 11 digits, three of them after the point: 99,999,999.999.
constexpr std::int64_t kLargestQuantityMillionths = 99'999'999'999'000LL;
// Upper bounds for ALNGroupNo and ALNSerNo, enforced in alternativeNumbers.
constexpr int kLargestAlternativeGroup = 999;
constexpr int kLargestAlternativeSerial = 9;

// XML 1.0's Char production on code points: tab, LF and CR are allowed, other controls are not,
// nor are the surrogates D800–DFFF or FFFE/FFFF. For example, 0x0B (vertical tab) yields false.
bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether every character may stand in an XML document (the common case,
// checked without building anything).
bool plainXmlText(QStringView text)
{
    // Walks UTF-16 code units. A well-formed surrogate pair always encodes a code point from 10000
    // to 10FFFF, which XML allows; a lone surrogate or a forbidden control returns false.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Fast path for the usual characters: everything from the blank up to the start of the
        // surrogates.
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0xE000 && c <= 0xFFFD))
            continue;
        // A high surrogate directly followed by a low one: both units are skipped together.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// Passes the document on to the device and counts its lines, so that
// findings and items can name the line they stand on.
class LineCounter : public QIODevice {
public:
    // Unbuffered, so each write from the XML writer reaches writeData at once instead of waiting
    // in a QIODevice buffer, and line() matches what has been passed on.
    explicit LineCounter(QIODevice& target) : target_(target) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    // The line the next byte goes to (from 1).
    int line() const { return lines_; }

protected:
    // Write-only device: reading is not supported.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        // Only bytes the target accepted are counted; on a short write only their newlines add to
        // the line.
        const qint64 written = target_.write(data, length);
        if (written > 0)
            lines_ += int(std::count(data, data + written, '\n'));
        return written;
    }

private:
    QIODevice& target_;
    int lines_ = 1;
};

// The trimmed ordinal, or the parts joined with dots when it is blank: parts {"01","02","0010"}
// give "01.02.0010".
QString ordinalOf(const tender::Item& item)
{
    const QString ordinal = item.ordinal.trimmed();
    return ordinal.isEmpty() ? item.ordinalParts.join(QLatin1Char('.')) : ordinal;
}

class Writer {
public:
    // xml_ writes into counter_, which forwards to the device. counter_ is declared before xml_,
    // so it exists by the time xml_ takes its address. groupLengths_ gets the lengths of the Lot
    // and Level breakdown levels in breakdown order; writeZeroCategories indexes it by depth up to
    // groupLevels_.
    Writer(const tender::Tender& tender, QIODevice& device, const WriteOptions& options, ItemObserver* observer)
        : tender_(tender), device_(device), options_(options), observer_(observer), counter_(device), xml_(&counter_)
    {
        xml_.setAutoFormatting(options.indent);
        groupLevels_ = tender.breakdown.groupLevels();
        for (const tender::BreakdownLevel& level : tender.breakdown.levels) {
            if (level.type == tender::BreakdownLevel::Type::Lot || level.type == tender::BreakdownLevel::Type::Level)
                groupLengths_.push_back(level.length);
        }
    }

    // Builds the whole document in one pass. findings_ is moved out at the end, so each Writer
    // runs once.
    tender::Findings run()
    {
        xml_.writeStartDocument();
        xml_.writeDefaultNamespace(QString::fromLatin1(kNamespace));
        xml_.writeStartElement(QStringLiteral("GAEB"));
        writeGaebInfo();
        writePrjInfo();
        writeAward();
        xml_.writeEndElement();
        xml_.writeEndDocument();
        checkDevice();
        return std::move(findings_);
    }

private:
    // Every finding is a warning. While an item is being written it names the item's opening line;
    // otherwise it names the line the next byte goes to. Header findings pass an empty Origin.
    void tell(const tender::Origin& origin, const QString& element, const QString& text)
    {
        tender::Finding finding;
        finding.severity = tender::Severity::Warning;
        finding.sheetRow = origin.sheetRow;
        finding.fileLine = itemLine_ > 0 ? itemLine_ : counter_.line();
        finding.recordType = element;
        finding.text = text;
        findings_.push_back(std::move(finding));
    }

    // QXmlStreamWriter flags an error when the device fails a write. The thrown message carries
    // the device's errorString.
    void checkDevice()
    {
        if (xml_.hasError())
            throw platform::EInOutError(QStringLiteral("Fehler beim Schreiben des Dokuments: %1").arg(device_.errorString()));
    }

    // A text of the tender as XML takes it: a character XML does not allow
    // (the tender's texts normally hold none) becomes a blank, with a finding.
    QString xmlText(const QString& text, const QString& element, const tender::Origin& origin)
    {
        // The common case returns the text unchanged, without building a copy.
        if (plainXmlText(text))
            return text;
        QString cleaned;
        QStringList names;
        // Decoded to code points, so each supplementary character is tested as one.
        for (const char32_t c : text.toUcs4()) {
            if (allowedInXml(c)) {
                cleaned += QString::fromUcs4(&c, 1);
                continue;
            }
            cleaned += QLatin1Char(' ');
            // Each dropped character is named as U+ plus uppercase hex padded to four digits, e.g.
            // U+000B.
            names << QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        }
        // The finding quotes the cleaned text, collapsed with simplified(), and lists the dropped
        // characters. The document gets the cleaned text unsimplified.
        tell(origin, element,
             QStringLiteral("Der Text „%1“ enthält Zeichen, die XML nicht erlaubt (%2); sie stehen als Leerzeichen im Dokument.")
                 .arg(cleaned.simplified(), names.join(QStringLiteral(", "))));
        return cleaned;
    }

    void text(const QString& name, const QString& value) { xml_.writeTextElement(name, value); }

    // A header text in an element of at most `length` characters: cut, with
    // a finding naming the text as `what`.
    QString label(const QString& value, int length, const QString& element, const QString& what)
    {
        // The finding is told only when the text is longer than the limit; the text is always
        // passed through leftChars and then through the XML check.
        if (platform::charCount(value) > length)
            tell({}, element,
                 QStringLiteral("%1 ist länger als %2 Zeichen, die GAEB DA XML dort zulässt; geschrieben sind die ersten %2.")
                     .arg(what)
                     .arg(length));
        return xmlText(platform::leftChars(value, length), element, {});
    }

    // A text of the schema's rich text types: one paragraph a line. Written
    // on one line: blanks between <p> and <span> would be text of the
    // paragraph.
    void paragraphs(const QString& name, const QStringList& lines, const tender::Origin& origin)
    {
        // Auto-formatting is turned off after the start tag, so the p/span children stay on one
        // line, and it is restored to the option once the element is closed. Every line, even an
        // empty one, becomes a paragraph; an empty list gives an empty element.
        xml_.writeStartElement(name);
        xml_.setAutoFormatting(false);
        for (const QString& line : lines) {
            xml_.writeStartElement(QStringLiteral("p"));
            text(QStringLiteral("span"), xmlText(line, name, origin));
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        xml_.setAutoFormatting(options_.indent);
    }

    void writeGaebInfo()
    {
        const tender::Header& h = tender_.header;
        // The file date, falling back to the LV date. BoQInfo's Date (below) prefers them the
        // other way round. An invalid date gives an empty string.
        const QDate date = h.fileDate.isValid() ? h.fileDate : h.lvDate;
        xml_.writeStartElement(QStringLiteral("GAEBInfo"));
        // Version and VersDate are fixed; no option changes them.
        text(QStringLiteral("Version"), QStringLiteral("3.3"));
        text(QStringLiteral("VersDate"), QStringLiteral("2021-05"));
        text(QStringLiteral("Date"), date.toString(Qt::ISODate));
        text(QStringLiteral("Time"), h.fileTime.toString(QStringLiteral("HH:mm:ss")));
        text(QStringLiteral("ProgSystem"), xmlText(options_.progSystem, QStringLiteral("ProgSystem"), {}));
        // The program name from the options, or the tender's own when the option is empty.
        text(QStringLiteral("ProgName"),
             xmlText(options_.progName.isEmpty() ? h.program : options_.progName, QStringLiteral("ProgName"), {}));
        xml_.writeEndElement();
    }

    // Cur and CurLbl, where the tender has a code of three letters.
    bool hasCurrency() const
    {
        // Built once. It accepts exactly three uppercase ASCII letters: "EUR" passes, "eur" or "€"
        // does not.
        static const QRegularExpression isoCode(QStringLiteral("^[A-Z]{3}$"));
        return isoCode.match(tender_.header.currencyCode).hasMatch();
    }

    void writeCurrency()
    {
        // Shared by PrjInfo and AwardInfo, so both carry the same Cur and CurLbl or neither does.
        if (!hasCurrency())
            return;
        text(QStringLiteral("Cur"), tender_.header.currencyCode);
        text(QStringLiteral("CurLbl"), xmlText(tender_.header.currencyName, QStringLiteral("CurLbl"), {}));
    }

    void writePrjInfo()
    {
        const tender::Header& h = tender_.header;
        // The warning is told once, here, although hasCurrency is checked again in Award. It names
        // the currency's name when there is one, else its code.
        if (!hasCurrency())
            tell({}, QStringLiteral("Cur"),
                 QStringLiteral("Die Währung „%1“ ist kein Code aus drei Buchstaben; das Dokument nennt keine Währung.")
                     .arg(h.currencyName.isEmpty() ? h.currencyCode : h.currencyName));
        xml_.writeStartElement(QStringLiteral("PrjInfo"));
        // The project name, cut to kProjectLength characters.
        text(QStringLiteral("LblPrj"), label(h.project, kProjectLength, QStringLiteral("LblPrj"), QStringLiteral("Der Projektname")));
        writeCurrency();
        xml_.writeEndElement();
    }

    void writeAward()
    {
        const tender::Header& h = tender_.header;
        xml_.writeStartElement(QStringLiteral("Award"));
        // The award phase number.
        text(QStringLiteral("DP"), QStringLiteral("83"));
        // Without a valid currency, AwardInfo is left out altogether rather than written empty.
        if (hasCurrency()) {
            xml_.writeStartElement(QStringLiteral("AwardInfo"));
            writeCurrency();
            xml_.writeEndElement();
        }
        // The owner's address needs street, postcode and town, which a tender
        // from a sheet does not hold: the name (and what address lines there
        // are) stand as the owner's added text.
        xml_.writeStartElement(QStringLiteral("OWN"));
        xml_.writeStartElement(QStringLiteral("AddText"));
        // One fixed outline paragraph. The detail has the client's name first, then each address
        // line as its own paragraph.
        paragraphs(QStringLiteral("OutlineAddText"), {QStringLiteral("Auftraggeber")}, {});
        paragraphs(QStringLiteral("DetailAddText"), QStringList{h.client.name} + h.client.address, {});
        xml_.writeEndElement();
        xml_.writeEndElement();
        writeBoQ();
        xml_.writeEndElement();
    }

    void writeBoQ()
    {
        const tender::Header& h = tender_.header;
        xml_.writeStartElement(QStringLiteral("BoQ"));
        // A single BoQ, so its ID is constant.
        xml_.writeAttribute(QStringLiteral("ID"), QStringLiteral("BoQ1"));
        xml_.writeStartElement(QStringLiteral("BoQInfo"));
        // The LV name falls back to the LV information. The finding's wording depends on which of
        // the two supplied it.
        const QString name = h.lvName.isEmpty() ? h.lvInfo : h.lvName;
        if (platform::charCount(name) > kBoQNameLength)
            tell({}, QStringLiteral("Name"),
                 h.lvName.isEmpty()
                     ? QStringLiteral("Die LV-Information ist als Name des Leistungsverzeichnisses länger als %1 Zeichen; dort "
                                      "stehen die ersten %1, vollständig steht sie als Bezeichnung.")
                           .arg(kBoQNameLength)
                     : QStringLiteral("Der Name des Leistungsverzeichnisses „%1“ ist länger als %2 Zeichen; dort stehen die "
                                      "ersten %2.")
                           .arg(name)
                           .arg(kBoQNameLength));
        // Cut to kBoQNameLength characters, then trimmed so that a cut at a blank leaves no
        // trailing blank.
        text(QStringLiteral("Name"), xmlText(platform::leftChars(name, kBoQNameLength).trimmed(), QStringLiteral("Name"), {}));
        text(QStringLiteral("LblBoQ"), label(h.lvInfo, kBoQLabelLength, QStringLiteral("LblBoQ"), QStringLiteral("Die LV-Information")));
        text(QStringLiteral("Date"), (h.lvDate.isValid() ? h.lvDate : h.fileDate).toString(Qt::ISODate));
        // Declares that all texts are given in full.
        text(QStringLiteral("OutlCompl"), QStringLiteral("AllTxt"));
        // One BoQBkdn per breakdown level, in the tender's order, inside BoQInfo and ahead of the
        // body.
        for (const tender::BreakdownLevel& level : tender_.breakdown.levels)
            writeBreakdownLevel(level);
        xml_.writeEndElement();
        // The root body: depth 0, no enclosing categories.
        writeBody(tender_.boq, 0, {});
        xml_.writeEndElement();
    }

    void writeBreakdownLevel(const tender::BreakdownLevel& level)
    {
        // Looked up by the enum's underlying value, so this table must follow the order of
        // tender::BreakdownLevel::Type.
        static const char* const types[] = {"Lot", "BoQLevel", "Item", "Index"};
        xml_.writeStartElement(QStringLiteral("BoQBkdn"));
        text(QStringLiteral("Type"), QString::fromLatin1(types[static_cast<int>(level.type)]));
        // LblBoQBkdn is written only for a named level, cut to kBreakdownLabelLength characters.
        if (!level.label.isEmpty()) {
            if (platform::charCount(level.label) > kBreakdownLabelLength)
                tell({}, QStringLiteral("LblBoQBkdn"),
                     QStringLiteral("Der Name „%1“ einer Stufe der Gliederung ist länger als %2 Zeichen; geschrieben sind die ersten %2.")
                         .arg(level.label)
                         .arg(kBreakdownLabelLength));
            text(QStringLiteral("LblBoQBkdn"),
                 xmlText(platform::leftChars(level.label, kBreakdownLabelLength), QStringLiteral("LblBoQBkdn"), {}));
        }
        text(QStringLiteral("Length"), QString::number(level.length));
        text(QStringLiteral("Num"), level.numeric ? QStringLiteral("Yes") : QStringLiteral("No"));
        xml_.writeEndElement();
    }

    // The body of `level` at `depth` (0: the root), inside the categories
    // `path`. Down to the breakdown's group levels it holds categories; at
    // the last one items. What stands elsewhere in the tender is fitted.
    void writeBody(const tender::Level& level, int depth, const QStringList& path)
    {
        xml_.writeStartElement(QStringLiteral("BoQBody"));
        // At or below the last group level the body holds items. An Itemlist is opened only when
        // the level counts items, so a body without items gets no Itemlist.
        if (depth >= groupLevels_) {
            const bool items = level.itemCount() > 0;
            if (items)
                xml_.writeStartElement(QStringLiteral("Itemlist"));
            // Not shallow: these items stand at least as deep as the breakdown's group levels.
            writeFlat(level, path, false);
            if (items)
                xml_.writeEndElement();
        } else {
            writeCategories(level, depth, path);
        }
        xml_.writeEndElement();
    }

    // Items and remarks of the level and of the levels below it, which
    // the breakdown has no place for.
    void writeFlat(const tender::Level& level, const QStringList& path, bool shallow)
    {
        // Entries keep the tender's order. A deeper level adds nothing to the path: its items land
        // in the current category, and placeItem appends their extra parts with "_".
        for (const tender::Level::Entry& entry : level.order) {
            switch (entry.type) {
            case tender::Level::EntryType::Item:
                writeItem(level.items[size_t(entry.index)], path, shallow);
                break;
            case tender::Level::EntryType::Remark:
                writeRemark(level.remarks[size_t(entry.index)]);
                break;
            case tender::Level::EntryType::Level: {
                const tender::Level& deeper = level.levels[size_t(entry.index)];
                tell(deeper.origin, QStringLiteral("BoQCtgy"),
                     QStringLiteral("Die Gruppe „%1“ liegt tiefer als die Gliederung (%2 Gruppenstufen); ihre Positionen stehen in der "
                                    "Gruppe „%3“, ihr Titel „%4“ fehlt im Dokument.")
                         .arg(deeper.ordinalPart)
                         .arg(groupLevels_)
                         .arg(path.join(QLatin1Char('.')), deeper.title));
                // The deeper level's title is not written anywhere; only the finding above records
                // it.
                writeFlat(deeper, path, shallow);
                break;
            }
            }
        }
    }

    // A body of categories. Items standing beside them (or above the last
    // group level) go, with the remarks after the first of them, into
    // categories numbered with zeros, as a body holds either categories
    // or items.
    void writeCategories(const tender::Level& level, int depth, const QStringList& path)
    {
        // At the first item, writeZeroCategories writes that item and every later item and remark
        // of this level. After that, items and remarks are skipped here, while later levels are
        // still written as categories. Example: order A, x, r, B, y (A and B levels, x and y
        // items, r a remark) gives A, then a zero category holding x, r, y, then B.
        bool itemsWritten = false;
        for (size_t k = 0; k < level.order.size(); ++k) {
            const tender::Level::Entry& entry = level.order[k];
            switch (entry.type) {
            case tender::Level::EntryType::Level:
                writeCategory(level.levels[size_t(entry.index)], depth + 1, path);
                break;
            case tender::Level::EntryType::Remark:
                // Remarks before the first item stand directly in the body of categories.
                if (!itemsWritten)
                    writeRemark(level.remarks[size_t(entry.index)]);
                break;
            case tender::Level::EntryType::Item:
                if (!itemsWritten)
                    writeZeroCategories(level, k, depth, path);
                itemsWritten = true;
                break;
            }
        }
    }

    void writeZeroCategories(const tender::Level& level, size_t from, int depth, QStringList path)
    {
        for (int d = depth; d < groupLevels_; ++d) {
            // One category per missing group level, its part as many zeros as the level is long,
            // at least one: a level of length 2 gives "00". Each gets an empty title paragraph and
            // adds its part to the items' path.
            const QString part(std::max(groupLengths_[size_t(d)], 1), QLatin1Char('0'));
            startCategory(part);
            paragraphs(QStringLiteral("LblTx"), {QString()}, {});
            path << part;
            xml_.writeStartElement(QStringLiteral("BoQBody"));
        }
        // Always opened: the entry at `from` is an item.
        xml_.writeStartElement(QStringLiteral("Itemlist"));
        // Levels among the remaining entries are skipped here; writeCategories writes them after
        // this.
        for (size_t k = from; k < level.order.size(); ++k) {
            const tender::Level::Entry& entry = level.order[k];
            if (entry.type == tender::Level::EntryType::Item)
                writeItem(level.items[size_t(entry.index)], path, true);
            else if (entry.type == tender::Level::EntryType::Remark)
                writeRemark(level.remarks[size_t(entry.index)]);
        }
        xml_.writeEndElement();
        // Closes the BoQBody and BoQCtgy of each category opened above, innermost first.
        for (int d = depth; d < groupLevels_; ++d) {
            xml_.writeEndElement(); // BoQBody
            xml_.writeEndElement(); // BoQCtgy
        }
    }

    // BoQCtgy with its attributes; its LblTx follows.
    void startCategory(const QString& part)
    {
        xml_.writeStartElement(QStringLiteral("BoQCtgy"));
        // IDs C1, C2, … count across the whole document; the pre-increment makes the first C1.
        xml_.writeAttribute(QStringLiteral("ID"), QStringLiteral("C%1").arg(++categories_));
        xml_.writeAttribute(QStringLiteral("RNoPart"), part);
    }

    void writeCategory(const tender::Level& category, int depth, QStringList path)
    {
        // Dots inside the level's own part are removed before fitting. The findings quote the path
        // with this unfitted part.
        const QString given = category.ordinalPart.trimmed().remove(QLatin1Char('.'));
        const QString part = BoQBuilder::fittedPart(given);
        // The element first, so that what is told about it names its line.
        startCategory(part);
        const QString ordinal = (path + QStringList{given}).join(QLatin1Char('.'));
        if (part != given)
            tell(category.origin, QStringLiteral("BoQCtgy"),
                 QStringLiteral("Die Ordnungszahl „%1“ hat Stufen, die GAEB DA XML so nicht kennt (nur Ziffern, Buchstaben ohne "
                                "Umlaute und „_“, höchstens 14 Zeichen); im Dokument steht „%2“.")
                     .arg(ordinal, (path + QStringList{part}).join(QLatin1Char('.'))));
        // A blank title still gets its LblTx, holding the blank title as one paragraph.
        if (category.title.trimmed().isEmpty())
            tell(category.origin, QStringLiteral("LblTx"),
                 QStringLiteral("Die Gruppe „%1“ hat keine Überschrift; ihr Titel bleibt leer.").arg(ordinal));
        paragraphs(QStringLiteral("LblTx"), {category.title}, category.origin);
        // The children see the fitted part in their path, so their findings and ordinals name what
        // the document holds.
        path << part;
        writeBody(category, depth, path);
        xml_.writeEndElement();
    }

    // The item's own parts after the categories it stands in: RNoPart and,
    // where the breakdown has one, RNoIndex.
    void placeItem(const tender::Item& item, const QStringList& path, bool shallow, QString& rnoPart, QString& rnoIndex)
    {
        // Parts come from ordinalParts (trimmed), or from splitting the ordinal when there are
        // none.
        const QString ordinal = ordinalOf(item);
        QStringList parts;
        if (item.ordinalParts.isEmpty()) {
            parts = BoQBuilder::partsOf(ordinal);
        } else {
            for (const QString& part : item.ordinalParts)
                parts << part.trimmed();
        }
        // The parts past the enclosing path belong to the item. When there are no more parts than
        // the path has (a shallow or flattened item), only the last part is kept. Example: path
        // {"01","02"} and parts {"01","02","0010"} give own {"0010"}; parts {"01","0010"} under
        // the same path also give {"0010"}.
        const QStringList own = parts.size() > path.size() ? parts.mid(path.size()) : QStringList{parts.back()};
        rnoPart = own.front();
        const QStringList rest = own.mid(1);
        if (!rest.isEmpty()) {
            // A single one-character extra part becomes RNoIndex when the breakdown has an index:
            // {"0010","A"} gives RNoPart "0010" and RNoIndex "A". Otherwise the extras are
            // appended: "0010_A" or "0010_AB", with a finding.
            if (tender_.breakdown.hasIndex() && rest.size() == 1 && platform::charCount(rest.front()) == 1) {
                rnoIndex = rest.front();
            } else {
                rnoPart += QLatin1Char('_') + rest.join(QLatin1Char('_'));
                tell(item.origin, QStringLiteral("Item"),
                     QStringLiteral("Die Ordnungszahl „%1“ hat mehr Stufen als die Gliederung; die letzten sind mit „_“ an die Position "
                                    "gehängt.")
                         .arg(ordinal));
            }
        }
        // Both attributes are fitted to the schema. The finding quotes the full dotted ordinal as
        // it will appear.
        const QString fitted = BoQBuilder::fittedPart(rnoPart);
        const QString fittedIndex = rnoIndex.isEmpty() ? QString() : BoQBuilder::fittedPart(rnoIndex);
        if (fitted != rnoPart || fittedIndex != rnoIndex)
            tell(item.origin, QStringLiteral("Item"),
                 QStringLiteral("Die Ordnungszahl „%1“ hat Stufen, die GAEB DA XML so nicht kennt (nur Ziffern, Buchstaben ohne "
                                "Umlaute und „_“, höchstens 14 Zeichen); im Dokument steht „%2“.")
                     .arg(ordinal, (path + QStringList{fitted} + (fittedIndex.isEmpty() ? QStringList{} : QStringList{fittedIndex}))
                                       .join(QLatin1Char('.'))));
        rnoPart = fitted;
        rnoIndex = fittedIndex;
        // Told after fitting, naming the category path the item was placed in.
        if (shallow)
            tell(item.origin, QStringLiteral("Item"),
                 QStringLiteral("Die Ordnungszahl „%1“ hat weniger Stufen als die Gliederung (%2 Gruppenstufen und die Position); die "
                                "Position steht in der Gruppe „%3“.")
                     .arg(ordinal)
                     .arg(groupLevels_)
                     .arg(path.join(QLatin1Char('.'))));
    }

    // ALNGroupNo and ALNSerNo of a base or alternative position; false
    // where the schema cannot number it.
    bool alternativeNumbers(const tender::Item& item, int& group, int& serial)
    {
        // A base position gets serial 0 once its group is valid. Groups outside 1 to
        // kLargestAlternativeGroup return false with a finding, and the item is written without
        // ALN numbers.
        const bool base = item.choice == tender::Choice::Base;
        const QString what = base ? QStringLiteral("Grundposition") : QStringLiteral("Wahlposition");
        group = item.alternativeGroup;
        if (group < 1 || group > kLargestAlternativeGroup) {
            tell(item.origin, QStringLiteral("ALNGroupNo"),
                 group < 1 ? QStringLiteral("Die %1 „%2“ hat keine Gruppennummer; sie steht ohne Zuordnung.").arg(what, ordinalOf(item))
                           : QStringLiteral("Die Gruppennummer %1 ist größer als %2, die größte in GAEB DA XML; die %3 „%4“ steht ohne "
                                            "Zuordnung.")
                                 .arg(group)
                                 .arg(kLargestAlternativeGroup)
                                 .arg(what, ordinalOf(item)));
            return false;
        }
        if (base) {
            serial = 0;
            return true;
        }
        // QHash::operator[] inserts 0 for a group seen for the first time. Base positions never
        // touch this map.
        int& last = lastSerial_[group];
        // An alternative without a serial of its own takes the next one of its group.
        serial = item.alternativeSerial > 0 ? item.alternativeSerial : last + 1;
        // Raised even when the serial is then refused, so numbering keeps rising. Example:
        // alternatives of group 3 with serials 0, 0, 5, 0 get 1, 2, 5, 6.
        last = std::max(last, serial);
        if (serial > kLargestAlternativeSerial) {
            tell(item.origin, QStringLiteral("ALNSerNo"),
                 QStringLiteral("Die Gruppe %1 hat schon %2 Wahlpositionen, so viele, wie GAEB DA XML zählen kann; diese steht ohne "
                                "Zuordnung.")
                     .arg(group)
                     .arg(kLargestAlternativeSerial));
            return false;
        }
        return true;
    }

    void writeItem(const tender::Item& item, const QStringList& path, bool shallow)
    {
        WrittenItem written;
        QString rnoPart;
        QString rnoIndex;
        // The element first, so that what is told about it names its line.
        xml_.writeStartElement(QStringLiteral("Item"));
        // The start tag is written before placeItem and alternativeNumbers run, so written.line
        // and every finding they tell name the item's opening line. Attributes can still follow,
        // since no content has been written yet.
        written.line = counter_.line();
        itemLine_ = written.line;
        placeItem(item, path, shallow, rnoPart, rnoIndex);
        // IDs I1, I2, … in writing order across the document.
        written.id = QStringLiteral("I%1").arg(++items_);
        // The ordinal as written: path, fitted part and, when there is one, the index, joined with
        // dots.
        written.ordinal =
            (path + QStringList{rnoPart} + (rnoIndex.isEmpty() ? QStringList{} : QStringList{rnoIndex})).join(QLatin1Char('.'));
        xml_.writeAttribute(QStringLiteral("ID"), written.id);
        xml_.writeAttribute(QStringLiteral("RNoPart"), rnoPart);
        if (!rnoIndex.isEmpty())
            xml_.writeAttribute(QStringLiteral("RNoIndex"), rnoIndex);
        int group = 0;
        int serial = 0;
        // Only base and alternative positions get ALN numbers, and only when both numbers are
        // valid.
        if (item.choice != tender::Choice::None && alternativeNumbers(item, group, serial)) {
            text(QStringLiteral("ALNGroupNo"), QString::number(group));
            text(QStringLiteral("ALNSerNo"), QString::number(serial));
        }
        if (item.provision == tender::Provision::WithoutTotal)
            text(QStringLiteral("Provis"), QStringLiteral("WithoutTotal"));
        else if (item.provision == tender::Provision::WithTotal)
            text(QStringLiteral("Provis"), QStringLiteral("WithTotal"));
        if (item.lumpSum)
            text(QStringLiteral("LumpSumItem"), QStringLiteral("Yes"));
        // The bound is ±99,999,999.999. A quantity beyond it gets no Qty and leaves
        // written.quantity empty.
        const tender::Decimal largest = tender::Decimal::fromMillionths(kLargestQuantityMillionths);
        if (item.quantity && (*item.quantity > largest || *item.quantity < -largest)) {
            tell(item.origin, QStringLiteral("Qty"),
                 QStringLiteral("Die Menge „%1“ hat mehr als 8 Stellen vor dem Komma, mehr als GAEB DA XML zulässt; das Dokument nennt "
                                "keine Menge.")
                     .arg(item.quantity->toShortString(QLatin1Char(','))));
        } else if (item.quantity) {
            // toString(3) gives three decimal places. The finding is told only when the value had
            // more places than that.
            if (!item.quantity->fitsPlaces(3))
                tell(item.origin, QStringLiteral("Qty"),
                     QStringLiteral("Die Menge „%1“ ist auf drei Nachkommastellen gerundet.")
                         .arg(item.quantity->toShortString(QLatin1Char(','))));
            written.quantity = item.quantity->toString(3);
            text(QStringLiteral("Qty"), written.quantity);
        }
        // Trimmed, then cut to kUnitLength characters ("Stück" becomes "Stüc"). QU is written even
        // when empty.
        const QString unit = item.unit.trimmed();
        if (platform::charCount(unit) > kUnitLength)
            tell(item.origin, QStringLiteral("QU"),
                 QStringLiteral("Die Einheit „%1“ ist länger als %2 Zeichen; geschrieben sind die ersten %2.").arg(unit).arg(kUnitLength));
        written.unit = platform::leftChars(unit, kUnitLength);
        text(QStringLiteral("QU"), xmlText(written.unit, QStringLiteral("QU"), item.origin));
        // Every item repeats the header's VAT rate with two places, when the header has one.
        if (tender_.header.vatPercent)
            text(QStringLiteral("VAT"), tender_.header.vatPercent->toString(2));
        written.outline = item.shortText.simplified();
        // A blank short text is replaced by "Position" plus the ordinal, so OutlineText is never
        // empty.
        if (written.outline.isEmpty()) {
            written.outline = QStringLiteral("Position %1").arg(ordinalOf(item));
            tell(item.origin, QStringLiteral("OutlineText"),
                 QStringLiteral("Die Position hat keinen Text; als Kurztext steht „%1“.").arg(written.outline));
        }
        xml_.writeStartElement(QStringLiteral("Description"));
        // Without a long text only OutlineText is written. With one, CompleteText holds DetailTxt
        // and then OutlineText.
        if (item.longText.isEmpty()) {
            writeOutline(written.outline, item.origin);
        } else {
            xml_.writeStartElement(QStringLiteral("CompleteText"));
            writeDetail(item.longText, item.origin);
            writeOutline(written.outline, item.origin);
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        xml_.writeEndElement();
        // Reset so that later findings name the current output line again.
        itemLine_ = 0;
        // Checked after each item, so a failing device stops the run there. The observer is told
        // only about items that were fully written.
        checkDevice();
        if (observer_)
            observer_->itemWritten(item, written);
    }

    void writeOutline(const QString& outline, const tender::Origin& origin)
    {
        xml_.writeStartElement(QStringLiteral("OutlineText"));
        xml_.writeStartElement(QStringLiteral("OutlTxt"));
        paragraphs(QStringLiteral("TextOutlTxt"), {outline}, origin);
        xml_.writeEndElement();
        xml_.writeEndElement();
    }

    void writeDetail(const QStringList& lines, const tender::Origin& origin)
    {
        xml_.writeStartElement(QStringLiteral("DetailTxt"));
        paragraphs(QStringLiteral("Text"), lines, origin);
        xml_.writeEndElement();
    }

    // A remark without any text is left out: there is nothing to keep.
    void writeRemark(const tender::Remark& remark)
    {
        // Remark IDs R1, R2, … count only remarks that are written.
        const QString outline = remark.outline.simplified();
        if (remark.paragraphs.isEmpty() && outline.isEmpty())
            return;
        xml_.writeStartElement(QStringLiteral("Remark"));
        xml_.writeAttribute(QStringLiteral("ID"), QStringLiteral("R%1").arg(++remarks_));
        xml_.writeStartElement(QStringLiteral("Description"));
        xml_.writeStartElement(QStringLiteral("CompleteText"));
        // Without paragraphs, the outline stands as the one detail paragraph. OutlineText follows
        // only when the outline is non-empty.
        writeDetail(remark.paragraphs.isEmpty() ? QStringList{outline} : remark.paragraphs, remark.origin);
        if (!outline.isEmpty())
            writeOutline(outline, remark.origin);
        xml_.writeEndElement();
        xml_.writeEndElement();
        xml_.writeEndElement();
    }

    const tender::Tender& tender_;
    QIODevice& device_;
    const WriteOptions& options_;
    ItemObserver* observer_;
    // Declared before xml_, which holds its address, so it is constructed first and destroyed
    // last.
    LineCounter counter_;
    QXmlStreamWriter xml_;
    // The line of the item being written: what is told about it names it.
    int itemLine_ = 0;
    tender::Findings findings_;
    // The number of group levels in the breakdown; bodies above it hold categories.
    int groupLevels_ = 0;
    std::vector<int> groupLengths_;
    QHash<int, int> lastSerial_; // ALN group -> highest serial given
    // Running counters behind the R, C and I IDs.
    int remarks_ = 0;
    int categories_ = 0;
    int items_ = 0;
};

} // namespace

// A fresh Writer per call, so IDs, serials and findings start anew each time. Throws EInOutError
// when the device fails; otherwise returns the warnings.
tender::Findings writeTender(const tender::Tender& tender, QIODevice& device, const WriteOptions& options, ItemObserver* observer)
{
    return Writer(tender, device, options, observer).run();
}

} // namespace x83
