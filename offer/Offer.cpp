/*
 * Builds an Offer from a request and the workbook the bidder filled in. A Builder copies the
 * request's tender, then checks the workbook's identity, reads the bidder block, matches the
 * workbook rows to request items by ordinal number, and prices each item in the copy; every
 * problem becomes a finding. request_.items, rowOf_ and items_ share one index, and items_ is
 * walked depth first from the offer's own bill. The totals are summed only when no error was
 * found, and the findings end up sorted by sheet row.
 */
#include "offer/Offer.h"

#include "offer/OfferWorkbook.h"
#include "tender/Money.h"
#include "workbook/SheetLayout.h"

#include <QHash>

#include <algorithm>

namespace offer {
namespace {

using tender::Decimal;
using tender::Severity;

// Money amounts in findings, with two places and a decimal comma.
QString amountText(Decimal value)
{
    return value.toString(2, QLatin1Char(','));
}

// Quantities and percents in findings, in their short form with a decimal comma.
QString valueText(Decimal value)
{
    return value.toShortString(QLatin1Char(','));
}

class Builder {
public:
    // Holds references only: the request, workbook and options must outlive the builder, and
    // rowOf_ points into the workbook's rows.
    Builder(const RequestFile& request, const FilledWorkbook& workbook, const OfferOptions& options)
        : request_(request), workbook_(workbook), options_(options)
    {
    }

    Offer build()
    {
        offer_.tender = request_.tender;
        tender::Header& header = offer_.tender.header;
        header.phase = 84;
        header.program = QStringLiteral("varnelo-offer");
        offer_.boqId = request_.boqId;
        offer_.categoryIds = request_.categoryIds;
        offer_.unitPricePlaces = request_.unitPricePlaces;
        const size_t count = request_.items.size();
        // One flag per request item, at the item's index.
        offer_.notOffered.assign(count, false);
        offer_.quantityFromBidder.assign(count, false);
        for (const RequestItem& item : request_.items)
            offer_.itemIds.append(item.id);
        // Pointers into the offer's own tender, so pricing changes the offer's items.
        items_ = itemsOf(offer_.tender.boq);

        // The workbook's read findings come first, and the builder's own findings follow them.
        offer_.findings = workbook_.readFindings;
        checkIdentity();
        readBidder();
        matchRows();
        for (size_t i = 0; i < count; ++i)
            priceItem(i);
        // Without allowIncomplete, each unpriced item is already an error, so this summary warning
        // appears only when incomplete offers are allowed.
        if (offer_.unpricedItems > 0 && options_.allowIncomplete)
            add(Severity::Warning, 0,
                QStringLiteral("Das Angebot ist unvollständig: %1 ohne Einheitspreis.")
                    .arg(offer_.unpricedItems == 1 ? QStringLiteral("1 Position")
                                                   : QStringLiteral("%1 Positionen").arg(offer_.unpricedItems)));
        if (!hasError(offer_.findings))
            sum();
        // Findings at row 0 concern the whole workbook and sort first. The sort is stable, so
        // findings on the same row keep the order they were added.
        std::stable_sort(offer_.findings.begin(), offer_.findings.end(),
                         [](const tender::Finding& a, const tender::Finding& b) { return a.sheetRow < b.sheetRow; });
        // The offer is moved out, so one Builder builds only once.
        return std::move(offer_);
    }

private:
    void add(Severity severity, int row, const QString& text)
    {
        tender::Finding finding;
        finding.severity = severity;
        finding.sheetRow = row;
        finding.text = text;
        offer_.findings.push_back(std::move(finding));
    }

    void checkIdentity()
    {
        // A workbook in its own layout names no request; the findings
        // already say how it was read.
        if (workbook_.ownLayout)
            return;
        // A missing hash or a different hash only warns; matching still goes by ordinal number.
        // The hashes are compared ignoring case.
        if (workbook_.requestSha256.isEmpty())
            add(Severity::Warning, 0,
                QStringLiteral("Die Arbeitsmappe nennt ihre Anfrage nicht (Blatt „Anfrage“ fehlt); die Positionen werden nach ihren "
                               "Ordnungszahlen zugeordnet."));
        else if (workbook_.requestSha256.compare(request_.sha256, Qt::CaseInsensitive) != 0)
            add(Severity::Warning, 0,
                QStringLiteral("Die Arbeitsmappe wurde zu einer anderen Fassung der Anfrage angelegt („%1“); die Positionen werden nach "
                               "ihren Ordnungszahlen zugeordnet.")
                    .arg(workbook_.requestFileName));
    }

