/*
 * Reads the content part of an OpenDocument spreadsheet into one LoadedSheet per table.
 * readOdsContent walks the document, hands automatic-styles to OdsStyles, and hands each table
 * inside the spreadsheet element to a TableParser. The cell and text budgets are shared by every
 * parser, so their limits apply to the whole file. TableParser expands repeated rows and columns.
 * It takes a cell's number kind from the first style it finds: the cell's own, else the row's
 * default, else the column's. It collects each row's cells before storing them once per repeated
 * row. Bad values throw a Damaged LoadFailure that names the sheet and cell, and an exceeded limit
 * throws TooLarge.
 */
#include "excel/OdsContent.h"

#include "excel/LoadFailure.h"
#include "excel/OdsParagraph.h"
#include "excel/OdsValues.h"
#include "excel/XmlScanner.h"

#include "platform/Regional.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace excel {
namespace {

// Bounds that keep a hostile file from taking all memory, far above any
// real bill of quantities (the same as for .xlsx workbooks).
// As for .xlsx: what a whole run can hold (about 80 bytes a cell at its
// peak), which a few hundred bytes of repeated rows and cells can exceed.
constexpr long long kMaxCells = 4'000'000;
// Charged by addText with the QString length in UTF-16 units, and also passed to
// appendOdsParagraph for paragraph text.
constexpr long long kMaxTextBytes = 256LL << 20;
// Checked before each table is read, so no more than this many sheets are ever kept.
constexpr std::size_t kMaxSheets = 4096;
// Repeat counts beyond this say nothing more: the sheet ends long before.
constexpr long long kMaxRepeat = 1LL << 40;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Parses a positive decimal count. An empty, malformed, zero or negative value counts as 1, and a
// value too large for long long, or above kMaxRepeat, becomes kMaxRepeat. "3" gives 3, "3x" gives
// 1.
long long repeatCount(const XmlScanner& scanner, std::string_view attribute)
{
    const std::string_view text = scanner.attribute(attribute);
    long long value = 1;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return kMaxRepeat;
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 1)
        return 1;
    return std::min(value, kMaxRepeat);
}

// Turns a 1-based column into letters. For column 28: (28 - 1) % 26 = 1 gives B, then (28 - 1) /
// 26 = 1 gives A, so the result is AB, and with row 5 it is AB5.
QString cellName(long long column, long long row)
{
    QString letters;
    for (long long c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + int((c - 1) % 26)));
    return letters + QString::number(row);
}

// The attributes of a cell element that decide its value, copied before
// its children are read.
struct CellAttributes {
    std::string valueType;
    std::string value;
    std::string dateValue;
    std::string timeValue;
    std::string booleanValue;
    std::optional<std::string> stringValue;
    std::string styleName;
    bool formula = false;
    long long repeat = 1;

    explicit CellAttributes(const XmlScanner& s)
        : valueType(s.attribute("value-type")), value(s.attribute("value")), dateValue(s.attribute("date-value")),
          timeValue(s.attribute("time-value")), booleanValue(s.attribute("boolean-value")), styleName(s.attribute("style-name")),
          formula(s.hasAttribute("formula")), repeat(repeatCount(s, "number-columns-repeated"))
    {
        // Kept optional so that an empty string-value, which makes an empty text cell, differs
        // from a missing one, which leaves the decision to the paragraphs.
        if (s.hasAttribute("string-value"))
            stringValue = std::string(s.attribute("string-value"));
    }
};

// The number style a column gives the cells that name no style of their own.
struct ColumnStyle {
    long long first = 0;
    long long last = 0;
    NumberFormatKind kind = NumberFormatKind::Number;
};

// Turns a style's kind into the cell kind that stores the number; Number gives CellKind::Number.
CellKind cellKindOf(NumberFormatKind kind)
{
    switch (kind) {
    case NumberFormatKind::Date:
        return CellKind::Date;
    case NumberFormatKind::Time:
        return CellKind::Time;
    case NumberFormatKind::Number:
        break;
    }
    return CellKind::Number;
}

class TableParser {
public:
    TableParser(XmlScanner& scanner, OdsStyles& styles, long long& cellBudget, long long& textBudget, QString sheetName)
        : scanner_(scanner), styles_(styles), cellBudget_(cellBudget), textBudget_(textBudget), sheetName_(std::move(sheetName))
    {
    }

