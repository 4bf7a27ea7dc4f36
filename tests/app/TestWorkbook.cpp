/*
 * Writes the tender workbooks for the wizard tests. writeWorkbook puts each SheetRow into columns
 * A to D of a single sheet named "LV", counting rows from 1, and throws when saving fails.
 * tenderRows provides the standard tender the whole-run tests walk.
 */
#include "TestWorkbook.h"

#include "support/TestWorkbook.h"

#include <stdexcept>

namespace wizard::testing {

void writeWorkbook(const QString& path, const std::vector<SheetRow>& rows)
{
    testsupport::TestWorkbook workbook;
    testsupport::TestSheet& sheet = workbook.addSheet(QStringLiteral("LV"));
    int sheetRow = 0;
    for (const SheetRow& row : rows)
        sheet.row(++sheetRow, {row.a, row.b, row.c ? testsupport::num(*row.c) : testsupport::Cell(), row.d});
    const QString failure = workbook.save(path);
    // save returns the error text, which is empty on success.
    if (!failure.isEmpty())
        throw std::runtime_error("cannot write the test workbook: " + failure.toStdString());
}

std::vector<SheetRow> tenderRows()
{
    // Each {} entry is a fully empty row, as sheet rows 2 to 4 are. Sheet row 10 holds the unit
    // "Stück".
    return {
        {"Leistungsverzeichnis", "Neubau Kita Süd", {}, ""},
        {},
        {},
        {},
        {"01.", "LV-Gruppe Rohbau", {}, ""},
        {"Position-Nr.", "Bezeichnung", {}, "Einheit"},
        {"H", "Hinweis: Alle Maße prüfen.", {}, ""},
        {"01.02.0010", "Baugrube ausheben", 12.5, "m³"},
        {"", "Boden lösen und seitlich lagern.", {}, ""},
        {"01.02.0020", "Füllboden einbauen", 3, "Stück"},
        {"02.", "LV-Gruppe Ausbau", {}, ""},
        {"02.01.0010", "Estrich", 40, "m²"},
        {"", "Zementestrich CT-C25-F4 als schwimmender Estrich auf Dämmschicht herstellen, Dicke 45 mm.", {}, ""},
    };
}

} // namespace wizard::testing