    void readBidder()
    {
        tender::Header& header = offer_.tender.header;
        // The workbook's name wins; the option's trimmed name only fills an empty bidder cell.
        const QString bidder = workbook_.bidder.isEmpty() ? options_.bidderName.trimmed() : workbook_.bidder;
        // An own-layout workbook has no bidder cell to point at, so its error goes on row 0 and
        // names the command-line option.
        if (bidder.isEmpty() && workbook_.ownLayout)
            add(Severity::Error, 0,
                QStringLiteral(
                    "Die Arbeitsmappe hat keinen Bieterblock; der Name des Bieters fehlt (auf der Kommandozeile: --bieter NAME)."));
        else if (bidder.isEmpty())
            add(Severity::Error, kBidderRow, QStringLiteral("Der Name des Bieters fehlt (Zelle B%1).").arg(kBidderRow));
        // The lengths the GAEB address takes: a name of 60 characters fits
        // record 04 and two name lines of the XML address.
        const struct {
            int row;
            const char* what;
            const QString& value;
            int most;
        } fields[] = {{workbook_.ownLayout ? 0 : kBidderRow, "Der Name des Bieters", bidder, 60},
                      {kStreetRow, "Die Straße", workbook_.street, 40},
                      {kPostcodeRow, "Die PLZ", workbook_.postcode, 20},
                      {kTownRow, "Der Ort", workbook_.town, 40}};
        // Own layout leaves street, postcode and town empty, so for it only the name can exceed
        // its limit; each field over its limit is a separate error.
        for (const auto& field : fields) {
            if (field.value.size() > field.most)
                add(Severity::Error, field.row,
                    QStringLiteral("%1 ist länger als %2 Zeichen, die ein Angebot dafür hat.")
                        .arg(QString::fromUtf8(field.what))
                        .arg(field.most));
        }
        header.bidder.name = bidder;
        header.bidder.address.clear();
        if (!workbook_.street.isEmpty())
            header.bidder.address.append(workbook_.street);
        // Postcode and town share one address line. Trimming drops the joining blank when either
        // is empty, so a town without a postcode gives just the town.
        const QString town = QStringList{workbook_.postcode, workbook_.town}.join(QLatin1Char(' ')).trimmed();
        if (!town.isEmpty())
            header.bidder.address.append(town);

        const FilledCell& date = workbook_.bidDate;
        // A date cell's day wins. Text is tried as dd.MM.yyyy, then with single-digit day and
        // month. Any other kind, such as a plain number cell, sets no date and gives no warning.
        if (date.date.isValid()) {
            header.bidDate = date.date;
        } else if (date.kind == FilledCell::Kind::Text && !date.isEmpty()) {
            header.bidDate = QDate::fromString(date.text.trimmed(), QStringLiteral("dd.MM.yyyy"));
            if (!header.bidDate.isValid())
                header.bidDate = QDate::fromString(date.text.trimmed(), QStringLiteral("d.M.yyyy"));
            if (!header.bidDate.isValid())
                add(Severity::Warning, kBidDateRow,
                    QStringLiteral("Das Angebotsdatum „%1“ ist kein Datum TT.MM.JJJJ; das Angebot nennt keines.").arg(date.text.trimmed()));
        }

        const FilledCell& discount = workbook_.discountPercent;
        if (!discount.isEmpty()) {
            const std::optional<Decimal> percent = cellNumber(discount);
            // Accepted from 0 to 100 inclusive, with at most four places. A rejected discount
            // leaves offer_.discountPercent as it was.
            if (!percent || percent->isNegative() || *percent > Decimal::fromInt(100))
                add(Severity::Error, kDiscountRow,
                    QStringLiteral("Der Nachlass „%1“ ist keine Prozentzahl von 0 bis 100.").arg(discount.text.trimmed()));
            else if (!percent->fitsPlaces(4))
                add(Severity::Error, kDiscountRow,
                    QStringLiteral("Der Nachlass %1 % hat mehr als vier Nachkommastellen; er wird nicht gerundet.")
                        .arg(valueText(*percent)));
            else
                offer_.discountPercent = *percent;
        }
    }

