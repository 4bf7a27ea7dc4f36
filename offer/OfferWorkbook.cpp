/*
 * Writes the xlsx workbook the bidder fills in: a visible sheet with the bidder block, the request
 * block, a heading row, one row per item under its level headings and level sum rows, then the
 * bill's sums, plus a hidden sheet recording the request file and each item's sheet row. Writer
 * creates its cell formats once in the constructor; write() then lays rows top to bottom,
 * advancing row_ and taking request items by a running index. Every formula is stored with a value
 * computed in Decimal as its cached result. writeOfferWorkbook writes into a private temporary
 * folder, copies the file to the target and returns the plan of rows.
 */
#include "offer/OfferWorkbook.h"

#include "platform/CNumbersWhileAlive.h"
#include "platform/Errors.h"
#include "platform/ExitCleanup.h"
#include "platform/SafeFile.h"
#include "platform/TempFolder.h"
#include "tender/Money.h"
#include "workbook/SheetLayout.h"
#include "workbook/XlsxBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace offer {
namespace {

using tender::Decimal;

// Column widths in characters, A to I.
constexpr double kWidths[] = {14, 60, 12, 9, 8, 14, 16, 18, 12};
// Zero-based column indexes as libxlsxwriter takes them; cell() turns them into letters.
constexpr int kColumnA = 0;
constexpr int kColumnB = 1;
constexpr int kColumnC = 2;
constexpr int kColumnD = 3;
constexpr int kColumnE = 4;
constexpr int kColumnF = 5;
constexpr int kColumnG = 6;
constexpr int kColumnH = 7;
// The amounts that count towards the sums, one per counting item: the sums
// add this column, so alternatives, contingencies without total and the
// sum rows of deeper levels are never added twice.
constexpr int kColumnI = 8;

// %1 is a file name and %2 the reason; it is used for the workbook and for reading back the
// finished file.
const QString kFailure = QStringLiteral("Die Arbeitsmappe %1 kann nicht geschrieben werden: %2");

// Goes through the decimal's text, so the cell gets the double that text parses to.
double toDouble(Decimal value)
{
    return value.toShortString().toDouble();
}

QString cell(int column, int row)
{
    return QStringLiteral("%1%2").arg(QChar(char16_t(u'A' + column))).arg(row);
}

// Deletes the folder and everything in it when it goes out of scope, also during an exception; an
// empty name deletes nothing.
struct FolderRemoval {
    QString folder;
    ~FolderRemoval()
    {
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
};

// Throws EInOutError when there is no temporary folder or the private folder cannot be made, with
// the creation error or a fixed text as the reason.
QString privateFolder()
{
    QString error;
    const QString parent = platform::systemTempFolder();
    const QString folder = parent.isEmpty() ? QString() : platform::createPrivateFolder(parent, QStringLiteral("varnelo-offer-"), &error);
    if (folder.isEmpty())
        throw platform::EInOutError(QStringLiteral("Für die Arbeitsmappe kann kein privater Ordner angelegt werden: %1")
                                        .arg(error.isEmpty() ? QStringLiteral("kein nutzbarer temporärer Ordner") : error));
    return folder;
}

// Writes both sheets of one workbook; write() must come before close(), and request must outlive
// the writer.
class Writer {
public:
    // Every [2] format array is indexed by italic: 0 for items that count towards the sum, 1 for
    // those that do not. Formats made with unlocked set are the only cells the bidder can edit
    // once the sheet is protected.
    Writer(const RequestFile& request, const QString& path, const WorkbookValues* values)
        : request_(request), values_(values), book_(path, kFailure, true)
    {
        sheet_ = book_.addSheet(kSheetName);
        hidden_ = book_.addSheet(kRequestSheetName);
        lxw_workbook* book = book_.get();
        // A request with 3 or more unit price places gets "#,##0.000", anything less "#,##0.00".
        const char* priceFormat = request.unitPricePlaces >= 3 ? "#,##0.000" : "#,##0.00";
        bold_ = add(book, false, false);
        format_set_bold(bold_);
        headline_ = add(book, false, false);
        format_set_bold(headline_);
        format_set_bottom(headline_, LXW_BORDER_THIN);
        wrapped_ = add(book, false, false);
        format_set_text_wrap(wrapped_);
        format_set_align(wrapped_, LXW_ALIGN_VERTICAL_TOP);
        for (int italic = 0; italic < 2; ++italic) {
            text_[italic] = add(book, italic, false);
            format_set_text_wrap(text_[italic]);
            quantity_[italic] = add(book, italic, false);
            format_set_num_format(quantity_[italic], "0.000");
            quantityToFill_[italic] = add(book, italic, true);
            format_set_num_format(quantityToFill_[italic], "0.000");
            price_[italic] = add(book, italic, true);
            format_set_num_format(price_[italic], priceFormat);
            total_[italic] = add(book, italic, false);
            format_set_num_format(total_[italic], "#,##0.00");
        }
        boldTotal_ = add(book, false, false);
        format_set_num_format(boldTotal_, "#,##0.00");
        format_set_bold(boldTotal_);
        toFill_ = add(book, false, true);
        percentToFill_ = add(book, false, true);
        format_set_num_format(percentToFill_, "0.00##");
        dateToFill_ = add(book, false, true);
        format_set_num_format(dateToFill_, "dd.mm.yyyy");
    }

