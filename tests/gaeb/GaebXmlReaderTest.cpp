// GAEB DA XML 3.1 to 3.3, phases 81 to 86: small files written here by
// hand, each with the tender it must give (as lines of TenderSummary) and
// the findings for what the model has no place for.

#include "TenderSummary.h"

#include "gaeb/GaebFile.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gaebtest::hasFinding;
using gaebtest::summary;

// Builds a whole GAEB DA XML file around an Award body. The phase appears twice, in the root
// namespace and in Award/DP, and the version appears twice, in the namespace and in
// GAEBInfo/Version. The callers here always pass the same pair, so both places agree. The bytes
// given as `before` go between GAEBInfo and Award. The first operand is a QByteArray, so every
// following + appends to it rather than to a pointer.
QByteArray document(const char* version, int phase, const QByteArray& award, const QByteArray& before = QByteArray())
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA") +
           QByteArray::number(phase) + "/" + version + "\">\n<GAEBInfo><Version>" + version +
           "</Version><VersDate>2021-05</VersDate><Date>2026-02-01</Date><Time>09:30:00</Time>"
           "<ProgSystem>Planwerk AVA</ProgSystem><ProgName>Planwerk 7</ProgName></GAEBInfo>\n" +
           before + "<Award><DP>" + QByteArray::number(phase) + "</DP>\n" + award + "</Award>\n</GAEB>\n";
}

// A request of two levels with an item directly under a level-1 category,
// every kind of position, a remark, long and short texts in full Unicode,
// bold and italic text, an element the model has no place for (twice).
const QByteArray kRequestAward = R"(<AwardInfo><Cur>EUR</Cur><CurLbl>Euro</CurLbl></AwardInfo>
<OWN><Address><Name1>Stadt Musterhausen</Name1><Name2>Hochbauamt</Name2><Street>Markt 1</Street><PCode>12345</PCode><City>Musterhausen</City><Phone>0123 456</Phone></Address><AwardNo>VG-2026-017</AwardNo></OWN>
<BoQ ID="B1">
 <BoQInfo><Name>Dach</Name><LblBoQ>Dachsanierung Turnhalle</LblBoQ><Date>2026-01-15</Date><OutlCompl>AllTxt</OutlCompl>
  <BoQBkdn><Type>BoQLevel</Type><LblBoQBkdn>Bereich</LblBoQBkdn><Length>2</Length><Num>Yes</Num></BoQBkdn>
  <BoQBkdn><Type>BoQLevel</Type><LblBoQBkdn>Abschnitt</LblBoQBkdn><Length>2</Length><Num>Yes</Num></BoQBkdn>
  <BoQBkdn><Type>Item</Type><Length>4</Length><Num>Yes</Num></BoQBkdn>
  <BoQBkdn><Type>Index</Type><Length>1</Length><Num>No</Num></BoQBkdn>
 </BoQInfo>
 <BoQBody>
  <Remark ID="R1"><Description><CompleteText><DetailTxt><Text><p><span>Vorbemerkung</span></p><p><span>Maße </span><span style="font-weight:bold;">vor Ort</span><span> prüfen.</span></p></Text></DetailTxt></CompleteText></Description></Remark>
  <BoQCtgy ID="C1" RNoPart="01">
   <LblTx><p><span>Dach</span></p></LblTx>
   <BoQBody>
    <BoQCtgy ID="C2" RNoPart="01">
     <LblTx><p><span>Abbruch</span></p></LblTx>
     <BoQBody><Itemlist>
      <Item ID="I1" RNoPart="0010">
       <Qty>250.000</Qty><QU>m²</QU><HourIt>No</HourIt>
       <Description><CompleteText>
        <DetailTxt><Text><p><span>Dachdeckung abbrechen,</span></p><p><span style="font-style:italic">Ziegel</span> entsorgen — 100 % „sortenrein“.</p></Text></DetailTxt>
        <OutlineText><OutlTxt><TextOutlTxt><p><span>Dachdeckung abbrechen</span></p></TextOutlTxt></OutlTxt></OutlineText>
       </CompleteText></Description>
      </Item>
      <Item ID="I2" RNoPart="0020" RNoIndex="A"><Provis>WithoutTotal</Provis><Qty>10</Qty><QU>St</QU><HourIt>No</HourIt>
       <Description><OutlineText><OutlTxt><TextOutlTxt><p><span>Dachfenster ausbauen</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
     </Itemlist></BoQBody>
    </BoQCtgy>
   </BoQBody>
  </BoQCtgy>
  <BoQCtgy ID="C3" RNoPart="02">
   <LblTx><p><span>Neue Deckung</span></p></LblTx>
   <BoQBody><Itemlist>
    <Item ID="I3" RNoPart="0010"><ALNGroupNo>1</ALNGroupNo><ALNSerNo>0</ALNSerNo><Qty>250.000</Qty><QU>m²</QU>
     <Description><OutlineText><OutlTxt><TextOutlTxt><p><span>Tondachziegel</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
    <Item ID="I4" RNoPart="0020"><ALNGroupNo>1</ALNGroupNo><ALNSerNo>1</ALNSerNo><Qty>250.000</Qty><QU>m²</QU>
     <Description><OutlineText><OutlTxt><TextOutlTxt><p><span>Betondachsteine</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
    <Remark ID="R2"><Description><CompleteText><DetailTxt><Text><p>Nur nach Freigabe.</p></Text></DetailTxt><OutlineText><OutlTxt><TextOutlTxt><p>Hinweis</p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Remark>
    <Item ID="I5" RNoPart="0030"><Provis>WithTotal</Provis><LumpSumItem>Yes</LumpSumItem><Qty>1.000</Qty><QU>psch</QU>
     <Description><OutlineText><OutlTxt><TextOutlTxt><p><span>Baustelle einrichten</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
   </Itemlist></BoQBody>
  </BoQCtgy>
 </BoQBody>
