/*
 * Compares priced offers against a request's bill of quantities, item by item and in totals.
 * BillWalk flattens the request into items, levels and display rows, with index lists saying which
 * items and sublevels each sum holds. OfferMatch then pairs each offer's items with the request's
 * by matchKey, fills that offer's price column and records findings. addTotals sums levels from
 * the deepest up, applies discount and VAT, and rank orders offers by gross total. addPriceRange
 * works out each item's lowest, highest and mean unit price, and nameBidders makes bidder names
 * distinct and attaches them to findings. compareOffers runs these steps in that order; a money
 * overflow or an offer sharing no item with the request ends the whole comparison with an
 * EConvertError.
 */
#include "compare/Comparison.h"

#include "platform/CountText.h"
#include "platform/Errors.h"
#include "tender/Money.h"
#include "tender/RoundedQuotient.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>
#include <tuple>

namespace compare {
namespace {

using tender::roundedQuotient;

// Used only by sameShortText to recognise a text cut to this length.
constexpr int kGaeb90ShortTextWidth = 70;

// Prefers the item's stored ordinal parts and otherwise splits `ordinal` at points. Blank parts
// are dropped, so "01..0010 " gives ["01", "0010"].
QStringList ordinalParts(const tender::Item& item)
{
    QStringList parts;
    const QStringList given = item.ordinalParts.isEmpty() ? item.ordinal.split(QLatin1Char('.')) : item.ordinalParts;
    for (const QString& part : given) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts << trimmed;
    }
    return parts;
}

bool allDigits(const QString& text)
{
    // An empty string is not all digits, so matchKey leaves empty parts untouched.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString simplified(const QString& text)
{
    return text.simplified();
}

// Whether two short texts say the same. GAEB 90 holds at most 70
// characters of a short text, cut at a word, so a longer text and its
// beginning as a GAEB 90 file carries it are the same text.
bool sameShortText(const QString& a, const QString& b, bool eitherIsGaeb90)
{
    const QString x = simplified(a);
    const QString y = simplified(b);
    if (x == y)
        return true;
    if (!eitherIsGaeb90)
        return false;
    const QString& shorter = x.size() < y.size() ? x : y;
    const QString& longer = x.size() < y.size() ? y : x;
    // Texts are compared after collapsing whitespace. With GAEB 90 involved, an 85-character text
    // matches its first 70 characters. A longer text of 70 characters or fewer must match exactly,
    // and an empty text matches nothing.
    return longer.size() > kGaeb90ShortTextWidth && !shorter.isEmpty() && longer.startsWith(shorter);
}

bool isGaeb90(const tender::Tender& t)
{
    return t.header.source == tender::SourceFormat::Gaeb90;
}

// The bounds of Decimal's millionths, used to reject results that do not fit.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
const Decimal kHundred = Decimal::fromInt(100);

// Millionths as a Decimal; nullopt outside its range.
std::optional<Decimal> fromMillionths(__int128 units)
{
    // The range is symmetric, so the lowest int64 value itself is refused too.
    if (units > kMost || units < -__int128(kMost))
        return std::nullopt;
    return Decimal::fromMillionths(std::int64_t(units));
}

// `percent` % of `amount`, half up to the cent, worked out exactly (no
// intermediate rounding); nullopt where it leaves the range.
std::optional<Decimal> percentOf(Decimal amount, Decimal percent)
{
    // In cents: (a / 10^6) × (p / 10^6) / 100 × 100 = a × p / 10^12.
    const __int128 cents = roundedQuotient(__int128(amount.millionths()) * percent.millionths(), __int128(1'000'000'000'000));
    // Cents times 10^4 gives millionths again. Example: amount 1000 (10^9 millionths) at 19 %
    // (19·10^6): the product 1.9·10^16 divided by 10^12 gives 19000 cents, that is 190,00.
    return fromMillionths(cents * (Decimal::kScale / 100));
}

// a / b rounded half away from zero to six places; nullopt where b is
// zero or the quotient leaves the range.
std::optional<Decimal> checkedQuotient(Decimal a, Decimal b)
{
    if (b.isZero())
        return std::nullopt;
    // The dividend is scaled by 10^6 so the quotient comes out in millionths, and the sign is
    // moved onto it so the divisor stays positive. Example: 1.5 / 3 gives 1.5·10^12 / 3·10^6 =
    // 500000 millionths, that is 0,5.
    __int128 n = __int128(a.millionths()) * Decimal::kScale;
    __int128 d = b.millionths();
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return fromMillionths(roundedQuotient(n, d));
}

// The value rounded half up to the cent; MoneyOverflow naming `what`
// where rounding steps past the range.
Decimal toCents(Decimal value, const QString& what)
{
    // Millionths divided by 10^4 gives cents. Example: 12,345 is 12345000 millionths, which
    // divided by 10000 is 1234.5; rounded half up that is 1235 cents, so 12,35.
    const __int128 cents = roundedQuotient(value.millionths(), Decimal::kScale / 100);
    const std::optional<Decimal> rounded = fromMillionths(cents * (Decimal::kScale / 100));
    if (!rounded)
        throw tender::MoneyOverflow(QStringLiteral("%1: %2 liegt außerhalb des Zahlenbereichs").arg(what, formatNumber(value)));
    return *rounded;
}

// a - b; MoneyOverflow naming `what` and both values outside the range.
Decimal checkedDifference(Decimal a, Decimal b, const QString& what)
{
    // The difference is computed as a checked sum with the negated subtrahend.
    const std::optional<Decimal> difference = tender::checkedSum(a, -b);
    if (!difference)
        throw tender::MoneyOverflow(
            QStringLiteral("%1: %2 - %3 liegt außerhalb des Zahlenbereichs").arg(what, formatNumber(a), formatNumber(b)));
    return *difference;
}

// "-1234567,50" with its whole part grouped by points: "-1.234.567,50".
QString grouped(const QString& plain)
{
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = plain.mid(negative ? 1 : 0);
    const qsizetype comma = digits.indexOf(QLatin1Char(','));
    QString whole = comma < 0 ? digits : digits.left(comma);
    // Points are inserted from the right, every three digits. Example: "1234567" gets a point at 4
    // ("1234.567") and then at 1 ("1.234.567").
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + whole + (comma < 0 ? QString() : digits.mid(comma));
}

// A unit price with two places, or as many as it has beyond them: "1.234,50", "12,345".
QString formatPrice(Decimal price)
{
    // A price like 12,5 shows as "12,50", while 12,345 keeps all three places.
    return grouped(price.fitsPlaces(2) ? price.toString(2, QLatin1Char(',')) : price.toShortString(QLatin1Char(',')));
}

QString quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(text);
}

QString bidderName(const OfferInput& offer)
{
    const QString name = offer.tender.header.bidder.name.simplified();
    // A blank bidder name falls back to the offer's file name without its directory.
    return name.isEmpty() ? QFileInfo(offer.fileName).fileName() : name;
}

// The request's bill flattened into items, levels and rows.
class BillWalk {
public:
    // Writes into the comparison's items, levels and rows as it walks.
    explicit BillWalk(Comparison& out) : out_(out) {}

