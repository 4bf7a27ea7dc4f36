/*
 * Writes an offer (phase 84) in GAEB DA XML of the version named in the marks, from a tender and
 * the marks kept of its request. The Writer turns the tender's header into GAEBInfo, PrjInfo and
 * Award, then walks the bill's categories and items depth-first, adding totals per category and
 * for the bill. IDs come from the marks in write order: the nth category or item written takes the
 * nth kept ID. Any missing ID is invented so that it does not clash with the kept ones. Remarks
 * are not written.
 */
#include "x83/OfferWriter.h"

#include "platform/TextChars.h"

#include <QSet>
#include <QXmlStreamWriter>

namespace x83 {
namespace {

using tender::Decimal;

// Character limits for the bill name, the project name and label, and the bidder's name lines.
constexpr int kNameLength = 20;
constexpr int kProjectNameLength = 60;
constexpr int kProjectLabelLength = 100;
constexpr int kAddressLength = 40;

class Writer {
public:
    Writer(const tender::Tender& offer, const OfferMarks& marks, QByteArray& bytes) : offer_(offer), marks_(marks), xml_(&bytes)
    {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(2);
        // All request IDs are reserved up front, so an ID invented early cannot take one that a
        // later element brings with it.
        for (const QString& id : marks.categoryIds)
            usedIds_.insert(id);
        for (const QString& id : marks.itemIds)
            usedIds_.insert(id);
        usedIds_.insert(marks.boqId);
    }

