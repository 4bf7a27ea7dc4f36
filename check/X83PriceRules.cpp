#include "check/OfferRules.h"
#include "check/RuleIds.h"
#include "check/X83Rules.h"
#include "tender/Money.h"

namespace check {
namespace {

using tender::Decimal;

struct ItemPrices {
    std::optional<Decimal> counted; // what the item adds to the sums
    // Whether it is added; nullopt where its kind is unknown.
    std::optional<bool> counts;
};

// The schema's forms of the amounts: a unit price tgDecimal_13_3, a total
// and a sum tgDecimal_13_2.
constexpr int kAmountDigits = 13;
constexpr int kPriceFraction = 3;
constexpr int kTotalFraction = 2;

// Alternatives (ALNSerNo above 0 in a group) and contingencies without
// total (Provis WithoutTotal) are priced but not added. An offer of phase
// 84 carries neither element: there only the request knows the kind.
std::optional<bool> countsTowardsSums(const X83Entry& item, const RequestItems* request)
{
    if (request) {
        const auto found = request->constFind(offer::ordinalKey(item.ordinal));
        if (found != request->constEnd())
            return found->counts;
    }
    if (item.provision.present && item.provision.text == QLatin1String("WithoutTotal"))
        return false;
    if (item.alternativeGroup.present && item.alternativeSerial.present)
        return !(item.alternativeGroup.text.toInt() > 0 && item.alternativeSerial.text.toInt() > 0);
    if (item.provision.present)
        return true;
    return std::nullopt;
}

class PriceCheck {
public:
    PriceCheck(const X83Document& document, const RequestItems* request, tender::Findings& findings)
        : document_(document), request_(request), findings_(findings)
    {
    }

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
                compare(entry.categoryTotal, QStringLiteral("Summe der Gruppe %1").arg(entry.ordinal), i);
        }
        if (document_.boqTotal.present)
            compare(document_.boqTotal, QStringLiteral("Summe des Leistungsverzeichnisses"), std::nullopt);
    }

private:
    // The value of a price element, or nullopt with an error when it is no
    // decimal of the schema's form.
    std::optional<Decimal> number(const X83Value& value, const QString& element, const QString& what, const QString& ordinal, int fraction)
    {
        const std::optional<Decimal> parsed = offer::xmlDecimal(value.text, kAmountDigits, fraction);
        if (!parsed && offer::isXmlDecimal(value.text, kAmountDigits, fraction)) {
            findings_.push_back(
                x83Finding(tender::Severity::Error, value.line, element, 0,
                           QStringLiteral("%1 %2 der Position %3 liegt außerhalb des Zahlenbereichs").arg(what, value.text, ordinal),
                           rule::kAmountRange));
            unreadable_ = true;
        } else if (!parsed) {
            findings_.push_back(x83Finding(tender::Severity::Error, value.line, element, 0,
                                           QStringLiteral("%1 \"%2\" der Position %3 ist keine Dezimalzahl (Ziffern mit Punkt, "
                                                          "höchstens %4 Stellen, %5 nach dem Punkt)")
                                               .arg(what, value.text, ordinal)
                                               .arg(kAmountDigits)
                                               .arg(fraction),
                                           rule::kPriceForm));
            unreadable_ = true;
        }
        return parsed;
    }

    const RequestItem* requested(const X83Entry& item) const
    {
        if (!request_)
            return nullptr;
        const auto found = request_->constFind(offer::ordinalKey(item.ordinal));
        return found == request_->constEnd() ? nullptr : &found.value();
    }

