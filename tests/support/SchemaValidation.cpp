/*
 * Validates a document against an XML schema with libxml2 and gathers every message the schema
 * parser and validator report into one text. Each libxml2 object is held by a unique_ptr with its
 * matching free function, so every early return releases what was made so far. Schema and document
 * messages go into the same list.
 */
#include "SchemaValidation.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace schematest {
namespace {

// The user pointer is the QStringList registered in validationProblems; each message becomes
// "Zeile N: text", trimmed.
void collect(void* messages, const xmlError* error)
{
    if (!error)
        return;
    static_cast<QStringList*>(messages)->append(
        QStringLiteral("Zeile %1: %2").arg(error->line).arg(QString::fromUtf8(error->message).trimmed()));
}

// libxml2 2.9 and 2.12 differ in the constness of the error argument.
void collectMutable(void* messages, xmlError* error)
{
    collect(messages, error);
}

// Deleter that calls the libxml2 free function given as template argument.
template <typename T, void (*Free)(T*)> struct Freeing {
    void operator()(T* p) const { Free(p); }
};
using ParserContext = std::unique_ptr<xmlSchemaParserCtxt, Freeing<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt>>;
using Schema = std::unique_ptr<xmlSchema, Freeing<xmlSchema, xmlSchemaFree>>;
using ValidContext = std::unique_ptr<xmlSchemaValidCtxt, Freeing<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt>>;
using Document = std::unique_ptr<xmlDoc, Freeing<xmlDoc, xmlFreeDoc>>;

} // namespace

QString schemaFolder()
{
    // Empty when the variable is unset.
    return qEnvironmentVariable("VARNELO_GAEB_SCHEMA_DIR");
}

QString requestSchema(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("GAEB_DA_XML_83_3.3_2021-05.xsd"));
}

QString validationProblems(const QString& schemaFile, const QByteArray& document)
{
    QStringList messages;
    const ParserContext parser(xmlSchemaNewParserCtxt(QFile::encodeName(schemaFile).constData()));
    if (!parser)
        return QStringLiteral("Schema %1 nicht lesbar").arg(schemaFile);
    xmlSchemaSetParserStructuredErrors(parser.get(), collectMutable, &messages);
    const Schema schema(xmlSchemaParse(parser.get()));
    if (!schema)
        return QStringLiteral("Schema %1 nicht lesbar:\n").arg(schemaFile) + messages.join(QLatin1Char('\n'));
    // XML_PARSE_NONET keeps the parser off the network; "document.x83" only names the document in
    // messages.
    const Document doc(xmlReadMemory(document.constData(), static_cast<int>(document.size()), "document.x83", nullptr, XML_PARSE_NONET));
    if (!doc)
        return QStringLiteral("Das Dokument ist kein wohlgeformtes XML");
    const ValidContext validator(xmlSchemaNewValidCtxt(schema.get()));
    xmlSchemaSetValidStructuredErrors(validator.get(), collectMutable, &messages);
    const int result = xmlSchemaValidateDoc(validator.get(), doc.get());
    // A failed validation without messages still gives a line, so an invalid document never
    // returns the empty text that means valid.
    if (result != 0 && messages.isEmpty())
        messages << QStringLiteral("ungültig (Rückgabe %1)").arg(result);
    return messages.join(QLatin1Char('\n'));
}

} // namespace schematest