</BoQ>
)";

const QStringList kRequestModel = {
    QStringLiteral("R  | Vorbemerkung/Maße vor Ort prüfen."),
    QStringLiteral("L 01 Dach"),
    QStringLiteral("L 01 Abbruch"),
    QStringLiteral("I 01.01.0010 NNN 250 m² | Dachdeckung abbrechen | Dachdeckung abbrechen,/Ziegel entsorgen — 100 % „sortenrein“."),
    QStringLiteral("I 01.01.0020.A NEN 10 St | Dachfenster ausbauen | "),
    QStringLiteral("/L 01"),
    QStringLiteral("/L 01"),
    QStringLiteral("L 02 Neue Deckung"),
    QStringLiteral("I 02.0010 GNN 1/0 250 m² | Tondachziegel | "),
    QStringLiteral("I 02.0020 ANN 1/1 250 m² | Betondachsteine | "),
    QStringLiteral("R Hinweis | Nur nach Freigabe."),
    QStringLiteral("I 02.0030 NML 1 psch | Baustelle einrichten | "),
    QStringLiteral("/L 02"),
};

// Reads phase 83 of version 3.3 and checks every header field the file fills, the breakdown, the
// bill, and exactly which elements are reported as having no place.
TEST(GaebXmlReaderTest, RequestOfVersion33GivesTheTender)
{
    const gaeb::ReadResult result = gaeb::readBytes(document("3.3", 83, kRequestAward), QStringLiteral("anfrage.x83"));
    EXPECT_EQ(gaeb::describe(result.type), QStringLiteral("GAEB DA XML 3.3, Phase 83"));
    const tender::Header& h = result.tender.header;
    EXPECT_EQ(h.phase, 83);
    EXPECT_EQ(h.source, tender::SourceFormat::GaebXml33);
    // ProgSystem and ProgName are combined into one string as "system (name)".
    EXPECT_EQ(h.program, QStringLiteral("Planwerk AVA (Planwerk 7)"));
    EXPECT_EQ(h.fileDate, QDate(2026, 2, 1));
    EXPECT_EQ(h.fileTime, QTime(9, 30));
    EXPECT_EQ(h.lvName, QStringLiteral("Dach"));
    EXPECT_EQ(h.lvInfo, QStringLiteral("Dachsanierung Turnhalle"));
    EXPECT_EQ(h.lvDate, QDate(2026, 1, 15));
    EXPECT_EQ(h.client.name, QStringLiteral("Stadt Musterhausen"));
    // Name1 becomes the client name. Name2, Street and "PCode City" become the address lines in
    // that order, and Phone has no line, so it turns into a finding.
    EXPECT_EQ(h.client.address,
              (QStringList{QStringLiteral("Hochbauamt"), QStringLiteral("Markt 1"), QStringLiteral("12345 Musterhausen")}));
    EXPECT_EQ(h.awardNumber, QStringLiteral("VG-2026-017"));
    EXPECT_EQ(h.currencyCode, QStringLiteral("EUR"));
    EXPECT_EQ(h.currencyName, QStringLiteral("Euro"));
    // There is one level per BoQBkdn, in file order, so index 3 is the Index entry and its Num No
    // makes it non-numeric.
    ASSERT_EQ(result.tender.breakdown.levels.size(), 4u);
    EXPECT_EQ(result.tender.breakdown.levels[1].label, QStringLiteral("Abschnitt"));
    EXPECT_EQ(result.tender.breakdown.levels[3].type, tender::BreakdownLevel::Type::Index);
    EXPECT_FALSE(result.tender.breakdown.levels[3].numeric);
    EXPECT_EQ(summary(result.tender.boq), kRequestModel);
    // What has no place: one finding per kind, with the count.
    EXPECT_TRUE(hasFinding(result, QStringLiteral("Element „GAEB/Award/BoQ/BoQBody/BoQCtgy/BoQBody/BoQCtgy/BoQBody/Itemlist/Item/HourIt“")))
        << gaebtest::findingTexts(result).join(QLatin1Char('\n')).toStdString();
    // HourIt appears in both I1 and I2 but gives a single finding. That finding carries the count
    // and the path of the first occurrence, which the previous check matched. Each check passes
    // only part of a finding's text.
    EXPECT_TRUE(hasFinding(result, QStringLiteral("HourIt“ hat im Modell keinen Platz und wird nicht übernommen. (2-mal, zuerst hier)")));
    EXPECT_TRUE(hasFinding(result, QStringLiteral("Address/Phone")));
    EXPECT_TRUE(hasFinding(result, QStringLiteral("Textformatierung „fett“")));
    EXPECT_TRUE(hasFinding(result, QStringLiteral("Textformatierung „kursiv“")));
    // Four findings: HourIt, Phone, bold from R1 and italic from I1. Provis, ALN numbers,
    // LumpSumItem, RNoIndex and the typographic quotes all have a place in the model and add
    // nothing.
    EXPECT_EQ(result.findings.size(), 4u) << gaebtest::findingTexts(result).join(QLatin1Char('\n')).toStdString();
}

