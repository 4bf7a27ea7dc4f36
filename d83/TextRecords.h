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

// Is column A of a row the note marker?
bool isNoteMarker(const QString& columnA);

} // namespace d83
