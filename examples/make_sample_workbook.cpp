// Writes the bundled sample tender, examples/ausschreibung.xlsx: a small
// bill of quantities as estimators keep it, with heading rows, the column
// heading "Position-Nr.", notes marked H, three LV groups, positions with
// kind codes, quantities with decimals, units and long texts.
//
//   make-sample-workbook <output.xlsx>

#include "support/TestWorkbook.h"

#include <cstdio>

namespace {

struct Row {
    const char* a;
    const char* b;
    double quantity; // < 0: no quantity
    const char* d;
    const char* e;
};

const Row kRows[] = {
    {"Ausschreibung", "Neubau Kindertagesstätte „Sonnenschein“, Musterstadt", -1, "", ""},
    {"Bauherr", "Gemeinde Musterstadt, Bauamt", -1, "", ""},
    {"Stand", "Leistungsverzeichnis Rohbau und Ausbau, Ausgabe März", -1, "", ""},
    {"", "", -1, "", ""},
    {"Position-Nr.", "Kurztext / Langtext", -1, "Einheit", "Bemerkung"},
    {"H", "Alle Maße sind vor Ort zu prüfen; Abweichungen sind der Bauleitung vor Ausführung schriftlich mitzuteilen.", -1, "", ""},
    {"01.", "LV-Gruppe Erdarbeiten", -1, "", ""},
    {"01.0010", "Oberboden abtragen NNN", 250.5, "m²", ""},
    {"", "Oberboden in einer Stärke von im Mittel 20 cm abtragen, seitlich lagern und nach Abschluss der Arbeiten wieder andecken.", -1, "",
     ""},
    {"01.0020", "Baugrube ausheben", 412.75, "m³", ""},
    {"", "Boden der Bodenklasse 3 bis 5 lösen, laden und zur Deponie des Auftragnehmers abfahren.", -1, "", ""},
    {"", "Böschungen nach DIN 4124 anlegen.", -1, "", ""},
    {"02.", "LV-Gruppe Beton- und Stahlbetonarbeiten", -1, "", ""},
    {"H", "Betongüte und Expositionsklassen nach Statik; Prüfzeugnisse sind vorzulegen.", -1, "", ""},
    {"02.0010", "Streifenfundament C25/30", 38.4, "m³", ""},
    {"", "Streifenfundamente aus Beton C25/30, XC2, einschließlich Schalung, Bewehrung wird gesondert vergütet.", -1, "", ""},
    {"02.0020", "Bewehrung BSt 500 S liefern und einbauen", 4.25, "t", ""},
    {"02.0030", "Stundenlohnarbeiten Facharbeiter NEN", 20, "Std", ""},
    {"", "Nur auf besondere Anordnung der Bauleitung; Stundenzettel sind täglich vorzulegen.", -1, "", ""},
    {"03.", "LV-Gruppe Ausbau", -1, "", ""},
    {"03.0010", "Stahlzarge für Innentür, Wahlposition ANN", 6, "Stk", "W1"},
    {"", "Stahlumfassungszarge für Innentür 885 × 2010 mm, grundiert, mit Anschlagdämpfung.", -1, "", ""},
    {"03.0020", "Baustelleneinrichtung", 1, "psch", ""},
    {"", "Einrichten und Räumen der Baustelle einschließlich Bauzaun und Baustrom.", -1, "", ""},
};

// The column heading row also names the quantity column.
constexpr int kColumnHeadingRow = 5;

} // namespace

int main(int argc, char** argv)
{
    using testsupport::Cell;
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: make-sample-workbook <ausgabe.xlsx>\n");
        return 2;
    }
    testsupport::TestWorkbook workbook;
    const testsupport::Format bold = workbook.addFormat(testsupport::boldFormat());
    testsupport::TestSheet& sheet =
        workbook.addSheet(QStringLiteral("LV")).columnWidth(1, 1, 14).columnWidth(2, 2, 60).columnWidth(3, 5, 11);
    int sheetRow = 0;
    for (const Row& row : kRows) {
        ++sheetRow;
        // Headings and group rows in bold: a column A that is neither empty
        // nor a note, without a quantity.
        const bool heading = row.a[0] != '\0' && row.a[0] != 'H' && row.quantity < 0;
        const auto text = [&](const char* utf8) { return heading ? Cell(utf8).withFormat(bold) : Cell(utf8); };
        Cell quantity;
        if (row.quantity >= 0)
            quantity = testsupport::num(row.quantity);
        else if (sheetRow == kColumnHeadingRow)
            quantity = Cell("Menge").withFormat(bold);
        sheet.row(sheetRow, {text(row.a), text(row.b), quantity, text(row.d), text(row.e)});
    }
    const QString failure = workbook.save(QString::fromLocal8Bit(argv[1]));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    return 0;
}