    // Called on the table's start element; returns after its end.
    SheetCells run()
    {
        // Group and header wrappers are entered rather than skipped, so the rows and columns
        // inside them are read in document order like direct children.
        scanner_.walkChildren([this](std::string_view name) {
            if (name == "table-row") {
                readRow();
            } else if (name == "table-column") {
                addColumns();
                scanner_.skipElement();
            } else if (name == "table-row-group" || name == "table-header-rows" || name == "table-rows" || name == "table-column-group" ||
                       name == "table-header-columns" || name == "table-columns") {
                return XmlScanner::Child::Entered;
            } else {
                scanner_.skipElement(); // shapes, forms, named ranges
            }
            return XmlScanner::Child::Consumed;
        });
        return std::move(cells_);
    }

private:
    // Every Damaged message from a table ends by naming its sheet in parentheses.
    [[noreturn]] void fail(const QString& what) const { throw damaged(QStringLiteral("%1 (Blatt \"%2\").").arg(what, sheetName_)); }

    // Moves nextColumn_ past the repeated columns even when they carry no style, so the next
    // column element starts at the right place. Ranges that start beyond kMaxColumns are dropped.
    // A first element repeated 3 times with a date style records columns 1 to 3 as Date and leaves
    // nextColumn_ at 4.
    void addColumns()
    {
        const long long first = nextColumn_;
        nextColumn_ = std::min(nextColumn_ + repeatCount(scanner_, "number-columns-repeated"), kMaxRepeat);
        if (first > kMaxColumns)
            return;
        if (const auto kind = styles_.kindOf(scanner_.attribute("default-cell-style-name")))
            columnStyles_.push_back({first, nextColumn_ - 1, *kind});
    }

    // Ranges arrive ascending and disjoint from addColumns, so a binary search finds the last
    // range that starts at or before column, and that range counts only if it reaches column. With
    // ranges 1-3 and 6-6, column 5 finds 1-3, which ends at 3, so no kind is returned.
    std::optional<NumberFormatKind> columnKind(long long column) const
    {
        const auto it = std::upper_bound(columnStyles_.begin(), columnStyles_.end(), column,
                                         [](long long c, const ColumnStyle& s) { return c < s.first; });
        if (it == columnStyles_.begin() || std::prev(it)->last < column)
            return std::nullopt;
        return std::prev(it)->kind;
    }

    void readRow()
    {
        const long long repeat = repeatCount(scanner_, "number-rows-repeated");
        // The row's default style serves the cells read below until the next row replaces it.
        rowStyle_ = std::string(scanner_.attribute("default-cell-style-name"));
        column_ = 1;
        rowCells_.clear();
        scanner_.walkChildren([this](std::string_view name) {
            if (name == "table-cell") {
                readCell();
            } else if (name == "covered-table-cell") {
                column_ = std::min(column_ + repeatCount(scanner_, "number-columns-repeated"), kMaxRepeat);
                scanner_.skipElement(); // what hides under a merged range is not shown
            } else {
                scanner_.skipElement();
            }
            return XmlScanner::Child::Consumed;
        });
        storeRow(repeat);
        // row_ moves on even for an empty row and is clamped, so huge repeats of empty rows cannot
        // overflow it.
        row_ = std::min(row_ + repeat, kMaxRepeat);
    }

    void storeRow(long long repeat)
    {
        // An empty row costs nothing and is never checked against kMaxRows, however often it is
        // repeated.
        if (rowCells_.empty())
            return;
        // A row at kMaxRows repeated twice would end at kMaxRows + 1 and fails; the message names
        // the first row beyond the sheet.
        if (row_ + repeat - 1 > kMaxRows)
            fail(QStringLiteral("Zeile %1 liegt hinter der letzten Zeile %2").arg(std::max(row_, kMaxRows + 1LL)).arg(kMaxRows));
        // Every copy is charged: 10 cells repeated 1000 times cost 10000 of the budget that all
        // sheets share.
        cellBudget_ -= static_cast<long long>(rowCells_.size()) * repeat;
        if (cellBudget_ < 0)
            throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Sie enthält zu viele Zellen (mehr als %L1).").arg(kMaxCells));
        for (long long r = 0; r < repeat; ++r)
            for (const Cell& cell : rowCells_)
                cells_.put(int(row_ + r), cell);
    }

