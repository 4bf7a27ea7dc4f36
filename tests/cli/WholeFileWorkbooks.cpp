#include "WholeFileWorkbooks.h"

namespace clitest {

using testsupport::num;
using testsupport::TestWorkbook;

namespace {

// n lowercase letters running through the alphabet from `first`: long
// words without blanks whose every line is recognisable in the output.
QString letters(int n, char first = 'a')
{
    QString word;
    for (int i = 0; i < n; ++i)
        word += QChar(u'a' + (first - 'a' + i) % 26);
    return word;
}

} // namespace

// Heading rows 1 to 4 with "Position-Nr." in row 4, first position in row 9:
// - leading note block of an "H" and an "h" row, one of them broken at 55
//   (the blank after column 55 must not be used);
// - the first LV group found in row 8 above the first position (11, 12);
// - group to group (31, 11, 12), a text row under a heading (not written),
//   a heading without "LV-Gruppe" closing the group (31 only), a position
//   outside any group at the end;
// - kinds NMN, NNN, NEN and ANN with column E taken in code page 1252;
// - quantities from a number cell (120.5), with blanks around (" 85,25 "),
//   a whole number cell (12) and digit grouping ("1.234,5");
// - units m², m³, "Stunden" cut to "Stun", Stk, psch;
// - a note after a position starting with its own record 20;
// - a line feed in column B turned into a blank, a ";" in a text (quoted
//   in the exported sheet);
// - umlauts in lv-info, project, client, note, group title, long text, unit.
TestWorkbook rohbauWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Bauvorhaben Schulzentrum Nord"})
        .row(2, {"Leistungsverzeichnis Rohbau"})
        .row(4, {"Position-Nr.", "Beschreibung", "Menge", "Einheit", "Zusatz"})
        .row(5, {"H", "Vorbemerkung"})
        .row(6, {"h", "Alle Maße sind vor Beginn der Arbeiten am Bau zu prüfen und abzustimmen."})
        .row(8, {"01.", "LV-Gruppe Erdarbeiten"})
        .row(9, {"01.0010", "Oberboden abtragen NMN", num(120.5), "m²"})
        .row(10, {"", "Oberboden in einer Stärke von 20 cm abtragen und seitlich lagern."})
        .row(11, {"", "Lagerfläche nach Wahl\ndes AN."})
        .row(12, {"01.0020", "Bodenaushub", " 85,25 ", "m³"})
        .row(13, {"02.", "LV-Gruppe Mauerarbeiten"})
        .row(14, {"", "Dieser Text gehört zur Gruppe und wird nicht geschrieben."})
        .row(15, {"02.0010", "Mauerwerk nen", num(12), "Stunden"})
        .row(16, {"", "Kalksandstein, Wanddicke 24 cm; Mörtelgruppe II"})
        .row(17, {"H", "Ausführung nur nach Freigabe durch die Bauleitung."})
        .row(18, {"02.0020", "Zulage ANN", "1.234,5", "Stk", "Ä12x"})
        .row(19, {"03.", "Sonstige Leistungen"})
        .row(20, {"03.0010", "Baustelle räumen", "1", "psch"})
        .row(21, {"", "Baustelle besenrein übergeben."});
    return book;
}

// No heading line at all (grid row r is sheet row r + 1), first position in
// row 2 with a note in row 1, --vat 7 (record 99: 0700):
// - no group: the first group search finds nothing, so the heading
//   "LV-Gruppe Decken" writes nothing and its text row neither;
// - long words: 60 letters give lines of 55 and 5; 54 letters, two blanks,
//   60 letters give 54, 55 and 5; a text of exactly 55 stays one line;
// - kinds GNN and NNL (the later code of the list wins over NNN);
// - quantities rounded half away from zero on the decimal text
//   ("0,0005" -> ...001, "2,9995" -> ...3000, "3,33333" -> ...3333) and a
//   number cell with seven digits before the comma;
// - an inch mark in a text (doubled in the exported sheet, one again when read);
// - text rows skipped for "NNN" but written for "Annahme" and "lv-gruppe"
//   (that test is case-sensitive); double blanks inside a line kept.
TestWorkbook innenausbauWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("Innenausbau"))
        .row(1, {"H", "Angebotsunterlagen für den Innenausbau"})
        .row(2, {"1.10", "Trockenbauwand GNN", "0,0005", "m²"})
        .row(3, {"", letters(60)})
        .row(4, {"", letters(54) + QStringLiteral("  ") + letters(60, 'n')})
        .row(5, {"", "Genau fünfundfünfzig Zeichen stehen in dieser Textzeile"})
        .row(6, {"2", "LV-Gruppe Decken"})
        .row(7, {"", "Wird nicht geschrieben"})
        .row(8, {"3", "Deckenbekleidung NNN NNL", "2,9995", "m"})
        .row(9, {"", "Maße in Zoll: 12\" Raster"})
        .row(10, {"", "Ausführung NNN nach Wahl"})
        .row(11, {"", "Annahme: lv-gruppe bleibt stehen"})
        .row(12, {"4", "Schlussreinigung", "3,33333", "Std"})
        .row(13, {"", "Alle Räume  besenrein  übergeben."})
        .row(14, {"5", "Zulage", num(1234567.891), "kg"});
    return book;
}