    // Walks depth first in the level's own order. Each item gets the next index in `out_.items`,
    // and the level's rows enclose its children between a start and an end row. `sum` collects
    // only the direct counted items and the direct child levels; deeper items reach it through
    // their level's total.
    void walk(const tender::Level& level, SumParts& sum, QString ordinalPrefix, int depth)
    {
        for (const tender::Level::Entry& entry : level.order) {
            if (entry.type == tender::Level::EntryType::Item) {
                const tender::Item& source = level.items[size_t(entry.index)];
                ComparedItem item;
                item.ordinal = displayOrdinal(source);
                item.shortText = source.shortText;
                item.quantity = source.quantity;
                item.unit = source.unit;
                item.kind = source.kind();
                item.choice = source.choice;
                item.provision = source.provision;
                item.lumpSum = source.lumpSum;
                // Only counted items enter a sum; alternatives and similar items are listed with
                // prices but stay outside every total.
                item.counted = tender::countsTowardsSum(source);
                const int index = int(out_.items.size());
                out_.items.push_back(std::move(item));
                // Kept parallel to `out_.items`: OfferMatch reads the request item of compared
                // item i at the same index i.
                requestItems.push_back(&source);
                out_.rows.push_back({Row::Type::Item, index});
                if (out_.items.back().counted)
                    sum.items.push_back(index);
            } else if (entry.type == tender::Level::EntryType::Level) {
                const tender::Level& child = level.levels[size_t(entry.index)];
                const int index = int(out_.levels.size());
                ComparedLevel compared;
                const QString part = child.ordinalPart.trimmed();
                // Ordinals are built from the parents, for example prefix "01" and part "02" give
                // "01.02"; a top-level part stands alone.
                compared.ordinal = ordinalPrefix.isEmpty() ? part : ordinalPrefix + QLatin1Char('.') + part;
                compared.title = child.title;
                compared.depth = depth;
                out_.levels.push_back(compared);
                out_.rows.push_back({Row::Type::LevelStart, index});
                SumParts childSum;
                // By value: the list of levels grows below.
                walk(child, childSum, out_.levels[size_t(index)].ordinal, depth + 1);
                // The level is addressed by index again because the recursive walk may have
                // reallocated `out_.levels`.
                out_.levels[size_t(index)].parts = std::move(childSum);
                out_.rows.push_back({Row::Type::LevelEnd, index});
                // The parent sums this level through its total, not through its items.
                sum.levels.push_back(index);
            }
        }
    }

