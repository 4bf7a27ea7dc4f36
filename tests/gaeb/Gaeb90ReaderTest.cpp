// GAEB 90, phases 81 to 86: files built here record by record from the
// layout of each record type, with the tender they must give. The request
// is written in the style of another program: contract terms T0/T1/T9,
// LF line ends, level names in record 11, the bidder's text mark in
// column 43 of record 21, text-completion marks ("61B") in record 26, the
// client's reference in record 00, an item directly under the first of two
// levels.

#include "TenderSummary.h"

#include "gaeb/GaebFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gaebtest::hasFinding;
using gaebtest::Record;
using gaebtest::summary;

// Decodes a UTF-8 literal, since the records hold umlauts and '²'.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Only record 00 depends on the phase: the phase followed by L fills columns 11-13. Record 99
// states VAT 19.00 % in columns 22-25 and five items in columns 70-74, which matches the five
// records 21, so no count finding arises.
std::vector<Record> request(int phase)
{
    const QString dp = QString::number(phase);
    return {
        Record("T0"),
        Record("T1").at(3, s("Es gelten die Zusätzlichen Vertragsbedingungen.")),
        Record("T9"),
        Record("00").at(11, dp + "L").at(14, s("VG-2026-017")).at(63, s("1122PPPPI")).at(72, s("90")),
        Record("01").at(3, s("Dachsanierung Turnhalle")).at(43, s("15.01.26")),
        Record("02").at(3, s("Sanierung der Turnhalle Nord,")),
        Record("02").at(3, s("2. Bauabschnitt")),
        Record("03").at(3, s("Stadt Musterhausen")),
        Record("03").at(3, s("Hochbauamt, Markt 1")),
        Record("08").at(3, s("EUR")).at(9, s("Euro")),
        Record("20"),
        Record("26").at(6, s("Vorbemerkung")),
        Record("26").at(6, s("Maße vor Ort prüfen.")),
        Record("11").at(3, s("01")).at(12, s("N")).at(17, s("Bereich")),
        Record("12").at(3, s("Dach, Abbruch und")),
        Record("12").at(3, s("Entsorgung")),
        Record("11").at(3, s("0101")).at(12, s("N")).at(17, s("Abschnitt")),
        Record("12").at(3, s("Abbruch")),
        Record("21").at(3, s("01010010")).at(12, s("NNN")).at(24, s("00000250500")).at(35, s("m²")).at(43, s("B")),
        Record("25").at(3, s("Dachdeckung abbrechen")),
        Record("26").at(6, s("Dachdeckung abbrechen und entsorgen.")),
        Record("26").at(3, s("61B")).at(6, s("Fabrikat: '..........'")),
        Record("21").at(3, s("01010020A")).at(12, s("NEN")).at(24, s("00000010000")).at(35, s("St")),
        Record("25").at(3, s("Dachfenster ausbauen")),
        Record("31").at(3, s("0101")),
        // Directly under level 01: the number leaves level 2 empty.
        Record("21").at(3, s("01  0030")).at(12, s("NML")).at(24, s("00000001000")).at(35, s("psch")),
        Record("25").at(3, s("Baustelle einrichten")),
        Record("31").at(3, s("01")),
        Record("11").at(3, s("02")).at(12, s("N")),
        Record("12").at(3, s("Neue Deckung")),
        Record("11").at(3, s("0201")).at(12, s("N")),
        Record("12").at(3, s("Ziegel")),
        Record("21").at(3, s("02010010")).at(12, s("GNN")).at(15, s("0010")).at(24, s("00000250000")).at(35, s("m²")),
        Record("25").at(3, s("Tondachziegel")),
        Record("21").at(3, s("02010020")).at(12, s("ANN")).at(15, s("0011")).at(24, s("00000250000")).at(35, s("m²")),
        Record("25").at(3, s("Betondachsteine")),
        Record("20"),
        Record("25").at(3, s("Hinweis")),
        Record("26").at(6, s("Nur nach Freigabe.")),
        Record("31").at(3, s("0201")),
        Record("31").at(3, s("02")),
        Record("99").at(22, s("1900")).at(70, s("00005")),
    };
}

