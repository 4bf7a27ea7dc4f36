/*
 * Reads a GAEB DA XML document in one pass into the model the checks use, and builds the findings
 * of the X83 check. DocumentReader follows the events of QXmlStreamReader and keeps a stack of the
 * local names of open elements, the number parts of the open categories, their entry indexes, the
 * index of the open item and one record per open BoQBody. Leaf elements it knows are read whole at
 * their start tag, so only containers are pushed and popped. A document type, nesting too deep or
 * a parse error stops reading with one finding, and readX83Document refuses an oversized input
 * before parsing. x83Finding and x83ValueFinding build the findings, and schemaLength holds the
 * length limits of the schema.
 */
#include "check/X83Document.h"

#include "check/RuleIds.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace check {
namespace {

// Walks the document once and fills the model; the open elements are kept
// by local name so that every value is taken only from its own place.
class DocumentReader {
public:
    explicit DocumentReader(const QByteArray& bytes) : xml_(bytes) {}

    std::variant<X83Document, tender::Finding> read()
    {
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::DTD:
                // Returns at once, so nothing after the document type declaration is read.
                return x83Finding(tender::Severity::Error, line(), QString(), 0,
                                  QStringLiteral("Das Dokument enthält eine Dokumenttyp-Deklaration (DOCTYPE); "
                                                 "ein GAEB-DA-XML-Dokument hat keine, sie wird nicht gelesen"),
                                  rule::kXmlDoctype);
            case QXmlStreamReader::StartElement:
                // With 256 containers open, any further start tag ends reading, a leaf included,
                // since the test comes before the element is handled.
                if (open_.size() >= kX83MostDepth)
                    return x83Finding(tender::Severity::Error, line(), xml_.name().toString(), 0,
                                      QStringLiteral("Die Elemente sind tiefer als %1 Ebenen verschachtelt; "
                                                     "das Dokument wird nicht weiter gelesen")
                                          .arg(kX83MostDepth),
                                      rule::kXmlDepth);
                startElement();
                break;
            case QXmlStreamReader::EndElement:
                endElement();
                break;
            default:
                break;
            }
        }
        // A parse error also makes atEnd() true and ends the loop; it is reported here in place of
        // the partial model.
        if (xml_.hasError())
            return notWellFormed();
        return document_;
    }

