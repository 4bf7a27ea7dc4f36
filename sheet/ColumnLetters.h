#pragma once
// Sheet column letters: 1 is "A", 27 is "AA".

#include <QString>

namespace sheet {

QString columnLetters(int column);
// The column of "A".."XFD" (any case); 0 for anything else.
int columnFromLetters(const QString& letters);

} // namespace sheet