    void write()
    {
        xml_.writeStartDocument(QStringLiteral("1.0"));
        xml_.writeDefaultNamespace(offerNamespace(marks_.version));
        xml_.writeStartElement(QStringLiteral("GAEB"));
        writeGaebInfo();
        writePrjInfo();
        writeAward();
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void text(const QString& name, const QString& value) { xml_.writeTextElement(name, value); }

    // An ID where the request gives none: the first free one of its kind.
    QString idOr(const QString& given, const QString& prefix)
    {
        if (!given.isEmpty())
            return given;
        QString id;
        // One counter serves every prefix, so numbers climb across kinds. Example: with "I1" kept
        // and the counter at 0, an item tries "I1", finds it taken, and gets "I2"; a category
        // invented next tries "C3".
        do
            id = prefix + QString::number(++invented_);
        while (usedIds_.contains(id));
        usedIds_.insert(id);
        return id;
    }

    void writeGaebInfo()
    {
        xml_.writeStartElement(QStringLiteral("GAEBInfo"));
        text(QStringLiteral("Version"), marks_.version);
        // Any version other than 3.1 and 3.2 gets the latest VersDate, matching the fallback in
        // offerNamespace.
        const QString versDate = marks_.version == QLatin1String("3.1")   ? QStringLiteral("2004-07")
                                 : marks_.version == QLatin1String("3.2") ? QStringLiteral("2013-10")
                                                                          : QStringLiteral("2021-05");
        text(QStringLiteral("VersDate"), versDate);
        text(QStringLiteral("Date"), marks_.date.toString(Qt::ISODate));
        text(QStringLiteral("Time"), marks_.time.toString(QStringLiteral("HH:mm:ss")));
        text(QStringLiteral("ProgSystem"), QStringLiteral("Varnelo"));
        text(QStringLiteral("ProgName"), marks_.progName);
        xml_.writeEndElement();
    }

    void writePrjInfo()
    {
        const tender::Header& h = offer_.header;
        // The name is simplified before testing, so a project of blanks falls back to the
        // request's information text.
        const QString project = h.project.simplified().isEmpty() ? h.lvInfo.simplified() : h.project.simplified();
        xml_.writeStartElement(QStringLiteral("PrjInfo"));
        text(QStringLiteral("NamePrj"),
             platform::leftChars(project.isEmpty() ? QStringLiteral("Projekt") : project, kProjectNameLength).trimmed());
        // LblPrj comes only from a real project name, never from the fallbacks.
        if (!h.project.simplified().isEmpty())
            text(QStringLiteral("LblPrj"), platform::leftChars(h.project.simplified(), kProjectLabelLength).trimmed());
        xml_.writeEndElement();
    }

    void writeAward()
    {
        const tender::Header& h = offer_.header;
        xml_.writeStartElement(QStringLiteral("Award"));
        text(QStringLiteral("DP"), QStringLiteral("84"));
        // A code of any other length writes no currency at all.
        const bool currency = h.currencyCode.size() == 3;
        // AwardInfo is written only when it has at least one child.
        if (currency || h.bidDate.isValid()) {
            xml_.writeStartElement(QStringLiteral("AwardInfo"));
            if (currency) {
                text(QStringLiteral("Cur"), h.currencyCode);
                if (!h.currencyName.trimmed().isEmpty())
                    text(QStringLiteral("CurLbl"), h.currencyName.trimmed());
            }
            if (h.bidDate.isValid())
                text(QStringLiteral("BidDate"), h.bidDate.toString(Qt::ISODate));
            xml_.writeEndElement();
        }
        writeBidder();
        writeBoQ();
        xml_.writeEndElement();
    }

    void writeBidder()
    {
        const tender::Party& bidder = offer_.header.bidder;
        xml_.writeStartElement(QStringLiteral("CTR"));
        xml_.writeStartElement(QStringLiteral("Address"));
        // Name lines of 40 characters, broken at a blank where there is one.
        QString rest = bidder.name.simplified();
        // Example: a 50-character name whose last blank within reach is at index 30 gives a first
        // line of 30 characters and a second of 19. A name with no blank in reach is cut hard at
        // 40. Anything left after four lines is not written.
        for (int line = 1; line <= 4 && !rest.isEmpty(); ++line) {
            qsizetype cut = rest.size();
            if (cut > kAddressLength) {
                cut = rest.lastIndexOf(QLatin1Char(' '), kAddressLength);
                if (cut <= 0)
                    cut = kAddressLength;
            }
            text(QStringLiteral("Name%1").arg(line), rest.left(cut).trimmed());
            rest = rest.mid(cut).trimmed();
        }
        const QString street = bidder.address.value(0);
        const QString town = bidder.address.value(1);
        if (!street.isEmpty())
            text(QStringLiteral("Street"), street);
        // "12345 Musterstadt": the postcode is the first word.
        const qsizetype blank = town.indexOf(QLatin1Char(' '));
        // Example: "12345 Musterstadt" gives PCode "12345" and City "Musterstadt". "12345" alone
        // gives only a postcode, since it starts with a digit, and "Musterstadt" alone gives only
        // a city.
        const QString postcode = blank > 0 ? town.left(blank) : (!town.isEmpty() && town.front().isDigit() ? town : QString());
        const QString city = blank > 0 ? town.mid(blank + 1).trimmed() : (postcode.isEmpty() ? town : QString());
        if (!postcode.isEmpty())
            text(QStringLiteral("PCode"), postcode);
        if (!city.isEmpty())
            text(QStringLiteral("City"), city);
        xml_.writeEndElement();
        xml_.writeEndElement();
    }

    static QString amount(Decimal value) { return value.toString(2); }

    void writeTotals(const std::optional<Decimal>& total, bool bill)
    {
        xml_.writeStartElement(QStringLiteral("Totals"));
        // A missing total is written as a default Decimal, so Total is always present.
        text(QStringLiteral("Total"), amount(total.value_or(Decimal())));
        if (bill) {
            const tender::OfferTotals& t = offer_.offer;
            // The discount elements appear only when a discount percent is set.
            if (t.discountPercent) {
                text(QStringLiteral("DiscountPcnt"), t.discountPercent->toShortString());
                text(QStringLiteral("TotAfterDisc"), amount(t.netAfterDiscount.value_or(Decimal())));
            }
            if (offer_.header.vatPercent)
                text(QStringLiteral("VAT"), offer_.header.vatPercent->toString(2));
            // TotalNet takes the amount after discount, the same value as TotAfterDisc.
            text(QStringLiteral("TotalNet"), amount(t.netAfterDiscount.value_or(Decimal())));
            text(QStringLiteral("VATAmount"), amount(t.vatAmount.value_or(Decimal())));
            text(QStringLiteral("TotalGross"), amount(t.gross.value_or(Decimal())));
        }
        xml_.writeEndElement();
    }

    void writeBoQ()
    {
        const tender::Header& h = offer_.header;
        xml_.writeStartElement(QStringLiteral("BoQ"));
        // The bill keeps the request's ID when it has one.
        xml_.writeAttribute(QStringLiteral("ID"), idOr(marks_.boqId, QStringLiteral("BoQ")));
        xml_.writeStartElement(QStringLiteral("BoQInfo"));
        const QString name = (h.lvName.isEmpty() ? h.lvInfo : h.lvName).simplified();
        // The name falls back from the bill name to its information text, then to "LV".
        text(QStringLiteral("Name"), platform::leftChars(name.isEmpty() ? QStringLiteral("LV") : name, kNameLength).trimmed());
        static const char* const types[] = {"Lot", "BoQLevel", "Item", "Index"};
        for (const tender::BreakdownLevel& level : offer_.breakdown.levels) {
            xml_.writeStartElement(QStringLiteral("BoQBkdn"));
            // The type's enum value indexes the name table, whose four names are listed in that
            // order.
            text(QStringLiteral("Type"), QString::fromLatin1(types[static_cast<int>(level.type)]));
            if (!level.label.isEmpty())
                text(QStringLiteral("LblBoQBkdn"), platform::leftChars(level.label, 40));
            text(QStringLiteral("Length"), QString::number(level.length));
            text(QStringLiteral("Num"), level.numeric ? QStringLiteral("Yes") : QStringLiteral("No"));
            xml_.writeEndElement();
        }
        // Totals of the whole bill, with discount, VAT and gross, close BoQInfo; category totals
        // carry only Total.
        writeTotals(offer_.offer.net, true);
        xml_.writeEndElement();
        writeBody(offer_.boq);
        xml_.writeEndElement();
    }

    // Categories and items as the request nests them; remarks are texts
    // and stay in the request.
    void writeBody(const tender::Level& level)
    {
        xml_.writeStartElement(QStringLiteral("BoQBody"));
        bool inItemlist = false;
        // Example: entries item, item, category, item give an Itemlist of two, then the category,
        // then a second Itemlist of one.
        for (const tender::Level::Entry& entry : level.order) {
            if (entry.type == tender::Level::EntryType::Remark)
                continue;
            const bool item = entry.type == tender::Level::EntryType::Item;
            if (item && !inItemlist) {
                xml_.writeStartElement(QStringLiteral("Itemlist"));
                inItemlist = true;
            } else if (!item && inItemlist) {
                xml_.writeEndElement();
                inItemlist = false;
            }
            // Each entry's index points into the level's items or into its sub-levels, depending
            // on its type.
            if (item)
                writeItem(level.items[size_t(entry.index)]);
            else
                writeCategory(level.levels[size_t(entry.index)]);
        }
        if (inItemlist)
            xml_.writeEndElement();
        xml_.writeEndElement();
    }

    void writeCategory(const tender::Level& level)
    {
        // Categories are counted in the order they are written, before their bodies, so the nth
        // BoQCtgy in document order takes the nth kept ID.
        const QString id = idOr(marks_.categoryIds.value(category_++), QStringLiteral("C"));
        xml_.writeStartElement(QStringLiteral("BoQCtgy"));
        xml_.writeAttribute(QStringLiteral("ID"), id);
        xml_.writeAttribute(QStringLiteral("RNoPart"), level.ordinalPart);
        writeBody(level);
        // The category's totals follow its body.
        writeTotals(level.total, false);
        xml_.writeEndElement();
    }

    void writeItem(const tender::Item& item)
    {
        // The same order count picks both the kept ID and the not-offered flag.
        const int index = item_++;
        xml_.writeStartElement(QStringLiteral("Item"));
        xml_.writeAttribute(QStringLiteral("ID"), idOr(marks_.itemIds.value(index), QStringLiteral("I")));
        const int groups = offer_.breakdown.groupLevels();
        const QStringList& parts = item.ordinalParts;
        // Example: with two group levels and an index level, parts ["01","02","0010","A"] give
        // RNoPart "0010" and RNoIndex "A". Parts ["01","02","0010"] give RNoPart "0010" and no
        // index.
        const bool index_ = offer_.breakdown.hasIndex() && parts.size() > groups + 1;
        xml_.writeAttribute(QStringLiteral("RNoPart"), parts.value(index_ ? parts.size() - 2 : parts.size() - 1));
        if (index_)
            xml_.writeAttribute(QStringLiteral("RNoIndex"), parts.back());
        // Positions beyond the kept flags count as offered.
        const bool notOffered = size_t(index) < marks_.notOffered.size() && marks_.notOffered[size_t(index)];
        if (notOffered)
            text(QStringLiteral("NotOffered"), QStringLiteral("Yes"));
        if (item.quantity)
            text(QStringLiteral("Qty"), item.quantity->toString(3));
        // A position not offered keeps its quantity but carries no prices.
        if (!notOffered) {
            if (item.unitPrice) {
                // Three places are used only when the request allows at least three; otherwise
                // two.
                text(QStringLiteral("UP"), item.unitPrice->toString(marks_.unitPricePlaces >= 3 ? 3 : 2));
                // IT is written only together with UP.
                if (item.total)
                    text(QStringLiteral("IT"), amount(*item.total));
            }
        }
        xml_.writeEndElement();
    }

    const tender::Tender& offer_;
    const OfferMarks& marks_;
    QXmlStreamWriter xml_;
    QSet<QString> usedIds_;
    int invented_ = 0;
    int category_ = 0;
    int item_ = 0;
};

} // namespace

QString offerNamespace(const QString& version)
{
    // Version 3.1 has a namespace of its own; every later version's namespace is formed from the
    // phase and the version string.
    if (version == QLatin1String("3.1"))
        return QStringLiteral("http://www.gaeb.de/GAEB_DA_XML/200407");
    return QStringLiteral("http://www.gaeb.de/GAEB_DA_XML/DA84/%1").arg(version);
}

QByteArray writeOfferDocument(const tender::Tender& offer, const OfferMarks& marks)
{
    QByteArray bytes;
    // The temporary Writer finishes the whole document before bytes is returned.
    Writer(offer, marks, bytes).write();
    return bytes;
}

} // namespace x83
