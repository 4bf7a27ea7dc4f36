/*
 * Implements WorkbookWriter on top of libxlsxwriter. The constructor opens an lxw_workbook.
 * addSheet and addFormat hand out indexes into vectors of the library's pointers. write,
 * mergeRange, setColumnWidth and activate look those indexes up and turn the 1-based rows and
 * columns into the library's 0-based ones. Each library error and each bad index goes through
 * Workbook::fail, which keeps only the first message. close() writes the file, drops the pointers
 * and returns that message. After close(), or after a failed open, later calls write nothing and
 * at most record a failure.
 */
#include "WorkbookWriter.h"

#include "platform/CNumbersWhileAlive.h"

#include <QFile>

#include <xlsxwriter.h>

#include <string>

namespace testsupport {

namespace {

// InMemory uses workbook_new with the library defaults. Streaming turns on constant_memory, so
// rows must come in ascending order. A null result is handled by the constructor.
lxw_workbook* openWorkbook(const QString& path, WorkbookWriter::Mode mode)
{
    // encodeName gives the path in the file system's 8-bit encoding, the char* form the C library
    // takes.
    const QByteArray file = QFile::encodeName(path);
    if (mode == WorkbookWriter::Mode::InMemory)
        return workbook_new(file.constData());
    // Zero-initialised so that every option except constant_memory keeps the library's default.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    return workbook_new_opt(file.constData(), &options);
}

} // namespace

// All the state of one writer, keeping the libxlsxwriter types out of the header. sheets and
// formats are indexed by the numbers addSheet and addFormat returned. An entry is null when there
// was no book to add it to.
struct WorkbookWriter::Workbook {
    platform::CNumbersWhileAlive cNumbers; // first: it spans every write and the close
    QString path;
    lxw_workbook* book = nullptr;
    std::vector<lxw_worksheet*> sheets;
    std::vector<lxw_format*> formats;
    // Empty while all went well; otherwise the first message passed to fail().
    QString failure;

    // Later messages are dropped once one is kept.
    void fail(const QString& what)
    {
        if (failure.isEmpty())
            failure = what;
    }
    // Turns a library error code into the library's own text through lxw_strerror.
    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            fail(QString::fromUtf8(lxw_strerror(error)));
    }
    // A null entry counts as missing too. close() empties the vector, so writing to any sheet
    // after close() records "no sheet".
    lxw_worksheet* sheet(int index)
    {
        if (index >= 0 && static_cast<size_t>(index) < sheets.size() && sheets[static_cast<size_t>(index)])
            return sheets[static_cast<size_t>(index)];
        fail(QStringLiteral("no sheet %1 in %2").arg(index).arg(path));
        return nullptr;
    }
    // A negative index is Format's default (General) and goes to the library as a null format. An
    // index past the vector records a failure, but the caller still writes the cell, without a
    // format.
    lxw_format* format(Format f)
    {
        if (f.index < 0)
            return nullptr;
        if (static_cast<size_t>(f.index) < formats.size())
            return formats[static_cast<size_t>(f.index)];
        fail(QStringLiteral("no format %1 in %2").arg(f.index).arg(path));
        return nullptr;
    }
};

// A failed open leaves book null with the failure recorded, and the writer stays usable so that
// close() reports it.
WorkbookWriter::WorkbookWriter(const QString& path, Mode mode) : workbook_(std::make_unique<Workbook>())
{
    workbook_->path = path;
    workbook_->book = openWorkbook(path, mode);
    if (!workbook_->book)
        workbook_->fail(QStringLiteral("workbook_new failed for ") + path);
}

// close() runs only while a book is open, so an explicit close() earlier is not repeated.
WorkbookWriter::~WorkbookWriter()
{
    if (workbook_ && workbook_->book)
        close();
}

// The index is reserved even without a book, so the third addFormat returns Format{2} either way.
// A format with both a code and a built-in index gets both calls, the built-in index last.
Format WorkbookWriter::addFormat(const CellFormat& format)
{
    Workbook& w = *workbook_;
    lxw_format* written = w.book ? workbook_add_format(w.book) : nullptr;
    w.formats.push_back(written);
    if (written) {
        if (format.bold)
            format_set_bold(written);
        if (!format.numberFormat.isEmpty())
            format_set_num_format(written, format.numberFormat.toUtf8().constData());
        if (format.builtinNumberFormat >= 0)
            format_set_num_format_index(written, static_cast<uint8_t>(format.builtinNumberFormat));
    }
    return Format{static_cast<int>(w.formats.size()) - 1};
}