private:
    int line() const { return static_cast<int>(xml_.lineNumber()); }
    // The innermost open container; empty while the root's start tag is handled.
    QString parent() const { return open_.isEmpty() ? QString() : open_.last(); }
    bool under(const QString& element) const { return parent() == element; }

    tender::Finding notWellFormed() const
    {
        return x83Finding(
            tender::Severity::Error, line(), QString(), 0,
            QStringLiteral("Das Dokument ist kein wohlgeformtes XML und wird nicht weiter gelesen (%1)").arg(xml_.errorString()),
            rule::kXmlForm);
    }

    X83Value leafValue()
    {
        X83Value value;
        value.present = true;
        // The line is taken before readElementText moves the reader to the end tag, so it is the
        // start tag's line.
        value.line = line();
        // Text of nested children counts too, and surrounding whitespace is dropped.
        value.text = xml_.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        return value;
    }

    // Leaf values are read whole here, so their end tags never reach
    // endElement(); everything else is pushed onto the open elements.
    void startElement()
    {
        const QString name = xml_.name().toString();
        // The first start tag, with nothing open, is the root.
        if (open_.isEmpty()) {
            document_.rootName = name;
            document_.rootNamespace = xml_.namespaceUri().toString();
            document_.rootLine = line();
        }
        // Called before readLeaf, so leaf children such as Qty are listed among an item's children
        // too.
        noteItemChild(name);
        if (readLeaf(name))
            return;
        // BoQ counts only directly under Award, BoQInfo only under that BoQ, and so on down the
        // chain.
        if (name == QLatin1String("BoQ") && under(QStringLiteral("Award"))) {
            document_.hasBoQ = true;
            document_.boqLine = line();
        } else if (name == QLatin1String("BoQInfo") && under(QStringLiteral("BoQ"))) {
            document_.hasBoQInfo = true;
            document_.boqInfoLine = line();
        } else if (name == QLatin1String("BoQBkdn") && under(QStringLiteral("BoQInfo"))) {
            X83BreakdownEntry entry;
            entry.line = line();
            // Its Type, Length and Num are filled by readLeaf into this last entry.
            document_.breakdown.push_back(entry);
        } else if (name == QLatin1String("BoQCtgy") && under(QStringLiteral("BoQBody"))) {
            bodyHolds(true);
            startEntry(X83Entry::Kind::Category);
        } else if (name == QLatin1String("Itemlist") && under(QStringLiteral("BoQBody"))) {
            bodyHolds(false);
        } else if (name == QLatin1String("Item") && under(QStringLiteral("Itemlist"))) {
            startEntry(X83Entry::Kind::Item);
        }
        // A body record is pushed for every BoQBody, so bodyHolds always sees the innermost body.
        if (name == QLatin1String("BoQBody"))
            bodies_.push_back(BodyContent{});
        // Pushed after the tests above, so under() there meant the element's parent, not the
        // element itself.
        open_.push_back(name);
    }

    // The children of the open item, and what its Description holds two
    // levels down: the phase rules look at which elements an item has.
    void noteItemChild(const QString& name)
    {
        // itemDepth_ is the item's own place in open_; at the item's start tag the stack is not
        // yet deeper, so an item is not its own child.
        if (openItem_ < 0 || open_.size() <= itemDepth_)
            return;
        const QStringList path = open_.mid(itemDepth_ + 1) << name;
        // E.g. with Item, Description, CompleteText open and DetailTxt starting, the path has
        // three parts and is kept; one level deeper, or any grandchild outside Description, is
        // dropped.
        if (path.size() > 1 && (path.front() != QLatin1String("Description") || path.size() > 3))
            return;
        X83Value child;
        child.present = true;
        child.text = path.join(QLatin1Char('/'));
        child.line = line();
        document_.entries[static_cast<size_t>(openItem_)].children.push_back(child);
    }

    // A body holds categories or one item list, never both.
    void bodyHolds(bool category)
    {
        if (bodies_.empty())
            return;
        BodyContent& body = bodies_.back();
        (category ? body.categories : body.items) = true;
        // A body is reported once, at the line of the element that first made it mixed.
        if (body.categories && body.items && !body.reported) {
            body.reported = true;
            document_.mixedBodyLines.push_back(line());
        }
    }

    bool readLimited(const QString& name)
    {
        // E.g. Name under BoQInfo gives 20; 0 means the element is not length-limited and falls
        // through to the other leaf rules.
        const int most = schemaLength(parent(), name);
        if (most == 0)
            return false;
        X83LimitedValue limited;
        limited.element = name;
        limited.parent = parent();
        limited.most = most;
        limited.value = leafValue();
        document_.limited.push_back(limited);
        return true;
    }

    // True when the element was consumed whole and the reader stands past its end tag; on false
    // startElement goes on and pushes it as a container.
    bool readLeaf(const QString& name)
    {
        if (readLimited(name))
            return true;
        if (name == QLatin1String("Version") && under(QStringLiteral("GAEBInfo"))) {
            document_.version = leafValue();
        } else if (name == QLatin1String("DP") && under(QStringLiteral("Award"))) {
            document_.phase = leafValue();
        } else if (under(QStringLiteral("BoQBkdn")) && !document_.breakdown.empty() &&
                   (name == QLatin1String("Type") || name == QLatin1String("Length") || name == QLatin1String("Num"))) {
            X83BreakdownEntry& entry = document_.breakdown.back();
            X83Value& target = name == QLatin1String("Type") ? entry.type : name == QLatin1String("Length") ? entry.length : entry.numeric;
            target = leafValue();
        } else if (under(QStringLiteral("Item")) && openItem_ >= 0) {
            X83Value* target = itemValue(document_.entries[static_cast<size_t>(openItem_)], name);
            if (!target)
                return false;
            *target = leafValue();
        } else if (name == QLatin1String("Total") && under(QStringLiteral("Totals")) && open_.size() >= 2) {
            // The owner is the parent of Totals: BoQ/BoQInfo/Totals/Total gives the bill's sum,
            // BoQCtgy/Totals/Total the sum of the innermost open category.
            const QString owner = open_[open_.size() - 2];
            if (owner == QLatin1String("BoQInfo") && open_.size() >= 3 && open_[open_.size() - 3] == QLatin1String("BoQ"))
                document_.boqTotal = leafValue();
            else if (owner == QLatin1String("BoQCtgy") && !openCategories_.empty())
                document_.entries[static_cast<size_t>(openCategories_.back())].categoryTotal = leafValue();
            else
                return false;
        } else {
            return false;
        }
        return true;
    }

    // The leaf child `name` of an item that the check reads, or nullptr.
    static X83Value* itemValue(X83Entry& item, const QString& name)
    {
        // Maps each element name to a member pointer of X83Entry, so one lookup serves every child
        // the check reads.
        const struct {
            const char* name;
            X83Value X83Entry::*value;
        } children[] = {
            {"Qty", &X83Entry::quantity},
            {"QtyTBD", &X83Entry::quantityToBeDetermined},
            {"QU", &X83Entry::unit},
            {"UP", &X83Entry::unitPrice},
            {"IT", &X83Entry::total},
            {"Provis", &X83Entry::provision},
            {"ALNGroupNo", &X83Entry::alternativeGroup},
            {"ALNSerNo", &X83Entry::alternativeSerial},
            {"NotOffered", &X83Entry::notOffered},
            {"DiscountPcnt", &X83Entry::discountPercent},
        };
        for (const auto& child : children) {
            if (name == QLatin1String(child.name))
                return &(item.*child.value);
        }
        return nullptr;
    }

    void startEntry(X83Entry::Kind kind)
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        X83Entry entry;
        entry.kind = kind;
        entry.line = line();
        // The number of categories open around the entry.
        entry.depth = static_cast<int>(categoryParts_.size());
        entry.hasNumberPart = attributes.hasAttribute(QStringLiteral("RNoPart"));
        entry.numberPart = attributes.value(QStringLiteral("RNoPart")).toString();
        QStringList parts = categoryParts_;
        // E.g. categories "01" and "02" around item "0010" with index "A" give the ordinal
        // "01.02.0010.A".
        parts << entry.numberPart;
        if (kind == X83Entry::Kind::Item) {
            entry.hasIndex = attributes.hasAttribute(QStringLiteral("RNoIndex"));
            entry.index = attributes.value(QStringLiteral("RNoIndex")).toString();
            if (entry.hasIndex)
                parts << entry.index;
            // The new entry's index, taken before it is pushed; itemDepth_ is the place in open_
            // the Item is about to take.
            openItem_ = static_cast<int>(document_.entries.size());
            itemDepth_ = open_.size();
        } else {
            // Only a category extends the number parts its descendants inherit; endElement removes
            // them again.
            categoryParts_ << entry.numberPart;
            openCategories_.push_back(static_cast<int>(document_.entries.size()));
        }
        entry.ordinal = parts.join(QLatin1Char('.'));
        document_.entries.push_back(entry);
    }

    void endElement()
    {
        if (open_.isEmpty())
            return;
        const QString name = open_.takeLast();
        // under() now looks at the parent of the closing element, the same test startElement made
        // before pushing, so parts are removed only for categories that added them.
        if (name == QLatin1String("BoQCtgy") && under(QStringLiteral("BoQBody")) && !categoryParts_.isEmpty()) {
            categoryParts_.removeLast();
            if (!openCategories_.empty())
                openCategories_.pop_back();
        } else if (name == QLatin1String("Item") && under(QStringLiteral("Itemlist")))
            openItem_ = -1;
        if (name == QLatin1String("BoQBody") && !bodies_.empty())
            bodies_.pop_back();
    }

    // Per open BoQBody: whether categories or an item list were seen, and whether the mix was
    // reported.
    struct BodyContent {
        bool categories = false;
        bool items = false;
        bool reported = false;
    };
    std::vector<BodyContent> bodies_;

    QXmlStreamReader xml_;
    X83Document document_;
    QStringList open_;
    QStringList categoryParts_;
    // The entries of the open categories, outermost first.
    std::vector<int> openCategories_;
    // Index into document_.entries of the open item; -1 when none is open.
    int openItem_ = -1;
    // Where the open item stands among the open elements.
    qsizetype itemDepth_ = 0;
};

} // namespace