    // The order of steps is required: the sums use row_ after the body, and the request sheet
    // reads plan_.itemRows, which only writeLevel fills.
    WorkbookPlan write()
    {
        for (int c = 0; c <= kColumnI; ++c)
            check(worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), kWidths[c], nullptr));
        // The counted amounts are the sums' helper, not for the bidder's eye.
        lxw_row_col_options hidden{};
        hidden.hidden = 1;
        check(worksheet_set_column_opt(sheet_, kColumnI, kColumnI, kWidths[kColumnI], nullptr, &hidden));
        writeBidderBlock();
        writeRequestBlock();
        const char* headings[] = {"Position-Nr.", "Kurztext", "Menge", "Einheit", "Gruppe", "EP", "GP", "Hinweis"};
        for (int c = 0; c <= kColumnH; ++c)
            text(kHeadlineRow, c, QString::fromUtf8(headings[c]), headline_);
        row_ = kFirstBodyRow;
        // Each item's row starts at 0 and is set by writeItem.
        plan_.itemRows.assign(request_.items.size(), 0);
        writeLevel(request_.tender.boq, {});
        writeSums();
        writeRequestSheet();

        // kHeadlineRow is one-based, so this is its zero-based index: the panes freeze below the
        // headings, and the heading row repeats on every printed page.
        const lxw_row_t headline = lxw_row_t(kHeadlineRow - 1);
        worksheet_freeze_panes(sheet_, headline + 1, 0);
        check(worksheet_repeat_rows(sheet_, headline, headline));
        worksheet_set_landscape(sheet_);
        worksheet_fit_to_pages(sheet_, 1, 0);
        // Protection without a password locks every cell not made unlocked, while resizing columns
        // and rows stays allowed.
        lxw_protection protection{};
        protection.format_columns = 1;
        protection.format_rows = 1;
        worksheet_protect(sheet_, nullptr, &protection);
        // The cursor opens on the bidder's name cell.
        worksheet_set_selection(sheet_, kBidderRow - 1, kColumnB, kBidderRow - 1, kColumnB);
        worksheet_hide(hidden_);
        worksheet_activate(sheet_);
        return plan_;
    }

    void close() { book_.close(); }

private:
    // Every format is aligned to the top; unlocked marks a fill-in cell.
    static lxw_format* add(lxw_workbook* book, bool italic, bool unlocked)
    {
        lxw_format* format = workbook_add_format(book);
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        if (italic)
            format_set_italic(format);
        if (unlocked)
            format_set_unlocked(format);
        return format;
    }

    void check(lxw_error error) { book_.check(error); }