    // Pointers into the request's tender, so that tender must outlive the matching.
    std::vector<const tender::Item*> requestItems;

private:
    Comparison& out_;
};

// The offer's items by their key, in the offer's order.
struct OfferIndex {
    // Every offer item in the order forEachItem visits them; the positions are the values stored
    // in `byKey` and `duplicates`.
    std::vector<const tender::Item*> items;
    QHash<QString, int> byKey; // first item of each key
    QSet<int> duplicates;      // later items of a key already seen
};

// Indexes each offer item under its matchKey. Only the first item of a key can be matched; later
// ones with the same key are only marked as duplicates.
OfferIndex indexOffer(const tender::Tender& offer)
{
    OfferIndex index;
    tender::forEachItem(offer.boq, [&](const tender::Item& item, const std::vector<const tender::Level*>&) {
        const int position = int(index.items.size());
        index.items.push_back(&item);
        const QString key = matchKey(item);
        if (index.byKey.contains(key))
            index.duplicates.insert(position);
        else
            index.byKey.insert(key, position);
    });
    return index;
}

// What an item the request does not have holds in the offer: its short
// text, quantity and unit, unit price and total, as far as it gives them.
QString offeredContent(const tender::Item& item)
{
    QStringList parts;
    const QString text = item.shortText.simplified();
    if (!text.isEmpty())
        parts << quoted(text);
    const QString unit = item.unit.trimmed();
    if (item.quantity)
        parts << (unit.isEmpty() ? formatNumber(*item.quantity) : QStringLiteral("%1 %2").arg(formatNumber(*item.quantity), unit));
    else if (!unit.isEmpty())
        parts << QStringLiteral("Einheit %1").arg(quoted(unit));
    if (item.unitPrice)
        parts << QStringLiteral("Einheitspreis %1").arg(formatPrice(*item.unitPrice));
    if (item.total)
        parts << QStringLiteral("Gesamtbetrag %1").arg(formatMoney(*item.total));
    if (parts.isEmpty())
        return QStringLiteral("im Angebot ohne Text, Menge und Preis");
    return QStringLiteral("im Angebot: ") + parts.join(QStringLiteral(", "));
}

// An item's total as it counts: its quantity × its unit price, half up to
// the cent (a lump sum's is its price); MoneyOverflow naming the item and
// both values where it leaves the range.
Decimal countedTotal(const QString& ordinal, std::optional<Decimal> quantity, Decimal unitPrice, bool lumpSum)
{
    tender::Item counted;
    counted.ordinal = ordinal;
    counted.quantity = quantity;
    counted.unitPrice = unitPrice;
    counted.lumpSum = lumpSum;
    return *tender::countedTotal(counted);
}

// Compares one offer with the request: fills the offer's column of every
// item and reports what differs.
class OfferMatch {
public:
    // Keeps references to the comparison, the request items and the offer, so all of them must
    // outlive the match.
    OfferMatch(Comparison& out, const std::vector<const tender::Item*>& requestItems, int offerNumber, const OfferInput& offer,
               bool requestIsGaeb90)
        : out_(out), requestItems_(requestItems), offerNumber_(offerNumber), offer_(offer), requestIsGaeb90_(requestIsGaeb90)
    {
    }

