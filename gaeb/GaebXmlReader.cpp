// GAEB DA XML 3.0 to 3.3, phases 81 to 86, read as a stream. The
// namespace names version and phase (3.2, 3.3), or GAEBInfo/Version and
// Award/DP do (3.0 and 3.1 in their one namespace of 2004). Elements the tender model has a place
// for are read into it; every other element becomes one finding per kind
// (its path) with a count. A document type, an entity, nesting deeper than
// the limit or XML that is not well-formed ends the reading with a message
// naming the line and the element.

#include "gaeb/FindingSink.h"
#include "gaeb/HiddenControls.h"
#include "gaeb/Limits.h"
#include "gaeb/Readers.h"
#include "platform/Errors.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <functional>

namespace gaeb {
namespace {

using tender::Decimal;

// Reads one document in one pass and is used once, since read() moves its result out. Each part
// method is called at the start tag of its element and consumes it up to and including its end
// tag. next() pushes a name on path_ at every start tag but never pops; whichever method reads an
// element to its end (children, text, skip, richText) removes that name, so path_ always names the
// element at hand.
class XmlReader {
public:
    XmlReader(const QByteArray& bytes, const QString& fileName, const FileType& type) : xml_(bytes), fileName_(fileName), type_(type) {}

    ReadResult read();

private:
    // ---- stream ----
    [[noreturn]] void fail(const QString& text) const;
    QXmlStreamReader::TokenType next();
    void children(const std::function<void(const QString&)>& onChild);
    QString text();
    void skip();
    void unplaced(const QString& why = QString());
    // For example "GAEB/Award/BoQ/BoQInfo"; used as key and place in findings and in the messages
    // of fail.
    QString where() const { return path_.join(QLatin1Char('/')); }
    // The line of the token read last, so callers that need the line of a start tag must take it
    // before reading on.
    int line() const { return int(xml_.lineNumber()); }
    void warn(const QString& key, const QString& text);
    QString cleaned(QStringView text);

    // ---- values ----
    std::optional<Decimal> decimal();
    QDate date();
    QTime time();
    bool yes();

    // ---- parts ----
    void gaeb();
    void gaebInfo();
    void prjInfo();
    void award();
    void awardInfo();
    void party(tender::Party& party, bool client);
    void address(tender::Party& party);
    void boq();
    void boqInfo();
    void breakdownLevel();
    void totals(tender::OfferTotals* offer, tender::Level* level);
    void body(tender::Level& level, QStringList& parts);
    void category(tender::Level& parent, QStringList& parts);
    void itemlist(tender::Level& level, const QStringList& parts);
    void item(tender::Level& level, const QStringList& parts);
    void remark(tender::Level& level);
    void description(QString* shortText, QStringList* longText);
    void completeText(QString* shortText, QStringList* longText);
    void outlineText(QString* shortText);
    void richText(QStringList& paragraphs);
    QString joinedText();
    void setCurrency(const QString& code, const QString& name);
    void checkPartLength(const QString& part, const QString& ordinal, tender::BreakdownLevel::Type type, int groupDepth = 0);
    void setVat(Decimal rate);

