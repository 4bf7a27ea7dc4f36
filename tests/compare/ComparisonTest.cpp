// The comparison on tender models built by hand: one rule per case, the
// totals worked out by hand in the comments.
#include "TenderBuilder.h"

#include "compare/Comparison.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

using namespace comparetest;
using compare::compareOffers;
using compare::Comparison;
using compare::OfferInput;
using compare::RequestInput;

namespace {

// Unit prices of the plain offer. Totals: 01.0010 100 x 12.50 = 1,250.00;
// 01.0020 50.5 x 20.00 = 1,010.00; 02.0010 10 x 150.00 = 1,500.00;
// 02.0020 (alternative) 10 x 160.00 = 1,600.00 and 02.0030 (contingency
// without total) 20 x 45.00 = 900.00, both listed only; 02.0040 (lump sum)
// 1 x 2,000.00; 02.0050 (contingency with total) 5 x 30.00 = 150.00.
// Level 01: 2,260.00; level 02: 1,500.00 + 2,000.00 + 150.00 = 3,650.00;
// net 5,910.00; VAT 19 % 1,122.90; gross 7,032.90.
const std::vector<const char*> kPlainPrices = {"12.50", "20.00", "150.00", "160.00", "45.00", "2000.00", "30.00"};

// The request path appears in refusal messages, as checked in
// OfferForAnotherTenderIsRefusedNamingBothFiles.
RequestInput request()
{
    return {QStringLiteral("/daten/anfrage.x83"), smallRequest()};
}

// Tests with several offers give each bidder its own name, so that findings and ranks can be told
// apart. An empty name is used to test naming by file.
OfferInput plainOffer(const QString& bidder = QStringLiteral("Bau GmbH"))
{
    return {QStringLiteral("/daten/angebot.x84"), pricedOffer(smallRequest(), bidder, kPlainPrices)};
}

// One offer with no options argument, unlike the explicit options in
// PriceRangeOverTheBiddersWhoPricedAndMarkedDeviations.
Comparison compareOne(const OfferInput& offer)
{
    return compareOffers(request(), {offer});
}

} // namespace

TEST(ComparisonTest, PlainOfferTotalsWhatCountsAndListsTheRest)
{
    const Comparison c = compareOne(plainOffer());
    ASSERT_EQ(c.items.size(), 7u);
    EXPECT_TRUE(c.findings.empty());
    const compare::OfferResult& offer = c.offers.at(0);
    EXPECT_EQ(offer.net, dec("5910.00"));
    EXPECT_EQ(offer.discount, dec("0"));
    EXPECT_EQ(offer.netAfterDiscount, dec("5910.00"));
    EXPECT_EQ(offer.vatPercent, dec("19"));
    EXPECT_EQ(offer.vat, dec("1122.90"));
    EXPECT_EQ(offer.gross, dec("7032.90"));
    EXPECT_EQ(offer.rank, 1);
    EXPECT_FALSE(offer.incomplete);
    ASSERT_EQ(c.levels.size(), 2u);
    EXPECT_EQ(c.levels[0].ordinal, QStringLiteral("01"));
    EXPECT_EQ(c.levels[0].totals.at(0), dec("2260.00"));
    EXPECT_EQ(c.levels[1].totals.at(0), dec("3650.00"));

    // Listed with their prices, not added.
    const std::vector<bool> counted = {true, true, true, false, false, true, true};
    // The indices follow the order of kPlainPrices. Only 3 (02.0020, alternative) and 4 (02.0030,
    // contingency without total) are not counted.
    for (size_t i = 0; i < counted.size(); ++i)
        EXPECT_EQ(c.items[i].counted, counted[i]) << c.items[i].ordinal.toStdString();
    EXPECT_EQ(c.items[3].prices[0].total, dec("1600.00"));
    EXPECT_EQ(c.items[4].prices[0].total, dec("900.00"));
    // parts.items holds indices into c.items of the counted items of level 02: 2 (02.0010), 5
    // (02.0040) and 6 (02.0050). Items 3 and 4 are left out although they belong to the level.
    EXPECT_EQ(c.levels[1].parts.items, (std::vector<int>{2, 5, 6}));
}