const QStringList kRequestModel = {
    s("R  | Vorbemerkung/Maße vor Ort prüfen."),
    s("L 01 Dach, Abbruch und Entsorgung"),
    s("L 01 Abbruch"),
    s("I 01.01.0010 NNN 250.5 m² | Dachdeckung abbrechen | Dachdeckung abbrechen und entsorgen./Fabrikat: '..........'"),
    s("I 01.01.0020.A NEN 10 St | Dachfenster ausbauen | "),
    s("/L 01"),
    s("I 01.0030 NML 1 psch | Baustelle einrichten | "),
    s("/L 01"),
    s("L 02 Neue Deckung"),
    s("L 01 Ziegel"),
    s("I 02.01.0010 GNN 1/0 250 m² | Tondachziegel | "),
    s("I 02.01.0020 ANN 1/1 250 m² | Betondachsteine | "),
    s("R Hinweis | Nur nach Freigabe."),
    s("/L 01"),
    s("/L 02"),
};

TEST(Gaeb90ReaderTest, RequestOfAnotherProgramGivesTheTender)
{
    // "\n" gives LF line ends; the name fremd.d83 agrees with phase 83 in record 00.
    const gaeb::ReadResult result = gaeb::readBytes(gaebtest::recordFile(request(83), "\n"), QStringLiteral("fremd.d83"));
    EXPECT_EQ(gaeb::describe(result.type), QStringLiteral("GAEB 90, Phase 83"));
    const tender::Header& h = result.tender.header;
    EXPECT_EQ(h.phase, 83);
    EXPECT_EQ(h.source, tender::SourceFormat::Gaeb90);
    EXPECT_EQ(h.awardNumber, QStringLiteral("VG-2026-017"));
    EXPECT_EQ(h.lvInfo, QStringLiteral("Dachsanierung Turnhalle"));
    EXPECT_EQ(h.lvDate, QDate(2026, 1, 15));
    // The two record 02 lines join into the project with one space between them.
    EXPECT_EQ(h.project, QStringLiteral("Sanierung der Turnhalle Nord, 2. Bauabschnitt"));
    // The first record 03 line is the client name, and the lines after it are the address.
    EXPECT_EQ(h.client.name, QStringLiteral("Stadt Musterhausen"));
    EXPECT_EQ(h.client.address, QStringList{QStringLiteral("Hochbauamt, Markt 1")});
    EXPECT_EQ(h.currencyCode, QStringLiteral("EUR"));
    EXPECT_EQ(h.currencyName, QStringLiteral("Euro"));
    EXPECT_EQ(h.vatPercent, tender::Decimal::fromInt(19));
    const std::vector<tender::BreakdownLevel>& levels = result.tender.breakdown.levels;
    // The breakdown in record 00, column 63, yields four levels: two levels named in record 11, an
    // item part four digits wide, and the index.
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0].label, QStringLiteral("Bereich"));
    EXPECT_EQ(levels[1].label, QStringLiteral("Abschnitt"));
    EXPECT_EQ(levels[2].type, tender::BreakdownLevel::Type::Item);
    EXPECT_EQ(levels[2].length, 4);
    EXPECT_EQ(levels[3].type, tender::BreakdownLevel::Type::Index);
    // The index A of the second item shows as .A after the number, and the types GNN and ANN, with
    // 0010 and 0011 in columns 15-18, show as 1/0 and 1/1.
    EXPECT_EQ(summary(result.tender.boq), kRequestModel);
    // The fields without a place are named, each kind once.
    EXPECT_EQ(gaebtest::findingTexts(result),
              (QStringList{
                  s("Textergänzung Bieter „B“ (Satz 21, Spalte 43) hat im Modell keinen Platz und wird nicht übernommen."),
                  s("Kennzeichen einer Textergänzung „61B“ (Satz 26, Spalten 3-5): der Text wird übernommen, die Kennzeichnung nicht."),
                  s("Positionstyp „L“ (Satz 21, Spalte 14) wird als Pauschalposition gelesen."),
                  s("Vertragsbedingungen (Sätze T0 bis T9, 1 Zeile Text) haben im Modell keinen Platz und werden nicht übernommen."),
              }));
    EXPECT_EQ(result.findings[0].fileLine, 19);
    EXPECT_EQ(result.findings[0].recordType, QStringLiteral("21"));
    EXPECT_EQ(result.findings[0].fromColumn, 43);
}

