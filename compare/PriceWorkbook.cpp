#include "compare/PriceWorkbook.h"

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

constexpr int kHeaderRows = 7; // title, LV, project, client, date, count, note
constexpr int kMaxSumArguments = 255;

const char kSheetPrices[] = "Preisspiegel";
const char kSheetBidders[] = "Bieter";
const char kSheetFindings[] = "Befunde";

double toDouble(Decimal value)
{
    // The nearest double to the exact value; only the cell's stored number
    // is a double, never a step of the calculation.
    return value.toShortString().toDouble();
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString columnName(int column)
{
    QString name;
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
    std::sort(rows.begin(), rows.end());
    QStringList terms;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        terms << (i == j ? cell(rows[i], column) : cell(rows[i], column) + QLatin1Char(':') + cell(rows[j], column));
        i = j + 1;
    }
    if (terms.isEmpty())
        return QStringLiteral("0");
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
    if (code == QLatin1String("EUR") ||
        (code.isEmpty() && (name.isEmpty() || name == QLatin1String("Euro") || name == QStringLiteral("€"))))
        return QStringLiteral("€");
    return code.isEmpty() ? name : code;
}

QString kindNote(tender::ItemKind kind)
{
    return kind == tender::ItemKind::Alternative ? QStringLiteral("Wahlposition: mit Preisen aufgeführt, in keiner Summe enthalten.")
                                                 : QStringLiteral("Bedarfsposition ohne Gesamtbetrag: mit Preisen aufgeführt, in "
                                                                  "keiner Summe enthalten.");
}

// A rate in percent as the fraction a percent format shows.
Decimal fraction(Decimal percent)
{
    return percent / Decimal::fromInt(100);
}

class PriceWorkbookWriter {
public:
    PriceWorkbookWriter(const Comparison& c, const QDate& date, const QString& path)
        : c_(c), date_(date), book_(path, QStringLiteral("Der Preisspiegel %1 kann nicht geschrieben werden: %2"))
    {
        makeFormats();
    }

