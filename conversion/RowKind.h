#pragma once
// What a sheet row is, decided once for every row the run walks: a
// heading, a position, a text row, a note row, a row that becomes nothing
// (and why), or an empty row. The same decision serves the classic record
// run and the tender model that the other formats are rendered from.

#include <QString>

namespace conversion {

// Columns A to E of one sheet row, as the run reads them.
struct SheetRow {
    QString a, b, c, d, e;
};

enum class RowKind {
    Empty,
    // An ordinal number and a title, no quantity or unit.
    Heading,
    // Quantity and unit; column A may be empty (the run refuses that).
    Position,
    // Column A and C empty, text in column B: a position's long text.
    Text,
    // "H" in column A.
    NoteMarker,
    // A row the run turns into nothing; `Skip` says why.
    Skipped,
};

enum class Skip {
    None,
    // An ordinal number without quantity or unit and without title.
    BareOrdinal,
    // A text row holding a kind code or another word that marks no long text.
    SkipWord,
    // A quantity without ordinal number or unit.
    QuantityWithoutUnit,
    // Only a unit.
    UnitOnly,
    // A note row with a quantity.
    NoteWithQuantity,
};

// Which rule finds the words that keep a text row out of the long text.
enum class WordRule {
    // The classic layout's: a kind code, "LV-Gruppe", "LV-Bereich" or
    // "Unterbereich" anywhere in the text, letter case as written.
    Substring,
    // The model's: a kind code only as a word of its own (upper case, as
    // written), the other words anywhere.
    Word,
};

struct RowClass {
    RowKind kind = RowKind::Empty;
    Skip skip = Skip::None;
    // The word that made a text row a skipped one.
    QString word;
};

RowClass classifyRow(const SheetRow& row, WordRule rule);

// The word (kind code or heading word) that keeps a text row out of the
// long text; empty when there is none. `text` is trimmed.
QString skipWordIn(const QString& text, WordRule rule);

// The kind code ("NNN", "NEN", "NMN", "ANN", "GNN", "NNL") standing in the
// text as a word of its own, in any letter case; when several stand there,
// the last of the list wins. "NNN" when none does.
QString kindCodeAsWord(const QString& text);

// The word of `text` that holds `code` inside it ("Spannbeton" for "ANN"),
// or empty when the code stands nowhere inside a longer word.
QString wordHoldingCode(const QString& text, const QString& code);

// What a row that becomes nothing is told as, for a finding.
QString skippedRowText(const RowClass& row);

} // namespace conversion