// Every phase the reader takes gives the same bill; CR LF, LF and CR
// line ends alike.
struct PhaseCase {
    int phase;
    // The line end handed to gaebtest::recordFile.
    const char* ending;
};

class Gaeb90PhaseTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(Gaeb90PhaseTest, SameBillInEveryPhaseAndLineEnd)
{
    // The name lv carries no phase, so the phase checked below has to come from record 00.
    const gaeb::ReadResult result =
        gaeb::readBytes(gaebtest::recordFile(request(GetParam().phase), GetParam().ending), QStringLiteral("lv"));
    EXPECT_EQ(result.tender.header.phase, GetParam().phase);
    EXPECT_EQ(summary(result.tender.boq), kRequestModel);
}

// Phases 83 and 84 are covered by the other tests; each phase listed here uses a line end, CR
// alone included.
INSTANTIATE_TEST_SUITE_P(Phases, Gaeb90PhaseTest,
                         ::testing::Values(PhaseCase{81, "\r\n"}, PhaseCase{82, "\r"}, PhaseCase{85, "\n"}, PhaseCase{86, "\r\n"}),
                         [](const ::testing::TestParamInfo<PhaseCase>& info) { return "Phase" + std::to_string(info.param.phase); });

// An offer (phase 84): the bidder in record 04, unit prices with their
// third decimal in column 23 and totals in record 23, a level total in
// record 32, the totals, discount and VAT of record 99, all exact.
TEST(Gaeb90ReaderTest, OfferOfPhase84CarriesPricesExactly)
{
    // The breakdown 11PPPP000 gives one two-digit level and four-digit items, so the six-digit
    // numbers such as 010010 show as 01.0010.
    const std::vector<Record> offer = {
        Record("00").at(11, s("84L")).at(63, s("11PPPP000")).at(72, s("90")),
        Record("01").at(3, s("Dachsanierung")),
        Record("03").at(3, s("Stadt Musterhausen")),
        Record("04").at(3, s("Dachbau Krämer GmbH")),
        Record("04").at(3, s("Ringstraße 4, 54321 Weiler")),
        Record("08").at(3, s("EUR")).at(9, s("Euro")),
        Record("11").at(3, s("01")).at(12, s("N")),
        Record("12").at(3, s("Dach")),
        Record("21").at(3, s("010010")).at(12, s("NNN")).at(24, s("00000250000")).at(35, s("m2")),
        // 12.345 per m2: 12.34 in 13-22, the third decimal 5 in 23.
        Record("23").at(3, s("010010")).at(13, s("0000001234")).at(23, s("5")).at(25, s("000000308625")),
        Record("25").at(3, s("Abbruch")),
        Record("21").at(3, s("010020")).at(12, s("NEN")).at(24, s("00000010000")).at(35, s("St")),
        // A price of 0.00 is a price; a contingency without total.
        Record("23").at(3, s("010020")).at(13, s("0000000000")),
        Record("25").at(3, s("Fenster")),
        Record("21").at(3, s("010030")).at(12, s("NNN")).at(24, s("00000005000")).at(35, s("m")),
        Record("25").at(3, s("Rinne")),
        Record("31").at(3, s("01")),
        Record("32").at(3, s("01")).at(13, s("000000308625")),
        // Net 3086.25, factor 0.970000 (3 % off), VAT 19.00, gross 3562.40.
        Record("99").at(3, s("000000308625")).at(15, s("0970000")).at(22, s("1900")).at(26, s("000000356240")).at(70, s("00003")),
    };
    const gaeb::ReadResult result = gaeb::readBytes(gaebtest::recordFile(offer), QStringLiteral("angebot.d84"));
    const tender::Tender& t = result.tender;
    EXPECT_EQ(t.header.phase, 84);
    // As with record 03, the first record 04 line is the bidder name and the next is the address.
    EXPECT_EQ(t.header.bidder.name, s("Dachbau Krämer GmbH"));
    EXPECT_EQ(t.header.bidder.address, QStringList{s("Ringstraße 4, 54321 Weiler")});
    // The "= 3086.25" after the level comes from record 32. The second item shows EP 0 with GP "-"
    // because its record 23 has a price but no total. The third item has no record 23 and shows no
    // price part at all.
    EXPECT_EQ(summary(t.boq), (QStringList{
                                  s("L 01 Dach = 3086.25"),
                                  s("I 01.0010 NNN 250 m2 | Abbruch |  | EP 12.345 GP 3086.25"),
                                  s("I 01.0020 NEN 10 St | Fenster |  | EP 0 GP -"),
                                  s("I 01.0030 NNN 5 m | Rinne | "),
                                  s("/L 01"),
                              }));
    // Kept exactly as 12,345,000 millionths; the total 3086.25 equals 250 × 12.345.
    EXPECT_EQ(t.boq.levels[0].items[0].unitPrice, tender::Decimal::fromMillionths(12'345'000));
    EXPECT_EQ(t.offer.net, tender::Decimal::fromCents(308625));
    // The factor 0.970000 in columns 15-21 is read as a 3 % discount, that is 100 minus 97.
    EXPECT_EQ(t.offer.discountPercent, tender::Decimal::fromInt(3));
    EXPECT_EQ(t.header.vatPercent, tender::Decimal::fromInt(19));
    EXPECT_EQ(t.offer.gross, tender::Decimal::fromCents(356240));
    // An offer with prices, totals and a level total, all well formed, gives no findings at all.
    EXPECT_TRUE(result.findings.empty()) << gaebtest::findingTexts(result).join(QLatin1Char('\n')).toStdString();
}

