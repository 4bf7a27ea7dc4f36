/*
 * Writes the comparison as an xlsx workbook with three sheets: "Preisspiegel" with the bill row by
 * row and each bidder's unit and total prices, "Bieter" with one row per offer and a bar chart of
 * the gross totals, and "Befunde" with the findings. Each total is a formula that repeats the
 * comparison's calculation in the sheet, stored together with the exactly computed result.
 * priceSheetLayout fixes the rows, the bidder columns follow the rank order, and "Bieter" reads
 * its figures from the cells of "Preisspiegel". savePriceWorkbook first writes the file in a
 * private temporary folder and only then puts its bytes at the target.
 */
#include "compare/PriceWorkbook.h"

#include "compare/PrintPlan.h"
#include "platform/CNumbersWhileAlive.h"
#include "platform/Errors.h"
#include "platform/ExitCleanup.h"
#include "platform/SafeFile.h"
#include "platform/TempFolder.h"
#include "workbook/XlsxBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <string>

namespace compare {
namespace {

// The heading row of the bill follows after one empty row: headingRow = kHeaderRows + 2 = 9, the
// first body row 10.
constexpr int kHeaderRows = 7; // title, LV, project, client, date, count, note
// The labels of the header block in column A.
const QStringList kHeaderLabels = {QStringLiteral("LV"),
                                   QStringLiteral("Projekt"),
                                   QStringLiteral("Auftraggeber"),
                                   QStringLiteral("Datum des Vergleichs"),
                                   QStringLiteral("Anzahl der Angebote"),
                                   QStringLiteral("Hinweis")};
// Column widths: "Kurztext" (its text wraps), an amount column at least, any column at most.
constexpr double kShortTextWidth = 32;
constexpr double kAmountWidth = 12;
// Every fit clamps to kWidestColumn, so a long bidder name, ordinal or amount never widens its
// column past 40 units.
constexpr double kWidestColumn = 40;
// Excel takes at most 255 arguments in one function call; sumFormula nests its SUMs beyond that.
constexpr int kMaxSumArguments = 255;

// The formulas on "Bieter" name the price sheet unquoted ("Preisspiegel!F31"), so this name must
// stay a plain word that a reference can carry without quotes.
const char kSheetPrices[] = "Preisspiegel";
const char kSheetBidders[] = "Bieter";
const char kSheetFindings[] = "Befunde";

// Sheet "Bieter": the column of the gross totals (from 1).
constexpr int kBidderGrossColumn = 9;
// A chart's size before it is scaled.
constexpr double kChartWidthPixels = 480;
constexpr double kChartHeightPixels = 288;

// Parsing the shortest decimal text gives the double closest to the exact decimal value.
double toDouble(Decimal value)
{
    // The nearest double to the exact value; only the cell's stored number
    // is a double, never a step of the calculation.
    return value.toShortString().toDouble();
}

// libxlsxwriter takes its strings as UTF-8, which toStdString yields.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString columnName(int column)
{
    QString name;
    // Bijective base 26, which has no digit for zero, hence the c - 1 at each step: 28 gives "B"
    // first, then c = 1 gives "A", so "AB"; 26 gives "Z" alone.
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// "E12" for row and column counted from 1.
QString cell(int row, int column)
{
    return columnName(column) + QString::number(row);
}

// A sum over the rows of one column: runs of neighbouring rows as ranges,
// nested where Excel's limit of arguments would be passed.
QString sumFormula(int column, std::vector<int> rows)
{
    // Sorted so that neighbouring rows can be merged, whatever order the caller gives (items
    // first, then level ends).
    std::sort(rows.begin(), rows.end());
    QStringList terms;
    // Runs of consecutive rows become ranges: rows 12, 10, 11 and 15 in column E give
    // SUM(E10:E12,E15).
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        terms << (i == j ? cell(rows[i], column) : cell(rows[i], column) + QLatin1Char(':') + cell(rows[j], column));
        i = j + 1;
    }
    // A level or root with no parts gives the constant 0 rather than an empty SUM().
    if (terms.isEmpty())
        return QStringLiteral("0");
    // Each pass wraps up to 255 terms in an inner SUM: 300 terms become SUM(SUM(255 terms),SUM(45
    // terms)). The loop repeats in case the groups themselves still pass the limit.
    while (terms.size() > kMaxSumArguments) {
        QStringList grouped;
        for (qsizetype at = 0; at < terms.size(); at += kMaxSumArguments)
            grouped << QStringLiteral("SUM(%1)").arg(terms.mid(at, kMaxSumArguments).join(QLatin1Char(',')));
        terms = grouped;
    }
    return QStringLiteral("SUM(%1)").arg(terms.join(QLatin1Char(',')));
}

QString currencySymbol(const tender::Header& header)
{
    const QString code = header.currencyCode.trimmed().toUpper();
    const QString name = header.currencyName.trimmed();
    // "EUR", or no code together with no name or a name that says euro, shows "€". Otherwise the
    // upper-cased code is shown, and without a code the name as given: "chf" shows "CHF".
    if (code == QLatin1String("EUR") ||
        (code.isEmpty() && (name.isEmpty() || name == QLatin1String("Euro") || name == QStringLiteral("€"))))
        return QStringLiteral("€");
    return code.isEmpty() ? name : code;
}

// A quantity and a unit price as their formats show them ("#,##0.000",
// "#,##0.00#"), for the width of their columns.
QString formatQuantity(Decimal quantity)
{
    // formatMoney's two places plus one digit give the width of the three places the quantity
    // format shows: "1.234,50" is measured as "1.234,500".
    return formatMoney(quantity) + QLatin1Char('0');
}

QString formatUnitPrice(Decimal price)
{
    // The format "#,##0.00#" shows a third place only where the price has one. So only such a
    // price is measured with one more digit than formatMoney gives.
    return price.fitsPlaces(2) ? formatMoney(price) : formatMoney(price) + QLatin1Char('0');
}

// A rate in percent as the fraction a percent format shows.
Decimal fraction(Decimal percent)
{
    // 19 becomes 0.19, which a percent format shows as "19 %".
    return percent / Decimal::fromInt(100);
}

// Builds the workbook from one Comparison, which it holds by reference and which must outlive it.
// The constructor opens the book and makes all formats, write() adds and fills the three sheets,
// and close() ends the book.
class PriceWorkbookWriter {
public:
    // Formats are made before any sheet, because each cell write names one of them.
    PriceWorkbookWriter(const Comparison& c, const QDate& date, const QString& path)
        : c_(c), date_(date), book_(path, QStringLiteral("Der Preisspiegel %1 kann nicht geschrieben werden: %2"))
    {
        makeFormats();
    }

    PriceWorkbookWriter(const PriceWorkbookWriter&) = delete;
    PriceWorkbookWriter& operator=(const PriceWorkbookWriter&) = delete;

    // layout_ must be set before any sheet is written, since every sheet's rows and the "Bieter"
    // references come from it. The sheets are all added before any is filled, which fixes their
    // tab order.
    void write()
    {
        layout_ = priceSheetLayout(c_);
        prices_ = addSheet(kSheetPrices);
        bidders_ = addSheet(kSheetBidders);
        findings_ = addSheet(kSheetFindings);
        writePrices();
        writeBidders();
        writeFindings();
    }

