#include "compare/Comparison.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace compare {
namespace {

constexpr int kGaeb90ShortTextWidth = 70;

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
    return longer.size() > kGaeb90ShortTextWidth && !shorter.isEmpty() && longer.startsWith(shorter);
}

bool isGaeb90(const tender::Tender& t)
{
    return t.header.source == tender::SourceFormat::Gaeb90;
}

bool countsTowardsTotal(tender::ItemKind kind)
{
    return kind != tender::ItemKind::Alternative && kind != tender::ItemKind::ContingencyWithoutTotal;
}

QString quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(text);
}

QString bidderName(const OfferInput& offer)
{
    const QString name = offer.tender.header.bidder.name.simplified();
    return name.isEmpty() ? QFileInfo(offer.fileName).fileName() : name;
}

// The request's bill flattened into items, levels and rows.
class BillWalk {
public:
    explicit BillWalk(Comparison& out) : out_(out) {}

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
                item.counted = countsTowardsTotal(item.kind);
                const int index = int(out_.items.size());
                out_.items.push_back(std::move(item));
                requestItems.push_back(&source);
                out_.rows.push_back({Row::Type::Item, index});
                if (out_.items.back().counted)
                    sum.items.push_back(index);
            } else if (entry.type == tender::Level::EntryType::Level) {
                const tender::Level& child = level.levels[size_t(entry.index)];
                const int index = int(out_.levels.size());
                ComparedLevel compared;
                const QString part = child.ordinalPart.trimmed();
                compared.ordinal = ordinalPrefix.isEmpty() ? part : ordinalPrefix + QLatin1Char('.') + part;
                compared.title = child.title;
                compared.depth = depth;
                out_.levels.push_back(compared);
                out_.rows.push_back({Row::Type::LevelStart, index});
                SumParts childSum;
                // By value: the list of levels grows below.
                walk(child, childSum, out_.levels[size_t(index)].ordinal, depth + 1);
                out_.levels[size_t(index)].parts = std::move(childSum);
                out_.rows.push_back({Row::Type::LevelEnd, index});
                sum.levels.push_back(index);
            }
        }
    }

    std::vector<const tender::Item*> requestItems;

private:
    Comparison& out_;
};

// The offer's items by their key, in the offer's order.
struct OfferIndex {
    std::vector<const tender::Item*> items;
    QHash<QString, int> byKey; // first item of each key
    QSet<int> duplicates;      // later items of a key already seen
};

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

Decimal timesQuantity(const std::optional<Decimal>& quantity, Decimal unitPrice)
{
    // An item without a quantity (a lump sum written without one) is taken once.
    return (quantity.value_or(Decimal::fromInt(1)) * unitPrice).rounded(2);
}

// Compares one offer with the request: fills the offer's column of every
// item and reports what differs.
class OfferMatch {
public:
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
        for (size_t i = 0; i < out_.items.size(); ++i) {
            ComparedItem& item = out_.items[i];
            ItemPrice& price = item.prices[size_t(offerNumber_)];
            const auto found = index.byKey.constFind(matchKey(*requestItems_[i]));
            if (found == index.byKey.constEnd()) {
                report(item.ordinal, QStringLiteral("fehlt im Angebot"));
                incomplete_ = true;
                continue;
            }
            ++matched;
            used[size_t(*found)] = true;
            matchItem(*requestItems_[i], *index.items[size_t(*found)], item, price);
        }
        for (size_t i = 0; i < index.items.size(); ++i) {
            const tender::Item& extra = *index.items[i];
            if (index.duplicates.contains(int(i)))
                report(displayOrdinal(extra), QStringLiteral("mehrfach im Angebot; gezählt ist die erste Angabe"));
            else if (!used[i])
                report(displayOrdinal(extra),
                       QStringLiteral("nicht in der Anfrage (im Angebot: %1); nicht gezählt").arg(quoted(extra.shortText.simplified())));
        }
        return matched;
    }

    bool incomplete() const { return incomplete_; }