// Without a book no failure is added here, since the constructor recorded one. The null entry
// still takes its index, so the second addSheet returns 1 either way.
int WorkbookWriter::addSheet(const QString& name)
{
    Workbook& w = *workbook_;
    lxw_worksheet* sheet = w.book ? workbook_add_worksheet(w.book, name.toUtf8().constData()) : nullptr;
    if (w.book && !sheet)
        w.fail(QStringLiteral("cannot add the sheet ") + name);
    w.sheets.push_back(sheet);
    return static_cast<int>(w.sheets.size()) - 1;
}

// The column range is 1-based and inclusive: columns 1 to 2 become library columns 0 and 1 (A and
// B), with no format.
void WorkbookWriter::setColumnWidth(int sheet, int firstColumn, int lastColumn, double width)
{
    if (lxw_worksheet* s = workbook_->sheet(sheet))
        workbook_->check(
            worksheet_set_column(s, static_cast<lxw_col_t>(firstColumn - 1), static_cast<lxw_col_t>(lastColumn - 1), width, nullptr));
}

void WorkbookWriter::mergeRange(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text)
{
    if (lxw_worksheet* s = workbook_->sheet(sheet))
        workbook_->check(worksheet_merge_range(s, static_cast<lxw_row_t>(firstRow - 1), static_cast<lxw_col_t>(firstColumn - 1),
                                               static_cast<lxw_row_t>(lastRow - 1), static_cast<lxw_col_t>(lastColumn - 1),
                                               text.toUtf8().constData(), nullptr));
}

// Tries the cell's alternatives in turn. An empty variant or an empty text writes nothing and
// leaves error at LXW_NO_ERROR. Row 1, column 1 becomes library cell (0, 0), which is A1.
void WorkbookWriter::write(int sheet, int row, int column, const Cell& cell)
{
    Workbook& w = *workbook_;
    lxw_worksheet* s = w.sheet(sheet);
    if (!s)
        return;
    const auto r = static_cast<lxw_row_t>(row - 1);
    const auto c = static_cast<lxw_col_t>(column - 1);
    lxw_format* format = w.format(cell.format);
    lxw_error error = LXW_NO_ERROR;
    if (const auto* text = std::get_if<QString>(&cell.value)) {
        if (!text->isEmpty())
            error = worksheet_write_string(s, r, c, text->toUtf8().constData(), format);
    } else if (const auto* number = std::get_if<double>(&cell.value)) {
        error = worksheet_write_number(s, r, c, *number, format);
    } else if (const auto* truth = std::get_if<bool>(&cell.value)) {
        error = worksheet_write_boolean(s, r, c, *truth ? 1 : 0, format);
    } else if (const auto* day = std::get_if<QDate>(&cell.value)) {
        // A date is written as a date-time at midnight; how it looks comes only from the cell's
        // format.
        lxw_datetime when = {day->year(), day->month(), day->day(), 0, 0, 0};
        error = worksheet_write_datetime(s, r, c, &when, format);
    } else if (const auto* f = std::get_if<Formula>(&cell.value)) {
        // The saved result is written next to the formula, as text or as a number depending on
        // which alternative it holds.
        const QByteArray formula = f->formula.toUtf8();
        if (const auto* textResult = std::get_if<QString>(&f->result))
            error = worksheet_write_formula_str(s, r, c, formula.constData(), format, textResult->toUtf8().constData());
        else
            error = worksheet_write_formula_num(s, r, c, formula.constData(), format, std::get<double>(f->result));
    }
    w.check(error);
}

// Element i goes to column i + 1, so cells[0] lands in A; an empty vector writes nothing.
void WorkbookWriter::writeRow(int sheet, int row, const std::vector<Cell>& cells)
{
    for (size_t i = 0; i < cells.size(); ++i)
        write(sheet, row, static_cast<int>(i) + 1, cells[i]);
}

void WorkbookWriter::activate(int sheet)
{
    if (lxw_worksheet* s = workbook_->sheet(sheet))
        worksheet_activate(s);
}

QString WorkbookWriter::close()
{
    Workbook& w = *workbook_;
    if (w.book) {
        // A second close() finds no book and returns the same failure text.
        w.check(workbook_close(w.book));
        // Freed with the workbook.
        w.book = nullptr;
        // Emptied so that later lookups fail with a message instead of reaching pointers the
        // library has freed.
        w.sheets.clear();
        w.formats.clear();
    }
    return w.failure;
}

} // namespace testsupport