TEST(ComparisonTest, RowsFollowTheBillWithNestedLevelSums)
{
    tender::Tender t;
    tender::Level outer;
    outer.ordinalPart = QStringLiteral("1");
    outer.title = QStringLiteral("Rohbau");
    tender::Level first;
    first.ordinalPart = QStringLiteral("1");
    first.title = QStringLiteral("Mauerwerk");
    first.addItem(makeItem({"1.1.10", "3", "m2", "Wand"}));
    tender::Level second;
    second.ordinalPart = QStringLiteral("2");
    second.title = QStringLiteral("Decken");
    second.addItem(makeItem({"1.2.10", "2", "m2", "Decke"}));
    second.addItem(makeItem({"1.2.20", "2", "m2", "Decke Holz", tender::ItemKind::Alternative}));
    outer.addLevel(first);
    outer.addLevel(second);
    t.boq.addLevel(outer);
    // 3 x 10.00 + 2 x 20.00 = 70.00; the alternative (2 x 99.00) is not added.
    tender::Tender offer = pricedOffer(t, QStringLiteral("A"), {"10.00", "20.00", "99.00"});

    const Comparison c = compareOffers({QStringLiteral("a.x83"), t}, {{QStringLiteral("a.x84"), offer}});
    using T = compare::Row::Type;
    // A level row's index points into c.levels and an item row's into c.items. Levels are numbered
    // in the order they start: outer 0, Mauerwerk 1, Decken 2. Each LevelEnd follows the last row
    // inside its level, so the outer level closes last.
    const std::vector<std::pair<T, int>> expected = {{T::LevelStart, 0}, {T::LevelStart, 1}, {T::Item, 0},
                                                     {T::LevelEnd, 1},   {T::LevelStart, 2}, {T::Item, 1},
                                                     {T::Item, 2},       {T::LevelEnd, 2},   {T::LevelEnd, 0}};
    ASSERT_EQ(c.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.rows[i].type, expected[i].first) << i;
        EXPECT_EQ(c.rows[i].index, expected[i].second) << i;
    }
    // A level's ordinal joins its ordinal parts and those of its parents with dots. The nested
    // levels have depth 2.
    EXPECT_EQ(c.levels[1].ordinal, QStringLiteral("1.1"));
    EXPECT_EQ(c.levels[2].ordinal, QStringLiteral("1.2"));
    EXPECT_EQ(c.levels[2].depth, 2);
    EXPECT_EQ(c.levels[1].totals[0], dec("30.00"));
    EXPECT_EQ(c.levels[2].totals[0], dec("40.00"));
    EXPECT_EQ(c.levels[0].totals[0], dec("70.00"));
    // parts.levels lists the direct child levels, whose totals make up 30.00 + 40.00 = 70.00.
    EXPECT_EQ(c.levels[0].parts.levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(c.offers[0].net, dec("70.00"));
}

// One rule case. change edits only the offer's tender; findings are the lines expected from
// findingLines; net is the expected net as a decimal string.
struct RuleCase {
    const char* name;
    std::function<void(tender::Tender&)> change;
    QStringList findings;
    const char* net;
    bool incomplete;
};

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, OneRule)
{
    const RuleCase& rule = GetParam();
    OfferInput offer = plainOffer();
    rule.change(offer.tender);
    const Comparison c = compareOne(offer);
    EXPECT_EQ(findingLines(c), rule.findings);
    EXPECT_EQ(c.offers[0].net, dec(rule.net));
    EXPECT_EQ(c.offers[0].incomplete, rule.incomplete);
    // findingCount counts exactly the findings the offer produced.
    EXPECT_EQ(c.offers[0].findingCount, rule.findings.size());
}