    void matchRows()
    {
        QHash<QString, size_t> byKey;
        // Request items are keyed by their ordinal parts, or by the whole ordinal when they have
        // no parts; workbook ordinals go through the same ordinalKey.
        for (size_t i = 0; i < request_.items.size(); ++i)
            byKey.insert(ordinalKey(request_.items[i].item->ordinalParts.isEmpty() ? QStringList{ordinalOf(*request_.items[i].item)}
                                                                                   : request_.items[i].item->ordinalParts),
                         i);
        rowOf_.assign(request_.items.size(), nullptr);
        // last is the highest request index matched so far. Rows matching indexes 0, 2, 1 flag the
        // third row, since 1 < 2, and last stays 2.
        long long last = -1;
        for (const FilledRow& row : workbook_.rows) {
            const auto found = byKey.constFind(ordinalKey(row.ordinal));
            if (found == byKey.constEnd()) {
                add(Severity::Error, row.sheetRow,
                    QStringLiteral("Position %1: die Anfrage hat keine Position dieser Ordnungszahl (Zeile hinzugefügt oder umnummeriert).")
                        .arg(row.ordinal));
                // Unknown rows are left out. For a duplicate, the first row of an ordinal keeps
                // the item and later ones are left out too.
                continue;
            }
            const size_t index = *found;
            if (rowOf_[index]) {
                add(Severity::Error, row.sheetRow,
                    QStringLiteral("Position %1 steht zweimal in der Arbeitsmappe (auch in Zeile %2).")
                        .arg(row.ordinal)
                        .arg(rowOf_[index]->sheetRow));
                continue;
            }
            // The prepared workbook keeps the request's order; a sheet of
            // its own is matched by ordinal number alone.
            if (static_cast<long long>(index) < last && !workbook_.ownLayout)
                add(Severity::Error, row.sheetRow,
                    QStringLiteral("Position %1 steht nicht an ihrem Platz in der Anfrage (Zeilen verschoben oder umnummeriert).")
                        .arg(row.ordinal));
            // A row out of place is still matched and priced; only the finding marks it.
            last = std::max(last, static_cast<long long>(index));
            rowOf_[index] = &row;
        }
        for (size_t i = 0; i < request_.items.size(); ++i) {
            // Each item that no row matched gets an error at row 0, and priceItem then skips it.
            if (!rowOf_[i])
                add(Severity::Error, 0,
                    QStringLiteral("Position %1 der Anfrage fehlt in der Arbeitsmappe (Zeile entfernt oder umnummeriert).")
                        .arg(ordinalOf(*request_.items[i].item)));
        }
    }

    static QString expectedText(const tender::Item& item)
    {
        // The prepared workbook's text cell holds the short text followed by the kind code, or
        // either one alone when the other is empty.
        const QString code = workbook::kindCode(item.kind());
        const QString shortText = item.shortText.simplified();
        return code.isEmpty() ? shortText : (shortText.isEmpty() ? code : shortText + QLatin1Char(' ') + code);
    }