    QXmlStreamReader xml_;
    QString fileName_;
    FileType type_;
    // Filled while reading; the tender model is built directly in result_.tender and moved out by
    // read().
    ReadResult result_;
    FindingSink sink_;
    // Local names of the open elements, root first; see the class comment for who pops them.
    QStringList path_;
    // Namespace of the root; children() passes on only child elements in it.
    QString namespace_;
    // Number of open elements, kept by next() alone; skip and richText compare against it to find
    // the end of their own element.
    int depth_ = 0;
    // Number of BoQCtgy elements being read inside each other, checked against kMostLevels.
    int levelDepth_ = 0;
    // The last Award/DP read, 0 when there was none or it was not a number.
    int dp_ = 0;
    // Set once a second, different VAT rate is met; reported once at the end of read().
    bool vatDiffers_ = false;
};

// The XML reader's English description of a broken document in German.
QString germanXmlError(const QString& english)
{
    // The exact English texts of QXmlStreamReader mapped to German; anything not listed falls
    // through to the patterns below.
    static const std::pair<const char*, const char*> known[] = {
        {"Opening and ending tag mismatch.", "Start- und Endtag passen nicht zusammen"},
        {"Extra content at end of document.", "nach dem Ende des Dokuments steht weiterer Inhalt"},
        {"Invalid entity value.", "ungültiger Entitätswert"},
        {"Invalid XML character.", "ungültiges XML-Zeichen"},
        {"Encountered incorrectly encoded content.", "falsch codierter Inhalt"},
        {"Invalid XML name.", "ungültiger XML-Name"},
        {"Attribute redefined.", "ein Attribut steht zweimal"},
        {"Unexpected character.", "unerwartetes Zeichen"},
        {"Premature end of document.", "das Dokument endet vorzeitig"},
    };
    for (const auto& [from, to] : known) {
        if (english == QLatin1String(from))
            return QString::fromUtf8(to);
    }
    // The entity name is kept in the German text, e.g. "Entity 'nbsp' not declared." becomes "die
    // Entität „nbsp“ ist nicht deklariert".
    static const QRegularExpression entity(QStringLiteral("^Entity '(.*)' not declared\\.$"));
    if (const QRegularExpressionMatch match = entity.match(english); match.hasMatch())
        return QStringLiteral("die Entität „%1“ ist nicht deklariert").arg(match.captured(1));
    if (english.startsWith(QLatin1String("Namespace prefix")))
        return QStringLiteral("ein Namensraum-Präfix ist nicht deklariert");
    if (english.startsWith(QLatin1String("Unexpected")) || english.startsWith(QLatin1String("Expected")))
        return QStringLiteral("an dieser Stelle steht etwas, das die XML-Regeln nicht erlauben");
    // Any other text gets this general wording rather than being passed on in English.
    return QStringLiteral("ein Verstoß gegen die XML-Regeln");
}

void XmlReader::fail(const QString& text) const
{
    // For example „lv.x84“, Zeile 12, Element „GAEB/Award/DP“; the element part is left out before
    // the root is opened.
    QString place = QStringLiteral("%1, Zeile %2").arg(quotedName(fileName_)).arg(xml_.lineNumber());
    if (!path_.isEmpty())
        place += QStringLiteral(", Element „%1“").arg(where());
    throw platform::EConvertError(QStringLiteral("%1: %2").arg(place, text));
}

QXmlStreamReader::TokenType XmlReader::next()
{
    const QXmlStreamReader::TokenType token = xml_.readNext();
    switch (token) {
    // fail never returns, so none of the failing cases falls through into the next one.
    case QXmlStreamReader::Invalid:
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fail(QStringLiteral("Die Datei endet mitten im XML (abgeschnitten?)."));
        fail(QStringLiteral("Die Datei ist kein wohlgeformtes XML (%1).").arg(germanXmlError(xml_.errorString())));
    case QXmlStreamReader::DTD:
        fail(QStringLiteral("Die Datei enthält eine Dokumenttypdeklaration (DOCTYPE); solche Dateien werden nicht gelesen."));
    case QXmlStreamReader::EntityReference:
        fail(QStringLiteral("Die Datei verwendet die Entität „&%1;“; Entitäten werden nicht aufgelöst.").arg(xml_.name()));
    case QXmlStreamReader::StartElement:
        path_.append(xml_.name().toString());
        // The depth is raised before the test, so kMostXmlDepth open elements are allowed and one
        // more ends the reading.
        if (++depth_ > kMostXmlDepth)
            fail(QStringLiteral("Die Elemente sind tiefer als %1 Ebenen verschachtelt.").arg(kMostXmlDepth));
        break;
    case QXmlStreamReader::EndElement:
        // Only the count is lowered here; the name stays on path_ until the method reading that
        // element removes it.
        --depth_;
        break;
    default:
        break;
    }
    return token;
}

// At a start element: calls onChild for each child element (which must
// read it to its end) until the element ends; text beside the children is
// reported.
void XmlReader::children(const std::function<void(const QString&)>& onChild)
{
    while (true) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::StartElement) {
            // A child element in another namespace is skipped as a whole, after one finding naming
            // its path.
            if (xml_.namespaceUri() != namespace_) {
                unplaced(QStringLiteral("fremder Namensraum"));
                continue;
            }
            // onChild gets the local name and must read the element to its end, by a part method,
            // text(), skip() or unplaced(); otherwise the parent's loop would take the child's end
            // tag as its own.
            onChild(path_.last());
        } else if (token == QXmlStreamReader::EndElement) {
            // This is the end tag of the element children() was called for.
            path_.removeLast();
            return;
        } else if (token == QXmlStreamReader::Characters && !xml_.isWhitespace()) {
            // The key holds the path, so text in the same place is reported under one key; the
            // message shows at most 40 characters.
            warn(QStringLiteral("text:") + where(),
                 QStringLiteral("Text „%1“ steht in Element „%2“ außerhalb seiner Unterelemente und wird nicht übernommen.")
                     .arg(cleaned(xml_.text().trimmed().left(40)), where()));
        } else if (token == QXmlStreamReader::EndDocument) {
            fail(QStringLiteral("Die Datei endet, bevor das Element geschlossen ist."));
        }
    }
}

// The text of a simple element, trimmed; child elements are reported.
QString XmlReader::text()
{
    QString value;
    while (true) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::Characters) {
            // Several text tokens, for example around a skipped child or from CDATA, are joined
            // before trimming.
            value += cleaned(xml_.text());
        } else if (token == QXmlStreamReader::StartElement) {
            // A child element inside a simple value is reported and skipped, so only the text on
            // either side of it remains, e.g. "1<x>9</x>2" gives "12".
            unplaced();
        } else if (token == QXmlStreamReader::EndElement) {
            path_.removeLast();
            return value.trimmed();
        } else if (token == QXmlStreamReader::EndDocument) {
            fail(QStringLiteral("Die Datei endet, bevor das Element geschlossen ist."));
        }
    }
}

void XmlReader::skip()
{
    // The depth of the element being skipped; only its own end tag brings depth_ below this value.
    const int depth = depth_;
    while (true) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::StartElement) {
            // Nested elements are never read, so their names are taken off path_ at once and path_
            // keeps naming the skipped element.
            path_.removeLast();
        } else if (token == QXmlStreamReader::EndElement && depth_ < depth) {
            path_.removeLast();
            return;
        } else if (token == QXmlStreamReader::EndDocument) {
            fail(QStringLiteral("Die Datei endet, bevor das Element geschlossen ist."));
        }
    }
}

// The element at hand has no place in the tender model: one finding per
// path, then it is skipped.
void XmlReader::unplaced(const QString& why)
{
    // Must be called at the start tag, while path_.last() is the element that has no place.
    const QString element = where();
    QString text = QStringLiteral("Element „%1“ hat im Modell keinen Platz und wird nicht übernommen").arg(element);
    if (!why.isEmpty())
        text += QStringLiteral(" (%1)").arg(why);
    text += QLatin1Char('.');
    // The key is the whole path, so e.g. every GAEB/Award/Foo falls under one key.
    sink_.add(QStringLiteral("element:") + element, tender::Severity::Warning, line(), path_.last(), 0, 0, text,
              QStringLiteral("gaeb-element-nicht-uebernommen"));
    // The element is consumed here, so callers need not read it.
    skip();
}

// Text as read, with hidden control characters replaced and named.
QString XmlReader::cleaned(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        // Each hidden control character gets a finding with its code in the key, then becomes
        // kReplacementCharacter so that the place stays visible in the text.
        if (!isHiddenControl(c.unicode()))
            continue;
        sink_.add(QStringLiteral("hidden:%1").arg(c.unicode()), tender::Severity::Warning, line(),
                  path_.isEmpty() ? QString() : path_.last(), 0, 0, hiddenControlText(c.unicode()), QStringLiteral("gaeb-steuerzeichen"));
        c = QChar(kReplacementCharacter);
    }
    return result;
}

