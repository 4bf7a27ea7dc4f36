#pragma once
// Tender workbooks for the wizard tests: rows of the four columns A to D
// the wizard reads, written with the tests' shared workbook builder.

#include <QString>

#include <optional>
#include <vector>

namespace wizard::testing {

struct SheetRow {
    QString a;
    QString b;
    std::optional<double> c; // the quantity, as a number
    QString d;
};

// Writes `rows` from sheet row 1 on into a one-sheet workbook at `path`.
void writeWorkbook(const QString& path, const std::vector<SheetRow>& rows);

// The tender the whole-run tests walk: headings in rows 1 to 6 (the column
// heading "Position-Nr." in row 6, the group "01." in row 5), a note in
// row 7, the first position 01.02.0010 in row 8, a second group in row 11,
// and a long text in the last row, 13.
std::vector<SheetRow> tenderRows();

} // namespace wizard::testing
