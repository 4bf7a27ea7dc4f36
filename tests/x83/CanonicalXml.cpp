/*
 * Turns an XML document into one line per start element, end element and non-whitespace text, read
 * with QXmlStreamReader. Two documents that differ only in attribute order, indentation or
 * whitespace-only text give equal lists. A parse error replaces the whole list with a single
 * "error: ..." line.
 */
#include "CanonicalXml.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace x83test {

QStringList canonicalXml(const QByteArray& document)
{
    QStringList events;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            QStringList attributes;
            for (const QXmlStreamAttribute& a : reader.attributes())
                attributes << a.qualifiedName().toString() + QLatin1Char('=') + a.value().toString();
            // Sorting the "qualified name=value" strings makes attribute order count for nothing.
            std::sort(attributes.begin(), attributes.end());
            events << QStringLiteral("<{%1}%2 %3").arg(reader.namespaceUri(), reader.name(), attributes.join(QLatin1Char(' ')));
        } else if (reader.isEndElement()) {
            events << QStringLiteral(">");
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            events << reader.text().toString();
        }
    }
    if (reader.hasError())
        return {QStringLiteral("error: ") + reader.errorString()};
    return events;
}

} // namespace x83test