    void close() { book_.close(); }

private:
    [[noreturn]] void fail(const QString& why) const { book_.fail(why); }
    void check(lxw_error result) const { book_.check(result); }
    lxw_worksheet* addSheet(const char* name) { return book_.addSheet(name); }

    // Each call adds a new format to the book. It is aligned to the top so that, in a row made
    // taller by a wrapped text, the other cells stay level with its first line.
    lxw_format* format(const QString& numberFormat = QString(), bool bold = false, bool italic = false)
    {
        lxw_format* f = workbook_add_format(book_.get());
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(f);
        if (italic)
            format_set_italic(f);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        return f;
    }

    void makeFormats()
    {
        // The currency symbol is built into the number formats, so each amount cell shows it, e.g.
        // #,##0.00 "€".
        const QString symbol = currencySymbol(c_.request);
        const QString unitPrice = QStringLiteral("#,##0.00# \"%1\"").arg(symbol);
        const QString total = QStringLiteral("#,##0.00 \"%1\"").arg(symbol);
        const QString quantity = QStringLiteral("#,##0.000");
        title_ = format(QString(), true);
        format_set_font_size(title_, 14);
        bold_ = format(QString(), true);
        boldWrapped_ = format(QString(), true);
        format_set_text_wrap(boldWrapped_);
        heading_ = format(QString(), true);
        format_set_bottom(heading_, LXW_BORDER_THIN);
        format_set_text_wrap(heading_);
        format_set_bg_color(heading_, 0xE7E6E6);
        date_f_ = format(QStringLiteral("dd.mm.yyyy"));
        format_set_align(date_f_, LXW_ALIGN_LEFT);
        // Counts grouped like every other number: "19.978".
        count_ = format(QStringLiteral("#,##0"));
        format_set_align(count_, LXW_ALIGN_LEFT);
        note_ = format(QString(), false, true);
        format_set_text_wrap(note_);
        // Index 0 is for counted items and 1 for items only listed: the same formats in italic.
        // The grey marker is italic in both.
        for (int italic = 0; italic < 2; ++italic) {
            text_[italic] = format(QString(), false, italic);
            wrapped_[italic] = format(QString(), false, italic);
            format_set_text_wrap(wrapped_[italic]);
            quantity_[italic] = format(quantity, false, italic);
            unitPrice_[italic] = format(unitPrice, false, italic);
            total_[italic] = format(total, false, italic);
            marker_[italic] = format(QString(), false, true);
            format_set_font_color(marker_[italic], 0x7F7F7F);
        }
        // Sums carry a thin line above them, the gross total a double one.
        sumTotal_ = format(total, true);
        sumLabel_ = format(QString(), true);
        format_set_top(sumTotal_, LXW_BORDER_THIN);
        grossTotal_ = format(total, true);
        format_set_top(grossTotal_, LXW_BORDER_DOUBLE);
        grossLabel_ = format(QString(), true);
        for (int italic = 0; italic < 2; ++italic) {
            percent_[italic] = format(QStringLiteral("0.0# %"), false, italic);
            wholePercent_[italic] = format(QStringLiteral("0 %"), false, italic);
        }
        rank_ = format(QStringLiteral("0"), true);
        format_set_align(rank_, LXW_ALIGN_RIGHT);
        // These three formats are used only by the conditional rules of addPriceHighlights. They
        // add fill, font colour, bold and border over the cell's own format, so they are made
        // without number format or alignment.
        lowest_ = workbook_add_format(book_.get());
        format_set_bg_color(lowest_, 0xC6EFCE);
        format_set_font_color(lowest_, 0x006100);
        highest_ = workbook_add_format(book_.get());
        format_set_bg_color(highest_, 0xFFC7CE);
        format_set_font_color(highest_, 0x9C0006);
        deviating_ = workbook_add_format(book_.get());
        format_set_bold(deviating_);
        format_set_border(deviating_, LXW_BORDER_MEDIUM);
        format_set_border_color(deviating_, 0xED7D31);
    }

    // ---- cells ----------------------------------------------------------

    // Rows and columns from 1, as the layout counts them.
    void text(lxw_worksheet* sheet, int row, int column, const QString& value, lxw_format* f = nullptr)
    {
        // An empty text writes nothing, so the cell stays blank instead of holding an empty
        // string; an item without unit, for one, leaves "Einheit" empty.
        if (value.isEmpty())
            return;
        // The layout counts rows and columns from 1 and the library from 0, hence the - 1.
        check(worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8(value).c_str(), f));
    }

    void number(lxw_worksheet* sheet, int row, int column, Decimal value, lxw_format* f)
    {
        check(worksheet_write_number(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), toDouble(value), f));
    }

    void formula(lxw_worksheet* sheet, int row, int column, const QString& expression, Decimal value, lxw_format* f)
    {
        // The exact result of the comparison goes in as the formula's stored value, so the file
        // shows the right figure before any recalculation.
        check(worksheet_write_formula_num(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8(QLatin1Char('=') + expression).c_str(), f,
                                          toDouble(value)));
    }

    void comment(lxw_worksheet* sheet, int row, int column, const QString& value)
    {
        check(worksheet_write_comment(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8(value).c_str()));
    }

    void percentCell(lxw_worksheet* sheet, int row, int column, Decimal percent, bool italic = false)
    {
        // A rate without decimal places takes "0 %" (19 shows "19 %"), any other rate takes "0.0#
        // %" (7.5 shows "7.5 %").
        number(sheet, row, column, fraction(percent), percent.fitsPlaces(0) ? wholePercent_[italic] : percent_[italic]);
    }

    // ---- sheet "Preisspiegel" -----------------------------------------

    int bidderCount() const { return int(c_.offers.size()); }

    void writePrices()
    {
        lxw_worksheet* s = prices_;
        // The widths come first: the header note and each wrapped row take their height from the
        // width of "Kurztext".
        sizePriceColumns();

        writeHeaderBlock();
        writeHeadingRow();
        // First pass: the sheet row of each item and level end. This lets a level's sum and the
        // net total name the rows of their parts. The second pass walks the same rows in the same
        // order.
        std::vector<int> itemRows(c_.items.size());
        std::vector<int> levelEndRows(c_.levels.size());
        int row = layout_.firstBodyRow;
        for (const Row& entry : c_.rows) {
            if (entry.type == Row::Type::Item)
                itemRows[size_t(entry.index)] = row;
            else if (entry.type == Row::Type::LevelEnd)
                levelEndRows[size_t(entry.index)] = row;
            ++row;
        }
        // Turns a total's parts into sheet rows, an item by its own row and a child level by the
        // row of its sum, so each formula adds only what lies directly below it.
        const auto rowsOf = [&](const SumParts& parts) {
            std::vector<int> rows;
            for (int item : parts.items)
                rows.push_back(itemRows[size_t(item)]);
            for (int level : parts.levels)
                rows.push_back(levelEndRows[size_t(level)]);
            return rows;
        };
        row = layout_.firstBodyRow;
        for (const Row& entry : c_.rows) {
            if (entry.type == Row::Type::Item)
                writeItemRow(row, c_.items[size_t(entry.index)]);
            else if (entry.type == Row::Type::LevelStart)
                writeLevelStart(row, c_.levels[size_t(entry.index)]);
            else
                writeLevelSum(row, c_.levels[size_t(entry.index)], rowsOf(c_.levels[size_t(entry.index)].parts));
            ++row;
        }
        // The highlighted area runs from the first to the last body row, level rows included. The
        // rules' ISNUMBER leaves out those rows and the text markers, since they hold no number in
        // an EP column.
        if (!c_.items.empty())
            addPriceHighlights(layout_.firstBodyRow, row - 1);
        writeTotals(rowsOf(c_.root));
        printSetup(s, layout_.headingRow, pricePages_);
        // Frozen below the heading row and right of "OZ" and "Kurztext", the two columns that
        // printSetup repeats on each page across.
        worksheet_freeze_panes(s, lxw_row_t(layout_.headingRow), 2);
    }