// Each case starts from the plain offer, net 5,910.00, and changes one thing.
const RuleCase kRules[] = {
    {"MissingPrice",
     [](tender::Tender& t) {
         // Both unit price and total are removed, so the item has no price at all.
         itemAt(t, "01.0010").unitPrice.reset();
         itemAt(t, "01.0010").total.reset();
     },
     {"Bau GmbH | 01.0010 | nicht ausgepreist"},
     "4660.00", // 5,910.00 - 1,250.00
     true},
    {"ZeroIsAPrice",
     [](tender::Tender& t) {
         // A price of zero still counts as a price. The net drops by 1,250.00 to 4,660.00, with no
         // finding and the offer still complete.
         itemAt(t, "01.0010").unitPrice = dec("0.00");
         itemAt(t, "01.0010").total = dec("0.00");
     },
     {},
     "4660.00",
     false},
    {"MissingItem", [](tender::Tender& t) { removeItem(t, "01.0020"); }, {"Bau GmbH | 01.0020 | fehlt im Angebot"}, "4900.00", true},
    {"ExtraItemNotCounted",
     [](tender::Tender& t) {
         // An item the request lacks. Its total is consistent (3 × 10.00 = 30.00), so the only
         // finding is that it is extra, and the net stays 5,910.00.
         tender::Item extra = makeItem({"02.0060", "3", "St", "Zulage Schalung"});
         extra.unitPrice = dec("10.00");
         extra.total = dec("30.00");
         t.boq.levels[1].addItem(extra);
     },
     {"Bau GmbH | 02.0060 | nicht in der Anfrage (im Angebot: „Zulage Schalung“, 3 St, Einheitspreis 10,00, Gesamtbetrag 30,00); nicht "
      "gezählt"},
     "5910.00",
     false},
    {"ExtraItemWithoutTextNamedByWhatItHas",
     [](tender::Tender& t) {
         // makeItem with nullptr quantity and empty unit and text. 02.0060 has only a unit price,
         // reported with all three decimals (12,345). 02.0070 has nothing, and the finding says
         // so.
         tender::Item extra = makeItem({"02.0060", nullptr, "", ""});
         extra.unitPrice = dec("12.345");
         t.boq.levels[1].addItem(extra);
         tender::Item bare = makeItem({"02.0070", nullptr, "", ""});
         t.boq.levels[1].addItem(bare);
     },
     {"Bau GmbH | 02.0060 | nicht in der Anfrage (im Angebot: Einheitspreis 12,345); nicht gezählt",
      "Bau GmbH | 02.0070 | nicht in der Anfrage (im Angebot ohne Text, Menge und Preis); nicht gezählt"},
     "5910.00",
     false},
    {"NegativeUnitPriceCounts",
     [](tender::Tender& t) {
         // A credit of 100 x 12.50: 5,910.00 - 2 x 1,250.00.
         itemAt(t, "01.0010").unitPrice = dec("-12.50");
         itemAt(t, "01.0010").total = dec("-1250.00");
     },
     {"Bau GmbH | 01.0010 | negativer Einheitspreis -12,50; gezählt wie angeboten"},
     "3410.00",
     false},
    {"LumpSumTotalIsItsPrice",
     [](tender::Tender& t) {
         // Stated for 3 psch: still one price, 2,000.00, and no miscalculation.
         itemAt(t, "02.0040").quantity = dec("3");
         itemAt(t, "02.0040").total = dec("2000.00");
     },
     {"Bau GmbH | 02.0040 | Menge im Angebot 3, in der Anfrage 1; gerechnet mit der Menge der Anfrage"},
     "5910.00",
     false},
    {"OtherQuantityIsNoMiscalculation",
     [](tender::Tender& t) {
         // 110 x 12.50 = 1,375.00 is right for the offer's own quantity; the
         // request's 100 is used.
         itemAt(t, "01.0010").quantity = dec("110");
         itemAt(t, "01.0010").total = dec("1375.00");
     },
     {"Bau GmbH | 01.0010 | Menge im Angebot 110, in der Anfrage 100; gerechnet mit der Menge der Anfrage"},
     "5910.00",
     false},
    {"MiscalculatedTotal",
     [](tender::Tender& t) { itemAt(t, "01.0020").total = dec("1100.00"); },
     {"Bau GmbH | 01.0020 | Rechenfehler: Gesamtbetrag im Angebot 1.100,00, Menge × Einheitspreis 1.010,00; es gilt der "
      "Einheitspreis"},
     "5910.00",
     false},
    {"OtherUnit",
     [](tender::Tender& t) { itemAt(t, "01.0010").unit = QStringLiteral("m²"); },
     {"Bau GmbH | 01.0010 | Einheit im Angebot „m²“, in der Anfrage „m2“"},
     "5910.00",
     false},
    {"OtherShortText",
     [](tender::Tender& t) { itemAt(t, "01.0010").shortText = QStringLiteral("Oberboden abschieben"); },
     {"Bau GmbH | 01.0010 | Kurztext im Angebot „Oberboden abschieben“, in der Anfrage „Oberboden abtragen“"},
     "5910.00",
     false},
    {"AlternativeAndContingencyWithoutTotalNotAdded",
     [](tender::Tender& t) {
         // Both new totals match quantity × price (10 × 999.00, 20 × 1.00), so there is no
         // miscalculation finding. Neither item is added, so the net stays 5,910.00.
         itemAt(t, "02.0020").unitPrice = dec("999.00");
         itemAt(t, "02.0020").total = dec("9990.00");
         itemAt(t, "02.0030").unitPrice = dec("1.00");
         itemAt(t, "02.0030").total = dec("20.00");
     },
     {},
     "5910.00",
     false},
    {"ContingencyWithTotalAndLumpSumAdded",
     [](tender::Tender& t) {
         // 5 x 31.00 = 155.00 and 2,100.00: 5,910.00 + 5.00 + 100.00.
         itemAt(t, "02.0050").unitPrice = dec("31.00");
         itemAt(t, "02.0050").total = dec("155.00");
         itemAt(t, "02.0040").unitPrice = dec("2100.00");
         itemAt(t, "02.0040").total = dec("2100.00");
     },
     {},
     "6015.00",
     false},
    {"UnitPriceRoundedHalfUpToTheCent",
     [](tender::Tender& t) {
         // 50.5 x 10.01 = 505.505 -> 505.51; 100 x 12.345 = 1,234.50.
         itemAt(t, "01.0020").unitPrice = dec("10.01");
         itemAt(t, "01.0020").total = dec("505.51");
         itemAt(t, "01.0010").unitPrice = dec("12.345");
         itemAt(t, "01.0010").total = dec("1234.50");
     },
     {},
     "5390.01", // 1,234.50 + 505.51 + 3,650.00
     false},
    // Alternatives and contingencies without total stay out of every sum:
    // left without a price they are not offered, and the offer stays complete.
    {"UnpricedAlternativeNotOffered",
     [](tender::Tender& t) {
         // An alternative left unpriced reads "nicht angeboten" rather than "nicht ausgepreist",
         // and the offer stays complete.
         itemAt(t, "02.0020").unitPrice.reset();
         itemAt(t, "02.0020").total.reset();
     },
     {"Bau GmbH | 02.0020 | nicht angeboten"},
     "5910.00",
     false},
    {"UnpricedContingencyWithoutTotalNotOffered",
     [](tender::Tender& t) {
         itemAt(t, "02.0030").unitPrice.reset();
         itemAt(t, "02.0030").total.reset();
     },
     {"Bau GmbH | 02.0030 | nicht angeboten"},
     "5910.00",
     false},
    {"MissingAlternativeLeavesTheOfferComplete",
     [](tender::Tender& t) { removeItem(t, "02.0020"); },
     {"Bau GmbH | 02.0020 | fehlt im Angebot"},
     "5910.00",
     false},
    {"UnpricedContingencyWithTotalIncomplete",
     [](tender::Tender& t) {
         // A contingency with total counts like a normal item: without a price, the net falls to
         // 5,760.00 and the offer is incomplete.
         itemAt(t, "02.0050").unitPrice.reset();
         itemAt(t, "02.0050").total.reset();
     },
     {"Bau GmbH | 02.0050 | nicht ausgepreist"},
     "5760.00", // 5,910.00 - 150.00
     true},
    {"QuantitiesGrouped",
     [](tender::Tender& t) {
         // 19,978.5 x 12.50 = 249,731.25 is right for the offer's own quantity.
         itemAt(t, "01.0010").quantity = dec("19978.5");
         // The finding shows the offer's quantity with German grouping and comma, 19.978,5.
         itemAt(t, "01.0010").total = dec("249731.25");
     },
     {"Bau GmbH | 01.0010 | Menge im Angebot 19.978,5, in der Anfrage 100; gerechnet mit der Menge der Anfrage"},
     "5910.00",
     false},
    {"OrdinalWithoutLeadingZerosMatches",
     [](tender::Tender& t) {
         // The parts "1" and " 10" (with a space) must match 01.0010. The absence of any finding
         // and the unchanged net show the item was found.
         itemAt(t, "01.0010").ordinalParts = {QStringLiteral("1"), QStringLiteral(" 10")};
         itemAt(t, "01.0010").ordinal = QStringLiteral("1. 10");
     },
     {},
     "5910.00",
     false},
};

