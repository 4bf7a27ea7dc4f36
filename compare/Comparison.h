#pragma once
// The price comparison of offers against their request: every offer is
// matched to the request item by item through the full ordinal number,
// totalled in exact cents the way public tender rules total it (the unit
// price counts, the request's quantity is used), and ranked by its gross
// total. What does not fit is a finding, and none stops the comparison.
//
// No widget and no file format here: the request and the offers come in
// as tender models, the result goes out as plain values that the workbook,
// the console and the window show.
//
// Every total is worked out through tender/Money.h: quantity × unit price
// half up to the cent, sums that refuse to wrap around. An offer whose
// money leaves the range of tender::Decimal is not compared at all: the
// comparison is refused naming the offer, the item and the values, never
// ranked with a wrong number.

#include "tender/Decimal.h"
#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace compare {

using tender::Decimal;

struct Options {
    // A unit price further than this from the item's mean is marked.
    Decimal deviationPercent = Decimal::fromInt(30);
};

struct RequestInput {
    // The file the request came from, for messages.
    QString fileName;
    tender::Tender tender;
};

struct OfferInput {
    // The offer's file; its name stands in for a bidder the file does not name.
    QString fileName;
    tender::Tender tender;
    // What the reader found in the file (a record it could not place, a
    // damaged field); listed with the offer's findings.
    tender::Findings readFindings;
};

struct Finding {
    // Index into Comparison::offers.
    int offer = 0;
    QString bidder;
    // The item's ordinal number; empty for what concerns the whole offer.
    QString ordinal;
    // In German, naming both values where there are two.
    QString text;
};

// One offer's price of one request item.
struct ItemPrice {
    bool inOffer = false;
    // As the offer gives it; absent when the item is missing or not priced.
    std::optional<Decimal> unitPrice;
    // What counts: the request's quantity times the unit price, half up to
    // the cent (a lump sum's is its price); zero without a unit price.
    Decimal total;
    // The quantity `total` is worked out with: the request's, else the
    // offer's, else one.
    Decimal quantity = Decimal::fromInt(1);
    // The total as the offer states it, where it states one.
    std::optional<Decimal> statedTotal;
    // The stated total differs from the offer's own quantity times its unit price.
    bool miscalculated = false;
    // (unit price - mean) / mean; absent without a unit price or a mean of
    // zero, and where the quotient leaves the range (then marked).
    std::optional<Decimal> deviation;
    bool deviationMarked = false;
};

struct ComparedItem {
    // As the request writes it, its parts joined by points.
    QString ordinal;
    QString shortText;
    std::optional<Decimal> quantity;
    QString unit;
    tender::ItemKind kind = tender::ItemKind::Normal;
    // The marks the kind is made of: an alternative can be a lump sum, a
    // contingency without total one too, and `kind` names only one of them.
    tender::Choice choice = tender::Choice::None;
    tender::Provision provision = tender::Provision::None;
    bool lumpSum = false;
    // Alternatives and contingencies without total are listed with their
    // prices but not added to any total. Left without a price, such an item
    // is "nicht angeboten", and the offer is still complete.
    bool counted = true;
    // One per offer, in the order of Comparison::offers.
    std::vector<ItemPrice> prices;
    // Over the offers that priced the item; the mean to the cent, half up,
    // as the sheet shows it.
    std::optional<Decimal> lowest;
    std::optional<Decimal> mean;
    std::optional<Decimal> highest;
};

// What a total adds up: the counted items and the child levels directly
// below (indexes into Comparison::items and Comparison::levels).
struct SumParts {
    std::vector<int> items;
    std::vector<int> levels;
};

struct ComparedLevel {
    // The level's own and its parents' parts joined by points ("01.02").
    QString ordinal;
    QString title;
    // 1 for the levels directly below the root.
    int depth = 1;
    SumParts parts;
    // One per offer.
    std::vector<Decimal> totals;
};