    // The widths of the sheet's columns from what they hold, so that no
    // label, heading word or amount is cut, and the pages across they make.
    void sizePriceColumns()
    {
        const QString symbol = QStringLiteral(" ") + currencySymbol(c_.request);
        // The last column of the min/mean/max range is lowestColumn + 2, counted from 1, which is
        // also the number of columns to size.
        const int columns = layout_.lowestColumn + 2;
        priceWidths_.assign(size_t(columns), 0);
        // A column only ever widens, and never beyond kWidestColumn, so the widest of all the
        // values it holds sets its width.
        const auto fit = [&](int column, double width) {
            double& current = priceWidths_[size_t(column - 1)];
            current = std::min(kWidestColumn, std::max(current, width));
        };
        // A heading wraps at its blanks, so only its longest word has to fit.
        const auto fitWords = [&](int column, const QString& heading) {
            for (const QString& word : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                fit(column, columnWidthFor(word, true));
        };
        fit(1, 10);
        for (const QString& label : kHeaderLabels)
            fit(1, columnWidthFor(label, true));
        for (const ComparedItem& item : c_.items)
            fit(1, columnWidthFor(item.ordinal));
        for (const ComparedLevel& level : c_.levels)
            fit(1, columnWidthFor(level.ordinal, true));
        fit(2, kShortTextWidth);
        fit(3, columnWidthFor(QStringLiteral("Menge"), true));
        fit(4, columnWidthFor(QStringLiteral("Einheit"), true));
        for (const ComparedItem& item : c_.items) {
            if (item.quantity)
                fit(3, columnWidthFor(formatQuantity(*item.quantity)));
            fit(4, columnWidthFor(item.unit.trimmed()));
        }
        const auto price = [&](Decimal value) { return columnWidthFor(formatUnitPrice(value) + symbol); };
        const auto money = [&](Decimal value) { return columnWidthFor(formatMoney(value) + symbol, true); };
        // Columns go by place in the ranking, and the offer is looked up through rankOrder, so the
        // cheapest bidder comes first; `o` indexes the offer's prices and totals.
        for (int place = 0; place < bidderCount(); ++place) {
            const size_t o = size_t(c_.rankOrder[size_t(place)]);
            const OfferResult& offer = c_.offers[o];
            const int ep = PriceSheetLayout::unitPriceColumn(place);
            fit(ep, kAmountWidth);
            fit(ep + 1, kAmountWidth);
            fitWords(ep, QStringLiteral("EP ") + offer.bidder);
            fitWords(ep + 1, QStringLiteral("GP ") + offer.bidder);
            // The longest marker a missing unit price can show must fit the EP column as well.
            fit(ep, columnWidthFor(QStringLiteral("nicht ausgepreist")));
            for (const ComparedItem& item : c_.items) {
                const ItemPrice& p = item.prices[o];
                if (p.unitPrice)
                    fit(ep, price(*p.unitPrice));
                fit(ep + 1, money(p.total));
            }
            for (const ComparedLevel& level : c_.levels)
                fit(ep + 1, money(level.totals[o]));
            // All figures of the totals block stand in the GP column, including the offer's own
            // VAT and gross at its stated rate.
            for (Decimal total : {offer.net, offer.discount, offer.netAfterDiscount, offer.vat, offer.gross, offer.ownVat, offer.ownGross})
                fit(ep + 1, money(total));
        }
        for (int column = layout_.lowestColumn; column <= layout_.lowestColumn + 2; ++column) {
            fit(column, kAmountWidth);
            for (const ComparedItem& item : c_.items) {
                for (const std::optional<Decimal>& value : {item.lowest, item.mean, item.highest}) {
                    if (value)
                        fit(column, price(*value));
                }
            }
        }
        fitWords(layout_.lowestColumn + 1, QStringLiteral("EP Mittel"));
        for (int column = 0; column < columns; ++column)
            check(worksheet_set_column(prices_, lxw_col_t(column), lxw_col_t(column), priceWidths_[size_t(column)], nullptr));

        // On each page across: OZ and Kurztext, then whole bidders; Menge
        // and Einheit go with the first, the range of prices stays together.
        std::vector<int> blocks = {2};
        // The zero-based first columns of the blocks. 2 is "Menge", so "Menge" and "Einheit" open
        // the first bidder's block. Each later bidder starts at its EP column (unitPriceColumn
        // counts from 1, hence - 1), and the last block is the min/mean/max range.
        for (int place = 1; place < bidderCount(); ++place)
            blocks.push_back(PriceSheetLayout::unitPriceColumn(place) - 1);
        blocks.push_back(layout_.lowestColumn - 1);
        pricePages_ = planPageColumns(priceWidths_, 2, blocks);
    }

    void setRowHeight(lxw_worksheet* sheet, int row, int lines)
    {
        // A single line keeps the default height; only rows that wrap get a height of their own.
        if (lines > 1)
            check(worksheet_set_row(sheet, lxw_row_t(row - 1), rowHeight(lines), nullptr));
    }

    void writeHeaderBlock()
    {
        lxw_worksheet* s = prices_;
        const tender::Header& h = c_.request;
        text(s, 1, 1, QStringLiteral("Preisspiegel"), title_);
        text(s, 2, 1, QStringLiteral("LV"), bold_);
        // The LV's description where the request has one, else its name.
        text(s, 2, 2, h.lvInfo.isEmpty() ? h.lvName : h.lvInfo);
        text(s, 3, 1, QStringLiteral("Projekt"), bold_);
        text(s, 3, 2, h.project);
        text(s, 4, 1, QStringLiteral("Auftraggeber"), bold_);
        text(s, 4, 2, h.client.name);
        text(s, 5, 1, QStringLiteral("Datum des Vergleichs"), bold_);
        // A date needs the datetime call that text() and number() do not make. The library's
        // zero-based row 4 and column 1 are B5, beside its label.
        lxw_datetime day{date_.year(), date_.month(), date_.day(), 0, 0, 0};
        check(worksheet_write_datetime(s, 4, 1, &day, date_f_));
        text(s, 6, 1, QStringLiteral("Anzahl der Angebote"), bold_);
        number(s, 6, 2, Decimal::fromInt(bidderCount()), count_);
        text(s, 7, 1, QStringLiteral("Hinweis"), bold_);
        const QString note =
            QStringLiteral("Kursiv: Wahlpositionen und Bedarfspositionen ohne Gesamtbetrag; ihre Preise sind aufgeführt, aber in keiner "
                           "Summe enthalten. Grün: niedrigster, rot: höchster Einheitspreis; umrandet: Abweichung vom Mittel über %1 %.")
                .arg(formatNumber(c_.deviationLimit * Decimal::fromInt(100)));
        // Wrapped in "Kurztext", which every page across shows.
        text(s, 7, 2, note, note_);
        // The note wraps in column B, the width of "Kurztext", and the row grows to the number of
        // lines that width gives.
        setRowHeight(s, 7, wrappedLines(note, priceWidths_[1]));
    }

    void writeHeadingRow()
    {
        lxw_worksheet* s = prices_;
        const int r = layout_.headingRow;
        QStringList headings = {QStringLiteral("OZ"), QStringLiteral("Kurztext"), QStringLiteral("Menge"), QStringLiteral("Einheit")};
        for (int place = 0; place < bidderCount(); ++place) {
            const OfferResult& offer = c_.offers[size_t(c_.rankOrder[size_t(place)])];
            headings << QStringLiteral("EP %1").arg(offer.bidder) << QStringLiteral("GP %1").arg(offer.bidder);
        }
        headings << QStringLiteral("EP min") << QStringLiteral("EP Mittel") << QStringLiteral("EP max");
        // As tall as its most wrapped heading.
        int lines = 1;
        for (int col = 0; col < headings.size(); ++col) {
            text(s, r, col + 1, headings[col], heading_);
            // The heading row is as tall as the heading that needs the most lines at its column's
            // width.
            lines = std::max(lines, wrappedLines(headings[col], priceWidths_[size_t(col)], true));
        }
        setRowHeight(s, r, lines);
    }

    void writeLevelStart(int row, const ComparedLevel& level)
    {
        text(prices_, row, 1, level.ordinal, bold_);
        text(prices_, row, 2, level.title, boldWrapped_);
        setRowHeight(prices_, row, wrappedLines(level.title, priceWidths_[1], true));
    }

    void writeLevelSum(int row, const ComparedLevel& level, const std::vector<int>& rows)
    {
        // Trimmed so that a level without title leaves no trailing blank: "Summe 01.02" or "Summe
        // 01.02 Erdarbeiten".
        const QString label = QStringLiteral("Summe %1 %2").arg(level.ordinal, level.title).trimmed();
        text(prices_, row, 2, label, boldWrapped_);
        setRowHeight(prices_, row, wrappedLines(label, priceWidths_[1], true));
        for (int place = 0; place < bidderCount(); ++place) {
            const int column = PriceSheetLayout::unitPriceColumn(place) + 1;
            // One SUM per bidder over that bidder's GP column, stored with that offer's level
            // total from the comparison.
            formula(prices_, row, column, sumFormula(column, rows), level.totals[size_t(c_.rankOrder[size_t(place)])], sumTotal_);
        }
    }

    void writeItemRow(int row, const ComparedItem& item)
    {
        lxw_worksheet* s = prices_;
        // Items that do not count (alternatives, contingencies without total) are written in the
        // italic set of formats.
        const int italic = item.counted ? 0 : 1;
        text(s, row, 1, item.ordinal, text_[italic]);
        // The note is attached as a cell comment on the ordinal, naming why the item is listed but
        // not summed.
        if (!item.counted)
            comment(s, row, 1, listedOnlyNote(item));
        text(s, row, 2, item.shortText.simplified(), wrapped_[italic]);
        // The row height follows the short text wrapped at the width of "Kurztext".
        setRowHeight(s, row, wrappedLines(item.shortText.simplified(), priceWidths_[1]));
        if (item.quantity)
            number(s, row, 3, *item.quantity, quantity_[italic]);
        text(s, row, 4, item.unit.trimmed(), text_[italic]);
        QStringList priced;
        for (int place = 0; place < bidderCount(); ++place) {
            const ItemPrice& price = item.prices[size_t(c_.rankOrder[size_t(place)])];
            const int column = PriceSheetLayout::unitPriceColumn(place);
            // Without a unit price the total is a plain 0, so the level and net sums, which add
            // the GP column, count the item as nothing.
            if (!price.unitPrice) {
                // Counts as nothing; the marker says why.
                const QString marker = !price.inOffer ? QStringLiteral("fehlt")
                                       : item.counted ? QStringLiteral("nicht ausgepreist")
                                                      : QStringLiteral("nicht angeboten");
                text(s, row, column, marker, marker_[italic]);
                number(s, row, column + 1, Decimal(), total_[italic]);
                continue;
            }
            number(s, row, column, *price.unitPrice, unitPrice_[italic]);
            // The EP cells that hold a price, for the MIN, AVERAGE and MAX of the row.
            priced << cell(row, column);
            // The request's quantity is referenced by its cell, so changing it recomputes the row.
            // Without one, the quantity the comparison used (the offer's, else 1) goes in as a
            // constant.
            const QString quantity = item.quantity ? cell(row, 3) : price.quantity.toShortString();
            // A lump sum's total is its price, whatever the quantity says.
            const QString expression = item.kind == tender::ItemKind::LumpSum
                                           ? QStringLiteral("ROUND(%1,2)").arg(cell(row, column))
                                           : QStringLiteral("ROUND(%1*%2,2)").arg(quantity, cell(row, column));
            formula(s, row, column + 1, expression, price.total, total_[italic]);
            // Where the offer states a total that differs from its own quantity times unit price,
            // the stated figure is shown as a note on the cell; the sheet keeps the unit price's
            // total.
            if (price.miscalculated && price.statedTotal)
                comment(s, row, column + 1,
                        QStringLiteral("Rechenfehler: im Angebot %1; es gilt der Einheitspreis.").arg(formatMoney(*price.statedTotal)));
        }
        // An item no offer priced gets no min, mean or max. Otherwise the comparison's lowest,
        // mean and highest are present and serve as the stored results.
        if (priced.isEmpty())
            return;
        const QString args = priced.join(QLatin1Char(','));
        formula(s, row, layout_.lowestColumn, QStringLiteral("MIN(%1)").arg(args), *item.lowest, unitPrice_[italic]);
        // The mean is rounded to the cent like the comparison's mean, so the deviation rule
        // measures against the value the sheet shows.
        formula(s, row, layout_.lowestColumn + 1, QStringLiteral("ROUND(AVERAGE(%1),2)").arg(args), *item.mean, unitPrice_[italic]);
        formula(s, row, layout_.lowestColumn + 2, QStringLiteral("MAX(%1)").arg(args), *item.highest, unitPrice_[italic]);
    }

    // Lowest unit price green, highest red (where they differ), a unit
    // price beyond the deviation limit from the mean framed.
    void addPriceHighlights(int firstRow, int lastRow)
    {
        // With no bidders there is no EP column to mark.
        if (bidderCount() == 0)
            return;
        QStringList ranges;
        for (int place = 0; place < bidderCount(); ++place) {
            const int column = PriceSheetLayout::unitPriceColumn(place);
            ranges << cell(firstRow, column) + QLatin1Char(':') + cell(lastRow, column);
        }
        const QString first = cell(firstRow, PriceSheetLayout::unitPriceColumn(0));
        const QString lowest = QLatin1Char('$') + columnName(layout_.lowestColumn) + QString::number(firstRow);
        const QString mean = QLatin1Char('$') + columnName(layout_.lowestColumn + 1) + QString::number(firstRow);
        const QString highest = QLatin1Char('$') + columnName(layout_.lowestColumn + 2) + QString::number(firstRow);
        const QString limit = c_.deviationLimit.toShortString();
        // Green only where min and max differ, so an item priced once, or at one price by all, is
        // not marked.
        addRule(ranges, QStringLiteral("=AND(ISNUMBER(%1),%2<>%3,%1=%2)").arg(first, lowest, highest), lowest_);
        addRule(ranges, QStringLiteral("=AND(ISNUMBER(%1),%2<>%3,%1=%3)").arg(first, lowest, highest), highest_);
        // With a limit of 0.3 and a mean of 100, a unit price of 135 gives ABS(1.35-1) = 0.35 >
        // 0.3 and is framed. A mean of 0 is left out, since it cannot divide.
        addRule(ranges, QStringLiteral("=AND(ISNUMBER(%1),ISNUMBER(%2),%2<>0,ABS(%1/%2-1)>%3)").arg(first, mean, limit), deviating_);
    }

    void addRule(const QStringList& ranges, const QString& expression, lxw_format* f)
    {
        // The struct holds raw pointers into these strings, so they must live until the call below
        // returns.
        const std::string rule = utf8(expression);
        const std::string multi = utf8(ranges.join(QLatin1Char(' ')));
        lxw_conditional_format condition{};
        condition.type = LXW_CONDITIONAL_TYPE_FORMULA;
        condition.value_string = const_cast<char*>(rule.c_str());
        condition.format = f;
        // multi_range lists all ranges separated by blanks, the first included; with a single
        // bidder the range given by its corners is enough.
        if (ranges.size() > 1)
            condition.multi_range = const_cast<char*>(multi.c_str());
        // The call's corner cells come from the first range: "E10:E40" gives zero-based rows 9 to
        // 39 in column 4.
        const QStringList firstRange = ranges.front().split(QLatin1Char(':'));
        check(worksheet_conditional_format_range(prices_, rowOf(firstRange[0]), colOf(firstRange[0]), rowOf(firstRange[1]),
                                                 colOf(firstRange[1]), &condition));
    }

    // The digits after the column letters, counted from 0: "E12" gives 11.
    static lxw_row_t rowOf(const QString& name)
    {
        const qsizetype digits = std::find_if(name.begin(), name.end(), [](QChar ch) { return ch.isDigit(); }) - name.begin();
        return lxw_row_t(name.mid(digits).toInt() - 1);
    }

    // The leading letters read in base 26, counted from 0: "AB12" gives 1 × 26 + 2 = 28, so 27.
    // The names come from columnName, so they are upper case.
    static lxw_col_t colOf(const QString& name)
    {
        int column = 0;
        for (QChar ch : name) {
            if (!ch.isLetter())
                break;
            column = column * 26 + (ch.unicode() - u'A' + 1);
        }
        return lxw_col_t(column - 1);
    }

    void writeTotals(const std::vector<int>& rootRows)
    {
        lxw_worksheet* s = prices_;
        const PriceSheetLayout& l = layout_;
        // The labels stand in column B, "Kurztext", which every page across repeats.
        text(s, l.netRow, 2, QStringLiteral("Summe netto"), sumLabel_);
        text(s, l.discountRow, 2, QStringLiteral("Nachlass"), text_[0]);
        text(s, l.netAfterDiscountRow, 2, QStringLiteral("Summe netto nach Nachlass"), sumLabel_);
        const std::optional<Decimal> commonRate = c_.commonVatPercent();
        // The label names the common rate, e.g. "USt 19 %"; without offers there is no rate and it
        // reads just "USt".
        text(s, l.vatRow, 2, commonRate ? QStringLiteral("USt %1 %").arg(formatNumber(*commonRate)) : QStringLiteral("USt"), text_[0]);
        text(s, l.grossRow, 2, QStringLiteral("Summe brutto"), grossLabel_);
        // These rows exist only when some offer states another rate. Their labels then stand for
        // all columns, but figures appear only for those offers.
        if (l.ownVatRow > 0) {
            text(s, l.ownVatRow, 2, QStringLiteral("USt laut Angebot"), marker_[0]);
            text(s, l.ownGrossRow, 2, QStringLiteral("Summe brutto laut Angebot"), marker_[0]);
        }
        text(s, l.rankRow, 2, QStringLiteral("Rang"), bold_);
        for (int place = 0; place < bidderCount(); ++place) {
            const OfferResult& offer = c_.offers[size_t(c_.rankOrder[size_t(place)])];
            const int ep = PriceSheetLayout::unitPriceColumn(place);
            const int gp = ep + 1;
            formula(s, l.netRow, gp, sumFormula(gp, rootRows), offer.net, sumTotal_);
            // A stated rate goes into the EP column, and the amount is worked out from the net
            // cell: net 10.000,00 at 3 % gives ROUND(10000*0.03,2) = 300,00. A stated amount stays
            // a constant.
            if (offer.discountPercent) {
                percentCell(s, l.discountRow, ep, *offer.discountPercent);
                formula(s, l.discountRow, gp, QStringLiteral("ROUND(%1*%2,2)").arg(cell(l.netRow, gp), cell(l.discountRow, ep)),
                        offer.discount, total_[0]);
            } else {
                number(s, l.discountRow, gp, offer.discount, total_[0]);
            }
            // A discount the offer states but that is not taken off is explained in a note on the
            // discount cell.
            if (!offer.discountNotApplied.isEmpty())
                comment(s, l.discountRow, gp, offer.discountNotApplied);
            formula(s, l.netAfterDiscountRow, gp, QStringLiteral("%1-%2").arg(cell(l.netRow, gp), cell(l.discountRow, gp)),
                    offer.netAfterDiscount, sumTotal_);
            percentCell(s, l.vatRow, ep, offer.vatPercent);
            // Net after discount 9.700,00 at 19 % gives ROUND(9700*0.19,2) = 1.843,00, and then a
            // gross of 11.543,00.
            formula(s, l.vatRow, gp, QStringLiteral("ROUND(%1*%2,2)").arg(cell(l.netAfterDiscountRow, gp), cell(l.vatRow, ep)), offer.vat,
                    total_[0]);
            formula(s, l.grossRow, gp, QStringLiteral("%1+%2").arg(cell(l.netAfterDiscountRow, gp), cell(l.vatRow, gp)), offer.gross,
                    grossTotal_);
            if (offer.otherVatRate) {
                // The offer's own figures beside the compared ones; they do not rank.
                percentCell(s, l.ownVatRow, ep, *offer.statedVatPercent, true);
                formula(s, l.ownVatRow, gp, QStringLiteral("ROUND(%1*%2,2)").arg(cell(l.netAfterDiscountRow, gp), cell(l.ownVatRow, ep)),
                        offer.ownVat, total_[1]);
                formula(s, l.ownGrossRow, gp, QStringLiteral("%1+%2").arg(cell(l.netAfterDiscountRow, gp), cell(l.ownVatRow, gp)),
                        offer.ownGross, total_[1]);
            }
            // Stored with the comparison's rank, and recomputed in Excel from the gross row when a
            // price is corrected.
            formula(s, l.rankRow, gp, rankFormula(place), Decimal::fromInt(offer.rank), rank_);
            // The EP column of the rank row is otherwise empty, so it carries the mark of an
            // incomplete offer.
            if (offer.incomplete)
                text(s, l.rankRow, ep, QStringLiteral("unvollständig"), marker_[0]);
        }
    }

    // 1 and one more for every gross total below this bidder's: equal
    // totals share a rank, the next skips, and a corrected price re-ranks.
    QString rankFormula(int place) const
    {
        // Each comparison counts as 1 when true. With grosses of 100, 100 and 120, the first two
        // get 1 + 0 = 1 and the third 1 + 1 + 1 = 3.
        const QString own = cell(layout_.grossRow, PriceSheetLayout::unitPriceColumn(place) + 1);
        QString expression = QStringLiteral("1");
        for (int other = 0; other < bidderCount(); ++other) {
            if (other != place)
                expression += QStringLiteral("+(%1<%2)").arg(cell(layout_.grossRow, PriceSheetLayout::unitPriceColumn(other) + 1), own);
        }
        return expression;
    }

    // ---- sheet "Bieter" -------------------------------------------------

    void writeBidders()
    {
        lxw_worksheet* s = bidders_;
        const QStringList headings = {QStringLiteral("Rang"),
                                      QStringLiteral("Bieter"),
                                      QStringLiteral("Datei"),
                                      QStringLiteral("Angebotsdatum"),
                                      QStringLiteral("Summe netto"),
                                      QStringLiteral("Nachlass"),
                                      QStringLiteral("Summe netto nach Nachlass"),
                                      QStringLiteral("USt"),
                                      QStringLiteral("Summe brutto"),
                                      QStringLiteral("Abstand zum günstigsten Angebot %"),
                                      QStringLiteral("Befunde"),
                                      QStringLiteral("Hinweis")};
        // The number of bidders, and so of data rows, which fill rows 2 to n + 1.
        const int n = bidderCount();
        // At least these; wider where a bidder's name, a file name or an amount needs it.
        std::vector<double> widths = {7, 24, 20, 11, 12, 12, 12, 12, 12, 14, 9, 30};
        const auto fit = [&](int column, double width) {
            double& current = widths[size_t(column - 1)];
            current = std::min(kWidestColumn, std::max(current, width));
        };
        const QString symbol = QStringLiteral(" ") + currencySymbol(c_.request);
        for (const OfferResult& offer : c_.offers) {
            fit(2, columnWidthFor(offer.bidder));
            fit(3, columnWidthFor(QFileInfo(offer.fileName).fileName()));
            for (Decimal amount : {offer.net, offer.discount, offer.netAfterDiscount, offer.vat})
                fit(5, columnWidthFor(formatMoney(amount) + symbol));
            fit(9, columnWidthFor(formatMoney(offer.gross) + symbol, true));
        }
        fit(4, columnWidthFor(QStringLiteral("00.00.0000")));
        // Discount, net after discount and VAT take the width of the net column, which was widened
        // by all four amounts, so the amount columns line up.
        for (int column : {6, 7, 8})
            fit(column, widths[4]);
        int lines = 1;
        for (int col = 0; col < headings.size(); ++col) {
            for (const QString& word : headings[col].split(QLatin1Char(' ')))
                fit(col + 1, columnWidthFor(word, true));
            // The width is set after the heading's words have widened it, and before the heading
            // is written and its wrapped lines counted.
            check(worksheet_set_column(s, lxw_col_t(col), lxw_col_t(col), widths[size_t(col)], nullptr));
            text(s, 1, col + 1, headings[col], heading_);
            lines = std::max(lines, wrappedLines(headings[col], widths[size_t(col)], true));
        }
        setRowHeight(s, 1, lines);
        // The height of the rows above the chart, in points.
        double above = rowHeight(lines);
        // The absolute range of all gross totals in column I: with three bidders "$I$2:$I$4".
        const QString grossColumn = QStringLiteral("$%1$2:$%1$%2").arg(columnName(kBidderGrossColumn)).arg(n + 1);
        for (int place = 0; place < n; ++place) {
            const OfferResult& offer = c_.offers[size_t(c_.rankOrder[size_t(place)])];
            const int row = place + 2;
            // The bidder at this place has its columns on "Preisspiegel" at the same place, so
            // each figure here refers to that sheet (e.g. =Preisspiegel!F31) and follows a
            // correction made there.
            const int gp = PriceSheetLayout::unitPriceColumn(place) + 1;
            const auto fromPrices = [&](int priceRow) {
                return QStringLiteral("%1!%2").arg(QString::fromLatin1(kSheetPrices), cell(priceRow, gp));
            };
            formula(s, row, 1, fromPrices(layout_.rankRow), Decimal::fromInt(offer.rank), count_);
            text(s, row, 2, offer.bidder, text_[0]);
            text(s, row, 3, QFileInfo(offer.fileName).fileName(), text_[0]);
            if (offer.bidDate.isValid()) {
                lxw_datetime day{offer.bidDate.year(), offer.bidDate.month(), offer.bidDate.day(), 0, 0, 0};
                // Zero-based column 3 is D, "Angebotsdatum"; an offer without a date leaves the
                // cell blank.
                check(worksheet_write_datetime(s, lxw_row_t(row - 1), 3, &day, date_f_));
            }
            formula(s, row, 5, fromPrices(layout_.netRow), offer.net, total_[0]);
            formula(s, row, 6, fromPrices(layout_.discountRow), offer.discount, total_[0]);
            formula(s, row, 7, fromPrices(layout_.netAfterDiscountRow), offer.netAfterDiscount, total_[0]);
            formula(s, row, 8, fromPrices(layout_.vatRow), offer.vat, total_[0]);
            formula(s, row, kBidderGrossColumn, fromPrices(layout_.grossRow), offer.gross, sumTotal_);
            if (offer.distanceToLowest)
                formula(s, row, 10, QStringLiteral("%1/MIN(%2)-1").arg(cell(row, kBidderGrossColumn), grossColumn), *offer.distanceToLowest,
                        percent_[0]);
            number(s, row, 11, Decimal::fromInt(offer.findingCount), count_);
            text(s, row, 12, bidderNote(offer), wrapped_[0]);
            // Column L, "Hinweis", wraps the note, and the row grows to its lines.
            setRowHeight(s, row, wrappedLines(bidderNote(offer), widths[11]));
            // Each bidder row is counted at its real height, single-line rows included.
            above += rowHeight(wrappedLines(bidderNote(offer), widths[11]));
        }
        std::vector<int> blocks;
        // Any column from "Datei" on (zero-based 2) may open a page across; "Rang" and "Bieter"
        // repeat on each.
        for (int column = 2; column < headings.size(); ++column)
            blocks.push_back(column);
        const PageColumns pages = planPageColumns(widths, 2, blocks);
        if (n > 0) {
            // The table fills rows 1 to n + 1, and the chart starts at n + 4, leaving two empty
            // rows between them.
            const int chartRow = n + 4;
            // As wide as the columns of the first page right of "Bieter"
            // (the chart stretches with them), at most 768 pixels.
            const int lastColumn = pages.breaksBefore.empty() ? int(widths.size()) : pages.breaksBefore.front();
            double room = 0;
            for (int column = 2; column < lastColumn; ++column)
                room += widths[size_t(column)] * 7 + 5;
            // At most kChartWidthPixels × 1.6 = 768 pixels wide.
            const double chartHeight = addGrossChart(n, chartRow, std::min(kChartWidthPixels * 1.6, room));
            // A chart that does not fit below the table goes onto a page
            // of its own rather than being split.
            above += 2 * rowHeight(1);
            // Heights are scaled as the page is printed: at 80 %, a 600-point block takes 480
            // points of the page. A sheet fitted to the width counts at 100 %.
            if ((above + chartHeight) * (pages.fitToWidth ? 1.0 : pages.scale / 100.0) > printableHeight()) {
                // A single break before the chart's row, at zero-based chartRow - 1. The array
                // ends with the 0 that libxlsxwriter's break lists end with.
                chartBreak_[0] = lxw_row_t(chartRow - 1);
                check(worksheet_set_h_pagebreaks(s, chartBreak_));
            }
        }
        // Row 1, the headings, repeats on each page.
        printSetup(s, 1, pages);
        worksheet_freeze_panes(s, 1, 0);
    }

    // What the figures of a bidder's row do not say: a gap in the offer,
    // its own VAT rate, a discount not taken off.
    static QString bidderNote(const OfferResult& offer)
    {
        QStringList notes;
        if (offer.incomplete)
            notes << QStringLiteral("unvollständig");
        if (offer.otherVatRate)
            notes << QStringLiteral("laut Angebot USt %1 %, Summe brutto %2")
                         .arg(formatNumber(*offer.statedVatPercent), formatMoney(offer.ownGross));
        if (!offer.discountNotApplied.isEmpty())
            notes << offer.discountNotApplied;
        return notes.join(QStringLiteral("; "));
    }

    // Inserts the chart of the gross totals at `row` (from 1), `widthPixels`
    // wide, and returns its height in points.
    double addGrossChart(int n, int row, double widthPixels)
    {
        // A bar chart draws horizontal bars: the bidders on the vertical axis, the amounts along
        // the horizontal one.
        lxw_chart* chart = workbook_add_chart(book_.get(), LXW_CHART_BAR);
        // fail does not return, so `chart` is used below only when it exists.
        if (!chart)
            fail(QStringLiteral("Das Diagramm kann nicht angelegt werden."));
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        // Categories are the bidder names in column B and values the gross totals in column I,
        // both over zero-based rows 1 to n, i.e. sheet rows 2 to n + 1, in rank order.
        chart_series_set_categories(series, kSheetBidders, 1, 1, lxw_row_t(n), 1);
        chart_series_set_values(series, kSheetBidders, 1, kBidderGrossColumn - 1, lxw_row_t(n), kBidderGrossColumn - 1);
        chart_series_set_name(series, "Summe brutto");
        chart_title_set_name(chart, "Summe brutto je Bieter");
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
        // The amounts in the currency, grouped as the sheet groups them
        // ("1.234.567 €" in German settings). A bar chart's value axis is its x axis.
        const std::string axisFormat = utf8(QStringLiteral("#,##0 \"%1\"").arg(currencySymbol(c_.request)));
        chart_axis_set_num_format(chart->x_axis, axisFormat.c_str());
        // The chart's texts as large as the sheet's, so that they stay
        // legible at the scale the sheet is printed at.
        lxw_chart_font font{};
        font.size = 11;
        chart_axis_set_num_font(chart->x_axis, &font);
        chart_axis_set_num_font(chart->y_axis, &font);
        lxw_chart_font title{};
        title.size = 12;
        title.bold = LXW_TRUE;
        chart_title_set_name_font(chart, &title);
        lxw_chart_options options{};
        // The chart is stretched from its base width to the width reckoned from the columns: 768
        // pixels give a scale of 1.6.
        options.x_scale = widthPixels / kChartWidthPixels;
        // A bar for each bidder, the chart at most as high as a page holds.
        options.y_scale = 1.0 + 0.08 * std::min(n, 10);
        // Right of the columns every page across repeats, so that no page
        // shows a slice of it.
        check(worksheet_insert_chart_opt(bidders_, lxw_row_t(row - 1), 2, chart, &options));
        // Pixels to points at 96 pixels and 72 points per inch: 288 × 1.24 × 0.75 = 267.84 points
        // for three bidders.
        return kChartHeightPixels * options.y_scale * 72.0 / 96.0;
    }

    // ---- sheet "Befunde" ------------------------------------------------

    void writeFindings()
    {
        lxw_worksheet* s = findings_;
        // Minimum widths for "Bieter", "OZ" and "Befund". The first two widen to their longest
        // entry, up to kWidestColumn, and the text column wraps.
        std::vector<double> widths = {24, 10, 90};
        for (const Finding& finding : c_.findings) {
            widths[0] = std::min(kWidestColumn, std::max(widths[0], columnWidthFor(finding.bidder)));
            widths[1] = std::min(kWidestColumn, std::max(widths[1], columnWidthFor(finding.ordinal)));
        }
        for (int col = 0; col < 3; ++col)
            check(worksheet_set_column(s, lxw_col_t(col), lxw_col_t(col), widths[size_t(col)], nullptr));
        text(s, 1, 1, QStringLiteral("Bieter"), heading_);
        text(s, 1, 2, QStringLiteral("OZ"), heading_);
        text(s, 1, 3, QStringLiteral("Befund"), heading_);
        int row = 2;
        // One row per finding from row 2, in the order of Comparison::findings.
        for (const Finding& finding : c_.findings) {
            text(s, row, 1, finding.bidder, text_[0]);
            text(s, row, 2, finding.ordinal, text_[0]);
            text(s, row, 3, finding.text, wrapped_[0]);
            setRowHeight(s, row, wrappedLines(finding.text, widths[2]));
            ++row;
        }
        // The filter spans the heading and all findings in columns A to C; a sheet without
        // findings gets none.
        if (row > 2)
            check(worksheet_autofilter(s, 0, 0, lxw_row_t(row - 2), 2));
        printSetup(s, 1, planPageColumns(widths, 2, {2}));
        worksheet_freeze_panes(s, 1, 0);
    }

    // Landscape A4, the heading row on every page, page numbers in the
    // footer. A sheet that stays legible at the width of the page is fitted
    // to it; a wider one is printed legibly over pages across (first across,
    // then down), its first two columns on each.
    void printSetup(lxw_worksheet* sheet, int headingRow, const PageColumns& pages)
    {
        worksheet_set_landscape(sheet);
        worksheet_set_paper(sheet, 9);
        worksheet_set_margins(sheet, kSideMarginInches, kSideMarginInches, kTopMarginInches, kTopMarginInches);
        // Fitted to one page wide, with as many pages down as the rows need (0 leaves the height
        // open).
        if (pages.fitToWidth) {
            worksheet_fit_to_pages(sheet, 1, 0);
        } else {
            // Otherwise the sheet is printed at the planned scale, page by page across before
            // going down, with columns A and B repeated on each page.
            worksheet_set_print_scale(sheet, uint16_t(pages.scale));
            worksheet_print_across(sheet);
            check(worksheet_repeat_columns(sheet, 0, 1));
            if (!pages.breaksBefore.empty()) {
                pageBreaks_.clear();
                for (int column : pages.breaksBefore)
                    pageBreaks_.push_back(uint16_t(column));
                // The breaks before the planned columns, ended with the 0 that libxlsxwriter's
                // break lists need; the member vector holds them for the call.
                pageBreaks_.push_back(0);
                check(worksheet_set_v_pagebreaks(sheet, pageBreaks_.data()));
            }
        }
        check(worksheet_repeat_rows(sheet, lxw_row_t(headingRow - 1), lxw_row_t(headingRow - 1)));
        // The footer reads, e.g., "Seite 3 von 7", centred.
        check(worksheet_set_footer(sheet, "&CSeite &P von &N"));
    }

    const Comparison& c_;
    QDate date_;
    PriceSheetLayout layout_;
    // Sheet "Preisspiegel": the width of every column (from column A) and the pages across.
    std::vector<double> priceWidths_;
    PageColumns pricePages_;
    // The page breaks handed to the library (it keeps its own copy).
    std::vector<uint16_t> pageBreaks_;
    // One horizontal break before the chart, then the terminating 0.
    lxw_row_t chartBreak_[2] = {0, 0};
    workbook::XlsxBook book_;
    lxw_worksheet* prices_ = nullptr;
    lxw_worksheet* bidders_ = nullptr;
    lxw_worksheet* findings_ = nullptr;

    lxw_format* title_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* boldWrapped_ = nullptr;
    lxw_format* heading_ = nullptr;
    lxw_format* date_f_ = nullptr;
    lxw_format* count_ = nullptr;
    lxw_format* note_ = nullptr;
    // [0] counted items, [1] items listed only (italic).
    lxw_format* text_[2] = {};
    lxw_format* wrapped_[2] = {};
    lxw_format* quantity_[2] = {};
    lxw_format* unitPrice_[2] = {};
    lxw_format* total_[2] = {};
    lxw_format* marker_[2] = {};
    lxw_format* sumTotal_ = nullptr;
    lxw_format* sumLabel_ = nullptr;
    lxw_format* grossTotal_ = nullptr;
    lxw_format* grossLabel_ = nullptr;
    lxw_format* percent_[2] = {};
    lxw_format* wholePercent_[2] = {};
    lxw_format* rank_ = nullptr;
    lxw_format* lowest_ = nullptr;
    lxw_format* highest_ = nullptr;
    lxw_format* deviating_ = nullptr;
};

// A private folder below the user's temporary folder that goes with its owner.
class PrivateFolder {
public:
    PrivateFolder()
    {
        QString error;
        const QString parent = platform::systemTempFolder();
        // Made and registered at once: a signal goes with the folder.
        onSignal_ = platform::CleanupGuard::madeFolder([&] {
            // Without a system temporary folder, path_ stays empty and the constructor throws
            // below, naming that reason when there is no error text.
            path_ = parent.isEmpty() ? QString() : platform::createPrivateFolder(parent, QStringLiteral("varnelo-preisspiegel-"), &error);
            return path_;
        });
        if (path_.isEmpty())
            throw platform::EInOutError(QStringLiteral("Für den Preisspiegel kann kein privater Ordner angelegt werden: %1")
                                            .arg(error.isEmpty() ? QStringLiteral("kein nutzbarer temporärer Ordner") : error));
    }
    // Removes the folder with everything in it, also when an exception leaves savePriceWorkbook.
    ~PrivateFolder() { QDir(path_).removeRecursively(); }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const QString& path() const { return path_; }

private:
    QString path_;
    // The folder goes when the program is interrupted, too.
    platform::CleanupGuard onSignal_;
};

} // namespace

