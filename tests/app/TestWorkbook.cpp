#include "TestWorkbook.h"

#include "TestSupport.h"

#include <QFile>
#include <xlsxwriter.h>

#include <clocale>
#include <stdexcept>
#include <string>

namespace wizard::testing {

namespace {


} // namespace

void writeWorkbook(const QString& path, const std::vector<SheetRow>& rows)
{
    const testsupport::CNumericLocale cNumbers;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook)
        throw std::runtime_error("cannot create the test workbook");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "LV");
    lxw_row_t r = 0;
    const auto text = [&](lxw_col_t column, const QString& value) {
        if (!value.isEmpty())
            worksheet_write_string(sheet, r, column, value.toUtf8().constData(), nullptr);
    };
    for (const SheetRow& row : rows) {
        text(0, row.a);
        text(1, row.b);
        if (row.c)
            worksheet_write_number(sheet, r, 2, *row.c, nullptr);
        text(3, row.d);
        ++r;
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write the test workbook");
}

std::vector<SheetRow> tenderRows()
{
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
