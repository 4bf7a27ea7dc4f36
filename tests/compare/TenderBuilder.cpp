/*
 * Builds in-memory tender models for the comparison tests: a fixed small request, offers priced
 * from it, and helpers that find or drop an item by its ordinal number. Items are visited in the
 * order each level's order list gives, going depth-first into sub-levels. Because of that,
 * pricedOffer's list of unit prices and itemAt follow the order the tender lists its items. Typing
 * errors in test data, such as a bad decimal or an unknown ordinal, abort the whole test program
 * with a message on stderr instead of failing one test.
 */
#include "TenderBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace comparetest {

Decimal dec(const char* text)
{
    // A bad literal is a mistake in the test code itself, so it stops everything rather than
    // returning a value.
    const std::optional<Decimal> value = Decimal::parse(QString::fromUtf8(text));
    if (!value) {
        std::fprintf(stderr, "not a decimal: %s\n", text);
        std::abort();
    }
    return *value;
}

tender::Item makeItem(const ItemPlan& plan)
{
    tender::Item item;
    item.ordinal = QString::fromUtf8(plan.ordinal);
    // For example, "01.0010" gives the parts "01" and "0010".
    item.ordinalParts = item.ordinal.split(QLatin1Char('.'));
    // A null quantity leaves the item without one.
    if (plan.quantity)
        item.quantity = dec(plan.quantity);
    item.unit = QString::fromUtf8(plan.unit);
    item.shortText = QString::fromUtf8(plan.shortText);
    // Base and Alternative both join alternative group 1, and the alternative gets serial 1, so at
    // most one such pair per tender comes from this function.
    switch (plan.kind) {
    case tender::ItemKind::Normal:
        break;
    case tender::ItemKind::ContingencyWithoutTotal:
        item.provision = tender::Provision::WithoutTotal;
        break;
    case tender::ItemKind::ContingencyWithTotal:
        item.provision = tender::Provision::WithTotal;
        break;
    case tender::ItemKind::Base:
        item.choice = tender::Choice::Base;
        item.alternativeGroup = 1;
        break;
    case tender::ItemKind::Alternative:
        item.choice = tender::Choice::Alternative;
        item.alternativeGroup = 1;
        item.alternativeSerial = 1;
        break;
    case tender::ItemKind::LumpSum:
        item.lumpSum = true;
        break;
    }
    return item;
}

tender::Tender smallRequest()
{
    tender::Tender t;
    // The request uses phase 83; pricedOffer switches its copy to 84.
    t.header.phase = 83;
    t.header.lvInfo = QStringLiteral("Rohbau Kita");
    t.header.project = QStringLiteral("Neubau Kita Sonnenschein");
    t.header.client.name = QStringLiteral("Gemeinde Musterstadt");
    t.header.currencyCode = QStringLiteral("EUR");
    t.header.currencyName = QStringLiteral("Euro");
    t.header.vatPercent = dec("19");
    tender::Level earth;
    earth.ordinalPart = QStringLiteral("01");
    earth.title = QStringLiteral("Erdarbeiten");
    // The braces fill ItemPlan in field order (ordinal, quantity, unit, short text), with kind
    // defaulting to Normal.
    earth.addItem(makeItem({"01.0010", "100", "m2", "Oberboden abtragen"}));
    earth.addItem(makeItem({"01.0020", "50.5", "m3", "Baugrube ausheben"}));
    tender::Level concrete;
    concrete.ordinalPart = QStringLiteral("02");
    concrete.title = QStringLiteral("Beton");
    concrete.addItem(makeItem({"02.0010", "10", "m3", "Fundament"}));
    concrete.addItem(makeItem({"02.0020", "10", "m3", "Fundament C30/37", tender::ItemKind::Alternative}));
    concrete.addItem(makeItem({"02.0030", "20", "h", "Stundenlohn", tender::ItemKind::ContingencyWithoutTotal}));
    concrete.addItem(makeItem({"02.0040", "1", "psch", "Baustelleneinrichtung", tender::ItemKind::LumpSum}));
    concrete.addItem(makeItem({"02.0050", "5", "St", "Wasserhaltung", tender::ItemKind::ContingencyWithTotal}));
    t.boq.addLevel(earth);
    t.boq.addLevel(concrete);
    return t;
}

namespace {

// Depth-first walk that follows each level's order list, so an entry removed from order is no
// longer visited even though it stays in items.
void forEachItemMutable(tender::Level& level, const std::function<void(tender::Item&)>& visit)
{
    for (const tender::Level::Entry& entry : level.order) {
        if (entry.type == tender::Level::EntryType::Item)
            visit(level.items[size_t(entry.index)]);
        else if (entry.type == tender::Level::EntryType::Level)
            forEachItemMutable(level.levels[size_t(entry.index)], visit);
    }
}

bool removeFrom(tender::Level& level, const QString& ordinal)
{
    for (size_t i = 0; i < level.order.size(); ++i) {
        const tender::Level::Entry entry = level.order[i];
        if (entry.type == tender::Level::EntryType::Item && level.items[size_t(entry.index)].ordinal == ordinal) {
            // The item stays in the list; only its place in the order goes.
            level.order.erase(level.order.begin() + qsizetype(i));
            return true;
        }
        // Stops at the first match found in a sub-level; later duplicates stay.
        if (entry.type == tender::Level::EntryType::Level && removeFrom(level.levels[size_t(entry.index)], ordinal))
            return true;
    }
    return false;
}

} // namespace

tender::Tender pricedOffer(const tender::Tender& request, const QString& bidder, const std::vector<const char*>& unitPrices)
{
    // Works on a copy, so the request itself stays unpriced.
    tender::Tender offer = request;
    offer.header.phase = 84;
    offer.header.bidder.name = bidder;
    size_t next = 0;
    forEachItemMutable(offer.boq, [&](tender::Item& item) {
        const char* price = next < unitPrices.size() ? unitPrices[next] : nullptr;
        // The counter also advances for unpriced items, so list position k always belongs to the
        // k-th visited item; items past the list's end stay unpriced.
        ++next;
        if (!price)
            return;
        item.unitPrice = dec(price);
        // Every priced item must have a quantity. For example, 50.5 m3 at 12.34 gives 623.17.
        item.total = (*item.quantity * *item.unitPrice).rounded(2);
    });
    return offer;
}

tender::Item& itemAt(tender::Tender& offer, const QString& ordinal)
{
    tender::Item* found = nullptr;
    // The lambda goes on past a match, so with repeated ordinals the last one wins. The reference
    // points into the offer's item vectors and holds while those vectors keep their elements.
    forEachItemMutable(offer.boq, [&](tender::Item& item) {
        if (item.ordinal == ordinal)
            found = &item;
    });
    if (!found) {
        std::fprintf(stderr, "no item %s\n", qPrintable(ordinal));
        std::abort();
    }
    return *found;
}

void removeItem(tender::Tender& offer, const QString& ordinal)
{
    // Aborts if no listed item has the ordinal, including one already removed.
    if (!removeFrom(offer.boq, ordinal)) {
        std::fprintf(stderr, "no item %s\n", qPrintable(ordinal));
        std::abort();
    }
}

QStringList findingLines(const compare::Comparison& c)
{
    QStringList lines;
    for (const compare::Finding& f : c.findings)
        lines << QStringLiteral("%1 | %2 | %3").arg(f.bidder, f.ordinal, f.text);
    return lines;
}

} // namespace comparetest