    std::optional<NumberFormatKind> styleKind(const CellAttributes& a) const
    {
        // A cell that names a style is decided by that style alone, even when it yields no kind;
        // only a cell without a style falls back to the row, then to the column.
        if (!a.styleName.empty())
            return styles_.kindOf(a.styleName);
        if (!rowStyle_.empty())
            return styles_.kindOf(rowStyle_);
        return columnKind(column_);
    }

    // The paragraphs of the cell joined by line feeds; other children
    // (notes, pictures) are skipped.
    QString readParagraphs(bool wanted)
    {
        std::string text;
        bool first = true;
        // With wanted false, the children are still walked, so the scanner ends up after the cell
        // either way.
        scanner_.walkChildren([&](std::string_view name) {
            if (wanted && name == "p") {
                if (!first)
                    text += '\n';
                first = false;
                appendOdsParagraph(scanner_, text, textBudget_);
            } else {
                scanner_.skipElement();
            }
            return XmlScanner::Child::Consumed;
        });
        // Null when the cell has no paragraph at all, and an empty but non-null string when it has
        // only empty paragraphs; makeCell tells the two apart.
        if (first)
            return {};
        return text.empty() ? QStringLiteral("") : fromUtf8(text);
    }

    void readCell()
    {
        const CellAttributes a(scanner_);
        const bool textual = a.valueType.empty() || a.valueType == "string";
        // Paragraphs are read only for textual cells that have no string-value attribute.
        const QString paragraphs = readParagraphs(textual && !a.stringValue);
        Cell cell;
        if (!makeCell(a, paragraphs, &cell)) {
            // An empty cell only moves the column on, so runs of empty repeated cells never reach
            // the kMaxColumns check.
            column_ = std::min(column_ + a.repeat, kMaxRepeat);
            return;
        }
        // A cell at column kMaxColumns repeated twice would reach one column too far, so it fails.
        if (column_ + a.repeat - 1 > kMaxColumns)
            fail(QStringLiteral("Zelle hinter der letzten Spalte in Zeile %1").arg(std::min(row_, kMaxRepeat)));
        for (long long k = 0; k < a.repeat; ++k) {
            cell.column = std::uint16_t(column_ + k);
            rowCells_.push_back(cell);
        }
        column_ += a.repeat;
    }

    [[noreturn]] void failValue(const char* what, const std::string& value) const
    {
        // Shows at most 40 characters of the value and names the cell as, for example, C12.
        fail(QStringLiteral("%1 \"%2\" in Zelle %3").arg(QString::fromUtf8(what), fromUtf8(value).left(40), cellName(column_, row_)));
    }

    // The cell's value; false for an empty cell.
    bool makeCell(const CellAttributes& a, const QString& paragraphs, Cell* cell)
    {
        const std::string& type = a.valueType;
        if (textual(type)) {
            // A string-value wins; otherwise paragraphs are used. A cell with no type and only
            // empty paragraphs counts as empty, while a string-typed one becomes an empty text.
            if (a.stringValue) {
                cell->text = addText(fromUtf8(*a.stringValue));
            } else if (!paragraphs.isNull() && (!type.empty() || !paragraphs.isEmpty())) {
                // Not charged through addText here, because textBudget_ was passed to
                // appendOdsParagraph while this text was being built.
                cell->text = texts_.add(paragraphs);
            } else {
                return emptyOrFormula(a, cell);
            }
            cell->kind = CellKind::Text;
            return true;
        }
        if (type == "float" || type == "percentage" || type == "currency") {
            if (a.value.empty())
                return emptyOrFormula(a, cell);
            const std::optional<double> number = parseOdsNumber(a.value);
            if (!number)
                failValue("Ungültige Zahl", a.value);
            cell->number = *number;
            // A number shown with a date or time style becomes a Date or Time cell; with no style
            // kind found, it stays a Number.
            cell->kind = cellKindOf(styleKind(a).value_or(NumberFormatKind::Number));
            return true;
        }
        if (type == "date") {
            if (a.dateValue.empty())
                return emptyOrFormula(a, cell);
            const std::optional<OdsDate> date = parseOdsDate(a.dateValue);
            if (!date)
                failValue("Ungültiges Datum", a.dateValue);
            // A day the serial numbering cannot hold is kept as text, written in the regional
            // short date format.
            if (!date->day.isValid() || date->serial <= 0) {
                // Before the serial days begin: the day as the user writes it.
                cell->kind = CellKind::Text;
                cell->text = addText(platform::regional().locale.toString(date->day, platform::regional().shortDateFormat));
                return true;
            }
            cell->number = date->serial;
            cell->kind = cellKindOf(styleKind(a).value_or(NumberFormatKind::Date));
            return true;
        }
        if (type == "time") {
            if (a.timeValue.empty())
                return emptyOrFormula(a, cell);
            const std::optional<double> days = parseOdsDuration(a.timeValue);
            if (!days)
                failValue("Ungültige Zeitangabe", a.timeValue);
            cell->number = *days;
            cell->kind = cellKindOf(styleKind(a).value_or(NumberFormatKind::Time));
            return true;
        }
        if (type == "boolean") {
            if (a.booleanValue.empty())
                return emptyOrFormula(a, cell);
            cell->kind = CellKind::Boolean;
            // Only "true" and "1" count as true; any other non-empty value is false.
            cell->number = a.booleanValue == "true" || a.booleanValue == "1" ? 1 : 0;
            return true;
        }
        // Any other value type is reported as damage.
        failValue("Unbekannter Zelltyp", type);
    }

