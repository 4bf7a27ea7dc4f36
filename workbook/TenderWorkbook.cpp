/*
 * Writes a tender to an xlsx file in two stages. First, layOut turns the tender into numbered
 * sheet rows. Then a Writer built on XlsxBook creates one sheet and its cell formats, writes each
 * row into columns A to G by its type, and sets the view and print options. The formats are made
 * once in the constructor and shared by every row. Because the layout is made before any file is
 * opened, a bill too long for a sheet throws before this code creates a file. Only the first
 * position row and the findings are kept after the book is written.
 */
#include "workbook/TenderWorkbook.h"

#include "platform/CNumbersWhileAlive.h"
#include "workbook/SheetLayout.h"
#include "workbook/XlsxBook.h"

#include <xlsxwriter.h>

#include <string>

namespace workbook {
namespace {

// Column widths in characters, A to G.
constexpr double kWidths[] = {14, 60, 12, 9, 8, 14, 16};

// Quantities show three decimals. Unit prices show at least two and up to three decimals, with
// thousands separators. Totals always show two.
constexpr char kQuantityFormat[] = "0.000";
constexpr char kUnitPriceFormat[] = "#,##0.00#";
constexpr char kTotalFormat[] = "#,##0.00";

double toDouble(tender::Decimal value)
{
    // Exact: a decimal of at most 15 significant digits comes back as
    // the same shortest form when the sheet is read.
    return value.toShortString().toDouble();
}

class Writer {
public:
    // The book is opened first, so a file that cannot be created throws before any format exists.
    // Every format belongs to the libxlsxwriter workbook and lives until the workbook is closed.
    explicit Writer(const QString& path) : book_(path, QStringLiteral("Die Arbeitsmappe %1 kann nicht geschrieben werden: %2"))
    {
        sheet_ = book_.addSheet("LV");
        lxw_workbook* book = book_.get();
        bold_ = workbook_add_format(book);
        format_set_bold(bold_);
        headline_ = workbook_add_format(book);
        format_set_bold(headline_);
        format_set_bottom(headline_, LXW_BORDER_THIN);
        wrapped_ = workbook_add_format(book);
        format_set_text_wrap(wrapped_);
        format_set_align(wrapped_, LXW_ALIGN_VERTICAL_TOP);
        quantity_ = workbook_add_format(book);
        format_set_num_format(quantity_, kQuantityFormat);
        format_set_align(quantity_, LXW_ALIGN_VERTICAL_TOP);
        unitPrice_ = workbook_add_format(book);
        format_set_num_format(unitPrice_, kUnitPriceFormat);
        format_set_align(unitPrice_, LXW_ALIGN_VERTICAL_TOP);
        total_ = workbook_add_format(book);
        format_set_num_format(total_, kTotalFormat);
        format_set_align(total_, LXW_ALIGN_VERTICAL_TOP);
        boldTotal_ = workbook_add_format(book);
        format_set_num_format(boldTotal_, kTotalFormat);
        format_set_bold(boldTotal_);
        top_ = workbook_add_format(book);
        format_set_align(top_, LXW_ALIGN_VERTICAL_TOP);
    }

    void write(const SheetLayout& layout)
    {
        // Without prices only columns A to E get widths, and F and G keep the sheet default.
        // Column B gets the wrapped format as its column default.
        const int columns = layout.hasPrices ? 7 : 5;
        for (int c = 0; c < columns; ++c)
            check(worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), kWidths[c], c == 1 ? wrapped_ : nullptr));
        for (const SheetRow& row : layout.rows)
            writeRow(row);
        // The heading line stays in view and is printed on every page.
        const lxw_row_t headline = lxw_row_t(kHeadingLineRow - 1);
        // Row index 6 is sheet row 7, the heading line, so splitting at index 7 keeps rows 1 to 7
        // in view while the bill scrolls.
        worksheet_freeze_panes(sheet_, headline + 1, 0);
        check(worksheet_repeat_rows(sheet_, headline, headline));
        worksheet_set_landscape(sheet_);
        // One page wide and any number of pages tall, since 0 leaves the height unlimited.
        worksheet_fit_to_pages(sheet_, 1, 0);
        // The cursor is placed only when the tender has an item: sheet row 8 becomes zero-based
        // index 7 in column A.
        if (layout.firstPositionRow > 0)
            worksheet_set_selection(sheet_, lxw_row_t(layout.firstPositionRow - 1), 0, lxw_row_t(layout.firstPositionRow - 1), 0);
    }