    // Rows are one-based. An empty value writes a blank cell only when a format is given, so empty
    // fill-in cells keep their unlocked format. A text that is too long gets a message naming the
    // row before the generic check.
    void text(int row, int column, const QString& value, lxw_format* format, lxw_worksheet* sheet = nullptr)
    {
        sheet = sheet ? sheet : sheet_;
        if (value.isEmpty()) {
            if (format)
                check(worksheet_write_blank(sheet, lxw_row_t(row - 1), lxw_col_t(column), format));
            return;
        }
        const lxw_error error = worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(column), value.toUtf8().constData(), format);
        if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            book_.fail(QStringLiteral("Der Text in Zeile %1 ist länger, als eine Zelle fassen kann (32767 Zeichen).").arg(row));
        check(error);
    }

    void number(int row, int column, Decimal value, lxw_format* format, lxw_worksheet* sheet = nullptr)
    {
        check(worksheet_write_number(sheet ? sheet : sheet_, lxw_row_t(row - 1), lxw_col_t(column), toDouble(value), format));
    }

    // The computed value is stored as the formula's cached result, so a reader that does not
    // recalculate still sees the amount.
    void formula(int row, int column, const QString& text, Decimal value, lxw_format* format)
    {
        check(
            worksheet_write_formula_num(sheet_, lxw_row_t(row - 1), lxw_col_t(column), text.toUtf8().constData(), format, toDouble(value)));
    }

    // Without values the fill-in cells are written empty but unlocked; with values they are filled
    // in beforehand.
    void writeBidderBlock()
    {
        const WorkbookValues empty;
        const WorkbookValues& v = values_ ? *values_ : empty;
        const struct {
            int row;
            const char* label;
            QString value;
        } lines[] = {{kBidderRow, "Bieter", v.bidder},
                     {kStreetRow, "Straße", v.street},
                     {kPostcodeRow, "PLZ", v.postcode},
                     {kTownRow, "Ort", v.town}};
        for (const auto& line : lines) {
            text(line.row, kColumnA, QString::fromUtf8(line.label), bold_);
            text(line.row, kColumnB, line.value, toFill_);
        }
        text(kBidDateRow, kColumnA, QStringLiteral("Angebotsdatum"), bold_);
        if (v.bidDate.isValid()) {
            // The zeroed struct leaves the time at midnight, so the cell holds only the date.
            lxw_datetime date{};
            date.year = v.bidDate.year();
            date.month = v.bidDate.month();
            date.day = v.bidDate.day();
            check(worksheet_write_datetime(sheet_, kBidDateRow - 1, kColumnB, &date, dateToFill_));
        } else {
            text(kBidDateRow, kColumnB, QString(), dateToFill_);
        }
        text(kDiscountRow, kColumnA, QStringLiteral("Nachlass %"), bold_);
        if (v.discountPercent)
            number(kDiscountRow, kColumnB, *v.discountPercent, percentToFill_);
        else
            text(kDiscountRow, kColumnB, QString(), percentToFill_);
    }

    // These cells have no format, so they stay locked under protection.
    void writeRequestBlock()
    {
        const tender::Header& h = request_.tender.header;
        text(kLvInfoRow, kColumnA, QStringLiteral("Leistungsverzeichnis"), bold_);
        text(kLvInfoRow, kColumnB, h.lvInfo, nullptr);
        text(kProjectRow, kColumnA, QStringLiteral("Projekt"), bold_);
        text(kProjectRow, kColumnB, h.project, nullptr);
        text(kClientRow, kColumnA, QStringLiteral("Auftraggeber"), bold_);
        text(kClientRow, kColumnB, h.client.name, nullptr);
        text(kCurrencyRow, kColumnA, QStringLiteral("Währung"), bold_);
        // The currency code is preferred; the name is used only when the code is empty.
        text(kCurrencyRow, kColumnB, h.currencyCode.isEmpty() ? h.currencyName : h.currencyCode, nullptr);
        text(kVatRow, kColumnA, QStringLiteral("Umsatzsteuer %"), bold_);
        // The VAT sum row's formula refers to this cell as $B$ of kVatRow.
        number(kVatRow, kColumnB, vatPercent(), nullptr);
    }

    // Falls back to 19 when the request states no VAT rate.
    Decimal vatPercent() const
    {
        const std::optional<Decimal>& vat = request_.tender.header.vatPercent;
        return vat ? *vat : Decimal::fromInt(19);
    }

    // The level's children, then (below the root) its sum row. Returns
    // the counted sum of its items.
    Decimal writeLevel(const tender::Level& level, const QStringList& parts)
    {
        // Each part is added with its ordinal as its label.
        tender::CheckedSum sum;
        for (const tender::Level::Entry& entry : level.order) {
            switch (entry.type) {
            case tender::Level::EntryType::Level: {
                const tender::Level& child = level.levels[size_t(entry.index)];
                // Example: parts {"01"} and child part "02" give ordinal "01.02", shown as
                // "01.02." in column A.
                const QStringList childParts = parts + QStringList{child.ordinalPart};
                const QString ordinal = childParts.join(QLatin1Char('.'));
                text(row_, kColumnA, ordinal + QLatin1Char('.'), bold_);
                text(row_, kColumnB, child.title, bold_);
                ++row_;
                const int childFirst = row_;
                const Decimal childSum = writeLevel(child, childParts);
                // The child's Decimal sum also goes into the parent's, so the cached values match
                // the formulas.
                sum.add(childSum, ordinal);
                // trimmed() drops the trailing space when the title is empty, e.g. "Summe 01".
                const QString label = QStringLiteral("Summe %1 %2").arg(ordinal, child.title).trimmed();
                text(row_, kColumnB, label, bold_);
                formula(row_, kColumnG, QStringLiteral("=SUM(%1:%2)").arg(cell(kColumnI, childFirst), cell(kColumnI, row_ - 1)), childSum,
                        boldTotal_);
                ++row_;
                break;
            }
            case tender::Level::EntryType::Item: {
                // Items that do not count return nothing and add nothing to the level's sum.
                const std::optional<Decimal> counted = writeItem(level.items[size_t(entry.index)]);
                if (counted)
                    sum.add(*counted, ordinalOf(level.items[size_t(entry.index)]));
                break;
            }
            case tender::Level::EntryType::Remark:
                writeRemark(level.remarks[size_t(entry.index)]);
                break;
            }
        }
        return sum.value();
    }

    // The running index pairs this item with request_.items, so those must be in the order
    // writeLevel meets them. Without values, or with fewer values than items, the item is left
    // unpriced.
    std::optional<Decimal> writeItem(const tender::Item& item)
    {
        const size_t index = nextItem_++;
        const RequestItem& requested = request_.items[index];
        const WorkbookValues::ItemValue* value = values_ && index < values_->items.size() ? &values_->items[index] : nullptr;
        const bool counts = tender::countsTowardsSum(item);
        const int italic = counts ? 0 : 1;
        const int r = row_++;
        plan_.itemRows[index] = r;

        text(r, kColumnA, ordinalOf(item), text_[italic]);
        const QString code = workbook::kindCode(item.kind());
        const QString shortText = item.shortText.simplified();
        // Column B holds the simplified short text with the kind code after a space; either one
        // alone is used when the other is empty.
        text(r, kColumnB, code.isEmpty() ? shortText : (shortText.isEmpty() ? code : shortText + QLatin1Char(' ') + code), text_[italic]);
        // A lump sum item always shows quantity 1.
        std::optional<Decimal> quantity = item.lumpSum ? std::optional<Decimal>(Decimal::fromInt(1)) : item.quantity;
        // A quantity left to the bidder comes from the values and goes in an unlocked cell. Any
        // other quantity is the request's and stays locked, and a missing one leaves the cell
        // unwritten.
        if (requested.quantityToBeDetermined) {
            quantity = value ? value->quantity : std::nullopt;
            if (quantity)
                number(r, kColumnC, *quantity, quantityToFill_[italic]);
            else
                text(r, kColumnC, QString(), quantityToFill_[italic]);
        } else if (quantity) {
            number(r, kColumnC, *quantity, quantity_[italic]);
        }
        text(r, kColumnD, item.unit, text_[italic]);
        // The group number is shown only for choice items with a positive group.
        if (item.choice != tender::Choice::None && item.alternativeGroup > 0)
            text(r, kColumnE, QString::number(item.alternativeGroup), text_[italic]);

        std::optional<Decimal> total;
        // Not offered puts the marker in F, and G still gets its formula with a cached 0.
        if (value && value->notOffered) {
            text(r, kColumnF, QString::fromLatin1(kNotOffered), price_[italic]);
        } else if (value && value->unitPrice) {
            number(r, kColumnF, *value->unitPrice, price_[italic]);
            // The copy takes the sheet's quantity and the bidder's price, so countedTotal prices
            // what the row shows.
            tender::Item priced = item;
            priced.quantity = quantity;
            priced.unitPrice = value->unitPrice;
            total = tender::countedTotal(priced);
        } else {
            text(r, kColumnF, QString(), price_[italic]);
        }
        // Example: C 12.5 and F 3.999 give ROUND(49.9875,2) = 49.99. The cached value is the
        // counted total, or 0 without a price.
        formula(r, kColumnG, QStringLiteral("=ROUND(%1*%2,2)").arg(cell(kColumnC, r), cell(kColumnF, r)), total.value_or(Decimal()),
                total_[italic]);
        if (!counts) {
            text(r, kColumnH, QString::fromLatin1(kNotInSum), text_[italic]);
            return std::nullopt;
        }
        formula(r, kColumnI, QStringLiteral("=%1").arg(cell(kColumnG, r)), total.value_or(Decimal()), total_[0]);
        for (const QString& paragraph : item.longText) {
            // Non-blank long text paragraphs fill the rows below the item, and each one advances
            // row_.
            if (!paragraph.trimmed().isEmpty())
                text(row_++, kColumnB, paragraph, wrapped_);
        }
        // An unpriced counting item adds 0.
        return total.value_or(Decimal());
    }

    // The outline comes first, then the paragraphs; each non-blank one gets its own row marked "H"
    // in column A.
    void writeRemark(const tender::Remark& remark)
    {
        QStringList paragraphs;
        if (!remark.outline.trimmed().isEmpty())
            paragraphs << remark.outline;
        paragraphs << remark.paragraphs;
        for (const QString& paragraph : paragraphs) {
            if (paragraph.trimmed().isEmpty())
                continue;
            text(row_, kColumnA, QStringLiteral("H"), nullptr);
            text(row_++, kColumnB, paragraph, wrapped_);
        }
    }

    // The net is computed again from the values with the same filter as the body, so its cached
    // result does not depend on the sheet rows.
    void writeSums()
    {
        // The bill's sums, from the counted amounts of every item.
        tender::CheckedSum net;
        if (values_) {
            for (size_t i = 0; i < request_.items.size() && i < values_->items.size(); ++i) {
                const WorkbookValues::ItemValue& value = values_->items[i];
                const tender::Item& item = *request_.items[i].item;
                if (value.notOffered || !value.unitPrice || !tender::countsTowardsSum(item))
                    continue;
                tender::Item priced = item;
                priced.unitPrice = value.unitPrice;
                // Only quantities left to the bidder are replaced; the others stay as the request
                // gives them.
                if (request_.items[i].quantityToBeDetermined)
                    priced.quantity = value.quantity;
                if (const std::optional<Decimal> total = tender::countedTotal(priced))
                    net.add(*total, ordinalOf(item));
            }
        }
        const Decimal hundred = Decimal::fromInt(100);
        const Decimal percent = values_ && values_->discountPercent ? *values_->discountPercent : Decimal();
        // Example: net 1000.00 at 3 % gives -30.00, then 970.00 after the discount, VAT at 19 %
        // gives 184.30 and the gross is 1154.30.
        const Decimal discount = -(net.value() * percent / hundred).rounded(2);
        const Decimal after = net.value() + discount;
        const Decimal vat = (after * vatPercent() / hundred).rounded(2);
        const Decimal gross = after + vat;

        // One empty row, then the five sum rows in a fixed order; plan_ records their rows.
        const int bodyLast = row_ - 1;
        row_ += 1;
        plan_.netRow = row_++;
        plan_.discountRow = row_++;
        plan_.afterDiscountRow = row_++;
        plan_.vatRow = row_++;
        plan_.grossRow = row_++;
        const QString vatText = vatPercent().toShortString(QLatin1Char(','));
        text(plan_.netRow, kColumnB, QStringLiteral("Summe netto"), bold_);
        formula(plan_.netRow, kColumnG, QStringLiteral("=SUM(%1:%2)").arg(cell(kColumnI, kFirstBodyRow), cell(kColumnI, bodyLast)),
                net.value(), boldTotal_);
        text(plan_.discountRow, kColumnB, QStringLiteral("Nachlass"), bold_);
        // The formula reads the bidder's discount cell, so changing that entry changes every sum
        // below it.
        formula(plan_.discountRow, kColumnG,
                QStringLiteral("=-ROUND(%1*%2/100,2)").arg(cell(kColumnG, plan_.netRow), QStringLiteral("$B$%1").arg(kDiscountRow)),
                discount, boldTotal_);
        text(plan_.afterDiscountRow, kColumnB, QStringLiteral("Summe netto nach Nachlass"), bold_);
        formula(plan_.afterDiscountRow, kColumnG,
                QStringLiteral("=%1+%2").arg(cell(kColumnG, plan_.netRow), cell(kColumnG, plan_.discountRow)), after, boldTotal_);
        text(plan_.vatRow, kColumnB, QStringLiteral("USt %1 %").arg(vatText), bold_);
        formula(plan_.vatRow, kColumnG,
                QStringLiteral("=ROUND(%1*%2/100,2)").arg(cell(kColumnG, plan_.afterDiscountRow), QStringLiteral("$B$%1").arg(kVatRow)),
                vat, boldTotal_);
        text(plan_.grossRow, kColumnB, QStringLiteral("Summe brutto"), bold_);
        formula(plan_.grossRow, kColumnG,
                QStringLiteral("=%1+%2").arg(cell(kColumnG, plan_.afterDiscountRow), cell(kColumnG, plan_.vatRow)), gross, boldTotal_);
    }

    // Header lines come first, then an item table whose "Zeile" column comes from plan_.itemRows,
    // which is why this step runs after the body. "ja" marks a quantity left to the bidder.
    void writeRequestSheet()
    {
        const struct {
            const char* label;
            QString value;
        } lines[] = {{"Datei", request_.fileName},
                     {"SHA-256", request_.sha256},
                     {"Phase", QString::number(request_.phase)},
                     {"Format", request_.formatText()},
                     {"Nachkommastellen EP", QString::number(request_.unitPricePlaces)}};
        int r = 1;
        for (const auto& line : lines) {
            text(r, kColumnA, QString::fromUtf8(line.label), nullptr, hidden_);
            text(r, kColumnB, line.value, nullptr, hidden_);
            ++r;
        }
        ++r;
        text(r, kColumnA, QStringLiteral("Position-Nr."), nullptr, hidden_);
        text(r, kColumnB, QStringLiteral("ID"), nullptr, hidden_);
        text(r, kColumnC, QStringLiteral("Zeile"), nullptr, hidden_);
        text(r, kColumnD, QStringLiteral("Menge vom Bieter"), nullptr, hidden_);
        ++r;
        for (size_t i = 0; i < request_.items.size(); ++i, ++r) {
            const RequestItem& item = request_.items[i];
            text(r, kColumnA, ordinalOf(*item.item), nullptr, hidden_);
            text(r, kColumnB, item.id, nullptr, hidden_);
            number(r, kColumnC, Decimal::fromInt(plan_.itemRows[i]), nullptr, hidden_);
            if (item.quantityToBeDetermined)
                text(r, kColumnD, QStringLiteral("ja"), nullptr, hidden_);
        }
    }

    // A reference: the request must outlive the writer.
    const RequestFile& request_;
    const WorkbookValues* values_;
    workbook::XlsxBook book_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_worksheet* hidden_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* headline_ = nullptr;
    lxw_format* wrapped_ = nullptr;
    lxw_format* text_[2] = {};
    lxw_format* quantity_[2] = {};
    lxw_format* quantityToFill_[2] = {};
    lxw_format* price_[2] = {};
    lxw_format* total_[2] = {};
    lxw_format* boldTotal_ = nullptr;
    lxw_format* toFill_ = nullptr;
    lxw_format* percentToFill_ = nullptr;
    lxw_format* dateToFill_ = nullptr;
    WorkbookPlan plan_;
    // The next one-based sheet row to write.
    int row_ = kFirstBodyRow;
    // Index into request_.items of the next item writeItem takes.
    size_t nextItem_ = 0;
};

} // namespace