// With kHeaderRows 7 and 20 body rows: heading 9, body 10 to 29, net 31, discount 32, net after
// discount 33, VAT 34, gross 35, rank 36. If any offer states another rate, its own VAT and gross
// take 36 and 37, and the rank moves to 38.
PriceSheetLayout priceSheetLayout(const Comparison& comparison)
{
    PriceSheetLayout layout;
    layout.headingRow = kHeaderRows + 2;
    layout.firstBodyRow = layout.headingRow + 1;
    const int lastBodyRow = layout.firstBodyRow + int(comparison.rows.size()) - 1;
    // One empty row between the bill and its totals.
    layout.netRow = lastBodyRow + 2;
    layout.discountRow = layout.netRow + 1;
    layout.netAfterDiscountRow = layout.netRow + 2;
    layout.vatRow = layout.netRow + 3;
    layout.grossRow = layout.netRow + 4;
    // An offer stating another VAT rate than the one compared shows its own
    // figures right below the compared ones.
    const bool otherRates =
        std::any_of(comparison.offers.begin(), comparison.offers.end(), [](const OfferResult& offer) { return offer.otherVatRate; });
    // Without such an offer, ownVatRow and ownGrossRow keep the layout's defaults, and writeTotals
    // writes their rows only when ownVatRow is above 0.
    if (otherRates) {
        layout.ownVatRow = layout.grossRow + 1;
        layout.ownGrossRow = layout.grossRow + 2;
    }
    layout.rankRow = (otherRates ? layout.ownGrossRow : layout.grossRow) + 1;
    // The min/mean/max range begins where one more bidder's EP column would begin.
    layout.lowestColumn = PriceSheetLayout::unitPriceColumn(int(comparison.offers.size()));
    return layout;
}

void writePriceWorkbookFile(const Comparison& comparison, const QDate& date, const QString& path)
{
    // Kept alive for the whole of constructing, writing and closing the workbook.
    const platform::CNumbersWhileAlive cNumbers;
    PriceWorkbookWriter writer(comparison, date, path);
    writer.write();
    writer.close();
}

// The workbook is written in full to a private folder first. An exception there leaves this
// function before the target is opened.
void savePriceWorkbook(const Comparison& comparison, const QDate& date, const QString& target)
{
    const PrivateFolder folder;
    // A fixed file name suffices, since the folder is private to this call.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Preisspiegel.xlsx"));
    writePriceWorkbookFile(comparison, date, path);
    QFile file(path);
    // The file is read back whole, and a failure to open it is reported under the target's name.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EInOutError(
            QStringLiteral("Der Preisspiegel %1 kann nicht geschrieben werden: %2").arg(target, file.errorString()));
    const QByteArray bytes = file.readAll();
    // The target gets the bytes through begin, append and commit, in that order.
    platform::SafeFile out;
    out.begin(target);
    out.append(bytes);
    out.commit();
}

} // namespace compare