void XmlReader::warn(const QString& key, const QString& text)
{
    // A warning without a rule name, placed at the current line and element.
    sink_.add(key, tender::Severity::Warning, line(), path_.isEmpty() ? QString() : path_.last(), 0, 0, text, QString());
}

std::optional<Decimal> XmlReader::decimal()
{
    // Path and line are taken before text(), which removes the element from path_ and moves the
    // reader past its end tag.
    const QString name = where();
    const int at = line();
    const QString value = text();
    // An empty element gives no value (an offer's item left unpriced).
    if (value.isEmpty())
        return std::nullopt;
    const std::optional<Decimal> number = Decimal::parse(value);
    // A value that is not a number is reported as an error and gives no value, the same as an
    // empty element.
    if (!number)
        sink_.add(QStringLiteral("number:") + name, tender::Severity::Error, at, name.section(QLatin1Char('/'), -1), 0, 0,
                  QStringLiteral("„%1“ in Element „%2“ ist keine Zahl und wird nicht übernommen.").arg(value.left(40), name),
                  QStringLiteral("gaeb-zahl"));
    return number;
}

QDate XmlReader::date()
{
    const QString name = where();
    const int at = line();
    const QString value = text();
    // Only the first ten characters are parsed, so a value that goes on after the day with a time
    // or a zone still gives its date; an invalid date is returned and reported.
    const QDate parsed = QDate::fromString(value.left(10), Qt::ISODate);
    if (!parsed.isValid())
        sink_.add(QStringLiteral("date:") + name, tender::Severity::Warning, at, name.section(QLatin1Char('/'), -1), 0, 0,
                  QStringLiteral("„%1“ in Element „%2“ ist kein Datum und wird nicht übernommen.").arg(value.left(40), name),
                  QStringLiteral("gaeb-datum"));
    return parsed;
}

QTime XmlReader::time()
{
    const QString name = where();
    const int at = line();
    const QString value = text();
    // "14:30:00+01:00" is read as 14:30:00 from its first eight characters; if that fails, "14:30"
    // is tried from the first five.
    QTime parsed = QTime::fromString(value.left(8), QStringLiteral("HH:mm:ss"));
    if (!parsed.isValid())
        parsed = QTime::fromString(value.left(5), QStringLiteral("HH:mm"));
    if (!parsed.isValid())
        sink_.add(QStringLiteral("time:") + name, tender::Severity::Warning, at, name.section(QLatin1Char('/'), -1), 0, 0,
                  QStringLiteral("„%1“ in Element „%2“ ist keine Uhrzeit und wird nicht übernommen.").arg(value.left(40), name),
                  QStringLiteral("gaeb-zeit"));
    return parsed;
}

bool XmlReader::yes()
{
    // Only the exact trimmed text "Yes" counts; "yes", "1" or an empty element give false.
    return text() == QLatin1String("Yes");
}

ReadResult XmlReader::read()
{
    result_.type = type_;
    // Unread versions are refused before any element is read, with a message telling what the
    // detection found: no namespace, a namespace without Version, or both.
    if (!isReadXmlVersion(type_)) {
        QString name;
        if (type_.version.isEmpty() && type_.xmlNamespace.isEmpty())
            name = QStringLiteral("ohne bekannten Namensraum");
        else if (type_.version.isEmpty())
            name = QStringLiteral("im Namensraum „%1“ ohne Version (GAEBInfo/Version)").arg(type_.xmlNamespace);
        else
            name = QStringLiteral("Version %1 im Namensraum „%2“").arg(type_.version, type_.xmlNamespace);
        throw platform::EConvertError(QStringLiteral("%1: GAEB DA XML %2 wird nicht gelesen; gelesen werden die Versionen 3.1, 3.2 und 3.3 "
                                                     "und, im Namensraum „%3“, 3.0 und 3.1.")
                                          .arg(quotedName(fileName_), name, QLatin1String(kGaebXml2004Namespace)));
    }
    // The phase comes from detection (namespace, DP in the head or file name); 0 or a phase
    // outside 81 to 86 ends the reading here.
    if (type_.phase < 81 || type_.phase > 86)
        throw platform::EConvertError(
            QStringLiteral("%1: %2 wird nicht gelesen; gelesen werden die Phasen 81 bis 86.").arg(quotedName(fileName_), describe(type_)));
    tender::Header& header = result_.tender.header;
    header.phase = type_.phase;
    // A file of 3.0 is read as one of 3.1, whose elements it has.
    header.source = type_.version == QLatin1String("3.3")   ? tender::SourceFormat::GaebXml33
                    : type_.version == QLatin1String("3.2") ? tender::SourceFormat::GaebXml32
                                                            : tender::SourceFormat::GaebXml31;
    // Only one root is allowed; comments and processing instructions before or after it are passed
    // over by the loop.
    bool rootSeen = false;
    while (!xml_.atEnd()) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::StartElement) {
            if (rootSeen)
                fail(QStringLiteral("Nach dem Wurzelelement steht ein weiteres Element."));
            rootSeen = true;
            // Without a detected namespace one is built from phase and version, e.g. phase 83 and
            // "3.3" give ".../DA83/3.3".
            const QString expected = type_.xmlNamespace.isEmpty()
                                         ? QStringLiteral("http://www.gaeb.de/GAEB_DA_XML/DA%1/%2").arg(type_.phase).arg(type_.version)
                                         : type_.xmlNamespace;
            if (xml_.name() != QLatin1String("GAEB") || xml_.namespaceUri() != expected)
                fail(QStringLiteral("Das Wurzelelement ist nicht „GAEB“ im Namensraum „%1“.").arg(expected));
            // Set before gaeb() because children() compares every child's namespace with it.
            namespace_ = expected;
            gaeb();
        } else if (token == QXmlStreamReader::Characters && !xml_.isWhitespace()) {
            fail(QStringLiteral("Text außerhalb des Wurzelelements."));
        }
    }
    if (!rootSeen)
        fail(QStringLiteral("Die Datei enthält kein Element."));
    // The file was read with the detected phase; a differing DP is only reported, naming the file
    // name for the 2004 namespace and the namespace otherwise.
    if (dp_ != 0 && dp_ != type_.phase)
        sink_.warn(QStringLiteral("dp"), 0, QStringLiteral("DP"),
                   QStringLiteral("Element „DP“ nennt Phase %1, %2 Phase %3; gelesen als Phase %3.")
                       .arg(dp_)
                       .arg(type_.xmlNamespace == QLatin1String(kGaebXml2004Namespace) ? QStringLiteral("der Dateiname")
                                                                                       : QStringLiteral("der Namensraum"))
                       .arg(type_.phase));
    // vatDiffers_ is only set after a first rate was stored, so vatPercent holds a value here.
    if (vatDiffers_)
        sink_.warn(QStringLiteral("vat-differs"), 0, QStringLiteral("VAT"),
                   QStringLiteral("Positionen nennen verschiedene Umsatzsteuersätze; übernommen ist der erste (%1 %).")
                       .arg(header.vatPercent->toShortString(QLatin1Char(','))));
    result_.findings = sink_.take();
    // result_ is moved out, so read() gives a result only once.
    return std::move(result_);
}