    // How many items of the request the offer holds.
    int run()
    {
        const OfferIndex index = indexOffer(offer_.tender);
        std::vector<bool> used(index.items.size(), false);
        int matched = 0;
        // The request order drives the loop, and each item's price slot for this offer was sized
        // by compareOffers.
        for (size_t i = 0; i < out_.items.size(); ++i) {
            ComparedItem& item = out_.items[i];
            ItemPrice& price = item.prices[size_t(offerNumber_)];
            // Keys are compared without leading zeros, so the request's "01.0010" finds the
            // offer's "1.10".
            const auto found = index.byKey.constFind(matchKey(*requestItems_[i]));
            if (found == index.byKey.constEnd()) {
                report(item.ordinal, QStringLiteral("fehlt im Angebot"));
                // An item outside every sum leaves the totals whole.
                if (item.counted)
                    incomplete_ = true;
                continue;
            }
            ++matched;
            // Marks the offer item as taken, so the second loop does not report it as extra.
            used[size_t(*found)] = true;
            matchItem(*requestItems_[i], *index.items[size_t(*found)], item, price);
        }
        // Each offer item is either a duplicate, matched, or extra; duplicates are reported as
        // such even when their key matched.
        for (size_t i = 0; i < index.items.size(); ++i) {
            const tender::Item& extra = *index.items[i];
            if (index.duplicates.contains(int(i)))
                report(displayOrdinal(extra), QStringLiteral("mehrfach im Angebot; gezählt ist die erste Angabe"));
            else if (!used[i])
                report(displayOrdinal(extra), QStringLiteral("nicht in der Anfrage (%1); nicht gezählt").arg(offeredContent(extra)));
        }
        // compareOffers treats zero matched items as an offer for another tender.
        return matched;
    }

    bool incomplete() const { return incomplete_; }

private:
    // The bidder is left empty here; nameBidders fills it in once names are made distinct.
    void report(const QString& ordinal, const QString& text) { out_.findings.push_back({offerNumber_, QString(), ordinal, text}); }

    // Records the offer's price, then reports quantity, unit and short-text differences only where
    // the offer states them. An item without a price ends the match there; otherwise the counted
    // total is worked out from the request's quantity and checked against the offer's stated
    // total.
    void matchItem(const tender::Item& request, const tender::Item& offered, ComparedItem& item, ItemPrice& price)
    {
        price.inOffer = true;
        price.unitPrice = offered.unitPrice;
        price.statedTotal = offered.total;
        // A difference counts only when both files give a quantity.
        if (offered.quantity && request.quantity && *offered.quantity != *request.quantity)
            report(item.ordinal, QStringLiteral("Menge im Angebot %1, in der Anfrage %2; gerechnet mit der Menge der Anfrage")
                                     .arg(formatNumber(*offered.quantity), formatNumber(*request.quantity)));
        // An offer with a blank unit raises no finding.
        if (!offered.unit.trimmed().isEmpty() && offered.unit.trimmed() != request.unit.trimmed())
            report(item.ordinal, QStringLiteral("Einheit im Angebot %1, in der Anfrage %2")
                                     .arg(quoted(offered.unit.trimmed()), quoted(request.unit.trimmed())));
        if (!offered.shortText.trimmed().isEmpty() &&
            !sameShortText(offered.shortText, request.shortText, requestIsGaeb90_ || isGaeb90(offer_.tender)))
            report(item.ordinal, QStringLiteral("Kurztext im Angebot %1, in der Anfrage %2")
                                     .arg(quoted(offered.shortText.simplified()), quoted(request.shortText.simplified())));
        // An item marked as not offered counts as missing even when it carries a price.
        if (!offered.unitPrice || offered.notOffered) {
            // An alternative or a contingency without total may be left
            // out by the bidder: the totals stay whole.
            if (item.counted) {
                report(item.ordinal, QStringLiteral("nicht ausgepreist"));
                incomplete_ = true;
            } else {
                report(item.ordinal, QStringLiteral("nicht angeboten"));
            }
            return;
        }
        // A credit can be meant (a deduction item), so it counts as given.
        if (offered.unitPrice->isNegative())
            report(item.ordinal, QStringLiteral("negativer Einheitspreis %1; gezählt wie angeboten").arg(formatPrice(*offered.unitPrice)));
        // The unit price counts: the total is worked out from the request's quantity.
        price.quantity = request.quantity.value_or(offered.quantity.value_or(Decimal::fromInt(1)));
        // Whether it is a lump sum is decided by the request alone for the counted total.
        price.total = countedTotal(item.ordinal, price.quantity, *offered.unitPrice, request.lumpSum);
        if (offered.total) {
            // Checked against the offer's own quantity, so that a quantity
            // that differs is one finding, not two.
            const Decimal own = countedTotal(item.ordinal, offered.quantity ? offered.quantity : request.quantity, *offered.unitPrice,
                                             request.lumpSum || offered.lumpSum);
            // The stated total is rounded to the cent before comparing, so 59,999 equals 60,00.
            if (toCents(*offered.total, item.ordinal) != own) {
                price.miscalculated = true;
                report(item.ordinal, QStringLiteral("Rechenfehler: Gesamtbetrag im Angebot %1, Menge × Einheitspreis %2; es gilt der "
                                                    "Einheitspreis")
                                         .arg(formatMoney(*offered.total), formatMoney(own)));
            }
        }
    }

