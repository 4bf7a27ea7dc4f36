#pragma once
// What the record writers tell the user about the row at hand: a text cut
// to fit its field, a character the code page lacks, a value left out.

#include "d83/WriterContext.h"
#include "tender/Finding.h"

#include <QString>

namespace d83 {

// The sheet row of the loaded row at hand (the heading lines removed by
// the export counted back in).
int sheetRowOf(const WriterContext& ctx);

// A warning about the row at hand (or the sheet row `sheetRow`), for the
// record `recordType` written as line `fileLine` (0: none).
void reportRow(WriterContext& ctx, const QString& text, const QString& recordType = QString(), int fileLine = 0, int sheetRow = -1);

// The warning about the characters of `text` that code page 850 lacks and
// that are written as "?"; empty when there are none.
QString missingCharactersText(const QString& text);

// When `text` holds characters that code page 850 lacks: a warning naming
// them, as they are written as "?".
void reportMissingCharacters(WriterContext& ctx, const QString& text, const QString& recordType, int fileLine, int sheetRow = -1);

} // namespace d83