void XmlReader::gaeb()
{
    // Only GAEBInfo, PrjInfo and Award have a place below the root; any other child is reported
    // and skipped.
    children([this](const QString& name) {
        if (name == QLatin1String("GAEBInfo"))
            gaebInfo();
        else if (name == QLatin1String("PrjInfo"))
            prjInfo();
        else if (name == QLatin1String("Award"))
            award();
        else
            unplaced();
    });
}

void XmlReader::gaebInfo()
{
    tender::Header& header = result_.tender.header;
    QString system;
    QString program;
    children([&](const QString& name) {
        if (name == QLatin1String("Version")) {
            const QString version = text();
            // The namespace's version stays the one in use; a different GAEBInfo/Version is only
            // warned about.
            if (version != type_.version)
                warn(QStringLiteral("version"),
                     QStringLiteral("Element „Version“ nennt %1, der Namensraum %2; gelesen als %2.").arg(version, type_.version));
        } else if (name == QLatin1String("VersDate")) {
            // The edition of the schema: the namespace already names it.
            text();
        } else if (name == QLatin1String("Date")) {
            header.fileDate = date();
        } else if (name == QLatin1String("Time")) {
            header.fileTime = time();
        } else if (name == QLatin1String("ProgSystem")) {
            system = text();
        } else if (name == QLatin1String("ProgName")) {
            program = text();
        } else {
            unplaced();
        }
    });
    // System and program name are merged, e.g. system "A" and program "B" give "A (B)", equal
    // names give "A", and one missing gives the other.
    if (system.isEmpty())
        header.program = program;
    else if (program.isEmpty() || program == system)
        header.program = system;
    else
        header.program = QStringLiteral("%1 (%2)").arg(system, program);
}

void XmlReader::setCurrency(const QString& code, const QString& name)
{
    tender::Header& header = result_.tender.header;
    // The first non-empty code wins; a later different one, e.g. from AwardInfo after PrjInfo,
    // only gives a warning.
    if (!code.isEmpty()) {
        if (!header.currencyCode.isEmpty() && header.currencyCode != code)
            warn(QStringLiteral("currency-differs"),
                 QStringLiteral("Die Währung „%1“ weicht von „%2“ ab; übernommen ist „%2“.").arg(code, header.currencyCode));
        else
            header.currencyCode = code;
    }
    // The currency name is taken only while none is set, without a warning for a different one.
    if (!name.isEmpty() && header.currencyName.isEmpty())
        header.currencyName = name;
}

void XmlReader::prjInfo()
{
    QString shortName;
    QString label;
    QString code;
    QString currency;
    children([&](const QString& name) {
        if (name == QLatin1String("NamePrj"))
            shortName = text();
        else if (name == QLatin1String("LblPrj"))
            label = text();
        else if (name == QLatin1String("Cur"))
            code = text();
        else if (name == QLatin1String("CurLbl"))
            currency = text();
        else
            unplaced();
    });
    tender::Header& header = result_.tender.header;
    // The label LblPrj is preferred; NamePrj is used only when no label was given.
    header.project = label.isEmpty() ? shortName : label;
    if (!label.isEmpty() && !shortName.isEmpty() && shortName != label)
        sink_.warn(QStringLiteral("NamePrj"), 0, QStringLiteral("NamePrj"),
                   QStringLiteral("Der Kurzname des Projekts „%1“ (PrjInfo/NamePrj) hat im Modell keinen Platz; übernommen ist die "
                                  "Bezeichnung „%2“.")
                       .arg(shortName, label));
    setCurrency(code, currency);
}

void XmlReader::award()
{
    tender::Tender& tender = result_.tender;
    bool boqSeen = false;
    children([&](const QString& name) {
        if (name == QLatin1String("DP")) {
            // A DP that is not a number gives 0, which read() then takes as "no DP".
            dp_ = text().toInt();
        } else if (name == QLatin1String("AwardInfo")) {
            awardInfo();
        } else if (name == QLatin1String("OWN")) {
            party(tender.header.client, true);
        } else if (name == QLatin1String("CTR")) {
            party(tender.header.bidder, false);
        } else if (name == QLatin1String("BoQ") && !boqSeen) {
            boqSeen = true;
            boq();
        } else if (name == QLatin1String("BoQ")) {
            unplaced(QStringLiteral("ein weiteres Leistungsverzeichnis"));
        } else {
            unplaced();
        }
    });
}

