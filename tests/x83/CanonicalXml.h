#pragma once
// An XML document in a form where attribute order, indentation and the
// whitespace-only text between elements do not count.

#include <QByteArray>
#include <QStringList>

namespace x83test {

// One line an event: "<{ns}name a=v ...", "text", ">"; an empty list with
// "error: ..." when the document is not well-formed.
QStringList canonicalXml(const QByteArray& document);

} // namespace x83test
