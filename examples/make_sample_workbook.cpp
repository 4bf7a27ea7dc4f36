// Writes the bundled sample tender, examples/ausschreibung.xlsx: a small
// bill of quantities as estimators keep it, with heading rows, the column
// heading "Position-Nr.", notes marked H, three LV groups, positions with
// kind codes, quantities with decimals, units and long texts.
//
//   make-sample-workbook <output.xlsx>

#include <xlsxwriter.h>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: make-sample-workbook <ausgabe.xlsx>\n");
        return 2;
    }
    lxw_workbook* workbook = workbook_new(argv[1]);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "LV");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    worksheet_set_column(sheet, 0, 0, 14, nullptr);
    worksheet_set_column(sheet, 1, 1, 60, nullptr);
    worksheet_set_column(sheet, 2, 4, 11, nullptr);
    lxw_row_t r = 0;
    for (const Row& row : kRows) {
        lxw_format* format = (row.a[0] != '\0' && row.a[0] != 'H' && row.quantity < 0) ? bold : nullptr;
        if (row.a[0] != '\0')
            worksheet_write_string(sheet, r, 0, row.a, format);
        if (row.b[0] != '\0')
            worksheet_write_string(sheet, r, 1, row.b, format);
        if (row.quantity >= 0)
            worksheet_write_number(sheet, r, 2, row.quantity, nullptr);
        if (r == 4)
            worksheet_write_string(sheet, r, 2, "Menge", bold);
        if (row.d[0] != '\0')
            worksheet_write_string(sheet, r, 3, row.d, format);
        if (row.e[0] != '\0')
            worksheet_write_string(sheet, r, 4, row.e, format);
        ++r;
    }
    return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}