void XmlReader::awardInfo()
{
    QString code;
    QString currency;
    children([&](const QString& name) {
        if (name == QLatin1String("Cur"))
            code = text();
        else if (name == QLatin1String("CurLbl"))
            currency = text();
        else if (name == QLatin1String("BidDate"))
            result_.tender.header.bidDate = date();
        else
            unplaced();
    });
    setCurrency(code, currency);
}

void XmlReader::party(tender::Party& party, bool client)
{
    children([&](const QString& name) {
        if (name == QLatin1String("Address")) {
            address(party);
        } else if (name == QLatin1String("AwardNo") && client) {
            result_.tender.header.awardNumber = text();
        } else if (name == QLatin1String("AddText") && client) {
            // A client named without an address: a text headed
            // "Auftraggeber" that holds the name.
            QString outline;
            QStringList detail;
            children([&](const QString& part) {
                if (part == QLatin1String("OutlineAddText")) {
                    QStringList lines;
                    richText(lines);
                    outline = lines.join(QLatin1Char(' '));
                } else if (part == QLatin1String("DetailAddText")) {
                    richText(detail);
                } else {
                    unplaced();
                }
            });
            // The name is taken only for a text headed exactly "Auftraggeber" while the party has
            // no name: the first detail paragraph becomes the name and the rest is added to the
            // address.
            if (outline == QLatin1String("Auftraggeber") && party.name.isEmpty() && !detail.isEmpty()) {
                party.name = detail.takeFirst();
                party.address += detail;
            } else {
                warn(QStringLiteral("addtext:") + where(),
                     QStringLiteral("Ein Zusatztext des Auftraggebers („%1“) hat im Modell keinen Platz und wird nicht übernommen.")
                         .arg(outline));
            }
        } else {
            unplaced();
        }
    });
}

void XmlReader::address(tender::Party& party)
{
    QStringList names;
    QString street;
    QString postcode;
    QString city;
    QString country;
    children([&](const QString& name) {
        // Matches exactly Name1 to Name4; e.g. Name5 or Name10 falls to unplaced.
        if (name.startsWith(QLatin1String("Name")) && name.size() == 5 && name[4] >= QLatin1Char('1') && name[4] <= QLatin1Char('4'))
            names.append(text());
        else if (name == QLatin1String("Street"))
            street = text();
        else if (name == QLatin1String("PCode"))
            postcode = text();
        else if (name == QLatin1String("City"))
            city = text();
        else if (name == QLatin1String("Country"))
            country = text();
        else
            unplaced();
    });
    // Empty names are dropped before the first is taken, so an empty Name1 does not become the
    // party's name.
    names.removeAll(QString());
    if (!names.isEmpty())
        party.name = names.takeFirst();
    QStringList lines = names;
    // The remaining names, street, "postcode city" and country become address lines, e.g. Name1 A,
    // Name2 B, PCode 12345, City X give name A and lines B and "12345 X"; empty ones are removed.
    lines << street << QStringList{postcode, city}.join(QLatin1Char(' ')).trimmed() << country;
    lines.removeAll(QString());
    party.address += lines;
}

void XmlReader::boq()
{
    tender::Tender& tender = result_.tender;
    children([&](const QString& name) {
        if (name == QLatin1String("BoQInfo")) {
            boqInfo();
        } else if (name == QLatin1String("BoQBody")) {
            // The BoQ body starts with no ordinal parts above it; categories add their parts while
            // they are read.
            QStringList parts;
            body(tender.boq, parts);
        } else {
            unplaced();
        }
    });
}

void XmlReader::boqInfo()
{
    tender::Header& header = result_.tender.header;
    children([&](const QString& name) {
        if (name == QLatin1String("Name"))
            header.lvName = text();
        else if (name == QLatin1String("LblBoQ"))
            header.lvInfo = text();
        else if (name == QLatin1String("Date"))
            header.lvDate = date();
        else if (name == QLatin1String("OutlCompl"))
            text(); // whether the texts are complete: the texts themselves show it
        else if (name == QLatin1String("BoQBkdn"))
            breakdownLevel();
        else if (name == QLatin1String("Totals"))
            totals(&result_.tender.offer, nullptr);
        else
            unplaced();
    });
}

void XmlReader::breakdownLevel()
{
    tender::BreakdownLevel level;
    bool known = true;
    children([&](const QString& name) {
        if (name == QLatin1String("Type")) {
            const QString type = text();
            if (type == QLatin1String("BoQLevel"))
                level.type = tender::BreakdownLevel::Type::Level;
            else if (type == QLatin1String("Lot"))
                level.type = tender::BreakdownLevel::Type::Lot;
            else if (type == QLatin1String("Item"))
                level.type = tender::BreakdownLevel::Type::Item;
            else if (type == QLatin1String("Index"))
                level.type = tender::BreakdownLevel::Type::Index;
            else
                known = false;
        } else if (name == QLatin1String("LblBoQBkdn")) {
            level.label = text();
        } else if (name == QLatin1String("Length")) {
            // A length that is not a number gives 0 and so fails the 1 to 14 test below.
            level.length = text().toInt();
        } else if (name == QLatin1String("Num")) {
            level.numeric = yes();
        } else if (name == QLatin1String("Alignment")) {
            text(); // how the part is padded; the parts are read as written
        } else {
            unplaced();
        }
    });
    // A rejected level is left out of the breakdown entirely, which shifts the levels
    // checkPartLength finds for the parts below.
    if (!known || level.length < 1 || level.length > 14) {
        warn(QStringLiteral("bkdn"), QStringLiteral("Eine Stufe der Gliederung (BoQBkdn) hat keinen bekannten Typ oder keine Länge von 1 "
                                                    "bis 14 und wird nicht übernommen."));
        return;
    }
    // Levels are kept in document order; checkPartLength relies on that order to match categories,
    // items and indices.
    result_.tender.breakdown.levels.push_back(level);
}

