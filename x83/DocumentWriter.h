#pragma once
// The document as GAEB DA XML 3.3, phase 83: UTF-8, the namespace of the
// phase's schema, the elements in the schema's order.

#include "x83/Document.h"

#include <QByteArray>

namespace x83 {

inline constexpr char kNamespace[] = "http://www.gaeb.de/GAEB_DA_XML/DA83/3.3";

QByteArray writeDocument(const Document& document);

} // namespace x83
