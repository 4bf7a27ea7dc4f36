/*
 * Sorts a sheet row into one kind from which of columns A to D are filled, and finds the words
 * that keep a text row out of the long text. Kind codes are matched either as plain substrings or,
 * through wordAt, only where no letter, digit or combining mark touches them on either side.
 * kindCodeAsWord and wordHoldingCode both search an ASCII upper-cased copy of the text, so they
 * match in any letter case. skippedRowText words the reason for each skipped kind.
 */
#include "conversion/RowKind.h"

#include "d83/Fields.h"
#include "d83/TextRecords.h"

#include <array>

namespace conversion {
namespace {

// List order matters: kindCodeAsWord keeps the last code found, and skipWordIn returns the first.
constexpr std::array<const char*, 6> kKindCodes = {"NNN", "NEN", "NMN", "ANN", "GNN", "NNL"};
constexpr std::array<const char*, 3> kHeadingWords = {"LV-Gruppe", "LV-Bereich", "Unterbereich"};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// Where `code` stands in `upper` (ASCII upper case) as a word of its own;
// -1 when nowhere.
qsizetype wordAt(const QString& upper, QLatin1String code)
{
    // Every occurrence is tried in turn: in "XNNN NNN" the hit at 1 is rejected because 'X'
    // touches it, and the one at 5 is returned.
    for (qsizetype at = upper.indexOf(code); at >= 0; at = upper.indexOf(code, at + 1)) {
        const bool before = at > 0 && isWordChar(upper[at - 1]);
        const qsizetype end = at + code.size();
        const bool after = end < upper.size() && isWordChar(upper[end]);
        if (!before && !after)
            return at;
    }
    return -1;
}

} // namespace

QString kindCodeAsWord(const QString& text)
{
    const QString upper = d83::asciiUpper(text);
    QString kind = QStringLiteral("NNN");
    for (const char* code : kKindCodes) {
        // Later matches overwrite earlier ones, so "NEN und GNN" yields "GNN".
        if (wordAt(upper, QLatin1String(code)) >= 0)
            kind = QLatin1String(code);
    }
    return kind;
}

QString wordHoldingCode(const QString& text, const QString& code)
{
    const QString upper = d83::asciiUpper(text);
    for (qsizetype at = upper.indexOf(code); at >= 0; at = upper.indexOf(code, at + 1)) {
        qsizetype from = at;
        while (from > 0 && isWordChar(text[from - 1]))
            --from;
        qsizetype to = at + code.size();
        while (to < text.size() && isWordChar(text[to]))
            ++to;
        // Only an occurrence that runs into neighbouring word characters counts: "Spannbeton"
        // holds "ANN" inside it and is returned, while a standalone "ANN" is passed over.
        if (from < at || to > at + code.size())
            return text.mid(from, to - from);
    }
    return QString();
}

QString skipWordIn(const QString& text, WordRule rule)
{
    for (const char* code : kKindCodes) {
        const QLatin1String word(code);
        // Substring matching tests the text as written, so it is case-sensitive; the word rule
        // also takes the text as given, without upper-casing it.
        if (rule == WordRule::Substring ? text.contains(word) : wordAt(text, word) >= 0)
            return word;
    }
    for (const char* heading : kHeadingWords) {
        // The heading words are matched as substrings under either rule.
        if (text.contains(QLatin1String(heading)))
            return QLatin1String(heading);
    }
    return QString();
}

RowClass classifyRow(const SheetRow& row, WordRule rule)
{
    const bool a = !row.a.isEmpty();
    const bool b = !row.b.isEmpty();
    const bool c = !row.c.isEmpty();
    const bool d = !row.d.isEmpty();
    const bool note = d83::isNoteMarker(row.a);
    // A note marker without a quantity is a note row even when a unit stands in column D.
    if (note && !c)
        return {RowKind::NoteMarker, Skip::None, {}};
    if (a && !note && b && !c && !d)
        return {RowKind::Heading, Skip::None, {}};
    // A quantity and a unit make a position whatever column A holds, so a position without an
    // ordinal number also lands here.
    if (c && d)
        return {RowKind::Position, Skip::None, {}};
    if (note)
        return {RowKind::Skipped, Skip::NoteWithQuantity, {}};
    // An ordinal number reaching here lacks either a title or a matching quantity and unit, as
    // with A and D alone.
    if (a)
        return {RowKind::Skipped, Skip::BareOrdinal, {}};
    if (c)
        return {RowKind::Skipped, Skip::QuantityWithoutUnit, {}};
    // Column B alone, possibly with column E, makes a text row unless it holds a skip word.
    if (b) {
        const QString word = skipWordIn(d83::trimControls(row.b), rule);
        if (!word.isEmpty())
            return {RowKind::Skipped, Skip::SkipWord, word};
        return {RowKind::Text, Skip::None, {}};
    }
    if (d)
        return {RowKind::Skipped, Skip::UnitOnly, {}};
    // Column E is never examined, so a row filled only there counts as empty.
    return {RowKind::Empty, Skip::None, {}};
}

QString skippedRowText(const RowClass& row)
{
    switch (row.skip) {
    case Skip::BareOrdinal:
        return QStringLiteral("Die Zeile hat eine Ordnungszahl, ist aber weder Gruppe noch Position (Menge oder Einheit fehlt); sie steht "
                              "nicht in der Datei.");
    case Skip::SkipWord:
        return QStringLiteral("Die Textzeile enthält „%1“ und steht deshalb nicht im Langtext.").arg(row.word);
    case Skip::QuantityWithoutUnit:
        return QStringLiteral("Die Zeile hat eine Menge, aber weder Ordnungszahl noch Einheit; sie steht nicht in der Datei.");
    case Skip::UnitOnly:
        return QStringLiteral("Die Zeile hat nur eine Einheit; sie steht nicht in der Datei.");
    case Skip::NoteWithQuantity:
        return QStringLiteral("Die Hinweiszeile hat eine Menge; sie steht nicht in der Datei.");
    case Skip::None:
        break;
    }
    return QString();
}

} // namespace conversion