    static bool textual(const std::string& type) { return type.empty() || type == "string"; }

    // A formula saved without its result is used but has no known value.
    static bool emptyOrFormula(const CellAttributes& a, Cell* cell)
    {
        // A typed cell that lacks its value is empty unless it holds a formula.
        if (!a.formula)
            return false;
        cell->kind = CellKind::FormulaWithoutResult;
        return true;
    }

    std::uint32_t addText(const QString& text)
    {
        // Charged in UTF-16 units against the budget that every sheet of the file shares.
        textBudget_ -= text.size();
        if (textBudget_ < 0)
            throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Sie enthält zu viel Text."));
        return texts_.add(text);
    }

    XmlScanner& scanner_;
    OdsStyles& styles_;
    long long& cellBudget_;
    long long& textBudget_;
    QString sheetName_;
    SheetCells cells_;
    // Declared after cells_ because it pools into it, and members are built in declaration order.
    PooledTexts texts_{cells_};
    std::vector<Cell> rowCells_;
    std::vector<ColumnStyle> columnStyles_;
    std::string rowStyle_;
    // The 1-based positions may run past the sheet's limits up to kMaxRepeat; that matters only
    // once a non-empty cell or row lands there.
    long long row_ = 1;
    long long column_ = 1;
    long long nextColumn_ = 1;
};

} // namespace

std::vector<LoadedSheet> readOdsContent(QIODevice& device, const QString& part, OdsStyles& styles)
{
    XmlScanner scanner(device, part);
    std::vector<LoadedSheet> sheets;
    // Both budgets are counted across every table of the file.
    long long cellBudget = kMaxCells;
    long long textBudget = kMaxTextBytes;
    bool inSpreadsheet = false;
    for (;;) {
        const auto token = scanner.next();
        if (token == XmlScanner::Token::EndOfDocument)
            break;
        // A table counts as a sheet only between the spreadsheet element's start and end; a table
        // anywhere else is skipped.
        if (token == XmlScanner::Token::EndElement && scanner.name() == "spreadsheet")
            inSpreadsheet = false;
        if (token != XmlScanner::Token::StartElement)
            continue;
        const std::string_view name = scanner.name();
        // The wrappers are stepped into by continuing, so their children arrive as the next
        // tokens.
        if (name == "document-content" || name == "body") {
            continue;
        } else if (name == "spreadsheet") {
            inSpreadsheet = true;
        } else if (name == "automatic-styles") {
            // The automatic styles go into the shared OdsStyles that the table parsers consult
            // afterwards.
            styles.readContainer(scanner);
        } else if (inSpreadsheet && name == "table") {
            if (sheets.size() >= kMaxSheets)
                throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Sie enthält zu viele Blätter."));
            QString sheetName = fromUtf8(scanner.attribute("name"));
            // Automatic styles come before the body, so the table's style is known here.
            const bool hidden = styles.hidesTable(scanner.attribute("style-name"));
            // The parser consumes the table up to its end element, so the loop resumes after it.
            SheetCells cells = TableParser(scanner, styles, cellBudget, textBudget, sheetName).run();
            sheets.push_back({std::move(sheetName), std::move(cells), hidden});
        } else {
            scanner.skipElement(); // scripts, fonts, settings of the calculation
        }
    }
    return sheets;
}

} // namespace excel
