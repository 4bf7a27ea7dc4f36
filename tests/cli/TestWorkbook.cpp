/*
 * Holds test workbooks as sheets of rows keyed by sheet row, and writes them as .xlsx with
 * libxlsxwriter. addSheet returns a sheet whose row() calls chain. save() walks the sheets in the
 * order added, the rows in ascending order and the cells from column A on. A failing cell does not
 * stop the writing; only the first error text is returned.
 */
#include "TestWorkbook.h"

#include "TestSupport.h"

#include <xlsxwriter.h>

#include <clocale>
#include <string>

namespace clitest {

Cell num(double value)
{
    Cell c;
    c.value = value;
    return c;
}

TestSheet& TestSheet::row(int sheetRow, std::initializer_list<Cell> cells)
{
    // Giving the same row number twice replaces the earlier cells.
    rows_[sheetRow] = std::vector<Cell>(cells);
    return *this;
}

// The returned reference lasts only until the next addSheet, since the vector may reallocate.
TestSheet& TestWorkbook::addSheet(const QString& name)
{
    sheets_.emplace_back(name);
    return sheets_.back();
}

namespace {

} // namespace

QString TestWorkbook::save(const QString& path) const
{
    const testsupport::CNumericLocale numericLocale;
    const QByteArray fileName = path.toUtf8();
    lxw_workbook* workbook = workbook_new(fileName.constData());
    if (!workbook)
        return QStringLiteral("workbook_new failed for ") + path;

    QString failure;
    std::vector<lxw_worksheet*> worksheets;
    for (const TestSheet& sheet : sheets_) {
        const QByteArray sheetName = sheet.name().toUtf8();
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheetName.constData());
        worksheets.push_back(worksheet);
        for (const auto& [sheetRow, cells] : sheet.rows()) {
            for (size_t col = 0; col < cells.size(); ++col) {
                // Sheet row 1 becomes libxlsxwriter row 0; index 0 is column A.
                const auto row = static_cast<lxw_row_t>(sheetRow - 1);
                const auto column = static_cast<lxw_col_t>(col);
                lxw_error error = LXW_NO_ERROR;
                if (const auto* text = std::get_if<QString>(&cells[col].value)) {
                    // Empty texts, like cells with no value, write nothing and leave error at
                    // LXW_NO_ERROR.
                    if (text->isEmpty())
                        continue;
                    const QByteArray utf8 = text->toUtf8();
                    error = worksheet_write_string(worksheet, row, column, utf8.constData(), nullptr);
                } else if (const auto* number = std::get_if<double>(&cells[col].value)) {
                    error = worksheet_write_number(worksheet, row, column, *number, nullptr);
                }
                if (error != LXW_NO_ERROR && failure.isEmpty())
                    failure = QString::fromUtf8(lxw_strerror(error));
            }
        }
    }
    // An index outside the added sheets is ignored.
    if (active_ >= 0 && static_cast<size_t>(active_) < worksheets.size())
        worksheet_activate(worksheets[static_cast<size_t>(active_)]);

    // The file is written here, so a close error is reported if no cell failed earlier.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR && failure.isEmpty())
        failure = QString::fromUtf8(lxw_strerror(closed));
    return failure;
}

} // namespace clitest