void XmlReader::totals(tender::OfferTotals* offer, tender::Level* level)
{
    children([&](const QString& name) {
        // Called with offer null for a category's totals, where only Total has a place.
        const bool levelTotals = offer == nullptr;
        if (name == QLatin1String("Total")) {
            const std::optional<Decimal> value = decimal();
            if (offer)
                offer->net = value;
            else
                level->total = value;
        } else if (levelTotals) {
            unplaced(QStringLiteral("Summen einer Gruppe außer „Total“"));
        } else if (name == QLatin1String("DiscountPcnt")) {
            offer->discountPercent = decimal();
        } else if (name == QLatin1String("DiscountAmt")) {
            offer->discountAmount = decimal();
        } else if (name == QLatin1String("TotAfterDisc")) {
            offer->netAfterDiscount = decimal();
        } else if (name == QLatin1String("TotalNet")) {
            const std::optional<Decimal> net = decimal();
            // TotalNet fills the net after discount only if TotAfterDisc has not been read; a
            // TotAfterDisc read later overwrites it without a warning.
            if (!offer->netAfterDiscount)
                offer->netAfterDiscount = net;
            else if (net && *net != *offer->netAfterDiscount)
                warn(QStringLiteral("totalnet"), QStringLiteral("„TotalNet“ %1 weicht von „TotAfterDisc“ %2 ab; übernommen ist "
                                                                "„TotAfterDisc“.")
                                                     .arg(net->toShortString(), offer->netAfterDiscount->toShortString()));
        } else if (name == QLatin1String("VAT")) {
            // A VAT that is empty or not a number is dropped; a valid one goes through setVat like
            // the rates of items.
            if (const std::optional<Decimal> rate = decimal())
                setVat(*rate);
        } else if (name == QLatin1String("VATAmount")) {
            offer->vatAmount = decimal();
        } else if (name == QLatin1String("TotalGross")) {
            offer->gross = decimal();
        } else {
            unplaced();
        }
    });
}

// The first rate read, from an item or the totals, is kept; any later different rate sets
// vatDiffers_ for a single warning at the end.
void XmlReader::setVat(Decimal rate)
{
    std::optional<Decimal>& vat = result_.tender.header.vatPercent;
    if (!vat)
        vat = rate;
    else if (*vat != rate)
        vatDiffers_ = true;
}

// A part of an ordinal number longer than its level of the breakdown
// (BoQBkdn) has characters where the breakdown has no place: named, read
// as written. `groupDepth` counts the categories above a category's part.
void XmlReader::checkPartLength(const QString& part, const QString& ordinal, tender::BreakdownLevel::Type type, int groupDepth)
{
    const std::vector<tender::BreakdownLevel>& levels = result_.tender.breakdown.levels;
    if (levels.empty())
        return;
    const tender::BreakdownLevel* level = nullptr;
    int groups = 0;
    // Groups (Lot or Level) are counted in order and the groupDepth-th one serves a category; an
    // item or index takes the first level of its own type. For levels [Lot 1, Level 2, Item 4], a
    // category at groupDepth 1 gets Level 2 and its part "123" is reported.
    for (const tender::BreakdownLevel& candidate : levels) {
        const bool group = candidate.type == tender::BreakdownLevel::Type::Lot || candidate.type == tender::BreakdownLevel::Type::Level;
        if (group && type == tender::BreakdownLevel::Type::Level && groups++ == groupDepth) {
            level = &candidate;
            break;
        }
        if (!group && candidate.type == type) {
            level = &candidate;
            break;
        }
    }
    // Without a matching level, or with a part no longer than the allowed length (an empty part
    // included), nothing is reported.
    if (level == nullptr || part.size() <= level->length)
        return;
    sink_.add(QStringLiteral("oz-beyond"), tender::Severity::Error, line(), path_.last(), 0, 0,
              QStringLiteral("Die Ordnungszahl „%1“ hat in „%2“ mehr Stellen, als die Gliederung (BoQBkdn) dafür vorsieht (%3); sie wird "
                             "wie geschrieben übernommen.")
                  .arg(ordinal, part)
                  .arg(level->length),
              QStringLiteral("gaeb-oz-gliederung"));
}

void XmlReader::body(tender::Level& level, QStringList& parts)
{
    children([&](const QString& name) {
        if (name == QLatin1String("BoQCtgy"))
            category(level, parts);
        else if (name == QLatin1String("Itemlist"))
            itemlist(level, parts);
        else if (name == QLatin1String("Remark"))
            remark(level);
        else
            unplaced();
    });
}

void XmlReader::category(tender::Level& parent, QStringList& parts)
{
    // Tested before reading anything, so a category at kMostLevels nested categories ends the
    // reading.
    if (levelDepth_ >= kMostLevels)
        fail(QStringLiteral("Die Gruppen sind tiefer als %1 Stufen verschachtelt.").arg(kMostLevels));
    tender::Level level;
    // Attributes are read at the start tag, before children() moves the reader on.
    level.ordinalPart = xml_.attributes().value(QLatin1String("RNoPart")).toString().trimmed();
    level.origin.fileLine = line();
    if (level.ordinalPart.isEmpty())
        sink_.add(QStringLiteral("ctgy-rno"), tender::Severity::Error, line(), QStringLiteral("BoQCtgy"), 0, 0,
                  QStringLiteral("Eine Gruppe (BoQCtgy) hat keine Ordnungszahl (RNoPart)."), QStringLiteral("gaeb-oz-fehlt"));
    // The message shows the ordinal up to this category, e.g. parts "01" and part "02" give
    // "01.02".
    checkPartLength(level.ordinalPart, QStringList(parts + QStringList{level.ordinalPart}).join(QLatin1Char('.')),
                    tender::BreakdownLevel::Type::Level, levelDepth_);
    ++levelDepth_;
    // The part is pushed for the items and categories below and popped after the children, so
    // siblings see the same prefix.
    parts.append(level.ordinalPart);
    children([&](const QString& name) {
        if (name == QLatin1String("LblTx"))
            level.title = joinedText();
        else if (name == QLatin1String("BoQBody"))
            body(level, parts);
        else if (name == QLatin1String("Totals"))
            totals(nullptr, &level);
        else
            unplaced();
    });
    parts.removeLast();
    --levelDepth_;
    // The level is added to its parent only once it is complete, with its nested levels, items and
    // total.
    parent.addLevel(std::move(level));
}