    Comparison& out_;
    const std::vector<const tender::Item*>& requestItems_;
    int offerNumber_;
    const OfferInput& offer_;
    bool requestIsGaeb90_;
    bool incomplete_ = false;
};

// Adds the totals of the direct items and direct child levels for one offer. Each addend is
// labelled by its ordinal or "Summe" with the level's ordinal for CheckedSum.
Decimal sumFor(const Comparison& c, const SumParts& parts, size_t offer)
{
    tender::CheckedSum sum;
    for (int item : parts.items)
        sum.add(c.items[size_t(item)].prices[offer].total, c.items[size_t(item)].ordinal);
    for (int level : parts.levels)
        sum.add(c.levels[size_t(level)].totals[offer], QStringLiteral("Summe %1").arg(c.levels[size_t(level)].ordinal));
    return sum.value();
}

// The rate every offer is compared at, and where it comes from.
struct VatRate {
    // Request means the request states a rate, Offers the most common rate among the offers,
    // Default neither.
    enum class Source { Request, Offers, Default };
    Decimal percent;
    Source source = Source::Default;
};

// The request's rate; without one, the rate most offers state (of equally
// many, the one stated first); without any, the default.
VatRate comparedVatRate(const tender::Header& request, const std::vector<OfferInput>& offers)
{
    if (request.vatPercent)
        return {*request.vatPercent, VatRate::Source::Request};
    std::vector<std::pair<Decimal, int>> stated;
    for (const OfferInput& offer : offers) {
        const std::optional<Decimal>& rate = offer.tender.header.vatPercent;
        if (!rate)
            continue;
        auto seen = std::find_if(stated.begin(), stated.end(), [&](const auto& entry) { return entry.first == *rate; });
        if (seen == stated.end())
            stated.emplace_back(*rate, 1);
        else
            ++seen->second;
    }
    if (stated.empty())
        return {kDefaultVatPercent, VatRate::Source::Default};
    auto most = stated.begin();
    for (auto entry = stated.begin(); entry != stated.end(); ++entry) {
        // Strictly greater, so on a tie the earlier entry is kept.
        if (entry->second > most->second)
            most = entry;
    }
    return {most->first, VatRate::Source::Offers};
}

// The offer's totals from its item totals down to the gross total, with
// the findings on its discount and VAT rate.
void addTotals(Comparison& c, size_t o, const OfferInput& input, const VatRate& rate)
{
    // Children stand after their parents in `levels`, so the last level is
    // totalled first.
    for (auto level = c.levels.rbegin(); level != c.levels.rend(); ++level)
        level->totals[o] = sumFor(c, level->parts, o);
    OfferResult& result = c.offers[o];
    const auto report = [&](const QString& text) { c.findings.push_back({int(o), QString(), QString(), text}); };
    const tender::OfferTotals& stated = input.tender.offer;
    result.net = sumFor(c, c.root, o);
    // A stated percentage is used in preference to an amount when both are given.
    if (stated.discountPercent) {
        const Decimal percent = *stated.discountPercent;
        // Only 0 to 100 % inclusive is applied; anything else is reported and nothing is deducted.
        if (percent.isNegative() || percent > kHundred) {
            result.discountNotApplied =
                QStringLiteral("Nachlass %1 % liegt nicht zwischen 0 und 100 %; nicht abgezogen").arg(formatNumber(percent));
        } else {
            result.discountPercent = percent;
            const std::optional<Decimal> discount = percentOf(result.net, percent);
            if (!discount)
                throw tender::MoneyOverflow(QStringLiteral("Nachlass: %1 % von %2 liegt außerhalb des Zahlenbereichs")
                                                .arg(formatNumber(percent), formatMoney(result.net)));
            result.discount = *discount;
        }
    } else if (stated.discountAmount) {
        // Files differ in the sign they give a discount; it is always taken off.
        const Decimal given = toCents(*stated.discountAmount, QStringLiteral("Nachlass"));
        const Decimal amount = given.isNegative() ? -given : given;
        // A zero amount is never refused, even where the net total is negative.
        if (amount > result.net && !amount.isZero())
            result.discountNotApplied = QStringLiteral("Nachlass %1 übersteigt die Summe netto %2; nicht abgezogen")
                                            .arg(formatMoney(amount), formatMoney(result.net));
        else
            result.discount = amount;
    }
    if (!result.discountNotApplied.isEmpty())
        report(result.discountNotApplied);
    result.netAfterDiscount = checkedDifference(result.net, result.discount, QStringLiteral("Summe netto nach Nachlass"));

    // Returns the VAT and the gross total for a rate. It is used for the compared rate and, when
    // it differs, for the offer's own rate.
    const auto atRate = [&](Decimal percent) {
        const std::optional<Decimal> vat = percentOf(result.netAfterDiscount, percent);
        if (!vat)
            throw tender::MoneyOverflow(QStringLiteral("USt: %1 % von %2 liegt außerhalb des Zahlenbereichs")
                                            .arg(formatNumber(percent), formatMoney(result.netAfterDiscount)));
        tender::CheckedSum gross;
        gross.add(result.netAfterDiscount, QStringLiteral("Summe brutto"));
        gross.add(*vat, QStringLiteral("Summe brutto"));
        return std::make_pair(*vat, gross.value());
    };
    result.vatPercent = rate.percent;
    result.statedVatPercent = input.tender.header.vatPercent;
    std::tie(result.vat, result.gross) = atRate(rate.percent);
    // The offer's own VAT and gross are only filled where it states a different rate.
    if (result.statedVatPercent && *result.statedVatPercent != rate.percent) {
        result.otherVatRate = true;
        std::tie(result.ownVat, result.ownGross) = atRate(*result.statedVatPercent);
    }

    const QString percent = formatNumber(rate.percent);
    // With the request's rate only a differing offer gets a finding; with the offers' or the
    // default rate every offer gets one.
    switch (rate.source) {
    case VatRate::Source::Request:
        if (result.otherVatRate)
            report(QStringLiteral("USt-Satz %1 % statt %2 % der Anfrage").arg(formatNumber(*result.statedVatPercent), percent));
        break;
    case VatRate::Source::Offers:
        if (!result.statedVatPercent)
            report(QStringLiteral("kein USt-Satz in Angebot und Anfrage; verglichen mit %1 %, dem Satz der meisten Angebote").arg(percent));
        else if (result.otherVatRate)
            report(QStringLiteral("USt-Satz %1 % statt %2 % der meisten Angebote; die Anfrage nennt keinen")
                       .arg(formatNumber(*result.statedVatPercent), percent));
        else
            report(QStringLiteral("kein USt-Satz in der Anfrage; verglichen mit %1 %, dem Satz der meisten Angebote").arg(percent));
        break;
    case VatRate::Source::Default:
        report(QStringLiteral("kein USt-Satz in Angebot und Anfrage; gerechnet mit %1 %").arg(percent));
        break;
    }
}

// A stable sort by gross total keeps file order among equals, and equal totals share a place:
// grosses 100, 100 and 120 rank 1, 1 and 3.
void rank(Comparison& c)
{
    c.rankOrder.resize(c.offers.size());
    for (size_t i = 0; i < c.offers.size(); ++i)
        c.rankOrder[i] = int(i);
    std::stable_sort(c.rankOrder.begin(), c.rankOrder.end(),
                     [&](int a, int b) { return c.offers[size_t(a)].gross < c.offers[size_t(b)].gross; });
    for (size_t place = 0; place < c.rankOrder.size(); ++place) {
        OfferResult& offer = c.offers[size_t(c.rankOrder[place])];
        const OfferResult* before = place == 0 ? nullptr : &c.offers[size_t(c.rankOrder[place - 1])];
        offer.rank = before && before->gross == offer.gross ? before->rank : int(place) + 1;
    }
    if (c.rankOrder.empty())
        return;
    // A distance in percent says something only from a positive total.
    const Decimal lowest = c.offers[size_t(c.rankOrder.front())].gross;
    if (lowest.isNegative() || lowest.isZero())
        return;
    for (OfferResult& offer : c.offers) {
        // The distance is a fraction, not a percentage: the lowest at 100 and an offer at 110 give
        // 0,1. The lowest itself gets 0.
        const std::optional<Decimal> ratio = checkedQuotient(offer.gross, lowest);
        if (ratio)
            offer.distanceToLowest = *ratio - Decimal::fromInt(1);
    }
}

// For each item and over the offers that give a unit price, works out the lowest, highest and mean
// price and each price's deviation from the mean. Prices beyond the comparison's limit are marked.
void addPriceRange(Comparison& c)
{
    for (ComparedItem& item : c.items) {
        // Wide enough for any number of prices within the range.
        __int128 sum = 0;
        int priced = 0;
        for (const ItemPrice& price : item.prices) {
            if (!price.unitPrice)
                continue;
            ++priced;
            sum += price.unitPrice->millionths();
            if (!item.lowest || *price.unitPrice < *item.lowest)
                item.lowest = price.unitPrice;
            if (!item.highest || *price.unitPrice > *item.highest)
                item.highest = price.unitPrice;
        }
        if (priced == 0)
            continue;
        // The mean of values within the range, rounded to the cent, stays within it.
        constexpr __int128 kCent = Decimal::kScale / 100;
        // The sum is divided by 10^4 times the count, giving cents, which are scaled back to
        // millionths. Example: 10,00 and 11,005 sum to 21005000; 21005000 / 20000 = 1050.25, which
        // rounds to 1050 cents, so 10,50.
        item.mean = Decimal::fromMillionths(std::int64_t(roundedQuotient(sum, kCent * priced) * kCent));
        // With a zero mean no deviation is computed and none is marked.
        if (item.mean->isZero())
            continue;
        for (ItemPrice& price : item.prices) {
            if (!price.unitPrice)
                continue;
            // The deviation is (price − mean) / mean as a fraction in millionths. Mean 10 and
            // price 12 give 0,2, which a 15 % limit (0,15) marks.
            const __int128 difference = __int128(price.unitPrice->millionths()) - item.mean->millionths();
            __int128 n = difference * Decimal::kScale;
            __int128 d = item.mean->millionths();
            if (d < 0) {
                n = -n;
                d = -d;
            }
            price.deviation = fromMillionths(roundedQuotient(n, d));
            if (!price.deviation) {
                // Further from the mean than any limit.
                price.deviationMarked = true;
                continue;
            }
            const Decimal magnitude = price.deviation->isNegative() ? -*price.deviation : *price.deviation;
            // Only strictly beyond the limit is marked, in either direction.
            price.deviationMarked = magnitude > c.deviationLimit;
        }
    }
}

// A finding of the reader: where in the file, and what.
QString readFindingText(const tender::Finding& finding)
{
    // Findings without a file line say only "Datei".
    if (finding.fileLine > 0)
        return QStringLiteral("Datei, Zeile %1: %2").arg(platform::countText(finding.fileLine), finding.text);
    return QStringLiteral("Datei: %1").arg(finding.text);
}

// Findings are sorted by offer index, stable so each offer's findings keep their order. Repeated
// bidder names get a count: the second "Bau" becomes "Bau (2)", while the first keeps its name.
void nameBidders(Comparison& c)
{
    // Offer by offer, each in the order found.
    std::stable_sort(c.findings.begin(), c.findings.end(), [](const Finding& a, const Finding& b) { return a.offer < b.offer; });
    QHash<QString, int> seen;
    for (OfferResult& offer : c.offers) {
        const int count = ++seen[offer.bidder];
        if (count > 1)
            offer.bidder = QStringLiteral("%1 (%2)").arg(offer.bidder).arg(count);
    }
    for (Finding& finding : c.findings) {
        finding.bidder = c.offers[size_t(finding.offer)].bidder;
        ++c.offers[size_t(finding.offer)].findingCount;
    }
}

} // namespace

