/*
 * Serialises a built request document into GAEB DA XML bytes through one QXmlStreamWriter held by
 * a local Writer. write() emits the header parts and then the award, which ends with the bill of
 * quantities. writeBody, writeEntry, writeCategory and writeItem then recurse depth-first over the
 * body tree. Three counters number the IDs in the order elements are written, so IDs follow
 * document order. Rich texts are written unformatted so that no whitespace becomes paragraph text.
 */
#include "x83/DocumentWriter.h"

#include <QXmlStreamWriter>

namespace x83 {
namespace {

class Writer {
public:
    // The writer writes into the caller's QByteArray, which is complete once write() has ended the
    // document.
    explicit Writer(QByteArray& bytes) : xml_(&bytes) { xml_.setAutoFormatting(true); }

    void write(const Document& doc)
    {
        xml_.writeStartDocument();
        // A single default namespace on the root is inherited by every element below.
        xml_.writeDefaultNamespace(QString::fromLatin1(kNamespace));
        xml_.writeStartElement(QStringLiteral("GAEB"));
        writeGaebInfo(doc);
        writePrjInfo(doc);
        writeAward(doc);
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void text(const QString& name, const QString& value) { xml_.writeTextElement(name, value); }

    // A text of the schema's rich text types: one paragraph a line.
    // Written on one line: blanks between <p> and <span> would be text of
    // the paragraph.
    void paragraphs(const QString& name, const QStringList& lines)
    {
        xml_.writeStartElement(name);
        // Formatting is switched off after the start tag, so only that tag is indented. Switching
        // it back on after the closing tag lets the next sibling start on a new line again.
        xml_.setAutoFormatting(false);
        for (const QString& line : lines) {
            xml_.writeStartElement(QStringLiteral("p"));
            text(QStringLiteral("span"), line);
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        xml_.setAutoFormatting(true);
    }

    void writeGaebInfo(const Document& doc)
    {
        xml_.writeStartElement(QStringLiteral("GAEBInfo"));
        text(QStringLiteral("Version"), QStringLiteral("3.3"));
        text(QStringLiteral("VersDate"), QStringLiteral("2021-05"));
        text(QStringLiteral("Date"), doc.date.toString(Qt::ISODate));
        text(QStringLiteral("Time"), doc.time.toString(QStringLiteral("HH:mm:ss")));
        text(QStringLiteral("ProgSystem"), doc.progSystem);
        text(QStringLiteral("ProgName"), doc.progName);
        xml_.writeEndElement();
    }

    void writeCurrency(const Document& doc)
    {
        // Without a code neither Cur nor CurLbl is written, so PrjInfo and AwardInfo both carry
        // the pair or neither does.
        if (doc.currencyCode.isEmpty())
            return;
        text(QStringLiteral("Cur"), doc.currencyCode);
        text(QStringLiteral("CurLbl"), doc.currencyName);
    }

    void writePrjInfo(const Document& doc)
    {
        xml_.writeStartElement(QStringLiteral("PrjInfo"));
        text(QStringLiteral("LblPrj"), doc.projectLabel);
        writeCurrency(doc);
        xml_.writeEndElement();
    }

    void writeAward(const Document& doc)
    {
        xml_.writeStartElement(QStringLiteral("Award"));
        text(QStringLiteral("DP"), QStringLiteral("83"));
        // AwardInfo is left out when it would be empty.
        if (!doc.currencyCode.isEmpty()) {
            xml_.writeStartElement(QStringLiteral("AwardInfo"));
            writeCurrency(doc);
            xml_.writeEndElement();
        }
        // The owner's address needs street, postcode and town, which the
        // tender does not hold: the name stands as the owner's added text.
        xml_.writeStartElement(QStringLiteral("OWN"));
        xml_.writeStartElement(QStringLiteral("AddText"));
        // The label and the name each make a single paragraph.
        paragraphs(QStringLiteral("OutlineAddText"), {QStringLiteral("Auftraggeber")});
        paragraphs(QStringLiteral("DetailAddText"), {doc.clientName});
        xml_.writeEndElement();
        xml_.writeEndElement();
        writeBoQ(doc);
        xml_.writeEndElement();
    }

    void writeBoQ(const Document& doc)
    {
        xml_.writeStartElement(QStringLiteral("BoQ"));
        // A document holds one bill, so its ID is constant.
        xml_.writeAttribute(QStringLiteral("ID"), QStringLiteral("BoQ1"));
        xml_.writeStartElement(QStringLiteral("BoQInfo"));
        text(QStringLiteral("Name"), doc.boqName);
        text(QStringLiteral("LblBoQ"), doc.boqLabel);
        text(QStringLiteral("Date"), doc.date.toString(Qt::ISODate));
        text(QStringLiteral("OutlCompl"), QStringLiteral("AllTxt"));
        // Levels go out in the breakdown's stored order, each as its own BoQBkdn.
        for (const BreakdownLevel& level : doc.breakdown.levels)
            writeBreakdownLevel(level);
        xml_.writeEndElement();
        writeBody(doc.body);
        xml_.writeEndElement();
    }

    void writeBreakdownLevel(const BreakdownLevel& level)
    {
        static const char* const types[] = {"BoQLevel", "Item", "Index"};
        xml_.writeStartElement(QStringLiteral("BoQBkdn"));
        // The table follows the order of BreakdownLevel::Type, so the enum's value picks the name.
        text(QStringLiteral("Type"), QString::fromLatin1(types[static_cast<int>(level.type)]));
        text(QStringLiteral("Length"), QString::number(level.length));
        text(QStringLiteral("Num"), QStringLiteral("No"));
        xml_.writeEndElement();
    }

    void writeBody(const Body& body)
    {
        xml_.writeStartElement(QStringLiteral("BoQBody"));
        // When a body holds any item, all its entries, categories and remarks included, go inside
        // one Itemlist. A body of categories and remarks only writes them directly.
        if (body.holdsItems()) {
            xml_.writeStartElement(QStringLiteral("Itemlist"));
            for (const BodyEntry& entry : body.entries())
                writeEntry(entry);
            xml_.writeEndElement();
        } else {
            for (const BodyEntry& entry : body.entries())
                writeEntry(entry);
        }
        xml_.writeEndElement();
    }

    void writeEntry(const BodyEntry& entry)
    {
        switch (entry.type) {
        case BodyEntry::Type::Remark:
            writeRemark(entry.remark);
            break;
        case BodyEntry::Type::Category:
            writeCategory(*entry.category);
            break;
        case BodyEntry::Type::Item:
            writeItem(entry.item);
            break;
        }
    }

    void writeRemark(const Remark& remark)
    {
        // Empty remarks are skipped without taking a number, so the R IDs stay consecutive.
        if (remark.paragraphs.isEmpty())
            return;
        xml_.writeStartElement(QStringLiteral("Remark"));
        // Pre-increment starts numbering at 1, so the first written remark is R1.
        xml_.writeAttribute(QStringLiteral("ID"), QStringLiteral("R%1").arg(++remarks_));
        xml_.writeStartElement(QStringLiteral("Description"));
        xml_.writeStartElement(QStringLiteral("CompleteText"));
        writeDetail(remark.paragraphs);
        xml_.writeEndElement();
        xml_.writeEndElement();
        xml_.writeEndElement();
    }

    void writeDetail(const QStringList& lines)
    {
        xml_.writeStartElement(QStringLiteral("DetailTxt"));
        paragraphs(QStringLiteral("Text"), lines);
        xml_.writeEndElement();
    }

    void writeCategory(const Category& category)
    {
        xml_.writeStartElement(QStringLiteral("BoQCtgy"));
        // The ID is taken before the body is written, so a parent's number is lower than its
        // children's.
        xml_.writeAttribute(QStringLiteral("ID"), QStringLiteral("C%1").arg(++categories_));
        xml_.writeAttribute(QStringLiteral("RNoPart"), category.rnoPart);
        // An empty label still gives one paragraph holding an empty span.
        paragraphs(QStringLiteral("LblTx"), {category.label});
        writeBody(category.body);
        xml_.writeEndElement();
    }

    void writeItem(const Item& item)
    {
        xml_.writeStartElement(QStringLiteral("Item"));
        xml_.writeAttribute(QStringLiteral("ID"), QStringLiteral("I%1").arg(++items_));
        xml_.writeAttribute(QStringLiteral("RNoPart"), item.rnoPart);
        if (!item.rnoIndex.isEmpty())
            xml_.writeAttribute(QStringLiteral("RNoIndex"), item.rnoIndex);
        // A base or alternative position without a known group writes no ALN elements.
        if ((item.kind.isBase() || item.kind.isAlternative()) && !item.alnGroup.isEmpty()) {
            text(QStringLiteral("ALNGroupNo"), item.alnGroup);
            text(QStringLiteral("ALNSerNo"), QString::number(item.alnSerial));
        }
        if (!item.kind.provis().isEmpty())
            text(QStringLiteral("Provis"), item.kind.provis());
        if (item.kind.isLumpSum())
            text(QStringLiteral("LumpSumItem"), QStringLiteral("Yes"));
        // Qty and QU are written even when they are empty.
        text(QStringLiteral("Qty"), item.quantity);
        text(QStringLiteral("QU"), item.unit);
        if (!item.vat.isEmpty())
            text(QStringLiteral("VAT"), item.vat);
        xml_.writeStartElement(QStringLiteral("Description"));
        // Without a long text the outline is the whole description. With one, the outline follows
        // the detail inside CompleteText, unless it only names the number.
        if (item.detail.isEmpty()) {
            writeOutline(item.outline);
        } else {
            xml_.writeStartElement(QStringLiteral("CompleteText"));
            writeDetail(item.detail);
            if (!item.outlineIsStandIn)
                writeOutline(item.outline);
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        xml_.writeEndElement();
    }

    void writeOutline(const QString& outline)
    {
        xml_.writeStartElement(QStringLiteral("OutlineText"));
        xml_.writeStartElement(QStringLiteral("OutlTxt"));
        paragraphs(QStringLiteral("TextOutlTxt"), {outline});
        xml_.writeEndElement();
        xml_.writeEndElement();
    }

    QXmlStreamWriter xml_;
    // Per-kind ID counters that run across the whole tree, not per body.
    int remarks_ = 0;
    int categories_ = 0;
    int items_ = 0;
};

} // namespace

QByteArray writeDocument(const Document& document)
{
    QByteArray bytes;
    // The temporary Writer lives to the end of this statement, after write() has closed the
    // document.
    Writer(bytes).write(document);
    return bytes;
}

} // namespace x83