    void close() { book_.close(); }

private:
    [[noreturn]] void fail(const QString& cause) { book_.fail(cause); }
    void check(lxw_error error) { book_.check(error); }

    // The layout counts rows from 1 and libxlsxwriter from 0, hence the minus one. Empty text
    // writes nothing, so the cell stays blank rather than holding an empty string.
    void text(int sheetRow, int column, const QString& value, lxw_format* format)
    {
        if (value.isEmpty())
            return;
        const lxw_error error =
            worksheet_write_string(sheet_, lxw_row_t(sheetRow - 1), lxw_col_t(column), value.toUtf8().constData(), format);
        // A text too long for a cell gets its own message naming the sheet row. Every other error
        // goes through check and the book's German texts.
        if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            fail(QStringLiteral("Der Text in Zeile %1 ist länger, als eine Zelle fassen kann (32767 Zeichen).").arg(sheetRow));
        check(error);
    }

    // A missing value leaves the cell empty.
    void number(int sheetRow, int column, const std::optional<tender::Decimal>& value, lxw_format* format)
    {
        if (value)
            check(worksheet_write_number(sheet_, lxw_row_t(sheetRow - 1), lxw_col_t(column), toDouble(*value), format));
    }

    void writeRow(const SheetRow& row)
    {
        const int r = row.sheetRow;
        switch (row.type) {
        case SheetRow::Type::Entry:
            text(r, 0, row.a, bold_);
            text(r, 1, row.b, nullptr);
            // A numeric entry such as the VAT rate is written into column B, the same cell a text
            // value would take.
            number(r, 1, row.number, nullptr);
            break;
        case SheetRow::Type::Headline:
            for (int c = 0; c < 7; ++c)
                text(r, c, row.headline[c], headline_);
            break;
        case SheetRow::Type::Heading:
        case SheetRow::Type::Closing:
            text(r, 0, row.a, bold_);
            text(r, 1, row.b, bold_);
            // A level's total goes into G with bold number formatting; without a total the cell
            // stays empty.
            number(r, 6, row.total, boldTotal_);
            break;
        case SheetRow::Type::Remark:
        case SheetRow::Type::Text:
            text(r, 0, row.a, top_);
            text(r, 1, row.b, wrapped_);
            break;
        case SheetRow::Type::Item:
            text(r, 0, row.a, top_);
            text(r, 1, row.b, wrapped_);
            number(r, 2, row.quantity, quantity_);
            text(r, 3, row.d, top_);
            text(r, 4, row.e, top_);
            number(r, 5, row.unitPrice, unitPrice_);
            number(r, 6, row.total, total_);
            break;
        }
    }

    XlsxBook book_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* headline_ = nullptr;
    lxw_format* wrapped_ = nullptr;
    lxw_format* quantity_ = nullptr;
    lxw_format* unitPrice_ = nullptr;
    lxw_format* total_ = nullptr;
    lxw_format* boldTotal_ = nullptr;
    lxw_format* top_ = nullptr;
};

} // namespace

WrittenWorkbook writeTenderWorkbook(const tender::Tender& tender, const QString& path, const QString& sourceName)
{
    SheetLayout layout = layOut(tender, sourceName);
    {
        platform::CNumbersWhileAlive cNumbers;
        Writer writer(path);
        writer.write(layout);
        // close is called explicitly so that a failure to write the file throws here. If an
        // exception leaves the block earlier, the XlsxBook destructor closes the book and removes
        // the partial file.
        writer.close();
    }
    WrittenWorkbook written;
    written.firstPositionRow = layout.firstPositionRow;
    // The layout is not used after this, so its findings are moved rather than copied.
    written.findings = std::move(layout.findings);
    return written;
}

} // namespace workbook