    void priceItem(size_t index)
    {
        const FilledRow* row = rowOf_[index];
        tender::Item& item = *items_[index];
        const RequestItem& requested = request_.items[index];
        const QString ordinal = ordinalOf(*requested.item);
        // No row: matchRows has already reported it, and the item is left untouched.
        if (!row)
            return;
        const int r = row->sheetRow;
        const FilledColumns& columns = workbook_.columns;
        const QString expected = workbook_.ownLayout ? requested.item->shortText.simplified() : expectedText(*requested.item);
        // A changed short text only warns, and only where the workbook has a text column.
        if (!columns.text.isEmpty() && row->text.simplified() != expected)
            add(Severity::Warning, r,
                QStringLiteral("Position %1: der Kurztext wurde geändert; das Angebot enthält keine Texte, es gilt der Text der Anfrage.")
                    .arg(ordinal));

        // The quantity: the bidder's where the request leaves it open,
        // else the request's, which the sheet must show unchanged.
        if (requested.quantityToBeDetermined) {
            // Set before the quantity is checked, so the flag holds even when the bidder's
            // quantity is rejected.
            offer_.quantityFromBidder[index] = true;
            if (!row->quantity.isEmpty()) {
                const std::optional<Decimal> quantity = cellNumber(row->quantity);
                // Negative values and values with more than three places are refused. The method
                // then returns, so the item gets no price either.
                if (!quantity || quantity->isNegative() || !quantity->fitsPlaces(3)) {
                    add(Severity::Error, r,
                        QStringLiteral("Position %1: die Menge „%2“ ist keine Zahl mit höchstens drei Nachkommastellen.")
                            .arg(ordinal, row->quantity.text));
                    return;
                }
                item.quantity = quantity;
            } else {
                // An empty cell clears the quantity; a price for the item is then refused further
                // down.
                item.quantity.reset();
            }
        } else if (!columns.quantity.isEmpty()) {
            // A lump-sum item must show 1; any other item must show the request's quantity. An
            // empty cell matches only when the request has no quantity.
            const std::optional<Decimal> expected = item.lumpSum ? std::optional<Decimal>(Decimal::fromInt(1)) : item.quantity;
            const std::optional<Decimal> shown = row->quantity.isEmpty() ? std::nullopt : cellNumber(row->quantity);
            // The second test catches non-numeric text when the request has no quantity, since
            // both sides are then nullopt.
            if (shown != expected || (!row->quantity.isEmpty() && !shown))
                add(Severity::Error, r,
                    QStringLiteral("Position %1: die Menge wurde geändert (%2 statt %3); die Menge der Anfrage ist fest.")
                        .arg(ordinal, row->quantity.isEmpty() ? QStringLiteral("leer") : row->quantity.text,
                             expected ? valueText(*expected) : QStringLiteral("keine")));
        }

        const FilledCell& price = row->unitPrice;
        // The not-offered text, in any letter case and spacing, marks the item and clears its
        // price and total before the empty check can count it as unpriced.
        if (price.kind == FilledCell::Kind::Text && price.text.simplified().compare(QLatin1String(kNotOffered), Qt::CaseInsensitive) == 0) {
            offer_.notOffered[index] = true;
            item.unitPrice.reset();
            item.total.reset();
            return;
        }
        if (price.isEmpty()) {
            // Counted in both modes; allowIncomplete only turns the error into a warning.
            ++offer_.unpricedItems;
            add(options_.allowIncomplete ? Severity::Warning : Severity::Error, r,
                QStringLiteral("Position %1 hat keinen Einheitspreis.").arg(ordinal));
            return;
        }
        const std::optional<Decimal> unitPrice = cellNumber(price);
        if (!unitPrice) {
            add(Severity::Error, r,
                QStringLiteral("Position %1: „%2“ in Spalte %3 ist kein Einheitspreis (eine Zahl oder „%4“).")
                    .arg(ordinal, price.text, columns.unitPrice, QString::fromLatin1(kNotOffered)));
            return;
        }
        // The request's number of places is the limit; a price with more places is refused, not
        // rounded.
        if (!unitPrice->fitsPlaces(request_.unitPricePlaces)) {
            add(Severity::Error, r,
                QStringLiteral("Position %1: der Einheitspreis %2 hat mehr als %3 Nachkommastellen, die die Anfrage zulässt; er wird nicht "
                               "gerundet.")
                    .arg(ordinal, valueText(*unitPrice))
                    .arg(request_.unitPricePlaces));
            return;
        }
        // Negative and zero prices are kept, with a warning.
        if (unitPrice->isNegative())
            add(Severity::Warning, r,
                QStringLiteral("Position %1: der Einheitspreis %2 ist negativ.").arg(ordinal, amountText(*unitPrice)));
        else if (unitPrice->isZero())
            add(Severity::Warning, r, QStringLiteral("Position %1: der Einheitspreis ist 0,00.").arg(ordinal));
        // A bidder-determined quantity left empty refuses the price, after the price itself has
        // passed its checks.
        if (requested.quantityToBeDetermined && !item.quantity) {
            add(Severity::Error, r,
                QStringLiteral("Position %1: die Menge, die die Anfrage dem Bieter überlässt, fehlt (Spalte %2).")
                    .arg(ordinal, columns.quantity.isEmpty() ? QStringLiteral("Menge") : columns.quantity));
            return;
        }
        item.unitPrice = unitPrice;
        // If countedTotal overflows, the price is reset again, so the item stays unpriced.
        try {
            item.total = tender::countedTotal(item);
        } catch (const tender::MoneyOverflow& overflow) {
            add(Severity::Error, r, overflow.text());
            item.unitPrice.reset();
            return;
        }
        // A formula without a cached result is not compared. Otherwise the shown total, rounded to
        // two places, must equal the computed one, or a warning names the computed amount.
        if (!columns.total.isEmpty() && row->total.kind != FilledCell::Kind::Unknown) {
            const std::optional<Decimal> shown = cellNumber(row->total);
            if (!shown || shown->rounded(2) != *item.total)
                add(Severity::Warning, r,
                    QStringLiteral("Position %1: der Gesamtbetrag in Spalte %2 (%3) ist nicht Menge × Einheitspreis; es gilt %4.")
                        .arg(ordinal, columns.total, row->total.isEmpty() ? QStringLiteral("leer") : row->total.text,
                             amountText(*item.total)));
        }
    }

