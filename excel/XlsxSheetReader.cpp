/*
 * Turns one worksheet part into a SheetCells by streaming its XML through an XmlScanner.
 * SheetParser walks the tokens until `</sheetData>`, tracks the current row and column from
 * `<row>` and `<c>` elements, and decodes each cell's type, style and value into a Cell.
 * Shared-string cells store the index from the workbook's string list; every other text goes into
 * a pool tied to the same SheetCells. Each stored cell lowers the workbook-wide budget in
 * SheetContext, and any malformed reference, number, date or type throws a `damaged` failure
 * naming the sheet.
 */
#include "excel/XlsxSheetReader.h"

#include "excel/LoadFailure.h"
#include "excel/OoxmlPackage.h"
#include "excel/SerialDate.h"
#include "excel/XmlScanner.h"

#include <QDateTime>

#include <charconv>
#include <cmath>

namespace excel {
namespace {

// Size cap handed to the archive when opening the worksheet part: 2^30 bytes (1 GiB).
constexpr qint64 kMaxSheetBytes = qint64(1) << 30;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Accepts only a whole, finite number after trimming. A leading '+' is dropped because
// std::from_chars rejects it. Trailing junk fails the end-pointer check, and "inf" or "nan" fail
// std::isfinite.
bool parseNumber(std::string_view text, double* value)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(*value);
}

// Unlike parseNumber, this keeps '+' and refuses it. Trimmed text must parse to its last byte, and
// out-of-range values fail through `ec`.
bool parseInt(std::string_view text, long long* value)
{
    text = trimmed(text);
    if (text.empty())
        return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// An ISO 8601 date of a cell of type "d" as a serial day.
bool parseIsoDate(const QString& text, bool date1904, double* serial)
{
    const QDateTime moment = isoMoment(text);
    if (!moment.isValid())
        return false;
    *serial = serialDay(moment, date1904);
    // A moment that gives a negative serial day is refused like an unparsable one.
    return *serial >= 0;
}

// Builds a reference such as "AB3" for error messages, using bijective base 26. Example: column 28
// gives (27 % 26) = 1 → 'B', then c = 27 / 26 = 1 gives 'A', so the result is "AB" + "3".
QString cellName(int column, int row)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

enum class CellType { Number, SharedString, FormulaString, InlineString, Boolean, Error, IsoDate, Unknown };

// Maps a `<c t="…">` value to a CellType. A missing `t` arrives as an empty view and means Number,
// as does "n". Anything unrecognised is Unknown, which readCell rejects.
CellType cellType(std::string_view t)
{
    if (t.empty() || t == "n")
        return CellType::Number;
    if (t == "s")
        return CellType::SharedString;
    if (t == "str")
        return CellType::FormulaString;
    if (t == "inlineStr")
        return CellType::InlineString;
    if (t == "b")
        return CellType::Boolean;
    if (t == "e")
        return CellType::Error;
    if (t == "d")
        return CellType::IsoDate;
    return CellType::Unknown;
}

class SheetParser {
public:
    SheetParser(XmlScanner& scanner, const QString& sheetName, const SheetContext& context)
        : scanner_(scanner), sheetName_(sheetName), context_(context)
    {
        cells_.setDate1904(context.date1904);
        cells_.setStrings(context.sharedStrings);
    }

    // Only `<row>` and `<c>` start tags inside `<sheetData>` are acted on. Parsing stops at
    // `</sheetData>`, so the rest of the part is never read or checked.
    SheetCells run()
    {
        bool inSheetData = false;
        for (;;) {
            const auto token = scanner_.next();
            if (token == XmlScanner::Token::EndOfDocument)
                break;
            if (token == XmlScanner::Token::EndElement && scanner_.name() == "sheetData")
                break; // nothing after the cells matters here
            if (token != XmlScanner::Token::StartElement)
                continue;
            const std::string_view name = scanner_.name();
            if (name == "sheetData")
                inSheetData = true;
            else if (inSheetData && name == "row")
                startRow();
            else if (inSheetData && name == "c")
                readCell();
        }
        return std::move(cells_);
    }

private:
    [[noreturn]] void fail(const QString& what) const { throw damaged(QStringLiteral("%1 (Blatt \"%2\").").arg(what, sheetName_)); }

    // A `<row>` without `r` follows the previous row. A present but bad `r` sets row_ to 0 so the
    // range check below throws, quoting at most 20 bytes of it. The column is reset so cells
    // without their own reference count from column 1.
    void startRow()
    {
        const std::string_view r = scanner_.attribute("r");
        if (!scanner_.hasAttribute("r")) {
            ++row_;
        } else {
            long long value = 0;
            row_ = parseInt(r, &value) && value >= 1 && value <= kMaxRows ? int(value) : 0;
        }
        if (row_ < 1 || row_ > kMaxRows)
            fail(QStringLiteral("Ungültige Zeilennummer \"%1\"").arg(fromUtf8(r.substr(0, 20))));
        column_ = 0;
    }

    // A cell outside any `<row>` defaults to row 1. A cell reference overrides both row and column
    // for this cell, and column_ keeps the referenced column, so a following cell without `r`
    // continues after it. Example: "C5" then a bare `<c>` gives column 4.
    void readCell()
    {
        int row = row_ == 0 ? 1 : row_;
        // attribute() returns an empty view both for an absent and an empty `r`, so presence is
        // tested separately.
        if (!scanner_.hasAttribute("r")) {
            ++column_;
        } else {
            const std::string_view ref = scanner_.attribute("r");
            if (!parseCellReference(ref, &column_, &row))
                fail(QStringLiteral("Ungültiger Zellbezug \"%1\"").arg(fromUtf8(ref.substr(0, 20))));
        }
        if (column_ > kMaxColumns)
            fail(QStringLiteral("Zelle hinter der letzten Spalte in Zeile %1").arg(row));
        // Only a cell seen before any `<row>` fixes row_; inside a row the row number stays as the
        // row set it.
        if (row_ == 0)
            row_ = row;
        const CellType type = cellType(scanner_.attribute("t"));
        if (type == CellType::Unknown)
            fail(QStringLiteral("Unbekannter Zelltyp \"%1\" in Zelle %2")
                     .arg(fromUtf8(scanner_.attribute("t").substr(0, 20)), cellName(column_, row)));
        // A missing or non-numeric style falls back to 0.
        long long style = 0;
        if (!parseInt(scanner_.attribute("s"), &style))
            style = 0;

        std::string value;
        QString inlineText;
        bool hasValue = false;
        bool hasFormula = false;
        // Collects the `<v>` text, or the rich text of `<is>`, while noting a `<f>`. Every other
        // child is skipped whole so the scanner ends at this cell's end tag.
        scanner_.walkChildren([&](std::string_view name) {
            if (name == "v") {
                value = scanner_.elementText();
                hasValue = true;
            } else if (name == "is") {
                inlineText = readStringItem(scanner_);
                hasValue = true;
            } else {
                hasFormula = hasFormula || name == "f";
                scanner_.skipElement(); // the formula's text, anything else
            }
            return XmlScanner::Child::Consumed;
        });
        // A formula without a usable result still yields a marker cell. A plain cell without `<v>`
        // or `<is>` stores nothing.
        if (hasFormula && !hasResult(type, hasValue, value))
            storeFormulaWithoutResult(row);
        else if (hasValue)
            store(row, type, style, value, inlineText);
    }

    // Whether a formula cell holds its result. Scripts write formulas with
    // no <v>, or an empty one; an empty <v> of a text result ("str") is the
    // empty text a formula such as ="" gives.
    static bool hasResult(CellType type, bool hasValue, const std::string& value)
    {
        if (!hasValue)
            return false;
        return type == CellType::FormulaString || type == CellType::InlineString || !trimmed(value).empty();
    }

    void storeFormulaWithoutResult(int row)
    {
        Cell cell;
        cell.column = std::uint16_t(column_);
        cell.kind = CellKind::FormulaWithoutResult;
        put(row, cell);
    }

    // Every cell kind ends in put() except an empty number or date value and Unknown, which return
    // without storing.
    void store(int row, CellType type, long long style, const std::string& value, const QString& inlineText)
    {
        Cell cell;
        cell.column = std::uint16_t(column_);
        switch (type) {
        case CellType::SharedString: {
            long long index = -1;
            // The index must fall inside the workbook's shared-string list; the cell keeps that
            // index, not the text.
            if (!parseInt(value, &index) || index < 0 || index >= context_.sharedStrings.size())
                fail(QStringLiteral("Zelle %1 verweist auf einen Text, den es nicht gibt").arg(cellName(column_, row)));
            cell.kind = CellKind::Text;
            cell.text = std::uint32_t(index);
            break;
        }
        case CellType::InlineString:
            cell.kind = CellKind::Text;
            // Uses the `<is>` text when one was read, else the `<v>` text after escape decoding.
            cell.text = texts_.add(inlineText.isNull() ? decodeEscapes(fromUtf8(value)) : inlineText);
            break;
        case CellType::FormulaString:
            cell.kind = CellKind::Text;
            cell.text = texts_.add(decodeEscapes(fromUtf8(value)));
            break;
        case CellType::Error:
            cell.kind = CellKind::Error;
            cell.text = texts_.add(fromUtf8(trimmed(value)));
            break;
        case CellType::Boolean: {
            const std::string_view v = trimmed(value);
            cell.kind = CellKind::Boolean;
            // Only "1" or "true" count as true; any other value is false.
            cell.number = (v == "1" || v == "true") ? 1 : 0;
            break;
        }
        case CellType::IsoDate:
            if (trimmed(value).empty())
                return;
            if (!parseIsoDate(fromUtf8(trimmed(value)), context_.date1904, &cell.number))
                fail(QStringLiteral("Ungültiges Datum \"%1\" in Zelle %2").arg(fromUtf8(trimmed(value)).left(40), cellName(column_, row)));
            // An ISO date whose style is a time format becomes a Time cell; every other style
            // gives Date.
            cell.kind = formatKind(style) == NumberFormatKind::Time ? CellKind::Time : CellKind::Date;
            break;
        case CellType::Number:
            if (trimmed(value).empty())
                return;
            if (!parseNumber(value, &cell.number))
                fail(QStringLiteral("Ungültige Zahl \"%1\" in Zelle %2").arg(fromUtf8(value).left(40), cellName(column_, row)));
            switch (formatKind(style)) {
            case NumberFormatKind::Number:
                cell.kind = CellKind::Number;
                break;
            case NumberFormatKind::Date:
                cell.kind = CellKind::Date;
                break;
            case NumberFormatKind::Time:
                cell.kind = CellKind::Time;
                break;
            }
            break;
        // readCell has already thrown for Unknown, so this only completes the switch.
        case CellType::Unknown:
            return;
        }
        put(row, cell);
    }

    // The budget is shared through a pointer, so it spans all sheets read with the same context.
    // With a budget of 2, the third stored cell drives it to -1 and throws TooLarge. A null
    // pointer means no limit.
    void put(int row, const Cell& cell)
    {
        if (context_.cellBudget && --*context_.cellBudget < 0)
            throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Sie enthält zu viele Zellen."));
        cells_.put(row, cell);
    }

    // A style index beyond the cell formats, such as 5 when there are 3, reads as a plain number.
    NumberFormatKind formatKind(long long style) const
    {
        if (style < 0 || std::size_t(style) >= context_.formats.size())
            return NumberFormatKind::Number;
        return context_.formats[std::size_t(style)];
    }

    XmlScanner& scanner_;
    // Stored by reference: the name and context must outlive the parser, as they do inside
    // readWorksheet.
    const QString& sheetName_;
    const SheetContext& context_;
    SheetCells cells_;
    // Declared after cells_ so that cells_ is constructed before the pool that is tied to it.
    PooledTexts texts_{cells_};
    // 0 until the first row or cell sets it; 1-based afterwards.
    int row_ = 0;
    int column_ = 0;
};

} // namespace

// Letters accumulate as bijective base 26, so "AB" gives 1 × 26 + 2 = 28, and lower case is folded
// to upper case. Both parts are capped while they grow, which keeps the ints from overflowing. A
// reference needs at least one letter and at least one digit, and row 0 is refused.
bool parseCellReference(std::string_view ref, int* column, int* row)
{
    std::size_t i = 0;
    int col = 0;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        const char upper = ref[i] >= 'a' ? char(ref[i] - 'a' + 'A') : ref[i];
        col = col * 26 + (upper - 'A' + 1);
        if (col > kMaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    int r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9')
            return false;
        r = r * 10 + (ref[i] - '0');
        if (r > kMaxRows)
            return false;
    }
    if (r < 1)
        return false;
    *column = col;
    *row = r;
    return true;
}

// The device and scanner live only for this call; the returned SheetCells does not refer to them.
SheetCells readWorksheet(const ZipArchive& zip, const QString& part, const QString& sheetName, const SheetContext& context)
{
    auto device = zip.open(part, kMaxSheetBytes);
    XmlScanner scanner(*device, part);
    return SheetParser(scanner, sheetName, context).run();
}

} // namespace excel