void XmlReader::itemlist(tender::Level& level, const QStringList& parts)
{
    children([&](const QString& name) {
        if (name == QLatin1String("Item"))
            item(level, parts);
        else if (name == QLatin1String("Remark"))
            remark(level);
        else
            unplaced();
    });
}

void XmlReader::item(tender::Level& level, const QStringList& parts)
{
    tender::Item item;
    item.origin.fileLine = line();
    // Attributes are taken at the start tag, before the children are read.
    const QXmlStreamAttributes attributes = xml_.attributes();
    const QString part = attributes.value(QLatin1String("RNoPart")).toString().trimmed();
    const QString index = attributes.value(QLatin1String("RNoIndex")).toString().trimmed();
    item.ordinalParts = parts;
    item.ordinalParts.append(part);
    if (!index.isEmpty())
        item.ordinalParts.append(index);
    // For example parts "01" and "02", RNoPart "0010" and RNoIndex "A" give "01.02.0010.A";
    // without an index it is "01.02.0010".
    item.ordinal = item.ordinalParts.join(QLatin1Char('.'));
    checkPartLength(part, item.ordinal, tender::BreakdownLevel::Type::Item);
    // An empty index never exceeds a length, so items without an index are not reported here.
    checkPartLength(index, item.ordinal, tender::BreakdownLevel::Type::Index);
    if (part.isEmpty())
        sink_.add(QStringLiteral("item-rno"), tender::Severity::Error, line(), QStringLiteral("Item"), 0, 0,
                  QStringLiteral("Eine Position (Item) hat keine Ordnungszahl (RNoPart)."), QStringLiteral("gaeb-oz-fehlt"));
    bool serialGiven = false;
    children([&](const QString& name) {
        if (name == QLatin1String("Provis")) {
            const QString value = text();
            if (value == QLatin1String("WithTotal"))
                item.provision = tender::Provision::WithTotal;
            else if (value == QLatin1String("WithoutTotal"))
                item.provision = tender::Provision::WithoutTotal;
            else
                warn(QStringLiteral("provis"), QStringLiteral("„%1“ in Element „Provis“ ist keine Art der Bedarfsposition und wird nicht "
                                                              "übernommen.")
                                                   .arg(value.left(40)));
        } else if (name == QLatin1String("ALNGroupNo")) {
            item.alternativeGroup = text().toInt();
        } else if (name == QLatin1String("ALNSerNo")) {
            item.alternativeSerial = text().toInt();
            serialGiven = true;
        } else if (name == QLatin1String("LumpSumItem")) {
            item.lumpSum = yes();
        } else if (name == QLatin1String("NotOffered")) {
            item.notOffered = yes();
        } else if (name == QLatin1String("Qty")) {
            item.quantity = decimal();
        } else if (name == QLatin1String("QU")) {
            item.unit = text();
        } else if (name == QLatin1String("UP")) {
            item.unitPrice = decimal();
        } else if (name == QLatin1String("IT")) {
            item.total = decimal();
        } else if (name == QLatin1String("VAT")) {
            if (const std::optional<Decimal> rate = decimal())
                setVat(*rate);
        } else if (name == QLatin1String("Description")) {
            description(&item.shortText, &item.longText);
        } else {
            unplaced();
        }
    });
    // Serial 0 in a group marks the base item and any other serial an alternative; a group of 0 or
    // a missing number with a serial is only warned about.
    if (item.alternativeGroup > 0 && serialGiven)
        item.choice = item.alternativeSerial == 0 ? tender::Choice::Base : tender::Choice::Alternative;
    else if (item.alternativeGroup > 0 || serialGiven)
        warn(QStringLiteral("aln"), QStringLiteral("Eine Position nennt nur eine von „ALNGroupNo“ und „ALNSerNo“; sie wird als "
                                                   "Normalposition gelesen."));
    level.addItem(std::move(item));
}

void XmlReader::remark(tender::Level& level)
{
    tender::Remark remark;
    remark.origin.fileLine = line();
    children([&](const QString& name) {
        if (name == QLatin1String("Description"))
            description(&remark.outline, &remark.paragraphs);
        else
            unplaced();
    });
    level.addRemark(std::move(remark));
}

// CompleteText and OutlineText may both give a short text; the one read last stays.
void XmlReader::description(QString* shortText, QStringList* longText)
{
    children([&](const QString& name) {
        if (name == QLatin1String("CompleteText"))
            completeText(shortText, longText);
        else if (name == QLatin1String("OutlineText"))
            outlineText(shortText);
        else
            unplaced();
    });
}

void XmlReader::completeText(QString* shortText, QStringList* longText)
{
    children([&](const QString& name) {
        if (name == QLatin1String("DetailTxt")) {
            // Every Text inside DetailTxt appends its paragraphs to the long text, in document
            // order.
            children([&](const QString& part) {
                if (part == QLatin1String("Text"))
                    richText(*longText);
                else
                    unplaced();
            });
        } else if (name == QLatin1String("OutlineText")) {
            outlineText(shortText);
        } else {
            unplaced();
        }
    });
}

void XmlReader::outlineText(QString* shortText)
{
    children([&](const QString& name) {
        if (name == QLatin1String("OutlTxt")) {
            // Each TextOutlTxt replaces the short text, so the last one wins.
            children([&](const QString& part) {
                if (part == QLatin1String("TextOutlTxt"))
                    *shortText = joinedText();
                else
                    unplaced();
            });
        } else {
            unplaced();
        }
    });
}

