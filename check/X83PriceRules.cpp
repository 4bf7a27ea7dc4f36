#include "check/OfferRules.h"
#include "check/RuleIds.h"
#include "check/X83Rules.h"

namespace check {
namespace {

using tender::Decimal;

struct ItemPrices {
    std::optional<Decimal> counted; // what the item adds to the sums
    bool counts = true;
};

// Alternatives (ALNSerNo above 0 in a group) and contingencies without
// total (Provis WithoutTotal) are priced but not added.
bool countsTowardsSums(const X83Entry& item)
{
    if (item.provision.present && item.provision.text == QLatin1String("WithoutTotal"))
        return false;
    return !(item.alternativeGroup.present && item.alternativeSerial.present && item.alternativeGroup.text.toInt() > 0 &&
             item.alternativeSerial.text.toInt() > 0);
}

class PriceCheck {
public:
    PriceCheck(const X83Document& document, tender::Findings& findings) : document_(document), findings_(findings) {}

    void run()
    {
        prices_.resize(document_.entries.size());
        for (size_t i = 0; i < document_.entries.size(); ++i) {
            if (document_.entries[i].kind == X83Entry::Kind::Item)
                checkItem(document_.entries[i], prices_[i]);
        }
        if (unreadable_)
            return; // a sum over a price that is no number would only repeat that finding
        for (size_t i = 0; i < document_.entries.size(); ++i) {
            const X83Entry& entry = document_.entries[i];
            if (entry.kind == X83Entry::Kind::Category && entry.categoryTotal.present)
                compare(entry.categoryTotal, QStringLiteral("Summe der Gruppe %1").arg(entry.ordinal), sumWithin(i));
        }
        if (document_.boqTotal.present)
            compare(document_.boqTotal, QStringLiteral("Summe des Leistungsverzeichnisses"), sumWithin(std::nullopt));
    }

private:
    // The value of a price element, or nullopt with an error when it is no
    // decimal of the schema's form.
    std::optional<Decimal> number(const X83Value& value, const QString& element, const QString& what, const QString& ordinal)
    {
        const std::optional<Decimal> parsed = offer::xmlDecimal(value.text);
        if (!parsed) {
            findings_.push_back(x83Finding(
                tender::Severity::Error, value.line, element, 0,
                QStringLiteral("%1 \"%2\" der Position %3 ist keine Dezimalzahl (Ziffern mit Punkt)").arg(what, value.text, ordinal),
                rule::kPriceForm));
            unreadable_ = true;
        }
        return parsed;
    }

    void checkItem(const X83Entry& item, ItemPrices& prices)
    {
        prices.counts = countsTowardsSums(item);
        std::optional<Decimal> total;
        if (item.total.present)
            total = number(item.total, QStringLiteral("IT"), QStringLiteral("Gesamtbetrag"), item.ordinal);
        prices.counted = total;
        if (!item.unitPrice.present) {
            // An item without quantity of any kind is a lead description,
            // which has no price.
            if (item.quantity.present || item.quantityToBeDetermined.present)
                findings_.push_back(x83Finding(tender::Severity::Warning, item.line, QStringLiteral("Item"), 0,
                                               offer::unitPriceMissingText(item.ordinal) + QStringLiteral(" (UP)"),
                                               rule::kUnitPriceMissing));
            return;
        }
        const std::optional<Decimal> price = number(item.unitPrice, QStringLiteral("UP"), QStringLiteral("Einheitspreis"), item.ordinal);
        // The quantity's form is a rule of the items already.
        const std::optional<Decimal> quantity = item.quantity.present ? offer::xmlDecimal(item.quantity.text) : std::nullopt;
        if (!price)
            return;
        const std::optional<Decimal> computed = quantity ? offer::itemTotal(*quantity, *price) : std::nullopt;
        if (total) {
            if (computed && *computed != *total)
                findings_.push_back(x83Finding(tender::Severity::Warning, item.total.line, QStringLiteral("IT"), 0,
                                               offer::miscalculatedText(item.ordinal, *total, *quantity, *price, *computed),
                                               rule::kTotalMiscalculated));
        } else if (!item.total.present) {
            prices.counted = computed;
            if (prices.counts)
                findings_.push_back(x83Finding(tender::Severity::Warning, item.line, QStringLiteral("Item"), 0,
                                               offer::totalMissingText(item.ordinal, computed) + QStringLiteral(" (IT)"),
                                               rule::kTotalMissing));
        }
    }

    // The sum of the items inside the category at `category`: the entries
    // after it that stand deeper; every item when there is none.
    offer::Sum sumWithin(std::optional<size_t> category) const
    {
        offer::Sum sum;
        const size_t first = category ? *category + 1 : 0;
        for (size_t i = first; i < document_.entries.size(); ++i) {
            const X83Entry& entry = document_.entries[i];
            if (category && entry.depth <= document_.entries[*category].depth)
                break;
            if (entry.kind == X83Entry::Kind::Item && prices_[i].counts && prices_[i].counted)
                sum.add(*prices_[i].counted);
        }
        return sum;
    }

    void compare(const X83Value& stated, const QString& what, const offer::Sum& items)
    {
        const std::optional<Decimal> value = offer::xmlDecimal(stated.text);
        if (!value) {
            findings_.push_back(x83Finding(tender::Severity::Error, stated.line, QStringLiteral("Total"), 0,
                                           QStringLiteral("%1 \"%2\" ist keine Dezimalzahl (Ziffern mit Punkt)").arg(what, stated.text),
                                           rule::kPriceForm));
            return;
        }
        if (items.valid() && *value != items.value())
            findings_.push_back(x83Finding(tender::Severity::Warning, stated.line, QStringLiteral("Total"), 0,
                                           offer::sumDiffersText(what, *value, items.value()), rule::kSumDiffers));
    }

    const X83Document& document_;
    tender::Findings& findings_;
    std::vector<ItemPrices> prices_;
    bool unreadable_ = false;
};

} // namespace

void checkX83Prices(const X83Document& document, tender::Findings& findings)
{
    PriceCheck(document, findings).run();
}

} // namespace check