private:
    void report(const QString& ordinal, const QString& text) { out_.findings.push_back({offerNumber_, QString(), ordinal, text}); }

    void matchItem(const tender::Item& request, const tender::Item& offered, ComparedItem& item, ItemPrice& price)
    {
        price.inOffer = true;
        price.unitPrice = offered.unitPrice;
        price.statedTotal = offered.total;
        if (offered.quantity && request.quantity && *offered.quantity != *request.quantity)
            report(item.ordinal, QStringLiteral("Menge im Angebot %1, in der Anfrage %2; gerechnet mit der Menge der Anfrage")
                                     .arg(formatNumber(*offered.quantity), formatNumber(*request.quantity)));
        if (!offered.unit.trimmed().isEmpty() && offered.unit.trimmed() != request.unit.trimmed())
            report(item.ordinal, QStringLiteral("Einheit im Angebot %1, in der Anfrage %2")
                                     .arg(quoted(offered.unit.trimmed()), quoted(request.unit.trimmed())));
        if (!offered.shortText.trimmed().isEmpty() &&
            !sameShortText(offered.shortText, request.shortText, requestIsGaeb90_ || isGaeb90(offer_.tender)))
            report(item.ordinal, QStringLiteral("Kurztext im Angebot %1, in der Anfrage %2")
                                     .arg(quoted(offered.shortText.simplified()), quoted(request.shortText.simplified())));
        if (!offered.unitPrice) {
            report(item.ordinal, QStringLiteral("nicht ausgepreist"));
            incomplete_ = true;
            return;
        }
        // The unit price counts: the total is worked out from the request's quantity.
        price.quantity = request.quantity.value_or(offered.quantity.value_or(Decimal::fromInt(1)));
        price.total = (price.quantity * *offered.unitPrice).rounded(2);
        if (offered.total) {
            // Checked against the offer's own quantity, so that a quantity
            // that differs is one finding, not two.
            const Decimal own = timesQuantity(offered.quantity ? offered.quantity : request.quantity, *offered.unitPrice);
            if (offered.total->rounded(2) != own) {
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

Decimal sumFor(const Comparison& c, const SumParts& parts, size_t offer)
{
    Decimal sum;
    for (int item : parts.items)
        sum += c.items[size_t(item)].prices[offer].total;
    for (int level : parts.levels)
        sum += c.levels[size_t(level)].totals[offer];
    return sum;
}

void addTotals(Comparison& c, const std::vector<OfferInput>& offers)
{
    // Children stand after their parents in `levels`, so the last level is
    // totalled first.
    for (auto level = c.levels.rbegin(); level != c.levels.rend(); ++level) {
        level->totals.resize(offers.size());
        for (size_t o = 0; o < offers.size(); ++o)
            level->totals[o] = sumFor(c, level->parts, o);
    }
    const Decimal hundred = Decimal::fromInt(100);
    for (size_t o = 0; o < offers.size(); ++o) {
        OfferResult& result = c.offers[o];
        const tender::Tender& offer = offers[o].tender;
        result.net = sumFor(c, c.root, o);
        if (offer.offer.discountPercent) {
            result.discountPercent = *offer.offer.discountPercent;
            result.discount = (result.net * *offer.offer.discountPercent / hundred).rounded(2);
        } else if (offer.offer.discountAmount) {
            // Files differ in the sign they give a discount; it is always taken off.
            const Decimal amount = offer.offer.discountAmount->rounded(2);
            result.discount = amount.isNegative() ? -amount : amount;
        }
        result.netAfterDiscount = result.net - result.discount;
        if (offer.header.vatPercent) {
            result.vatPercent = *offer.header.vatPercent;
        } else if (c.request.vatPercent) {
            result.vatPercent = *c.request.vatPercent;
        } else {
            result.vatPercent = kDefaultVatPercent;
            c.findings.push_back(
                {int(o), QString(), QString(),
                 QStringLiteral("kein USt-Satz in Angebot und Anfrage; gerechnet mit %1 %").arg(formatNumber(kDefaultVatPercent))});
        }
        result.vat = (result.netAfterDiscount * result.vatPercent / hundred).rounded(2);
        result.gross = result.netAfterDiscount + result.vat;
    }
}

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
    const Decimal lowest = c.offers[size_t(c.rankOrder.front())].gross;
    for (OfferResult& offer : c.offers) {
        if (!lowest.isZero())
            offer.distanceToLowest = offer.gross / lowest - Decimal::fromInt(1);
    }
}

void addPriceRange(Comparison& c)
{
    for (ComparedItem& item : c.items) {
        Decimal sum;
        int priced = 0;
        for (const ItemPrice& price : item.prices) {
            if (!price.unitPrice)
                continue;
            ++priced;
            sum += *price.unitPrice;
            if (!item.lowest || *price.unitPrice < *item.lowest)
                item.lowest = price.unitPrice;
            if (!item.highest || *price.unitPrice > *item.highest)
                item.highest = price.unitPrice;
        }
        if (priced == 0)
            continue;
        item.mean = sum / Decimal::fromInt(priced);
        if (item.mean->isZero())
            continue;
        for (ItemPrice& price : item.prices) {
            if (!price.unitPrice)
                continue;
            price.deviation = (*price.unitPrice - *item.mean) / *item.mean;
            const Decimal magnitude = price.deviation->isNegative() ? -*price.deviation : *price.deviation;
            price.deviationMarked = magnitude > c.deviationLimit;
        }
    }
}

// A finding of the reader: where in the file, and what.
QString readFindingText(const tender::Finding& finding)
{
    if (finding.fileLine > 0)
        return QStringLiteral("Datei, Zeile %1: %2").arg(finding.fileLine).arg(finding.text);
    return QStringLiteral("Datei: %1").arg(finding.text);
}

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

QString displayOrdinal(const tender::Item& item)
{
    return ordinalParts(item).join(QLatin1Char('.'));
}

QString formatMoney(Decimal amount)
{
    const QString plain = amount.toString(2, QLatin1Char(','));
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = plain.mid(negative ? 1 : 0);
    const qsizetype comma = digits.indexOf(QLatin1Char(','));
    QString whole = digits.left(comma);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + whole + digits.mid(comma);
}

QString formatNumber(Decimal value)
{
    return value.toShortString(QLatin1Char(','));
}

Comparison compareOffers(const RequestInput& request, const std::vector<OfferInput>& offers, const Options& options)
{
    Comparison c;
    c.request = request.tender.header;
    c.deviationLimit = options.deviationPercent / Decimal::fromInt(100);
    BillWalk walk(c);
    walk.walk(request.tender.boq, c.root, QString(), 1);
    if (c.items.empty())
        throw platform::EConvertError(
            QStringLiteral("Die Anfrage „%1“ enthält keine Position.").arg(QDir::toNativeSeparators(request.fileName)));
    for (ComparedItem& item : c.items)
        item.prices.resize(offers.size());

    c.offers.resize(offers.size());
    for (size_t o = 0; o < offers.size(); ++o) {
        OfferResult& result = c.offers[o];
        result.fileName = offers[o].fileName;
        result.bidder = bidderName(offers[o]);
        OfferMatch match(c, walk.requestItems, int(o), offers[o], isGaeb90(request.tender));
        if (match.run() == 0)
            throw platform::EConvertError(
                QStringLiteral("Das Angebot „%1“ enthält keine Position der Anfrage „%2“; es gehört zu einer anderen Ausschreibung.")
                    .arg(QDir::toNativeSeparators(offers[o].fileName), QDir::toNativeSeparators(request.fileName)));
        result.incomplete = match.incomplete();
        for (const tender::Finding& read : offers[o].readFindings)
            c.findings.push_back({int(o), QString(), QString(), readFindingText(read)});
    }
    addTotals(c, offers);
    rank(c);
    addPriceRange(c);
    nameBidders(c);
    return c;
}

} // namespace compare
