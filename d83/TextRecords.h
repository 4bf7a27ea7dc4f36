#pragma once
// Record 20 (start of a note) and record 26 (one text line of at most 55
// characters) for notes and for the long texts of positions.

#include "d83/WriterContext.h"

namespace d83 {

void create20csv(WriterContext& ctx);
// The run of note rows ("H" in column A, column C empty) from csv_row on;
// leaves csv_row on the last row it consumed.
void create26hinwcsv(WriterContext& ctx);
// The run of a position's text rows (columns A and C empty) from csv_row
// on; leaves csv_row on the last row it consumed.
void create26csv(WriterContext& ctx);
// Breaks a converted text into record-26 lines at blanks; a word longer
// than a line is cut at 55 characters. Reports its own failures.
void LangText26(WriterContext& ctx, const QByteArray& textzeile0);

// One row's text (column B), trimmed, through LangText26; nothing for a
// row without text.
void writeRowText(WriterContext& ctx, const QString& columnB);
// Does a text row hold a word that marks it as no long text (a kind code,
// "LV-Gruppe", ...)?
bool isLongTextSkipped(const QString& text);
// Is column A of a row the note marker?
bool isNoteMarker(const QString& columnA);

} // namespace d83
