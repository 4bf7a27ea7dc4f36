#pragma once
// Validation of a GAEB DA XML document against the official schema with
// libxml2. The schemas are not ours to ship: a test finds them in the folder
// named by VARNELO_GAEB_SCHEMA_DIR and skips without it.

#include <QByteArray>
#include <QString>

namespace schematest {

// The folder of the official schemas, or empty when the variable is unset.
QString schemaFolder();

// The phase-83 schema in `folder` (it includes the library schema beside it).
QString requestSchema(const QString& folder);

// Every message of the schema and the document, one per line: empty when
// the document is valid. The document is read without network access and
// without expanding entities.
QString validationProblems(const QString& schemaFile, const QByteArray& document);

} // namespace schematest