// The request's folder, with every suffix but the last kept, e.g. "a.b.x83" gives
// "a.b-Angebot.xlsx".
QString defaultWorkbookPath(const QString& requestPath)
{
    const QFileInfo info(requestPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-Angebot.xlsx"));
}

WorkbookPlan writeOfferWorkbook(const RequestFile& request, const QString& target, const WorkbookValues* values)
{
    // The folder is removed on return and on a throw; the guard also ties it to the platform's
    // cleanup.
    FolderRemoval folder{privateFolder()};
    const platform::CleanupGuard onSignal = platform::CleanupGuard::folder(folder.folder);
    const QString path = QDir(folder.folder).filePath(QStringLiteral("angebot.xlsx"));
    WorkbookPlan plan;
    {
        // The inner scope ends the writer before the file is read back.
        platform::CNumbersWhileAlive cNumbers;
        Writer writer(request, path, values);
        plan = writer.write();
        writer.close();
    }
    QFile file(path);
    // A read failure names the target, not the temporary path.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EInOutError(kFailure.arg(target, file.errorString()));
    // The target receives the bytes through SafeFile, which keeps begin, append and commit in that
    // order.
    platform::SafeFile out;
    out.begin(target);
    out.append(file.readAll());
    out.commit();
    return plan;
}

} // namespace offer