// The tender on the second sheet, which was active when saved; the first
// sheet holds other texts. "POSITION-NR." in upper case in row 3, first
// position in the default row 8, --vat 0 (record 99: 0000):
// - first group search: the empty-OZ heading in row 7 is passed over, the
//   lower-case "lv-gruppe" heading in row 5 is taken, not the one in row 2;
// - no "H" row above the first position, but notes within the first rows
//   after it: they must not be written as a leading block;
// - two note runs separated by an empty row share one record 20; a note
//   after a group heading starts its own record 20; a note is written even
//   when it holds "LV-Gruppe" or a kind code (only position texts skip those);
// - the group still open at the end is closed by record 31 before 99.
TestWorkbook estrichWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("Deckblatt"))
        .row(1, {"Deckblatt"})
        .row(3, {"H", "Dieser Hinweis steht auf einem anderen Blatt"})
        .row(8, {"9.9", "Anderes Blatt", "1", "Stk"});
    book.addSheet(QStringLiteral("LV Ausbau"))
        .row(1, {"Leistungsverzeichnis Ausbau"})
        .row(2, {"9.", "LV-Gruppe Vorarbeiten"})
        .row(3, {"POSITION-NR.", "Kurztext", "Menge", "ME"})
        .row(4, {"", "Allgemeine Angaben zum Ausbau"})
        .row(5, {"1.", "lv-gruppe Estrich und Beläge"})
        .row(7, {"", "LV-Gruppe ohne Nummer"})
        .row(8, {"1.1", "Zementestrich", num(250), "m²"})
        .row(9, {"H", "Estrich erst nach Freigabe einbauen."})
        .row(11, {"h", "Trocknungszeiten beachten."})
        .row(12, {"1.2", "Randdämmstreifen", "180,5", "m"})
        .row(13, {"2.", "LV-Gruppe Fliesenarbeiten"})
        .row(14, {"H", "Fliesen bauseits gestellt (siehe LV-Gruppe NNN)."})
        .row(15, {"2.1", "Wandfliesen verlegen", "42,75", "m²"});
    book.setActive(1);
    return book;
}

// The header texts at their full widths (40, 60, 60 characters, each
// ending in an umlaut); a lone "H" with an empty column B above the first
// position gives a lone record 20 and ends the leading block, so the note
// in row 3 is not written; a unit with an umlaut cut to four characters.
TestWorkbook einzelpositionWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr."})
        .row(2, {"H"})
        .row(3, {"H", "Text nach leerer Hinweiszeile"})
        .row(4, {"0010", "Einzige Position", "5", "Stück"});
    return book;
}

// First position numbers of 10 characters without points: the OZ fields
// keep the first 9 ("010203001"), the OZ mask is cut to 9 characters
// ("112233PPP", no room for "I"), the notice on long numbers is shown and
// the run goes on; a row with text and quantity but neither OZ nor unit
// after a position is no text row and writes nothing; the largest quantity
// that fits, written with grouping.
TestWorkbook langeOzWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(2, {"01.02.03.0010", "Lange Nummer", "1", "St"})
        .row(3, {"", "Text mit Menge, aber ohne Nummer und Einheit", "5"})
        .row(4, {"01.02.03.0020", "Zweite lange Nummer", "99.999.999,999", "St"});
    return book;
}

// The first group above the first position with a title of 95 characters;
// positions with and without kind codes in column B, with and without long
// text rows, an "ANN" position with digits in column E and a "GNN" one
// with letters there, one without any text, umlauts in a short text.
TestWorkbook pflasterWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit", "Nr."})
        .row(2, {"1.", QStringLiteral("LV-Gruppe %1").arg(QString::fromUtf8(kPflasterTitle))})
        .row(3, {"1.10", "Betonpflaster  NNN liefern", num(120.5), "m²"})
        .row(4, {"", "Pflaster aus Beton, Farbe grau, im Läuferverband verlegen."})
        .row(5, {"1.20", "Rinne ANN", num(15), "m", "2"})
        .row(6, {"1.30", "Bordstein gnn", num(30), "m", "W1"})
        .row(7, {"", "Tiefbord aus Beton."})
        .row(8, {"1.40", "", num(1), "psch"})
        .row(9, {"1.50", "Überprüfung der Gefälle", num(1), "psch"});
    return book;
}

// Groups in two levels (the enclosing heading above the first group gives
// its title), the six kind codes, notes at the top and between positions,
// characters that code page 850 lacks, positions without long text.
TestWorkbook nestedGroupsWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit", "Gruppe"})
        .row(2, {"H", "Vorbemerkung: Preise in € — netto"})
        .row(3, {"01.", "LV-Gruppe Rohbau"})
        .row(4, {"01.01.", "LV-Gruppe Erdarbeiten"})
        .row(5, {"01.01.0010", "Aushub „Baugrube“ NNN", "12,5", "m³"})
        .row(6, {"", "Boden lösen – Klasse 3–5"})
        .row(7, {"01.01.0020", "Grundposition GNN", "1", "psch", "1"})
        .row(8, {"01.01.0030", "Wahlposition ANN", "1", "psch", "1"})
        .row(9, {"01.01.0040", "Wahlposition zwei ANN", "1", "psch", "0001"})
        .row(10, {"H", "Hinweis zwischen Positionen"})
        .row(11, {"01.01.0050", "Bedarf NEN", "3", "Stk"})
        .row(12, {"01.02.", "LV-Gruppe Ausbau"})
        .row(13, {"01.02.0010", "Bedarf mit Summe NMN", "2", "Stk"})
        .row(14, {"01.02.0020", "Pauschale NNL", "1", "psch"})
        .row(15, {"", "Einschließlich Nebenleistungen"});
    return book;
}

} // namespace clitest