    void checkItem(const X83Entry& item, ItemPrices& prices)
    {
        prices.counts = countsTowardsSums(item, request_);
        std::optional<Decimal> total;
        if (item.total.present)
            total = number(item.total, QStringLiteral("IT"), QStringLiteral("Gesamtbetrag"), item.ordinal, kTotalFraction);
        prices.counted = total;
        const RequestItem* asked = requested(item);
        // The quantity's form is a rule of the items already; an offer
        // without one has the request's.
        std::optional<Decimal> quantity = item.quantity.present ? offer::xmlDecimal(item.quantity.text, 11, 3) : std::nullopt;
        if (!item.quantity.present && asked)
            quantity = asked->quantity;
        const bool lumpSum = asked && asked->lumpSum;
        if (!item.unitPrice.present) {
            // An item the bidder does not offer has no price, nor has a
            // lead description, which has no quantity of any kind.
            const bool notOffered = item.notOffered.present && item.notOffered.text == QLatin1String("Yes");
            if (!notOffered && (quantity || item.quantityToBeDetermined.present || lumpSum))
                findings_.push_back(x83Finding(tender::Severity::Warning, item.line, QStringLiteral("Item"), 0,
                                               offer::unitPriceMissingText(item.ordinal) + QStringLiteral(" (UP)"),
                                               rule::kUnitPriceMissing));
            return;
        }
        const std::optional<Decimal> price =
            number(item.unitPrice, QStringLiteral("UP"), QStringLiteral("Einheitspreis"), item.ordinal, kPriceFraction);
        if (!price)
            return;
        std::optional<Decimal> computed;
        if (quantity || lumpSum) {
            const auto result = offer::itemTotal(item.ordinal, quantity, *price, lumpSum);
            if (const QString* overflow = std::get_if<QString>(&result)) {
                findings_.push_back(
                    x83Finding(tender::Severity::Error, item.unitPrice.line, QStringLiteral("UP"), 0, *overflow, rule::kAmountRange));
                unreadable_ = true;
                return;
            }
            computed = std::get<Decimal>(result);
        }
        if (total) {
            // IT includes the item's discount (DiscountPcnt), which this
            // check does not recompute.
            if (computed && *computed != *total && !item.discountPercent.present)
                findings_.push_back(
                    x83Finding(tender::Severity::Warning, item.total.line, QStringLiteral("IT"), 0,
                               offer::miscalculatedText(item.ordinal, *total, quantity.value_or(Decimal::fromInt(1)), *price, *computed),
                               rule::kTotalMiscalculated));
        } else if (!item.total.present) {
            prices.counted = computed;
            // A contingency without total has none: where the kind is
            // unknown, a missing total is no finding.
            if (prices.counts.value_or(false))
                findings_.push_back(x83Finding(tender::Severity::Warning, item.line, QStringLiteral("Item"), 0,
                                               offer::totalMissingText(item.ordinal, computed) + QStringLiteral(" (IT)"),
                                               rule::kTotalMissing));
        }
    }

    // The sum of the items inside the category at `category`: the entries
    // after it that stand deeper; every item when there is none. nullopt
    // where the kind of a priced item is unknown. Throws
    // tender::MoneyOverflow naming `what`.
    std::optional<Decimal> sumWithin(std::optional<size_t> category, const QString& what) const
    {
        tender::CheckedSum sum;
        const size_t first = category ? *category + 1 : 0;
        for (size_t i = first; i < document_.entries.size(); ++i) {
            const X83Entry& entry = document_.entries[i];
            if (category && entry.depth <= document_.entries[*category].depth)
                break;
            if (entry.kind != X83Entry::Kind::Item || !prices_[i].counted)
                continue;
            if (!prices_[i].counts)
                return std::nullopt;
            if (*prices_[i].counts)
                sum.add(*prices_[i].counted, what);
        }
        return sum.value();
    }

    void compare(const X83Value& stated, const QString& what, std::optional<size_t> category)
    {
        const std::optional<Decimal> value = offer::xmlDecimal(stated.text, kAmountDigits, kTotalFraction);
        if (!value && offer::isXmlDecimal(stated.text, kAmountDigits, kTotalFraction)) {
            findings_.push_back(x83Finding(tender::Severity::Error, stated.line, QStringLiteral("Total"), 0,
                                           QStringLiteral("%1 %2 liegt außerhalb des Zahlenbereichs").arg(what, stated.text),
                                           rule::kAmountRange));
            return;
        }
        if (!value) {
            findings_.push_back(x83Finding(tender::Severity::Error, stated.line, QStringLiteral("Total"), 0,
                                           QStringLiteral("%1 \"%2\" ist keine Dezimalzahl (Ziffern mit Punkt, höchstens %3 Stellen, "
                                                          "%4 nach dem Punkt)")
                                               .arg(what, stated.text)
                                               .arg(kAmountDigits)
                                               .arg(kTotalFraction),
                                           rule::kPriceForm));
            return;
        }
        try {
            const std::optional<Decimal> items = sumWithin(category, what);
            if (items && *value != *items)
                findings_.push_back(x83Finding(tender::Severity::Warning, stated.line, QStringLiteral("Total"), 0,
                                               offer::sumDiffersText(what, *value, *items), rule::kSumDiffers));
        } catch (const tender::MoneyOverflow& overflow) {
            findings_.push_back(
                x83Finding(tender::Severity::Error, stated.line, QStringLiteral("Total"), 0, overflow.text(), rule::kAmountRange));
        }
    }

    const X83Document& document_;
    const RequestItems* request_;
    tender::Findings& findings_;
    std::vector<ItemPrices> prices_;
    bool unreadable_ = false;
};

} // namespace

void checkX83Prices(const X83Document& document, const RequestItems* request, tender::Findings& findings)
{
    PriceCheck(document, request, findings).run();
}

} // namespace check