    // The totals of every level and of the bill.
    Decimal sumLevel(tender::Level& level, const QString& what)
    {
        // Only items with a total that countsTowardsSum accepts are added. Each child level adds
        // its own sum under a label such as "Summe 1.2", built from the ordinal parts along the
        // path.
        tender::CheckedSum sum;
        for (const tender::Level::Entry& entry : level.order) {
            if (entry.type == tender::Level::EntryType::Item) {
                const tender::Item& item = level.items[size_t(entry.index)];
                if (item.total && tender::countsTowardsSum(item))
                    sum.add(*item.total, ordinalOf(item));
            } else if (entry.type == tender::Level::EntryType::Level) {
                tender::Level& child = level.levels[size_t(entry.index)];
                const QString name = what.isEmpty() ? child.ordinalPart : what + QLatin1Char('.') + child.ordinalPart;
                sum.add(sumLevel(child, name), QStringLiteral("Summe %1").arg(name));
            }
        }
        // The root, called with an empty name, keeps no total of its own; sum stores its total as
        // offer_.net.
        if (!what.isEmpty())
            level.total = sum.value();
        return sum.value();
    }

    void sum()
    {
        try {
            offer_.net = sumLevel(offer_.tender.boq, QString());
            const Decimal hundred = Decimal::fromInt(100);
            // Worked example: a net of 1000.00 with 2.5 % gives a discount of 25.00, leaving
            // 975.00. With no rate in the header, 19 % applies: 975.00 × 19 / 100 = 185.25 VAT,
            // for a gross of 1160.25. The discount and the VAT are each rounded to two places.
            const std::optional<Decimal> discount = tender::checkedProduct(offer_.net, offer_.discountPercent);
            if (!discount)
                throw tender::MoneyOverflow(QStringLiteral("Nachlass: Betrag außerhalb des Zahlenbereichs"));
            offer_.discount = (*discount / hundred).rounded(2);
            offer_.netAfterDiscount = offer_.net - offer_.discount;
            const std::optional<Decimal>& rate = offer_.tender.header.vatPercent;
            offer_.vatPercent = rate ? *rate : Decimal::fromInt(19);
            const std::optional<Decimal> vat = tender::checkedProduct(offer_.netAfterDiscount, offer_.vatPercent);
            if (!vat)
                throw tender::MoneyOverflow(QStringLiteral("Umsatzsteuer: Betrag außerhalb des Zahlenbereichs"));
            offer_.vat = (*vat / hundred).rounded(2);
            tender::CheckedSum gross;
            gross.add(offer_.netAfterDiscount, QStringLiteral("Summe brutto"));
            gross.add(offer_.vat, QStringLiteral("Summe brutto"));
            offer_.gross = gross.value();
        } catch (const tender::MoneyOverflow& overflow) {
            add(Severity::Error, 0, overflow.text());
            return;
        }
        tender::OfferTotals& totals = offer_.tender.offer;
        totals.net = offer_.net;
        // A zero discount is not written into the tender's totals.
        if (!offer_.discountPercent.isZero())
            totals.discountPercent = offer_.discountPercent;
        totals.netAfterDiscount = offer_.netAfterDiscount;
        totals.vatAmount = offer_.vat;
        totals.gross = offer_.gross;
        offer_.tender.header.vatPercent = offer_.vatPercent;
    }

    const RequestFile& request_;
    const FilledWorkbook& workbook_;
    const OfferOptions& options_;
    Offer offer_;
    // Indexed like request_.items; rowOf_ holds each item's matched workbook row, or nullptr.
    std::vector<tender::Item*> items_;
    std::vector<const FilledRow*> rowOf_;
};

// Depth first in the order the levels list their entries, which gives items_ its index.
void collect(tender::Level& level, std::vector<tender::Item*>& items)
{
    for (const tender::Level::Entry& entry : level.order) {
        if (entry.type == tender::Level::EntryType::Item)
            items.push_back(&level.items[size_t(entry.index)]);
        else if (entry.type == tender::Level::EntryType::Level)
            collect(level.levels[size_t(entry.index)], items);
    }
}

} // namespace

std::vector<tender::Item*> itemsOf(tender::Level& root)
{
    std::vector<tender::Item*> items;
    collect(root, items);
    return items;
}

bool hasError(const tender::Findings& findings)
{
    // Only Error findings count; warnings do not.
    return std::any_of(findings.begin(), findings.end(), [](const tender::Finding& f) { return f.severity == tender::Severity::Error; });
}

Offer buildOffer(const RequestFile& request, const FilledWorkbook& workbook, const OfferOptions& options)
{
    // A fresh Builder for each call.
    return Builder(request, workbook, options).build();
}

} // namespace offer