// The same request as 3.1 and 3.2 of phases 81 and 82 gives the same bill.
struct VersionCase {
    const char* version;
    int phase;
    tender::SourceFormat source;
};

class XmlVersionTest : public ::testing::TestWithParam<VersionCase> {};

// Whatever the version and phase, the bill must equal kRequestModel. Only the phase, the version
// and the source format follow the case.
TEST_P(XmlVersionTest, SameBillInEveryVersionAndPhase)
{
    const VersionCase& c = GetParam();
    // The file name has no extension, so both the version and the phase must come from the
    // content.
    const gaeb::ReadResult result = gaeb::readBytes(document(c.version, c.phase, kRequestAward), QStringLiteral("lv"));
    EXPECT_EQ(result.tender.header.phase, c.phase);
    EXPECT_EQ(result.type.version, QString::fromLatin1(c.version));
    EXPECT_EQ(result.tender.header.source, c.source);
    EXPECT_EQ(summary(result.tender.boq), kRequestModel);
}

// The 3.2/83 case shows that the source format follows the version alone: phase 83 still gives
// GaebXml32.
INSTANTIATE_TEST_SUITE_P(Versions, XmlVersionTest,
                         ::testing::Values(VersionCase{"3.1", 81, tender::SourceFormat::GaebXml31},
                                           VersionCase{"3.2", 82, tender::SourceFormat::GaebXml32},
                                           VersionCase{"3.2", 83, tender::SourceFormat::GaebXml32},
                                           VersionCase{"3.1", 85, tender::SourceFormat::GaebXml31},
                                           VersionCase{"3.3", 86, tender::SourceFormat::GaebXml33}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             // Test names must be identifiers, so the dot at index 1 becomes '_'.
                             // For example, {"3.2", 83} gives "V3_2_Phase83". This assumes a
                             // version of the form digit, dot, digit.
                             std::string version = info.param.version;
                             version[1] = '_';
                             return "V" + version + "_Phase" + std::to_string(info.param.phase);
                         });