// The request's bill in its order: a level opens, its items and levels
// follow, the level closes with its sum.
struct Row {
    enum class Type { LevelStart, Item, LevelEnd };
    Type type = Type::Item;
    int index = 0; // into items or levels
};

struct OfferResult {
    QString fileName;
    // The bidder's name as the file gives it, else the file's name; made
    // unique among the offers with " (2)", " (3)", ...
    QString bidder;
    // The date the bidder gives for the offer; invalid where the file gives none.
    QDate bidDate;
    Decimal net;
    // As the offer gives it: a rate (the amount then follows from the net)
    // or an amount.
    std::optional<Decimal> discountPercent;
    // The amount taken off, positive, to the cent.
    Decimal discount;
    // A discount the offer states but that is not taken off (a rate
    // outside 0 to 100 %, an amount beyond the net total): the finding's
    // text; empty otherwise.
    QString discountNotApplied;
    Decimal netAfterDiscount;
    // The rate every offer is compared at: the request's, else the rate
    // most offers state, else kDefaultVatPercent.
    Decimal vatPercent;
    Decimal vat;
    Decimal gross;
    // The rate the offer states, where it states one.
    std::optional<Decimal> statedVatPercent;
    // The offer states another rate than the one compared: its own VAT and
    // gross total at that rate, shown beside the compared ones.
    bool otherVatRate = false;
    Decimal ownVat;
    Decimal ownGross;
    // 1 for the lowest gross total (at the compared rate); equal totals
    // share a rank and the next rank skips (1, 1, 3).
    int rank = 0;
    // An item of the request that counts towards the sum is missing or not
    // priced.
    bool incomplete = false;
    int findingCount = 0;
    // gross / lowest gross - 1; absent when the lowest gross total is zero
    // or negative.
    std::optional<Decimal> distanceToLowest;
};

struct Comparison {
    // The request's header: LV, project, client, currency, VAT.
    tender::Header request;
    std::vector<ComparedItem> items;
    std::vector<ComparedLevel> levels;
    std::vector<Row> rows;
    // What the net total adds up.
    SumParts root;
    // In the order given.
    std::vector<OfferResult> offers;
    // Indexes into offers, lowest gross total first (equal totals in the order given).
    std::vector<int> rankOrder;
    // Offer by offer in the order given, each in the request's order, then
    // the offer's own items that the request does not have.
    std::vector<Finding> findings;
    // As a fraction (0.3 for 30 %).
    Decimal deviationLimit;
    // The VAT rate every offer is compared at; absent without offers.
    std::optional<Decimal> commonVatPercent() const;
};

// The VAT rate used when neither the offer nor the request gives one.
inline constexpr Decimal kDefaultVatPercent = Decimal::fromInt(19);

// Compares the offers with the request. Throws platform::EConvertError
// naming both files when an offer holds no item of the request (an offer
// for another tender), and naming the offer, the item and the values when
// its money leaves the range of tender::Decimal.
Comparison compareOffers(const RequestInput& request, const std::vector<OfferInput>& offers, const Options& options = {});

// The key by which an item of an offer finds its item in the request: the
// parts of the ordinal number, blanks and leading zeros of numeric parts
// aside ("01.0010", "1.10" and " 1. 10" are one item).
QString matchKey(const tender::Item& item);
// The ordinal number as shown: its parts joined by points.
QString displayOrdinal(const tender::Item& item);

// Why an item that does not count stands in the comparison, naming each of
// its marks: "Wahlposition als Pauschalposition: mit Preisen aufgeführt, in
// keiner Summe enthalten."; empty for an item that counts.
QString listedOnlyNote(const ComparedItem& item);

// An amount in the German form with two places and digit grouping: "1.234,50".
QString formatMoney(Decimal amount);
// A quantity or rate in its shortest German form, grouped: "250,5", "19.978,25".
QString formatNumber(Decimal value);

} // namespace compare