// Each test takes the case name as its name. Google Test requires these names to be unique and to
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, RuleTest, ::testing::ValuesIn(kRules), [](const auto& info) { return std::string(info.param.name); });

TEST(ComparisonTest, DiscountAsRateOrAmount)
{
    // 3 % of 5,910.00 = 177.30; 5,732.70; VAT 19 % of it 1,089.213 -> 1,089.21.
    OfferInput rate = plainOffer(QStringLiteral("Rate"));
    rate.tender.offer.discountPercent = dec("3");
    // 100.00 off: 5,810.00; VAT 1,103.90. A negative amount is taken off too.
    OfferInput amount = plainOffer(QStringLiteral("Betrag"));
    amount.tender.offer.discountAmount = dec("100.00");
    OfferInput negative = plainOffer(QStringLiteral("Negativ"));
    // The negative amount expects the same figures as 100.00 off, so only the size of the amount
    // counts.
    negative.tender.offer.discountAmount = dec("-100.00");

    const Comparison c = compareOffers(request(), {rate, amount, negative});
    // discountPercent is set only when the discount was given as a rate; the loop below expects it
    // empty for both amounts. Gross: 5,732.70 + 1,089.21 = 6,821.91.
    EXPECT_EQ(c.offers[0].discountPercent, dec("3"));
    EXPECT_EQ(c.offers[0].discount, dec("177.30"));
    EXPECT_EQ(c.offers[0].netAfterDiscount, dec("5732.70"));
    EXPECT_EQ(c.offers[0].vat, dec("1089.21"));
    EXPECT_EQ(c.offers[0].gross, dec("6821.91"));
    for (size_t i : {1, 2}) {
        EXPECT_FALSE(c.offers[i].discountPercent);
        EXPECT_EQ(c.offers[i].discount, dec("100.00"));
        EXPECT_EQ(c.offers[i].netAfterDiscount, dec("5810.00"));
        EXPECT_EQ(c.offers[i].vat, dec("1103.90"));
        // 5,810.00 + 1,103.90 = 6,913.90.
        EXPECT_EQ(c.offers[i].gross, dec("6913.90"));
    }
}

