#pragma once
// Findings as lines of text for the console.

#include "tender/Finding.h"

#include <QString>

namespace check {

// "Satz 21, Spalten 15-18", "Satz 21, Spalte 12", "Satz 21", or empty:
// what a finding is about within its line. A finding about an XML document
// names its element: "Element Item in Zeile 12 der Datei".
QString recordPlace(const tender::Finding& finding);

// "{file}:{line}: Satz {type}, Spalten {from}-{to}: {text}", or for an XML
// document "{file}:{line}: Element {name} in Zeile {line} der Datei:
// {text}"; the line, the record and the columns are left out where the
// finding has none.
QString fileFindingLine(const QString& file, const tender::Finding& finding);

} // namespace check