int schemaLength(const QString& parent, const QString& element)
{
    // The length limits of the schema's string types (tgNormalizedString20,
    // …40, …60, …100 …) for the leaf elements a request carries, by parent
    // and element; Item/QU is a rule of the items.
    struct Limit {
        const char* parent;
        const char* element;
        int most;
    };
    // Matched on parent and element together, so a Name elsewhere than under BoQInfo or Address
    // has no limit here.
    static const Limit limits[] = {
        {"BoQInfo", "Name", 20},         {"BoQInfo", "LblBoQ", 60},  {"BoQInfo", "LblTime", 20},   {"BoQBkdn", "LblBoQBkdn", 40},
        {"PrjInfo", "NamePrj", 60},      {"PrjInfo", "LblPrj", 100}, {"AwardInfo", "SubmLoc", 60}, {"AwardInfo", "ContrNo", 20},
        {"AwardInfo", "AcceptType", 60}, {"Address", "Name1", 40},   {"Address", "Name2", 40},     {"Address", "Name3", 40},
        {"Address", "Name4", 40},        {"Address", "Street", 40},  {"Address", "PCode", 20},     {"Address", "City", 40},
        {"Address", "Country", 40},      {"Address", "Contact", 40}, {"Address", "Phone", 20},     {"Address", "Fax", 20},
        {"Address", "Email", 256},       {"Address", "VATID", 80},   {"Description", "WICNo", 40}, {"PerfDescr", "PerfLbl", 55},
    };
    for (const Limit& limit : limits) {
        if (parent == QLatin1String(limit.parent) && element == QLatin1String(limit.element))
            return limit.most;
    }
    return 0;
}