// Returns nullopt when there are no offers or when any two offers' rates differ.
std::optional<Decimal> Comparison::commonVatPercent() const
{
    std::optional<Decimal> rate;
    for (const OfferResult& offer : offers) {
        if (rate && *rate != offer.vatPercent)
            return std::nullopt;
        rate = offer.vatPercent;
    }
    return rate;
}

// Leading zeros are stripped from parts made only of digits, keeping at least one digit: "01.0010"
// gives "1.10" and "00" gives "0". Parts like "01a" stay as they are.
QString matchKey(const tender::Item& item)
{
    QStringList parts = ordinalParts(item);
    for (QString& part : parts) {
        if (allDigits(part)) {
            qsizetype zeros = 0;
            while (zeros + 1 < part.size() && part[zeros] == u'0')
                ++zeros;
            part = part.mid(zeros);
        }
    }
    return parts.join(QLatin1Char('.'));
}

// The same trimmed parts as matchKey, but keeping their zeros.
QString displayOrdinal(const tender::Item& item)
{
    return ordinalParts(item).join(QLatin1Char('.'));
}

// Always two places: 1234567,5 becomes "1.234.567,50".
QString formatMoney(Decimal amount)
{
    return grouped(amount.toString(2, QLatin1Char(',')));
}

// Only the places the value has: 12,50 becomes "12,5".
QString formatNumber(Decimal value)
{
    return grouped(value.toShortString(QLatin1Char(',')));
}

