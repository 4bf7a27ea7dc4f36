/*
 * Reads the package side of an Office Open XML zip. For a given part, readRelationships finds its
 * companion "_rels/<name>.rels" part, streams it with QXmlStreamReader, drops external targets and
 * turns each Target into a part name through resolvePartName. findRelationship and hasType then
 * pick relationships by the last segment of their type URI. checkXml is called once a part has
 * been read to its end, and throws on a failed zip read or on malformed XML. decodeEscapes and
 * readStringItem recover cell text from the string items walked by an XmlScanner.
 */
#include "excel/OoxmlPackage.h"

#include <QStringList>
#include <QUrl>

namespace excel {
namespace {

// Upper bound in bytes passed to zip.open for one relationships part: 16 MiB.
constexpr qint64 kMaxRelationshipsBytes = 16 << 20;

QString relationshipsPartOf(const QString& sourcePart)
{
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    // For example, "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". For the package itself
    // (""), lastIndexOf gives -1, left(0) is empty and the result is "_rels/.rels".
    return sourcePart.left(slash + 1) + QStringLiteral("_rels/") + sourcePart.mid(slash + 1) + QStringLiteral(".rels");
}

} // namespace

QString resolvePartName(const QString& sourcePart, const QString& target)
{
    // Targets are percent-decoded and their backslashes turned into forward slashes before
    // resolving, so "sheet%201.xml" names "sheet 1.xml".
    QString path = QUrl::fromPercentEncoding(target.toUtf8());
    path.replace(u'\\', u'/');
    if (!path.startsWith(u'/'))
        path.prepend(sourcePart.left(sourcePart.lastIndexOf(u'/') + 1));
    QStringList parts;
    // Empty segments are skipped, so a leading slash or a doubled slash vanishes and the result
    // never starts with "/". A ".." above the root is dropped rather than failing: "../../a.xml"
    // from "xl/workbook.xml" gives "a.xml".
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u".")
            continue;
        if (segment == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(segment);
    }
    return parts.join(u'/');
}

std::vector<Relationship> readRelationships(const ZipArchive& zip, const QString& sourcePart)
{
    const QString relsPart = relationshipsPartOf(sourcePart);
    std::vector<Relationship> rels;
    if (!zip.contains(relsPart))
        return rels;
    auto device = zip.open(relsPart, kMaxRelationshipsBytes);
    QXmlStreamReader reader(device.get());
    // Relationship start elements count at any depth; every other token is passed over.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (a.value(QLatin1String("TargetMode")).compare(u"External", Qt::CaseInsensitive) == 0)
            continue;
        rels.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                        resolvePartName(sourcePart, a.value(QLatin1String("Target")).toString())});
    }
    // Checked after the loop because atEnd() is also true after an error, so a truncated or
    // failing part throws here instead of returning a partial list.
    checkXml(reader, *device, relsPart);
    return rels;
}

bool hasType(const Relationship& rel, QStringView typeName)
{
    const QStringView type(rel.type);
    // The character before the suffix must be '/', so "sheet" does not match a type ending in
    // "/worksheet". A type equal to typeName alone fails the size test.
    return type.endsWith(typeName) && type.size() > typeName.size() && type[type.size() - typeName.size() - 1] == u'/';
}

const Relationship* findRelationship(const std::vector<Relationship>& rels, QStringView typeName)
{
    // Document order decides among several matches.
    for (const Relationship& r : rels)
        if (hasType(r, typeName))
            return &r;
    return nullptr;
}

void checkXml(const QXmlStreamReader& reader, const ZipPartDevice& device, const QString& part)
{
    // The data failure is checked first, so it wins over the XML error it usually causes.
    if (device.failure())
        throw *device.failure();
    if (reader.hasError())
        throw damaged(QStringLiteral("Der Teil \"%1\" enthält fehlerhaftes XML (Zeile %2: %3).")
                          .arg(part)
                          .arg(reader.lineNumber())
                          .arg(reader.errorString()));
}

QStringView namespacedAttribute(const QXmlStreamAttributes& attributes, QStringView localName)
{
    // An attribute with the same local name but no namespace, such as a plain "id", is not taken.
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == localName && !a.namespaceUri().isEmpty())
            return a.value();
    return {};
}

QString decodeEscapes(const QString& text)
{
    // Text without "_x" cannot hold an escape and is returned unchanged.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Needs seven characters from i: "_x", four hex digits and "_". For example, "_x000D_"
        // gives code 13, a carriage return, and i moves onto the closing underscore. When the four
        // characters are not hex, the underscore is copied and the scan goes on.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

QString readStringItem(XmlScanner& scanner)
{
    std::string text;
    // <rPh> is skipped with all its content and <t> text is appended. Any other child, such as a
    // run <r>, is entered so that its own <t> is reached.
    scanner.walkChildren([&](std::string_view name) {
        if (name == "rPh")
            scanner.skipElement();
        else if (name == "t")
            text += scanner.elementText();
        else
            return XmlScanner::Child::Entered; // runs of rich text
        return XmlScanner::Child::Consumed;
    });
    // The text is gathered as UTF-8 bytes, decoded once at the end, and only then are escapes
    // undone.
    return decodeEscapes(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

} // namespace excel