// The limits are inclusive: 100 % takes the whole net and 0 % takes nothing, both without a
// finding. An amount may equal the net. Anything outside is reported and not taken off, so
// netAfterDiscount stays 5,910.00.
TEST(ComparisonTest, DiscountOutsideNoneToAllIsNotTakenOff)
{
    struct Case {
        const char* percent;
        const char* amount;
        const char* discount;
        const char* finding;
    };
    // Net 5,910.00 each.
    const Case cases[] = {
        {"100", nullptr, "5910.00", nullptr},
        {"0", nullptr, "0", nullptr},
        {"-5", nullptr, "0", "Nachlass -5 % liegt nicht zwischen 0 und 100 %; nicht abgezogen"},
        {"150", nullptr, "0", "Nachlass 150 % liegt nicht zwischen 0 und 100 %; nicht abgezogen"},
        {"100.000001", nullptr, "0", "Nachlass 100,000001 % liegt nicht zwischen 0 und 100 %; nicht abgezogen"},
        {nullptr, "5910.00", "5910.00", nullptr},
        {nullptr, "-5910.01", "0", "Nachlass 5.910,01 übersteigt die Summe netto 5.910,00; nicht abgezogen"},
        {nullptr, "7000", "0", "Nachlass 7.000,00 übersteigt die Summe netto 5.910,00; nicht abgezogen"},
    };
    for (const Case& test : cases) {
        OfferInput offer = plainOffer();
        if (test.percent)
            offer.tender.offer.discountPercent = dec(test.percent);
        if (test.amount)
            offer.tender.offer.discountAmount = dec(test.amount);
        const Comparison c = compareOne(offer);
        // Each case sets exactly one of percent and amount; that one names the case in the
        // messages.
        const std::string name = test.percent ? test.percent : test.amount;
        EXPECT_EQ(c.offers[0].discount, dec(test.discount)) << name;
        EXPECT_EQ(c.offers[0].netAfterDiscount, dec("5910.00") - dec(test.discount)) << name;
        // The discount finding has no item, so the ordinal between the bars is empty. The same
        // text is expected in discountNotApplied.
        EXPECT_EQ(findingLines(c),
                  test.finding ? QStringList{QStringLiteral("Bau GmbH |  | ") + QString::fromUtf8(test.finding)} : QStringList{})
            << name;
        EXPECT_EQ(c.offers[0].discountNotApplied, test.finding ? QString::fromUtf8(test.finding) : QString()) << name;
    }
}

TEST(ComparisonTest, EveryOfferAtTheRequestsVatRate)
{
    // 01.0010 at 13.50: net 6,010.00, stated without VAT. At the request's
    // 19 %: 1,141.90, gross 7,151.90, dearer than the plain offer's
    // 7,032.90; at its own 0 % it would have been the cheaper one.
    OfferInput zero = plainOffer(QStringLiteral("Null"));
    itemAt(zero.tender, "01.0010").unitPrice = dec("13.50");
    itemAt(zero.tender, "01.0010").total = dec("1350.00");
    zero.tender.header.vatPercent = dec("0");
    OfferInput same = plainOffer(QStringLiteral("Gleich"));
    OfferInput none = plainOffer(QStringLiteral("Ohne"));
    // An offer stating no rate is compared at the request's rate without a finding; only "Null" is
    // reported.
    none.tender.header.vatPercent.reset();

    const Comparison c = compareOffers(request(), {zero, same, none});
    EXPECT_EQ(c.offers[0].vatPercent, dec("19"));
    EXPECT_EQ(c.offers[0].vat, dec("1141.90"));
    EXPECT_EQ(c.offers[0].gross, dec("7151.90"));
    // The two offers at 7,032.90 share rank 1, so the next rank is 3, not 2.
    EXPECT_EQ(c.offers[0].rank, 3);
    EXPECT_EQ(c.offers[1].rank, 1);
    EXPECT_EQ(c.offers[2].rank, 1);
    EXPECT_TRUE(c.offers[0].otherVatRate);
    EXPECT_EQ(c.offers[0].statedVatPercent, dec("0"));
    // The offer's own figures at its stated 0 %: no VAT, gross equal to the net, 6,010.00.
    EXPECT_EQ(c.offers[0].ownVat, dec("0"));
    EXPECT_EQ(c.offers[0].ownGross, dec("6010.00"));
    EXPECT_FALSE(c.offers[1].otherVatRate);
    EXPECT_FALSE(c.offers[2].otherVatRate);
    EXPECT_EQ(c.commonVatPercent(), dec("19"));
    EXPECT_EQ(findingLines(c), QStringList{"Null |  | USt-Satz 0 % statt 19 % der Anfrage"});
}

TEST(ComparisonTest, WithoutTheRequestsRateTheRateMostOffersState)
{
    RequestInput bare = request();
    bare.tender.header.vatPercent.reset();
    // 7 % twice, 19 % once, one without: compared at 7 %; 5,910.00 x 7 %
    // = 413.70, gross 6,323.70 for all; 19 % of it 1,122.90.
    std::vector<OfferInput> offers;
    // Each bidder is named after its rate, so the second "7" appears as "7 (2)" in the findings.
    for (const char* rate : std::initializer_list<const char*>{"19", "7", "7", nullptr}) {
        offers.push_back(plainOffer(QString::fromLatin1(rate ? rate : "ohne")));
        if (rate)
            offers.back().tender.header.vatPercent = dec(rate);
        else
            offers.back().tender.header.vatPercent.reset();
    }
    Comparison c = compareOffers(bare, offers);
    for (const compare::OfferResult& offer : c.offers) {
        // All offers are compared at 7 %: 5,910.00 + 413.70 = 6,323.70. The grosses are equal, so
        // every offer has rank 1.
        EXPECT_EQ(offer.vatPercent, dec("7"));
        EXPECT_EQ(offer.gross, dec("6323.70"));
        EXPECT_EQ(offer.rank, 1);
    }
    // The offer's own gross at its stated 19 %: 5,910.00 + 1,122.90.
    EXPECT_EQ(c.offers[0].ownGross, dec("7032.90"));
    EXPECT_EQ(findingLines(c),
              (QStringList{"19 |  | USt-Satz 19 % statt 7 % der meisten Angebote; die Anfrage nennt keinen",
                           "7 |  | kein USt-Satz in der Anfrage; verglichen mit 7 %, dem Satz der meisten Angebote",
                           "7 (2) |  | kein USt-Satz in der Anfrage; verglichen mit 7 %, dem Satz der meisten Angebote",
                           "ohne |  | kein USt-Satz in Angebot und Anfrage; verglichen mit 7 %, dem Satz der meisten Angebote"}));

    // As many at 19 % as at 7 %: the rate stated first.
    offers.erase(offers.begin() + 2);
    // Removing the second 7 % offer leaves 19 %, 7 % and none: one each, so the rate stated first,
    // 19 %, wins.
    c = compareOffers(bare, offers);
    EXPECT_EQ(c.offers[0].vatPercent, dec("19"));

    // Neither the request nor any offer: the default rate, with a word.
    c = compareOffers(bare, {offers.back()});
    // A single offer with no rate against a request with none falls back to 19 %. The finding says
    // the rate was used, not that other offers state it.
    EXPECT_EQ(c.offers[0].vatPercent, dec("19"));
    EXPECT_EQ(findingLines(c), QStringList{"ohne |  | kein USt-Satz in Angebot und Anfrage; gerechnet mit 19 %"});
}

