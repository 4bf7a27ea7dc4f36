// Three offers for the sample tender, made by hand as GAEB DA XML (.x84)
// and as GAEB 90 (.d84), read from their files and compared with the
// request the program writes for the sample workbook.
//
// The request (examples/ausschreibung.xlsx): 01 Erdarbeiten: 01.0010
// 250.5 m², 01.0020 412.75 m³; 02 Beton- und Stahlbetonarbeiten: 02.0010
// 38.4 m³, 02.0020 4.25 t, 02.0030 20 Std (contingency without total,
// listed only); 03 Ausbau: 03.0010 6 Stk (alternative, listed only),
// 03.0020 1 psch. VAT 19 %.
//
// Hand calculation (the request's quantity x the unit price, to the cent,
// half up):
//
// Hoch- und Tiefbau Albers GmbH, 2 % discount:
//   01.0010 250.5 x 4.20 = 1,052.10      01.0020 412.75 x 18.50 = 7,635.875 -> 7,635.88
//   level 01 = 8,687.98
//   02.0010 38.4 x 165.00 = 6,336.00     02.0020 4.25 x 1,250.00 = 5,312.50
//   (02.0030 20 x 52.00 = 1,040.00 listed) level 02 = 11,648.50
//   (03.0010 6 x 210.00 = 1,260.00 listed) 03.0020 1 x 3,500.00; level 03 = 3,500.00
//   net 23,836.48; discount 2 % = 476.7296 -> 476.73; 23,359.75;
//   VAT 19 % = 4,438.3525 -> 4,438.35; gross 27,798.10
// Bauunternehmung Berger KG, 500.00 discount, 02.0010 stated 6,076.20:
//   01.0010 250.5 x 3.90 = 976.95        01.0020 412.75 x 21.00 = 8,667.75
//   level 01 = 9,644.70
//   02.0010 38.4 x 158.00 = 6,067.20 (Rechenfehler)  02.0020 4.25 x 1,180.00 = 5,015.00
//   (02.0030 20 x 48.00 = 960.00 listed) level 02 = 11,082.20
//   (03.0010 6 x 195.00 = 1,170.00 listed) 03.0020 4,200.00; level 03 = 4,200.00
//   net 24,926.90; discount 500.00; 24,426.90; VAT 4,641.111 -> 4,641.11;
//   gross 29,068.01
// Carl Cramer Bau e.K., 01.0010 offered for 255 m², 02.0020 not priced,
// an extra item 03.0030:
//   01.0010 250.5 x 4.50 = 1,127.25      01.0020 412.75 x 19.80 = 8,172.45
//   level 01 = 9,299.70
//   02.0010 38.4 x 171.00 = 6,566.40     02.0020 0 (nicht ausgepreist)
//   (02.0030 20 x 55.00 = 1,100.00 listed) level 02 = 6,566.40
//   (03.0010 6 x 230.00 = 1,380.00 listed) 03.0020 2,900.00; (03.0030 not
//   counted) level 03 = 2,900.00
//   net 18,766.10; VAT 3,565.559 -> 3,565.56; gross 22,331.66
// Ranks: Cramer 1 (incomplete), Albers 2 (27,798.10 / 22,331.66 - 1 =
// 24.5 %), Berger 3 (30.2 %).
#include "SampleRequest.h"
#include "SheetReading.h"
#include "TenderBuilder.h"

#include "compare/Comparison.h"
#include "compare/OfferFiles.h"
#include "compare/PriceWorkbook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace comparetest;

