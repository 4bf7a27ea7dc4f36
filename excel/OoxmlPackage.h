#pragma once
// The package layer of an Office Open XML file: part names, relationships
// and checked reading of XML parts.

#include "excel/XmlScanner.h"
#include "excel/ZipArchive.h"

#include <QString>
#include <QXmlStreamReader>

#include <vector>

namespace excel {

struct Relationship {
    QString id;
    QString type; // the full relationship type URI
    QString part; // the target as a part name, resolved against the source
};

// The part name that `target` names as seen from `sourcePart`: relative
// targets ("worksheets/sheet1.xml") against the source's folder, absolute
// ones ("/xl/worksheets/sheet1.xml") against the package root.
QString resolvePartName(const QString& sourcePart, const QString& target);

// The relationships of `sourcePart` ("" for the package itself); none when
// the relationships part is missing. External targets are left out.
std::vector<Relationship> readRelationships(const ZipArchive& zip, const QString& sourcePart);

// True when the relationship's type ends with "/" + `typeName`.
bool hasType(const Relationship& rel, QStringView typeName);

// The first relationship whose type ends with "/" + `typeName`, or nullptr.
const Relationship* findRelationship(const std::vector<Relationship>& rels, QStringView typeName);

// Stops with a LoadFailure when reading `part` went wrong: the part's data
// failed, or its XML is not well-formed.
void checkXml(const QXmlStreamReader& reader, const ZipPartDevice& device, const QString& part);

// The attribute named `localName` in any namespace other than none
// (r:id, whatever prefix the file uses for it).
QStringView namespacedAttribute(const QXmlStreamAttributes& attributes, QStringView localName);

// Turns the escapes "_xHHHH_" by which the format stores control
// characters back into the characters.
QString decodeEscapes(const QString& text);

// The text of a string item (<si> or <is>): its <t> element or the <t> of
// all its runs, joined; phonetic runs (<rPh>) are left out. Called on the
// item's start element; returns after its end element.
QString readStringItem(XmlScanner& scanner);

} // namespace excel