tender::Finding x83TooLarge(qint64 size)
{
    return x83Finding(
        tender::Severity::Error, 0, QString(), 0,
        QStringLiteral("Das Dokument ist mit %1 Bytes größer als die %2 Bytes, die die Prüfung liest").arg(size).arg(kX83MostBytes),
        rule::kXmlSize);
}

std::variant<X83Document, tender::Finding> readX83Document(const QByteArray& bytes)
{
    // The size is tested before parsing, so an oversized input is never parsed.
    if (bytes.size() > kX83MostBytes)
        return x83TooLarge(bytes.size());
    return DocumentReader(bytes).read();
}

tender::Finding x83Finding(tender::Severity severity, int line, const QString& element, int sheetRow, const QString& text, const char* rule)
{
    tender::Finding finding;
    finding.severity = severity;
    finding.fileLine = line;
    finding.recordType = element;
    finding.sheetRow = sheetRow;
    finding.text = text;
    finding.rule = QLatin1String(rule);
    return finding;
}

tender::Finding x83ValueFinding(tender::Severity severity, const X83Value& value, const X83Entry& item, const QString& element,
                                int sheetRow, const QString& text, const char* rule)
{
    // A missing value has no line of its own, so the finding points at the item's start tag and
    // names Item.
    return value.present ? x83Finding(severity, value.line, element, sheetRow, text, rule)
                         : x83Finding(severity, item.line, QStringLiteral("Item"), sheetRow, text, rule);
}

} // namespace check