// An offer in each version: the bidder, unit prices and totals exactly as
// written, level totals, the discount, VAT and the gross total.
TEST(GaebXmlReaderTest, OfferOfPhase84CarriesPricesExactly)
{
    // I2 has the unit price 0.00 and no IT, and I4 has an empty UP. The category Totals and the
    // BoQInfo Totals both give the net amount.
    const QByteArray award = R"(<AwardInfo><Cur>EUR</Cur><CurLbl>Euro</CurLbl></AwardInfo>
<OWN><Address><Name1>Stadt Musterhausen</Name1></Address></OWN>
<CTR><Address><Name1>Dachbau Krämer GmbH</Name1><Street>Ringstraße 4</Street><PCode>54321</PCode><City>Weiler</City></Address></CTR>
<BoQ ID="B1"><BoQInfo><Name>Dach</Name><LblBoQ>Dachsanierung</LblBoQ>
 <BoQBkdn><Type>BoQLevel</Type><Length>2</Length><Num>Yes</Num></BoQBkdn><BoQBkdn><Type>Item</Type><Length>4</Length><Num>Yes</Num></BoQBkdn>
 <Totals><Total>3262.38</Total><DiscountPcnt>3.000000</DiscountPcnt><TotAfterDisc>3164.51</TotAfterDisc><VAT>19.00</VAT><VATAmount>601.26</VATAmount><TotalGross>3765.77</TotalGross></Totals>
</BoQInfo>
<BoQBody><BoQCtgy ID="C1" RNoPart="01"><LblTx><p><span>Dach</span></p></LblTx>
 <BoQBody><Itemlist>
  <Item ID="I1" RNoPart="0010"><Qty>250.000</Qty><QU>m2</QU><UP>12.345</UP><IT>3086.25</IT><Description><OutlineText><OutlTxt><TextOutlTxt><p>Abbruch</p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
  <Item ID="I2" RNoPart="0020"><Provis>WithoutTotal</Provis><Qty>10.000</Qty><QU>St</QU><UP>0.00</UP><Description><OutlineText><OutlTxt><TextOutlTxt><p>Fenster</p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
  <Item ID="I3" RNoPart="0030"><Qty>1.000</Qty><QU>psch</QU><UP>176.13</UP><IT>176.13</IT><Description><OutlineText><OutlTxt><TextOutlTxt><p>Gerüst</p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
  <Item ID="I4" RNoPart="0040"><Qty>5.000</Qty><QU>m</QU><UP/><Description><OutlineText><OutlTxt><TextOutlTxt><p>Rinne</p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
 </Itemlist></BoQBody>
 <Totals><Total>3262.38</Total></Totals>
</BoQCtgy></BoQBody></BoQ>
)";
    // The same award is read as phase 84 in each version. SCOPED_TRACE adds the version to any
    // failure message inside the loop.
    for (const char* version : {"3.1", "3.2", "3.3"}) {
        SCOPED_TRACE(version);
        const gaeb::ReadResult result = gaeb::readBytes(document(version, 84, award), QStringLiteral("angebot.x84"));
        const tender::Tender& t = result.tender;
        EXPECT_EQ(t.header.phase, 84);
        EXPECT_EQ(t.header.bidder.name, QStringLiteral("Dachbau Krämer GmbH"));
        // With no Name2, the bidder address has only two lines: Street, then "PCode City".
        EXPECT_EQ(t.header.bidder.address, (QStringList{QStringLiteral("Ringstraße 4"), QStringLiteral("54321 Weiler")}));
        // A level with Totals shows "= total". A priced item adds "EP unit price GP total", and a
        // missing IT shows as "-". I4 has an empty UP and gets no price part at all. 0.00 prints
        // as 0, while 12.345 keeps its three places.
        EXPECT_EQ(summary(t.boq), (QStringList{
                                      QStringLiteral("L 01 Dach = 3262.38"),
                                      QStringLiteral("I 01.0010 NNN 250 m2 | Abbruch |  | EP 12.345 GP 3086.25"),
                                      // 0.00 is a price; no total is no total.
                                      QStringLiteral("I 01.0020 NEN 10 St | Fenster |  | EP 0 GP -"),
                                      QStringLiteral("I 01.0030 NNN 1 psch | Gerüst |  | EP 176.13 GP 176.13"),
                                      QStringLiteral("I 01.0040 NNN 5 m | Rinne | "),
                                      QStringLiteral("/L 01"),
                                  }));
        // 12.345 equals 12'345'000 millionths and 3086.25 equals 308625 cents, so the parsed
        // values must compare equal to values built from whole units.
        EXPECT_EQ(t.boq.levels[0].items[0].unitPrice, tender::Decimal::fromMillionths(12'345'000));
        EXPECT_EQ(t.boq.levels[0].items[0].total, tender::Decimal::fromCents(308625));
        // The figures are taken as written, and they are consistent. 3086.25 + 176.13 = 3262.38,
        // minus 3 % (97.87) gives 3164.51. Adding 19 % VAT (601.26) gives 3765.77.
        EXPECT_EQ(t.offer.net, tender::Decimal::fromCents(326238));
        EXPECT_EQ(t.offer.discountPercent, tender::Decimal::fromInt(3));
        // The file gives only DiscountPcnt, so no discount amount is made up from it.
        EXPECT_FALSE(t.offer.discountAmount.has_value());
        EXPECT_EQ(t.offer.netAfterDiscount, tender::Decimal::fromCents(316451));
        // The VAT rate goes into the header, while the VAT amount goes into the offer.
        EXPECT_EQ(t.header.vatPercent, tender::Decimal::fromInt(19));
        EXPECT_EQ(t.offer.vatAmount, tender::Decimal::fromCents(60126));
        EXPECT_EQ(t.offer.gross, tender::Decimal::fromCents(376577));
        // The bidder, prices and every Totals element have a place in the model, so no finding is
        // expected.
        EXPECT_TRUE(result.findings.empty()) << gaebtest::findingTexts(result).join(QLatin1Char('\n')).toStdString();
    }
}