QString XmlReader::joinedText()
{
    QStringList paragraphs;
    richText(paragraphs);
    // Paragraphs are joined by single spaces, e.g. two p elements "A" and "B" give "A B".
    return paragraphs.join(QLatin1Char(' '));
}

// Formatted text: a paragraph per <p> (and per line break), the words of
// <span> and of formatting elements taken as they stand; what formatting
// was dropped is counted per kind.
void XmlReader::richText(QStringList& paragraphs)
{
    // current collects the paragraph being built; open marks one begun by p or br, which is kept
    // even when empty.
    QString current;
    bool open = false;
    const auto flush = [&] {
        // Line breaks with the blanks around them become one space, so text wrapped in the file
        // reads as one line.
        static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]\\s*"));
        QString paragraph = current;
        paragraph.replace(breaks, QStringLiteral(" "));
        paragraph = paragraph.trimmed();
        if (open || !paragraph.isEmpty())
            paragraphs.append(paragraph);
        current.clear();
        open = false;
    };
    const auto formatting = [&](const QString& kind) {
        warn(QStringLiteral("format:") + kind, QStringLiteral("Textformatierung „%1“ wird nicht übernommen; der Text bleibt.").arg(kind));
    };
    const auto separate = [&] {
        if (!current.isEmpty() && !current.endsWith(QLatin1Char(' ')))
            current += QLatin1Char(' ');
    };
    // Depth of the element richText was called for; its own end tag is the first that brings
    // depth_ below it.
    const int depth = depth_;
    // Inside a table a row is a paragraph, its cells separated by blanks.
    int tables = 0;
    while (true) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::Characters) {
            current += cleaned(xml_.text());
        } else if (token == QXmlStreamReader::StartElement) {
            // Only the element's local name counts; the namespace of formatting elements is not
            // checked here.
            const QString name = path_.last();
            if (name == QLatin1String("p") && xml_.attributes().hasAttribute(QLatin1String("style")))
                formatting(QStringLiteral("Absatzformat (Ausrichtung, Einzüge, Abstände)"));
            // Inside a table, p, td and th only add a blank; rows are ended by tr below. E.g. a
            // row with cells 1 and 2 gives the paragraph "1 2".
            if (tables > 0 && (name == QLatin1String("p") || name == QLatin1String("td") || name == QLatin1String("th"))) {
                separate();
            } else if (name == QLatin1String("p")) {
                // Text already collected without its own p is closed as a paragraph first, so it
                // is not joined to the new one.
                if (!current.trimmed().isEmpty())
                    flush();
                current.clear();
                open = true;
            } else if (name == QLatin1String("br")) {
                // br ends the paragraph and opens another, so "<p>A<br/>B</p>" gives "A" and "B".
                flush();
                open = true;
            } else if (name == QLatin1String("span")) {
                const QString style = xml_.attributes().value(QLatin1String("style")).toString();
                if (style.contains(QLatin1String("bold")))
                    formatting(QStringLiteral("fett"));
                if (style.contains(QLatin1String("italic")))
                    formatting(QStringLiteral("kursiv"));
                if (style.contains(QLatin1String("underline")))
                    formatting(QStringLiteral("unterstrichen"));
                // "olor" covers both "color" and "background-color" in a style.
                if (style.contains(QLatin1String("font-family")) || style.contains(QLatin1String("font-size")) ||
                    style.contains(QLatin1String("olor")))
                    formatting(QStringLiteral("Schriftart, -größe oder -farbe"));
            } else if (name == QLatin1String("image")) {
                warn(QStringLiteral("image"), QStringLiteral("Ein Bild im Text hat im Modell keinen Platz und wird nicht übernommen."));
                // An image is skipped as a whole; skip also takes it off path_, so its end tag is
                // never seen here.
                skip();
                continue;
            } else if (name == QLatin1String("table")) {
                if (!current.trimmed().isEmpty())
                    flush();
                ++tables;
                warn(QStringLiteral("table"), QStringLiteral("Eine Tabelle im Text wird als Absätze übernommen."));
            } else if (name == QLatin1String("TextComplement")) {
                // In an offer the complements are the bidder's filled-in
                // words: the text is what counts there.
                if (type_.phase != 84)
                    warn(QStringLiteral("complement"),
                         QStringLiteral("Eine Textergänzung wird als gewöhnlicher Text übernommen; ihre Kennzeichnung geht verloren."));
            } else if (name == QLatin1String("tr") || name == QLatin1String("td") || name == QLatin1String("th") ||
                       name == QLatin1String("ComplCaption") || name == QLatin1String("ComplBody") || name == QLatin1String("ComplTail")) {
                // These elements only separate their words from the text before by a blank.
                separate();
            } else {
                // Any other element is reported as dropped formatting under its name, e.g.
                // "format:sup", while the text inside it is still read.
                formatting(name);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Every start tag except an image's reaches its end tag here, so the name is popped on
            // every end.
            path_.removeLast();
            // The end of the element richText was called for: text still pending, or an opened
            // paragraph, is kept before returning.
            if (depth_ < depth) {
                if (!current.trimmed().isEmpty() || open)
                    flush();
                return;
            }
            if (xml_.name() == QLatin1String("table"))
                --tables;
            // A p ends a paragraph only outside tables; a tr always ends one, as a table row.
            if ((xml_.name() == QLatin1String("p") && tables == 0) || xml_.name() == QLatin1String("tr"))
                flush();
        } else if (token == QXmlStreamReader::EndDocument) {
            fail(QStringLiteral("Die Datei endet, bevor das Element geschlossen ist."));
        }
    }
}

} // namespace

// A fresh reader for each call, so no state is carried from one document to the next.
ReadResult readGaebXml(const QByteArray& bytes, const QString& fileName, const FileType& type)
{
    XmlReader reader(bytes, fileName, type);
    return reader.read();
}

} // namespace gaeb