    PriceWorkbookWriter(const PriceWorkbookWriter&) = delete;
    PriceWorkbookWriter& operator=(const PriceWorkbookWriter&) = delete;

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
        const QString symbol = currencySymbol(c_.request);
        const QString unitPrice = QStringLiteral("#,##0.00# \"%1\"").arg(symbol);
        const QString total = QStringLiteral("#,##0.00 \"%1\"").arg(symbol);
        const QString quantity = QStringLiteral("#,##0.000");
        title_ = format(QString(), true);
        format_set_font_size(title_, 14);
        bold_ = format(QString(), true);
        heading_ = format(QString(), true);
        format_set_bottom(heading_, LXW_BORDER_THIN);
        format_set_text_wrap(heading_);
        format_set_bg_color(heading_, 0xE7E6E6);
        date_f_ = format(QStringLiteral("dd.mm.yyyy"));
        format_set_align(date_f_, LXW_ALIGN_LEFT);
        count_ = format(QStringLiteral("0"));
        format_set_align(count_, LXW_ALIGN_LEFT);
        note_ = format(QString(), false, true);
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
        sumTotal_ = format(total, true);
        sumLabel_ = format(QString(), true);
        format_set_top(sumTotal_, LXW_BORDER_THIN);
        grossTotal_ = format(total, true);
        format_set_top(grossTotal_, LXW_BORDER_DOUBLE);
        grossLabel_ = format(QString(), true);
        percent_ = format(QStringLiteral("0.0# %"));
        wholePercent_ = format(QStringLiteral("0 %"));
        rank_ = format(QStringLiteral("0"), true);
        format_set_align(rank_, LXW_ALIGN_RIGHT);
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
        if (value.isEmpty())
            return;
        check(worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8(value).c_str(), f));
    }

    void number(lxw_worksheet* sheet, int row, int column, Decimal value, lxw_format* f)
    {
        check(worksheet_write_number(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), toDouble(value), f));
    }

    void formula(lxw_worksheet* sheet, int row, int column, const QString& expression, Decimal value, lxw_format* f)
    {
        check(worksheet_write_formula_num(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8(QLatin1Char('=') + expression).c_str(), f,
                                          toDouble(value)));
    }

    void comment(lxw_worksheet* sheet, int row, int column, const QString& value)
    {
        check(worksheet_write_comment(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8(value).c_str()));
    }

    void percentCell(lxw_worksheet* sheet, int row, int column, Decimal percent)
    {
        number(sheet, row, column, fraction(percent), percent.fitsPlaces(0) ? wholePercent_ : percent_);
    }

    // ---- sheet "Preisspiegel" -----------------------------------------

    int bidderCount() const { return int(c_.offers.size()); }

    void writePrices()
    {
        lxw_worksheet* s = prices_;
        const int n = bidderCount();
        check(worksheet_set_column(s, 0, 0, 12, nullptr));
        check(worksheet_set_column(s, 1, 1, 42, nullptr));
        check(worksheet_set_column(s, 2, 2, 11, nullptr));
        check(worksheet_set_column(s, 3, 3, 8, nullptr));
        check(worksheet_set_column(s, 4, lxw_col_t(6 + 2 * n), 14, nullptr));

        writeHeaderBlock();
        writeHeadingRow();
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
        if (!c_.items.empty())
            addPriceHighlights(layout_.firstBodyRow, row - 1);
        writeTotals(rowsOf(c_.root));
        printSetup(s, layout_.headingRow);
        worksheet_freeze_panes(s, lxw_row_t(layout_.headingRow), 2);
    }

    void writeHeaderBlock()
    {
        lxw_worksheet* s = prices_;
        const tender::Header& h = c_.request;
        text(s, 1, 1, QStringLiteral("Preisspiegel"), title_);
        text(s, 2, 1, QStringLiteral("LV"), bold_);
        text(s, 2, 2, h.lvInfo.isEmpty() ? h.lvName : h.lvInfo);
        text(s, 3, 1, QStringLiteral("Projekt"), bold_);
        text(s, 3, 2, h.project);
        text(s, 4, 1, QStringLiteral("Auftraggeber"), bold_);
        text(s, 4, 2, h.client.name);
        text(s, 5, 1, QStringLiteral("Datum des Vergleichs"), bold_);
        lxw_datetime day{date_.year(), date_.month(), date_.day(), 0, 0, 0};
        check(worksheet_write_datetime(s, 4, 1, &day, date_f_));
        text(s, 6, 1, QStringLiteral("Anzahl der Angebote"), bold_);
        number(s, 6, 2, Decimal::fromInt(bidderCount()), count_);
        text(s, 7, 1, QStringLiteral("Hinweis"), bold_);
        text(s, 7, 2,
             QStringLiteral("Kursiv: Wahlpositionen und Bedarfspositionen ohne Gesamtbetrag; ihre Preise sind aufgeführt, aber in keiner "
                            "Summe enthalten. Grün: niedrigster, rot: höchster Einheitspreis; umrandet: Abweichung vom Mittel über %1 %.")
                 .arg(formatNumber(c_.deviationLimit * Decimal::fromInt(100))),
             note_);
    }

    void writeHeadingRow()
    {
        lxw_worksheet* s = prices_;
        const int r = layout_.headingRow;
        const QStringList fixed = {QStringLiteral("OZ"), QStringLiteral("Kurztext"), QStringLiteral("Menge"), QStringLiteral("Einheit")};
        for (int col = 0; col < fixed.size(); ++col)
            text(s, r, col + 1, fixed[col], heading_);
        for (int place = 0; place < bidderCount(); ++place) {
            const OfferResult& offer = c_.offers[size_t(c_.rankOrder[size_t(place)])];
            text(s, r, PriceSheetLayout::unitPriceColumn(place), QStringLiteral("EP %1").arg(offer.bidder), heading_);
            text(s, r, PriceSheetLayout::unitPriceColumn(place) + 1, QStringLiteral("GP %1").arg(offer.bidder), heading_);
        }
        text(s, r, layout_.lowestColumn, QStringLiteral("EP min"), heading_);
        text(s, r, layout_.lowestColumn + 1, QStringLiteral("EP Mittel"), heading_);
        text(s, r, layout_.lowestColumn + 2, QStringLiteral("EP max"), heading_);
    }

    void writeLevelStart(int row, const ComparedLevel& level)
    {
        text(prices_, row, 1, level.ordinal, bold_);
        text(prices_, row, 2, level.title, bold_);
    }

    void writeLevelSum(int row, const ComparedLevel& level, const std::vector<int>& rows)
    {
        text(prices_, row, 2, QStringLiteral("Summe %1 %2").arg(level.ordinal, level.title).trimmed(), sumLabel_);
        for (int place = 0; place < bidderCount(); ++place) {
            const int column = PriceSheetLayout::unitPriceColumn(place) + 1;
            formula(prices_, row, column, sumFormula(column, rows), level.totals[size_t(c_.rankOrder[size_t(place)])], sumTotal_);
        }
    }

    void writeItemRow(int row, const ComparedItem& item)
    {
        lxw_worksheet* s = prices_;
        const int italic = item.counted ? 0 : 1;
        text(s, row, 1, item.ordinal, text_[italic]);
        if (!item.counted)
            comment(s, row, 1, kindNote(item.kind));
        text(s, row, 2, item.shortText.simplified(), wrapped_[italic]);
        if (item.quantity)
            number(s, row, 3, *item.quantity, quantity_[italic]);
        text(s, row, 4, item.unit.trimmed(), text_[italic]);
        QStringList priced;
        for (int place = 0; place < bidderCount(); ++place) {
            const ItemPrice& price = item.prices[size_t(c_.rankOrder[size_t(place)])];
            const int column = PriceSheetLayout::unitPriceColumn(place);
            if (!price.unitPrice) {
                // Counts as nothing; the marker says why.
                text(s, row, column, price.inOffer ? QStringLiteral("nicht ausgepreist") : QStringLiteral("fehlt"), marker_[italic]);
                number(s, row, column + 1, Decimal(), total_[italic]);
                continue;
            }
            number(s, row, column, *price.unitPrice, unitPrice_[italic]);
            priced << cell(row, column);
            const QString quantity = item.quantity ? cell(row, 3) : price.quantity.toShortString();
            const QString expression = QStringLiteral("ROUND(%1*%2,2)").arg(quantity, cell(row, column));
            formula(s, row, column + 1, expression, price.total, total_[italic]);
            if (price.miscalculated && price.statedTotal)
                comment(s, row, column + 1,
                        QStringLiteral("Rechenfehler: im Angebot %1; es gilt der Einheitspreis.").arg(formatMoney(*price.statedTotal)));
        }
        if (priced.isEmpty())
            return;
        const QString args = priced.join(QLatin1Char(','));
        formula(s, row, layout_.lowestColumn, QStringLiteral("MIN(%1)").arg(args), *item.lowest, unitPrice_[italic]);
        formula(s, row, layout_.lowestColumn + 1, QStringLiteral("AVERAGE(%1)").arg(args), *item.mean, unitPrice_[italic]);
        formula(s, row, layout_.lowestColumn + 2, QStringLiteral("MAX(%1)").arg(args), *item.highest, unitPrice_[italic]);
    }

    // Lowest unit price green, highest red (where they differ), a unit
    // price beyond the deviation limit from the mean framed.
    void addPriceHighlights(int firstRow, int lastRow)
    {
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
        addRule(ranges, QStringLiteral("=AND(ISNUMBER(%1),%2<>%3,%1=%2)").arg(first, lowest, highest), lowest_);
        addRule(ranges, QStringLiteral("=AND(ISNUMBER(%1),%2<>%3,%1=%3)").arg(first, lowest, highest), highest_);
        addRule(ranges, QStringLiteral("=AND(ISNUMBER(%1),ISNUMBER(%2),%2<>0,ABS(%1/%2-1)>%3)").arg(first, mean, limit), deviating_);
    }

    void addRule(const QStringList& ranges, const QString& expression, lxw_format* f)
    {
        const std::string rule = utf8(expression);
        const std::string multi = utf8(ranges.join(QLatin1Char(' ')));
        lxw_conditional_format condition{};
        condition.type = LXW_CONDITIONAL_TYPE_FORMULA;
        condition.value_string = const_cast<char*>(rule.c_str());
        condition.format = f;
        if (ranges.size() > 1)
            condition.multi_range = const_cast<char*>(multi.c_str());
        const QStringList firstRange = ranges.front().split(QLatin1Char(':'));
        check(worksheet_conditional_format_range(prices_, rowOf(firstRange[0]), colOf(firstRange[0]), rowOf(firstRange[1]),
                                                 colOf(firstRange[1]), &condition));
    }

    static lxw_row_t rowOf(const QString& name)
    {
        const qsizetype digits = std::find_if(name.begin(), name.end(), [](QChar ch) { return ch.isDigit(); }) - name.begin();
        return lxw_row_t(name.mid(digits).toInt() - 1);
    }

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
        text(s, l.netRow, 2, QStringLiteral("Summe netto"), sumLabel_);
        text(s, l.discountRow, 2, QStringLiteral("Nachlass"), text_[0]);
        text(s, l.netAfterDiscountRow, 2, QStringLiteral("Summe netto nach Nachlass"), sumLabel_);
        const std::optional<Decimal> commonRate = c_.commonVatPercent();
        text(s, l.vatRow, 2, commonRate ? QStringLiteral("USt %1 %").arg(formatNumber(*commonRate)) : QStringLiteral("USt"), text_[0]);
        text(s, l.grossRow, 2, QStringLiteral("Summe brutto"), grossLabel_);
        text(s, l.rankRow, 2, QStringLiteral("Rang"), bold_);
        for (int place = 0; place < bidderCount(); ++place) {
            const OfferResult& offer = c_.offers[size_t(c_.rankOrder[size_t(place)])];
            const int ep = PriceSheetLayout::unitPriceColumn(place);
            const int gp = ep + 1;
            formula(s, l.netRow, gp, sumFormula(gp, rootRows), offer.net, sumTotal_);
            if (offer.discountPercent) {
                percentCell(s, l.discountRow, ep, *offer.discountPercent);
                formula(s, l.discountRow, gp, QStringLiteral("ROUND(%1*%2,2)").arg(cell(l.netRow, gp), cell(l.discountRow, ep)),
                        offer.discount, total_[0]);
            } else {
                number(s, l.discountRow, gp, offer.discount, total_[0]);
            }
            formula(s, l.netAfterDiscountRow, gp, QStringLiteral("%1-%2").arg(cell(l.netRow, gp), cell(l.discountRow, gp)),
                    offer.netAfterDiscount, sumTotal_);
            percentCell(s, l.vatRow, ep, offer.vatPercent);
            formula(s, l.vatRow, gp, QStringLiteral("ROUND(%1*%2,2)").arg(cell(l.netAfterDiscountRow, gp), cell(l.vatRow, ep)), offer.vat,
                    total_[0]);
            if (!commonRate)
                comment(s, l.vatRow, gp, QStringLiteral("USt-Satz %1: %2 %").arg(offer.bidder, formatNumber(offer.vatPercent)));
            formula(s, l.grossRow, gp, QStringLiteral("%1+%2").arg(cell(l.netAfterDiscountRow, gp), cell(l.vatRow, gp)), offer.gross,
                    grossTotal_);
            number(s, l.rankRow, gp, Decimal::fromInt(offer.rank), rank_);
            if (offer.incomplete)
                text(s, l.rankRow, ep, QStringLiteral("unvollständig"), marker_[0]);
        }
    }

    // ---- sheet "Bieter" -------------------------------------------------

    void writeBidders()
    {
        lxw_worksheet* s = bidders_;
        const QStringList headings = {
            QStringLiteral("Rang"),        QStringLiteral("Bieter"),       QStringLiteral("Datei"),
            QStringLiteral("Summe netto"), QStringLiteral("Nachlass"),     QStringLiteral("Summe netto nach Nachlass"),
            QStringLiteral("USt"),         QStringLiteral("Summe brutto"), QStringLiteral("Abstand zum günstigsten Angebot %"),
            QStringLiteral("Befunde"),     QStringLiteral("Hinweis")};
        const double widths[] = {7, 30, 28, 15, 13, 15, 13, 15, 14, 9, 14};
        for (int col = 0; col < headings.size(); ++col) {
            check(worksheet_set_column(s, lxw_col_t(col), lxw_col_t(col), widths[col], nullptr));
            text(s, 1, col + 1, headings[col], heading_);
        }
        const int n = bidderCount();
        const QString grossColumn = QStringLiteral("$H$2:$H$%1").arg(n + 1);
        for (int place = 0; place < n; ++place) {
            const OfferResult& offer = c_.offers[size_t(c_.rankOrder[size_t(place)])];
            const int row = place + 2;
            const int gp = PriceSheetLayout::unitPriceColumn(place) + 1;
            const auto fromPrices = [&](int priceRow) {
                return QStringLiteral("%1!%2").arg(QString::fromLatin1(kSheetPrices), cell(priceRow, gp));
            };
            number(s, row, 1, Decimal::fromInt(offer.rank), count_);
            text(s, row, 2, offer.bidder, text_[0]);
            text(s, row, 3, QFileInfo(offer.fileName).fileName(), text_[0]);
            formula(s, row, 4, fromPrices(layout_.netRow), offer.net, total_[0]);
            formula(s, row, 5, fromPrices(layout_.discountRow), offer.discount, total_[0]);
            formula(s, row, 6, fromPrices(layout_.netAfterDiscountRow), offer.netAfterDiscount, total_[0]);
            formula(s, row, 7, fromPrices(layout_.vatRow), offer.vat, total_[0]);
            formula(s, row, 8, fromPrices(layout_.grossRow), offer.gross, sumTotal_);
            if (offer.distanceToLowest)
                formula(s, row, 9, QStringLiteral("%1/MIN(%2)-1").arg(cell(row, 8), grossColumn), *offer.distanceToLowest, percent_);
            number(s, row, 10, Decimal::fromInt(offer.findingCount), count_);
            if (offer.incomplete)
                text(s, row, 11, QStringLiteral("unvollständig"), text_[0]);
        }
        if (n > 0)
            addGrossChart(n);
        printSetup(s, 1);
        worksheet_freeze_panes(s, 1, 0);
    }

    void addGrossChart(int n)
    {
        lxw_chart* chart = workbook_add_chart(book_.get(), LXW_CHART_BAR);
        if (!chart)
            fail(QStringLiteral("Das Diagramm kann nicht angelegt werden."));
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(series, kSheetBidders, 1, 1, lxw_row_t(n), 1);
        chart_series_set_values(series, kSheetBidders, 1, 7, lxw_row_t(n), 7);
        chart_series_set_name(series, "Summe brutto");
        chart_title_set_name(chart, "Summe brutto je Bieter");
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
        lxw_chart_options options{};
        options.x_scale = 1.6;
        options.y_scale = 1.0 + 0.1 * std::min(n, 20);
        check(worksheet_insert_chart_opt(bidders_, lxw_row_t(n + 3), 1, chart, &options));
    }

    // ---- sheet "Befunde" ------------------------------------------------

    void writeFindings()
    {
        lxw_worksheet* s = findings_;
        check(worksheet_set_column(s, 0, 0, 30, nullptr));
        check(worksheet_set_column(s, 1, 1, 14, nullptr));
        check(worksheet_set_column(s, 2, 2, 100, nullptr));
        text(s, 1, 1, QStringLiteral("Bieter"), heading_);
        text(s, 1, 2, QStringLiteral("OZ"), heading_);
        text(s, 1, 3, QStringLiteral("Befund"), heading_);
        int row = 2;
        for (const Finding& finding : c_.findings) {
            text(s, row, 1, finding.bidder, text_[0]);
            text(s, row, 2, finding.ordinal, text_[0]);
            text(s, row, 3, finding.text, wrapped_[0]);
            ++row;
        }
        if (row > 2)
            check(worksheet_autofilter(s, 0, 0, lxw_row_t(row - 2), 2));
        printSetup(s, 1);
        worksheet_freeze_panes(s, 1, 0);
    }

    // Landscape A4, as wide as the page, the heading row on every page,
    // page numbers in the footer.
    void printSetup(lxw_worksheet* sheet, int headingRow)
    {
        worksheet_set_landscape(sheet);
        worksheet_set_paper(sheet, 9);
        worksheet_fit_to_pages(sheet, 1, 0);
        check(worksheet_repeat_rows(sheet, lxw_row_t(headingRow - 1), lxw_row_t(headingRow - 1)));
        check(worksheet_set_footer(sheet, "&CSeite &P von &N"));
    }

    const Comparison& c_;
    QDate date_;
    PriceSheetLayout layout_;
    workbook::XlsxBook book_;
    lxw_worksheet* prices_ = nullptr;
    lxw_worksheet* bidders_ = nullptr;
    lxw_worksheet* findings_ = nullptr;

    lxw_format* title_ = nullptr;
    lxw_format* bold_ = nullptr;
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
    lxw_format* percent_ = nullptr;
    lxw_format* wholePercent_ = nullptr;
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
            path_ = parent.isEmpty() ? QString() : platform::createPrivateFolder(parent, QStringLiteral("varnelo-preisspiegel-"), &error);
            return path_;
        });
        if (path_.isEmpty())
            throw platform::EInOutError(QStringLiteral("Für den Preisspiegel kann kein privater Ordner angelegt werden: %1")
                                            .arg(error.isEmpty() ? QStringLiteral("kein nutzbarer temporärer Ordner") : error));
    }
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
    layout.rankRow = layout.netRow + 5;
    layout.lowestColumn = PriceSheetLayout::unitPriceColumn(int(comparison.offers.size()));
    return layout;
}

void writePriceWorkbookFile(const Comparison& comparison, const QDate& date, const QString& path)
{
    const platform::CNumbersWhileAlive cNumbers;
    PriceWorkbookWriter writer(comparison, date, path);
    writer.write();
    writer.close();
}

void savePriceWorkbook(const Comparison& comparison, const QDate& date, const QString& target)
{
    const PrivateFolder folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Preisspiegel.xlsx"));
    writePriceWorkbookFile(comparison, date, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EInOutError(
            QStringLiteral("Der Preisspiegel %1 kann nicht geschrieben werden: %2").arg(target, file.errorString()));
    const QByteArray bytes = file.readAll();
    platform::SafeFile out;
    out.begin(target);
    out.append(bytes);
    out.commit();
}

} // namespace compare