TEST(ComparisonTest, MoneyBeyondTheRangeRefusesTheOfferNamingItemAndValues)
{
    tender::Tender big;
    big.header.vatPercent = dec("19");
    tender::Level level;
    level.ordinalPart = QStringLiteral("1");
    level.addItem(makeItem({"1.10", "2", "St", "Kran"}));
    level.addItem(makeItem({"1.20", "1", "St", "Halle"}));
    big.boq.addLevel(level);
    struct Case {
        const char* first;
        const char* second;
        const char* why; // nullptr: compared
    };
    // Traced: 2 × 3,000,000,000,000.00 = 6e12 fits, but adding 4e12 gives 1e13, which does not. 2
    // × 2e12 + 4e12 = 8e12 net plus 1.52e12 VAT gives 9.52e12, which does not fit either. The last
    // case's gross of 8.33e12 must fit, so the limit lies between those two grosses.
    const Case cases[] = {
        // 2 x 9,000,000,000,000.00 is twice what a total holds.
        {"9000000000000.00", "1.00", "Position 1.10: Menge 2 × Einheitspreis 9000000000000 liegt außerhalb des Zahlenbereichs"},
        // Each total fits, their sum does not.
        {"3000000000000.00", "4000000000000.00", "1.20: Summe 6000000000000 + 4000000000000 liegt außerhalb des Zahlenbereichs"},
        // The net fits, the gross with 19 % does not.
        {"2000000000000.00", "4000000000000.00", "Summe brutto: Summe 8000000000000 + 1520000000000 liegt außerhalb des Zahlenbereichs"},
        // Just within: net 7,000,000,000,000.00, VAT 1,330,000,000,000.00.
        {"1500000000000.00", "4000000000000.00", nullptr},
    };
    for (const Case& test : cases) {
        tender::Tender offer = pricedOffer(big, QStringLiteral("Groß"), {test.first, test.second});
        // If a case that should be refused gets through, EXPECT_FALSE fails. If a case that should
        // fit throws, the ASSERT in the handler fails. A refusal also has to carry its exact
        // message.
        try {
            const Comparison c = compareOffers({QStringLiteral("a.x83"), big}, {{QStringLiteral("/daten/gross.x84"), offer, {}}});
            EXPECT_FALSE(test.why) << test.first;
            EXPECT_EQ(c.offers[0].gross, dec("8330000000000.00"));
        } catch (const platform::EConvertError& e) {
            ASSERT_TRUE(test.why) << e.text().toStdString();
            EXPECT_EQ(e.text(),
                      QStringLiteral("Das Angebot „/daten/gross.x84“ kann nicht verglichen werden: %1.").arg(QString::fromUtf8(test.why)));
        }
    }
}

TEST(ComparisonTest, EqualTotalsShareARankAndIncompleteOffersAreRanked)
{
    OfferInput first = plainOffer(QStringLiteral("Erster"));
    OfferInput same = plainOffer(QStringLiteral("Gleicher"));
    // 01.0010 at 13.50: 1,350.00, net 6,010.00, gross 7,151.90.
    OfferInput dearer = plainOffer(QStringLiteral("Teurer"));
    itemAt(dearer.tender, "01.0010").unitPrice = dec("13.50");
    itemAt(dearer.tender, "01.0010").total = dec("1350.00");
    // Without 01.0010: net 4,660.00, VAT 885.40, gross 5,545.40, cheapest.
    OfferInput incomplete = plainOffer(QStringLiteral("Lücke"));
    removeItem(incomplete.tender, "01.0010");

    const Comparison c = compareOffers(request(), {first, dearer, same, incomplete});
    // rankOrder lists offer indices cheapest first. The incomplete offer (5,545.40) leads, and the
    // tie between 0 and 2 keeps their input order.
    EXPECT_EQ(c.rankOrder, (std::vector<int>{3, 0, 2, 1}));
    EXPECT_EQ(c.offers[3].rank, 1);
    EXPECT_TRUE(c.offers[3].incomplete);
    EXPECT_EQ(c.offers[0].rank, 2);
    EXPECT_EQ(c.offers[2].rank, 2);
    // Two offers share rank 2, so the dearer one gets 4.
    EXPECT_EQ(c.offers[1].rank, 4);
    EXPECT_EQ(c.offers[3].distanceToLowest, dec("0"));
    // 7,032.90 / 5,545.40 - 1 = 0.268240; 7,151.90 / 5,545.40 - 1 = 0.289700
    EXPECT_EQ(c.offers[0].distanceToLowest, dec("0.268240"));
    EXPECT_EQ(c.offers[1].distanceToLowest, dec("0.289700"));

    // Only two, equal: 1, 1; a third dearer one: 3.
    const Comparison three = compareOffers(request(), {first, same, dearer});
    // The same skipping with only three offers: 1, 1, 3.
    EXPECT_EQ(three.offers[0].rank, 1);
    EXPECT_EQ(three.offers[1].rank, 1);
    EXPECT_EQ(three.offers[2].rank, 3);
}