// A 3.3 file of another program: items directly in the body of the root
// without categories, an item of a two-level breakdown directly under its
// level-1 category, a table and an image in a long text, text outside its
// elements.
TEST(GaebXmlReaderTest, ItemsAboveTheDeepestLevelAndTablesAreRead)
{
    // The file has no AwardInfo, no OWN and no IDs, and its breakdown is 1/1/3. The single item
    // sits under a level-1 category. Its long text holds an XML comment, style attributes, a
    // table, an image and a line break.
    const QByteArray award = R"(<BoQ><BoQInfo><LblBoQ>Außenanlagen</LblBoQ>
 <BoQBkdn><Type>BoQLevel</Type><Length>1</Length><Num>Yes</Num></BoQBkdn><BoQBkdn><Type>BoQLevel</Type><Length>1</Length><Num>Yes</Num></BoQBkdn><BoQBkdn><Type>Item</Type><Length>3</Length><Num>Yes</Num></BoQBkdn></BoQInfo>
<BoQBody><BoQCtgy RNoPart="1"><LblTx><p>Wege</p></LblTx><BoQBody><Itemlist>
 <Item RNoPart="010"><Qty>12.5</Qty><QU>m</QU><Description><CompleteText><DetailTxt><Text>
  <!-- exported by another program -->
  <p style="text-align:left;"><span style="font-family:Arial;font-size:10pt;">Randstein setzen:</span></p>
  <table><tr><td><p>Höhe</p></td><td><p>12 cm</p></td></tr><tr><td>Länge</td><td>1 m</td></tr></table>
  <p><image name="skizze.png"/>siehe Skizze<br/>zweite Zeile</p>
 </Text></DetailTxt></CompleteText></Description></Item>
</Itemlist></BoQBody></BoQCtgy></BoQBody></BoQ>
)";
    // There is no outline text, so the short text stays empty. Each table row becomes one
    // paragraph with its cells separated by spaces, so "Höhe" and "12 cm" become "Höhe 12 cm". The
    // image is dropped. The br splits "siehe Skizze" from "zweite Zeile".
    const gaeb::ReadResult result = gaeb::readBytes(document("3.3", 83, award), QStringLiteral("fremd.x83"));
    EXPECT_EQ(summary(result.tender.boq),
              (QStringList{QStringLiteral("L 1 Wege"),
                           QStringLiteral("I 1.010 NNN 12.5 m |  | Randstein setzen:/Höhe 12 cm/Länge 1 m/siehe Skizze/zweite Zeile"),
                           QStringLiteral("/L 1")}));
    EXPECT_TRUE(hasFinding(result, QStringLiteral("Tabelle im Text wird als Absätze übernommen")));
    EXPECT_TRUE(hasFinding(result, QStringLiteral("Ein Bild im Text")));
    EXPECT_TRUE(hasFinding(result, QStringLiteral("Textformatierung „Absatzformat (Ausrichtung, Einzüge, Abstände)“")));
    EXPECT_TRUE(hasFinding(result, QStringLiteral("Textformatierung „Schriftart, -größe oder -farbe“")));
    // Exactly four findings: the table, the image, the paragraph style and the font style. The XML
    // comment and the br add none.
    EXPECT_EQ(result.findings.size(), 4u) << gaebtest::findingTexts(result).join(QLatin1Char('\n')).toStdString();
}

} // namespace