// Counted items get no note. An alternative lump-sum item, for example, reads "Wahlposition als
// Pauschalposition: ...".
QString listedOnlyNote(const ComparedItem& item)
{
    if (item.counted)
        return QString();
    QStringList kinds;
    if (item.choice == tender::Choice::Alternative)
        kinds << QStringLiteral("Wahlposition");
    if (item.provision == tender::Provision::WithoutTotal)
        kinds << QStringLiteral("Bedarfsposition ohne Gesamtbetrag");
    QString kind = kinds.join(QStringLiteral(" und "));
    if (item.lumpSum)
        kind += QStringLiteral(" als Pauschalposition");
    return kind + QStringLiteral(": mit Preisen aufgeführt, in keiner Summe enthalten.");
}

// The request is walked first so that every item's price slots and every level's total slots can
// be sized to the number of offers before OfferMatch fills them. The VAT rate is settled once from
// all offers; ranking, price ranges and names need every offer's totals and findings, so they run
// last.
Comparison compareOffers(const RequestInput& request, const std::vector<OfferInput>& offers, const Options& options)
{
    Comparison c;
    c.request = request.tender.header;
    // The percentage becomes a fraction, for example 15 becomes 0,15, to match the deviations
    // addPriceRange computes.
    c.deviationLimit = options.deviationPercent / kHundred;
    BillWalk walk(c);
    walk.walk(request.tender.boq, c.root, QString(), 1);
    // A request without any item is refused before any offer is looked at.
    if (c.items.empty())
        throw platform::EConvertError(
            QStringLiteral("Die Anfrage „%1“ enthält keine Position.").arg(QDir::toNativeSeparators(request.fileName)));
    for (ComparedItem& item : c.items)
        item.prices.resize(offers.size());
    for (ComparedLevel& level : c.levels)
        level.totals.resize(offers.size());

    const VatRate rate = comparedVatRate(c.request, offers);
    c.offers.resize(offers.size());
    for (size_t o = 0; o < offers.size(); ++o) {
        OfferResult& result = c.offers[o];
        result.fileName = offers[o].fileName;
        result.bidder = bidderName(offers[o]);
        result.bidDate = offers[o].tender.header.bidDate;
        try {
            // A money overflow from matching or totalling becomes an EConvertError naming this
            // offer, which ends the whole comparison.
            OfferMatch match(c, walk.requestItems, int(o), offers[o], isGaeb90(request.tender));
            if (match.run() == 0)
                throw platform::EConvertError(
                    QStringLiteral("Das Angebot „%1“ enthält keine Position der Anfrage „%2“; es gehört zu einer anderen Ausschreibung.")
                        .arg(QDir::toNativeSeparators(offers[o].fileName), QDir::toNativeSeparators(request.fileName)));
            result.incomplete = match.incomplete();
            // The reader's findings for the offer follow its matching findings.
            for (const tender::Finding& read : offers[o].readFindings)
                c.findings.push_back({int(o), QString(), QString(), readFindingText(read)});
            addTotals(c, o, offers[o], rate);
        } catch (const tender::MoneyOverflow& overflow) {
            // A wrong number is worse than none: the offer is not compared.
            throw platform::EConvertError(QStringLiteral("Das Angebot „%1“ kann nicht verglichen werden: %2.")
                                              .arg(QDir::toNativeSeparators(offers[o].fileName), overflow.text()));
        }
    }
    // Ranking needs every gross total, and nameBidders comes last because it sorts and labels all
    // findings.
    rank(c);
    addPriceRange(c);
    nameBidders(c);
    return c;
}

} // namespace compare