TEST(ComparisonTest, PriceRangeOverTheBiddersWhoPricedAndMarkedDeviations)
{
    OfferInput low = plainOffer(QStringLiteral("Niedrig"));
    itemAt(low.tender, "01.0010").unitPrice = dec("10.00");
    itemAt(low.tender, "01.0010").total = dec("1000.00");
    OfferInput mid = plainOffer(QStringLiteral("Mitte"));
    OfferInput high = plainOffer(QStringLiteral("Hoch"));
    itemAt(high.tender, "01.0010").unitPrice = dec("20.00");
    itemAt(high.tender, "01.0010").total = dec("2000.00");
    OfferInput unpriced = plainOffer(QStringLiteral("Offen"));
    // Only the unit price is removed and the total is kept. This bidder gets no deviation and
    // stays out of the lowest, mean and highest.
    itemAt(unpriced.tender, "01.0010").unitPrice.reset();

    // 10.00, 12.50, 20.00: mean 42.50 / 3 = 14.1666... -> 14.17 to the
    // cent; 20.00 lies 5.83 / 14.17 = 41.1 % above it, 10.00 29.4 % below.
    compare::Options options;
    // Default options. With them, the 41.1 % above the mean is marked and the 29.4 % below it is
    // not.
    Comparison c = compareOffers(request(), {low, mid, high, unpriced}, options);
    const compare::ComparedItem& item = c.items[0];
    EXPECT_EQ(item.lowest, dec("10.00"));
    EXPECT_EQ(item.mean, dec("14.17"));
    EXPECT_EQ(item.highest, dec("20.00"));
    // 20.00 / 14.17 − 1 = 0.411433 and 10.00 / 14.17 − 1 = −0.294284, both to six places, taken
    // against the mean rounded to the cent.
    EXPECT_EQ(item.prices[2].deviation, dec("0.411433"));
    EXPECT_TRUE(item.prices[2].deviationMarked);
    EXPECT_EQ(item.prices[0].deviation, dec("-0.294284"));
    EXPECT_FALSE(item.prices[0].deviationMarked);
    EXPECT_FALSE(item.prices[1].deviationMarked);
    EXPECT_FALSE(item.prices[3].deviation);
    // The same price everywhere: no deviation.
    EXPECT_EQ(c.items[1].lowest, c.items[1].highest);
    EXPECT_EQ(c.items[1].prices[0].deviation, dec("0"));

    // At 25 %, the 29.4 % below the mean exceeds the limit in size, so the lowest price is marked
    // too.
    options.deviationPercent = dec("25");
    c = compareOffers(request(), {low, mid, high, unpriced}, options);
    EXPECT_TRUE(c.items[0].prices[0].deviationMarked);
}

TEST(ComparisonTest, BiddersNamedByFileWhenUnnamedAndKeptApart)
{
    // With an empty bidder name, the offer is named by its file name without the folder.
    OfferInput unnamed = plainOffer(QString());
    unnamed.fileName = QStringLiteral("/daten/angebot-c.d84");
    const Comparison c = compareOffers(request(), {plainOffer(), unnamed, plainOffer()});
    EXPECT_EQ(c.offers[0].bidder, QStringLiteral("Bau GmbH"));
    EXPECT_EQ(c.offers[1].bidder, QStringLiteral("angebot-c.d84"));
    // The first "Bau GmbH" keeps the plain name; the next one gets " (2)".
    EXPECT_EQ(c.offers[2].bidder, QStringLiteral("Bau GmbH (2)"));
}

TEST(ComparisonTest, OfferForAnotherTenderIsRefusedNamingBothFiles)
{
    OfferInput other = plainOffer();
    other.fileName = QStringLiteral("/daten/fremd.x84");
    // The offer's whole bill is replaced by one level 07, so none of its items matches the
    // request.
    other.tender.boq = tender::Level();
    tender::Level level;
    level.ordinalPart = QStringLiteral("07");
    level.addItem(makeItem({"07.0010", "1", "St", "Fenster"}));
    other.tender.boq.addLevel(level);
    try {
        // One foreign offer refuses the whole comparison, although the first offer matches.
        compareOffers(request(), {plainOffer(), other});
        FAIL() << "no error";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Das Angebot „/daten/fremd.x84“ enthält keine Position der Anfrage „/daten/anfrage.x83“; es "
                                           "gehört zu einer anderen Ausschreibung."));
    }
}