namespace {

compare::Comparison compareFiles(const char* extension, const std::vector<const char*>& names)
{
    const compare::RequestInput request = compare::readRequest(sampleRequest());
    std::vector<compare::OfferInput> offers;
    for (const char* name : names)
        offers.push_back(compare::readOffer(offerFixture(name, extension)));
    return compare::compareOffers(request, offers);
}

class SampleOffersTest : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(SampleOffersTest, TotalsAsCalculatedByHand)
{
    ASSERT_FALSE(sampleRequest().isEmpty());
    const compare::Comparison c = compareFiles(GetParam(), {"albers", "berger", "cramer"});
    ASSERT_EQ(c.items.size(), 7u);
    ASSERT_EQ(c.levels.size(), 3u);
    struct Expected {
        const char* bidder;
        const char* levels[3];
        const char* net;
        const char* discount;
        const char* vat;
        const char* gross;
        int rank;
        bool incomplete;
    };
    const Expected expected[] = {
        {"Hoch- und Tiefbau Albers GmbH", {"8687.98", "11648.50", "3500.00"}, "23836.48", "476.73", "4438.35", "27798.10", 2, false},
        {"Bauunternehmung Berger KG", {"9644.70", "11082.20", "4200.00"}, "24926.90", "500.00", "4641.11", "29068.01", 3, false},
        {"Carl Cramer Bau e.K.", {"9299.70", "6566.40", "2900.00"}, "18766.10", "0", "3565.56", "22331.66", 1, true},
    };
    for (size_t o = 0; o < 3; ++o) {
        const compare::OfferResult& offer = c.offers[o];
        const Expected& e = expected[o];
        EXPECT_EQ(offer.bidder, QString::fromUtf8(e.bidder));
        for (size_t l = 0; l < 3; ++l)
            EXPECT_EQ(c.levels[l].totals[o], dec(e.levels[l])) << e.bidder << " level " << l;
        EXPECT_EQ(offer.net, dec(e.net)) << e.bidder;
        EXPECT_EQ(offer.discount, dec(e.discount)) << e.bidder;
        EXPECT_EQ(offer.vat, dec(e.vat)) << e.bidder;
        EXPECT_EQ(offer.gross, dec(e.gross)) << e.bidder;
        EXPECT_EQ(offer.rank, e.rank) << e.bidder;
        EXPECT_EQ(offer.incomplete, e.incomplete) << e.bidder;
    }
    EXPECT_EQ(c.offers[0].discountPercent, dec("2"));
    EXPECT_EQ(c.items[4].kind, tender::ItemKind::ContingencyWithoutTotal);
    EXPECT_EQ(c.items[5].kind, tender::ItemKind::Alternative);
    EXPECT_EQ(
        findingLines(c),
        (QStringList{"Bauunternehmung Berger KG | 02.0010 | Rechenfehler: Gesamtbetrag im Angebot 6.076,20, Menge × Einheitspreis "
                     "6.067,20; es gilt der Einheitspreis",
                     "Carl Cramer Bau e.K. | 01.0010 | Menge im Angebot 255, in der Anfrage 250,5; gerechnet mit der Menge der Anfrage",
                     "Carl Cramer Bau e.K. | 02.0020 | nicht ausgepreist",
                     "Carl Cramer Bau e.K. | 03.0030 | nicht in der Anfrage (im Angebot: „Zulage Brandschutztür T30“, 2 Stk, "
                     "Einheitspreis 450,00, Gesamtbetrag 900,00); nicht gezählt"}));
}

TEST_P(SampleOffersTest, EqualTotalsShareARank)
{
    ASSERT_FALSE(sampleRequest().isEmpty());
    // Dorn Bau GmbH offers Albers' prices and discount: 27,798.10 both.
    const compare::Comparison c = compareFiles(GetParam(), {"berger", "albers", "dorn"});
    EXPECT_EQ(c.offers[1].gross, dec("27798.10"));
    EXPECT_EQ(c.offers[2].gross, dec("27798.10"));
    EXPECT_EQ(c.offers[1].rank, 1);
    EXPECT_EQ(c.offers[2].rank, 1);
    EXPECT_EQ(c.offers[0].rank, 3);
}

INSTANTIATE_TEST_SUITE_P(Formats, SampleOffersTest, ::testing::Values("x84", "d84"));

TEST(SampleOffersWorkbook, SamePreisspiegelWhicheverFormat)
{
    ASSERT_FALSE(sampleRequest().isEmpty());
    QTemporaryDir dir;
    const QDate day(2026, 12, 17);
    const QString xml = dir.filePath(QStringLiteral("x.xlsx"));
    const QString records = dir.filePath(QStringLiteral("d.xlsx"));
    compare::savePriceWorkbook(compareFiles("x84", {"albers", "berger", "cramer"}), day, xml);
    compare::savePriceWorkbook(compareFiles("d84", {"albers", "berger", "cramer"}), day, records);
    WorkbookText a = readWorkbookText(xml);
    WorkbookText b = readWorkbookText(records);
    ASSERT_EQ(a.sheets.size(), 3u);
    ASSERT_EQ(b.sheets.size(), 3u);
    // Only the file names differ (sheet "Bieter", column "Datei").
    for (size_t row = 1; row < a.sheets[1].size(); ++row) {
        EXPECT_TRUE(a.sheets[1][row][2].endsWith(QLatin1String(".x84")));
        EXPECT_TRUE(b.sheets[1][row][2].endsWith(QLatin1String(".d84")));
        a.sheets[1][row][2].chop(4);
        b.sheets[1][row][2].chop(4);
    }
    EXPECT_EQ(a.sheets, b.sheets);
    for (int sheet = 1; sheet <= 3; ++sheet)
        EXPECT_EQ(readFormulas(xml, sheet), readFormulas(records, sheet)) << sheet;
    // The totals as calculated by hand, rank order Cramer, Albers, Berger.
    const compare::PriceSheetLayout layout = compare::priceSheetLayout(compareFiles("x84", {"albers", "berger", "cramer"}));
    EXPECT_EQ(a.sheets[0][size_t(layout.grossRow - 1)],
              (QStringList{"", "Summe brutto", "", "", "", "#22331.66", "", "#27798.1", "", "#29068.01"}));
    EXPECT_EQ(a.sheets[0][size_t(layout.rankRow - 1)], (QStringList{"", "Rang", "", "", "unvollständig", "#1", "", "#2", "", "#3"}));
}
