#pragma once
// Findings as lines of text for the console.

#include "check/Finding.h"

#include <QString>

namespace check {

// "Satz 21, Spalten 15-18", "Satz 21, Spalte 12", "Satz 21", or empty:
// what a finding is about within its line.
QString recordPlace(const Finding& finding);

// "{file}:{line}: Satz {type}, Spalten {from}-{to}: {text}"; the line, the
// record and the columns are left out where the finding has none.
QString fileFindingLine(const QString& file, const Finding& finding);

} // namespace check