TEST(ComparisonTest, MoneyAndNumbersInGermanForm)
{
    // Money is rounded to two decimals (−999.994 becomes −999,99), grouped by dots and written
    // with a decimal comma.
    EXPECT_EQ(compare::formatMoney(dec("1234567.5")), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(compare::formatMoney(dec("-999.994")), QStringLiteral("-999,99"));
    EXPECT_EQ(compare::formatMoney(dec("0")), QStringLiteral("0,00"));
    // Plain numbers drop trailing zeros (250.500 becomes 250,5) and are grouped only from 1,000
    // on.
    EXPECT_EQ(compare::formatNumber(dec("250.500")), QStringLiteral("250,5"));
    EXPECT_EQ(compare::formatNumber(dec("-19978.25")), QStringLiteral("-19.978,25"));
    EXPECT_EQ(compare::formatNumber(dec("1000")), QStringLiteral("1.000"));
    EXPECT_EQ(compare::formatNumber(dec("999")), QStringLiteral("999"));
}

TEST(ComparisonTest, ReaderFindingsNameTheLineGrouped)
{
    OfferInput offer = plainOffer();
    tender::Finding atLine;
    // The line number is grouped too: 19978 becomes "Zeile 19.978".
    atLine.fileLine = 19978;
    atLine.text = QStringLiteral("Satz 99 unbekannt");
    tender::Finding whole;
    // Left with its default line, the finding is placed on the file alone: "Datei:".
    whole.text = QStringLiteral("Datei endet ohne Satz 99");
    offer.readFindings = {atLine, whole};
    EXPECT_EQ(findingLines(compareOne(offer)),
              (QStringList{"Bau GmbH |  | Datei, Zeile 19.978: Satz 99 unbekannt", "Bau GmbH |  | Datei: Datei endet ohne Satz 99"}));
}

TEST(ComparisonTest, EveryKindListedOnlyHasItsOwnNote)
{
    struct Case {
        tender::Choice choice;
        tender::Provision provision;
        bool lumpSum;
        const char* note; // "": counted
    };
    using C = tender::Choice;
    using P = tender::Provision;
    const Case cases[] = {
        {C::None, P::None, false, ""},
        {C::None, P::None, true, ""},
        {C::Base, P::None, false, ""},
        {C::None, P::WithTotal, false, ""},
        {C::Alternative, P::None, false, "Wahlposition: mit Preisen aufgeführt, in keiner Summe enthalten."},
        {C::Alternative, P::None, true, "Wahlposition als Pauschalposition: mit Preisen aufgeführt, in keiner Summe enthalten."},
        {C::None, P::WithoutTotal, false, "Bedarfsposition ohne Gesamtbetrag: mit Preisen aufgeführt, in keiner Summe enthalten."},
        {C::None, P::WithoutTotal, true,
         "Bedarfsposition ohne Gesamtbetrag als Pauschalposition: mit Preisen aufgeführt, in keiner Summe enthalten."},
        {C::Alternative, P::WithoutTotal, false,
         "Wahlposition und Bedarfsposition ohne Gesamtbetrag: mit Preisen aufgeführt, in keiner Summe enthalten."},
    };
    tender::Tender t;
    tender::Level level;
    level.ordinalPart = QStringLiteral("1");
    int number = 0;
    for (const Case& test : cases) {
        // Each of the nine items is one psch. The ordinal given to makeItem is replaced just
        // below.
        tender::Item item = makeItem({"", "1", "psch", "Position"});
        // The ordinals run 1.10, 1.20 … 1.90, in the order of the cases.
        item.ordinal = QStringLiteral("1.%1").arg(++number * 10);
        item.ordinalParts = item.ordinal.split(QLatin1Char('.'));
        item.choice = test.choice;
        // Any choice other than None gets group 1. Only Alternative gets serial 1, so Base has
        // group 1 and serial 0.
        item.alternativeGroup = test.choice == C::None ? 0 : 1;
        item.alternativeSerial = test.choice == C::Alternative ? 1 : 0;
        item.provision = test.provision;
        item.lumpSum = test.lumpSum;
        level.addItem(item);
    }
    t.boq.addLevel(level);
    // One price of 100.00 per item, in item order.
    std::vector<const char*> prices(std::size(cases), "100.00");
    const Comparison c =
        compareOffers({QStringLiteral("a.x83"), t}, {{QStringLiteral("a.x84"), pricedOffer(t, QStringLiteral("A"), prices)}});
    ASSERT_EQ(c.items.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(compare::listedOnlyNote(c.items[i]), QString::fromUtf8(cases[i].note)) << i;
        // An empty note means the item is counted. The four such cases give 4 × 100.00 = 400.00.
        EXPECT_EQ(c.items[i].counted, *cases[i].note == 0) << i;
    }
    // Four counted at 100.00 each.
    EXPECT_EQ(c.offers[0].net, dec("400.00"));
}