// Negative amounts (sign columns), a discount as an amount, prices
// without their record 21, record types the model has no place for.
TEST(Gaeb90ReaderTest, SignsAmountsAndRecordsWithoutPlace)
{
    // Each sign column stands before its value. Column 23 is for the quantity of record 21,
    // columns 12 and 24 for the unit price and total of record 23, and column 38 for the amount in
    // columns 39-50 of record 99. So 00000002000 reads as -2 and 0000001000 as -10.00.
    const std::vector<Record> offer = {
        Record("00").at(11, s("84L")).at(63, s("PPPP00000")).at(72, s("90")),
        Record("21").at(3, s("0010")).at(12, s("NNN")).at(23, s("-")).at(24, s("00000002000")).at(35, s("m")),
        Record("23").at(3, s("0010")).at(12, s("-")).at(13, s("0000001000")).at(24, s("-")).at(25, s("000000002000")),
        Record("27").at(3, s("x")),
        Record("27").at(3, s("y")),
        Record("23").at(3, s("0020")).at(13, s("0000000500")).at(25, s("000000000500")),
        Record("99").at(3, s("000000001500")).at(38, s("-")).at(39, s("000000000100")).at(70, s("00002")),
    };
    const gaeb::ReadResult result = gaeb::readBytes(gaebtest::recordFile(offer), QStringLiteral("angebot.d84"));
    // Item 0020 exists only through its record 23: type NNN, quantity "-", no unit or text, but
    // its prices EP 5 and GP 5.
    EXPECT_EQ(summary(result.tender.boq), (QStringList{
                                              s("I 0010 NNN -2 m |  |  | EP -10 GP -20"),
                                              s("I 0020 NNN -  |  |  | EP 5 GP 5"),
                                          }));
    // The minus in column 38 makes the 1.00 of columns 39-50 a deduction, kept as a discount
    // amount of 1; no percentage is set, since this record 99 has no factor.
    EXPECT_EQ(result.tender.offer.discountAmount, tender::Decimal::fromInt(1));
    EXPECT_FALSE(result.tender.offer.discountPercent.has_value());
    // The two record 27 lines give one finding with a count, placed at the first of them; the
    // findings follow the order of their first occurrence in the file.
    EXPECT_EQ(gaebtest::findingTexts(result),
              (QStringList{
                  s("Satz 27 (Mengenaufteilung) hat im Modell keinen Platz und wird nicht übernommen. (2-mal, zuerst hier)"),
                  s("Satz 23 ohne vorangehenden Satz 21 derselben Ordnungszahl: die Position hat nur ihre Preise."),
              }));
}

} // namespace
