// One small offer per rule, each as GAEB 90 (.d84: records 21 with the
// quantity, 23 with unit price and total) and as GAEB DA XML 3.3 (.x84:
// UP and IT), read from its file and compared with a small request.
//
// The request (GAEB DA XML 3.3, phase 83): level 1 "Rohbau" with
//   1.10 Wand 10 m, 1.20 Wand Holz 10 m (alternative), 1.30 Stundenlohn 5 h
//   (contingency without total), 1.40 Tür 2 St; VAT 19 %.
// The plain offer: 1.10 12.50 (125.00), 1.20 15.00 (150.00, listed),
// 1.30 40.00 (200.00, listed), 1.40 300.00 (600.00): net 725.00.
#include "TenderBuilder.h"

#include "TestSupport.h"
#include "compare/Comparison.h"
#include "compare/OfferFiles.h"
#include "platform/CodePage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace comparetest;

namespace {

// Each OfferFolder writes this as anfrage.x83. Its items are RNoPart 10 to 40 under category 1,
// and the offers name them the same way. The findings below call them 1.10 to 1.40, and an offer
// item outside that set is reported as not in the request.
const char kRequest[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<GAEB xmlns="http://www.gaeb.de/GAEB_DA_XML/DA83/3.3">
 <GAEBInfo><Version>3.3</Version><VersDate>2021-05</VersDate><Date>2026-12-01</Date></GAEBInfo>
 <PrjInfo><LblPrj>Anbau</LblPrj></PrjInfo>
 <Award><DP>83</DP>
  <BoQ ID="B1"><BoQInfo><LblBoQ>Anbau Rohbau</LblBoQ>
   <BoQBkdn><Type>BoQLevel</Type><Length>1</Length><Num>Yes</Num></BoQBkdn>
   <BoQBkdn><Type>Item</Type><Length>2</Length><Num>Yes</Num></BoQBkdn></BoQInfo>
   <BoQBody><BoQCtgy ID="C1" RNoPart="1"><LblTx><p><span>Rohbau</span></p></LblTx><BoQBody><Itemlist>
    <Item ID="I1" RNoPart="10"><Qty>10.000</Qty><QU>m</QU><VAT>19.00</VAT>
     <Description><OutlineText><OutlTxt><TextOutlTxt><p><span>Wand</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
    <Item ID="I2" RNoPart="20"><ALNGroupNo>1</ALNGroupNo><ALNSerNo>1</ALNSerNo><Qty>10.000</Qty><QU>m</QU><VAT>19.00</VAT>
     <Description><OutlineText><OutlTxt><TextOutlTxt><p><span>Wand Holz</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
    <Item ID="I3" RNoPart="30"><Provis>WithoutTotal</Provis><Qty>5.000</Qty><QU>h</QU><VAT>19.00</VAT>
     <Description><OutlineText><OutlTxt><TextOutlTxt><p><span>Stundenlohn</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
    <Item ID="I4" RNoPart="40"><Qty>2.000</Qty><QU>St</QU><VAT>19.00</VAT>
     <Description><OutlineText><OutlTxt><TextOutlTxt><p><span>Tür</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
   </Itemlist></BoQBody></BoQCtgy></BoQBody></BoQ></Award></GAEB>
)";

// One item of an offer as the file states it.
struct OfferedItem {
    // Only the item's own part: d84 puts "1" in front ("110"), and x84 uses it as RNoPart under
    // category 1.
    const char* number; // "10"
    // d84 writes it into record 21. x84 turns ANN into the ALNGroupNo/ALNSerNo marks and NEN into
    // Provis WithoutTotal, and writes nothing extra for NNN.
    const char* kind;   // GAEB 90 kind: NNN, ANN, NEN
    const char* quantity;
    const char* unit;
    const char* text;
    // Without a unit price, d84 writes no record 23 and x84 no UP/IT, so `total` is ignored as
    // well.
    const char* unitPrice; // nullptr: not priced
    const char* total;
};

const std::vector<OfferedItem> kPlain = {
    {"10", "NNN", "10.000", "m", "Wand", "12.50", "125.00"},
    {"20", "ANN", "10.000", "m", "Wand Holz", "15.00", "150.00"},
    {"30", "NEN", "5.000", "h", "Stundenlohn", "40.00", "200.00"},
    {"40", "NNN", "2.000", "St", "Tür", "300.00", "600.00"},
};

// Digits with an implied decimal point, right-aligned with zeros.
QByteArray digits(const char* value, int places, int width)
{
    // Splits at the point, pads the fraction to `places` and joins without the point. Example:
    // digits("12.50", 2, 10) gives "12" and "50", then "1250", then "0000001250"; digits("10.000",
    // 3, 11) gives "00000010000".
    QString text = QString::fromLatin1(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    text = point < 0 ? text : text.left(point);
    fraction = fraction.leftJustified(places, QLatin1Char('0'));
    return (text + fraction).rightJustified(width, QLatin1Char('0')).toLatin1();
}

// An 80-column record: the type, fields at their columns (from 1), the
// record number in 75-80.
QByteArray record(const char* type, const std::vector<std::pair<int, QByteArray>>& fields, int number)
{
    // Starts as 80 spaces, so every column no field sets stays blank.
    QByteArray line(80, ' ');
    line.replace(0, 2, type);
    for (const auto& [column, value] : fields)
        line.replace(column - 1, value.size(), value);
    // Record 7, for example, ends in "000007".
    line.replace(74, 6, QByteArray::number(number).rightJustified(6, '0'));
    return line + "\r\n";
}

// `extraRecord`: a record type written without fields after record 04.
QByteArray d84(const QString& bidder, const std::vector<OfferedItem>& items, const char* discountFactor, const char* extraRecord = nullptr)
{
    // `add` numbers each record by its place in `lines`. An `extraRecord` therefore always gets
    // number 4, after 00, 01 and 04, which is the "Zeile 4" the findings test expects.
    std::vector<QByteArray> lines;
    const auto add = [&](const char* type, const std::vector<std::pair<int, QByteArray>>& fields) {
        lines.push_back(record(type, fields, int(lines.size()) + 1));
    };
    add("00", {{11, "84"}, {13, "L"}, {63, "1PP000000"}, {72, "90"}});
    add("01", {{3, "Anbau Rohbau"}});
    // Bidder names and texts go through platform::toCp850 here, while x84 writes UTF-8. "Tür" is
    // thus stored differently in the two formats and must read back the same.
    add("04", {{3, platform::toCp850(bidder)}});
    if (extraRecord)
        add(extraRecord, {});
    // Records 11 and 12 open level 1, "Rohbau", to match the request's category RNoPart 1.
    add("11", {{3, "1"}, {12, "N"}});
    add("12", {{3, "Rohbau"}});
    for (const OfferedItem& item : items) {
        // Level and item together: "1" and "10" give "110".
        const QByteArray number = QByteArray("1") + item.number;
        const QByteArray kind = item.kind;
        // Only alternatives carry a value at column 15; every other kind has four blanks there.
        add("21", {{3, number}, {12, kind}, {15, kind == "ANN" ? "0011" : "    "}, {24, digits(item.quantity, 3, 11)}, {35, item.unit}});
        // An unpriced item has records 21 and 25 but no 23.
        if (item.unitPrice)
            add("23", {{3, number}, {13, digits(item.unitPrice, 2, 10)}, {25, digits(item.total, 2, 12)}});
        add("25", {{3, platform::toCp850(QString::fromUtf8(item.text))}});
    }
    add("31", {{3, "1"}});
    // When given, the discount factor goes into record 99. The Discount case pairs "0900000" here
    // with DiscountPcnt "10" in x84, and both must come to the same gross.
    std::vector<std::pair<int, QByteArray>> end = {{22, "1900"}};
    if (discountFactor)
        end.push_back({15, discountFactor});
    add("99", end);
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line;
    return bytes;
}

// The bidder's name goes into CTR/Name1. The discount, when given, goes into Totals inside
// BoQInfo, so a null `discountPercent` leaves the offer without a discount.
QByteArray x84(const QString& bidder, const std::vector<OfferedItem>& items, const char* discountPercent)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA84/3.3\">\n"
                                 " <GAEBInfo><Version>3.3</Version><VersDate>2021-05</VersDate></GAEBInfo>\n"
                                 " <Award><DP>84</DP><CTR><Address><Name1>%1</Name1></Address></CTR>\n"
                                 "  <BoQ ID=\"B1\"><BoQInfo><LblBoQ>Anbau Rohbau</LblBoQ>")
                      .arg(bidder);
    if (discountPercent)
        xml += QStringLiteral("<Totals><DiscountPcnt>%1</DiscountPcnt></Totals>").arg(QLatin1String(discountPercent));
    xml += QStringLiteral("</BoQInfo>\n   <BoQBody><BoQCtgy RNoPart=\"1\"><LblTx><p><span>Rohbau</span></p></LblTx><BoQBody><Itemlist>\n");
    for (const OfferedItem& item : items) {
        const QByteArray kind = item.kind;
        // These are the same marks the request uses for 1.20 and 1.30, so the offer's kinds agree
        // with the request's.
        const QString mark = kind == "ANN"   ? QStringLiteral("<ALNGroupNo>1</ALNGroupNo><ALNSerNo>1</ALNSerNo>")
                             : kind == "NEN" ? QStringLiteral("<Provis>WithoutTotal</Provis>")
                                             : QString();
        // An unpriced item has no UP and IT, just as d84 leaves out record 23.
        const QString prices = item.unitPrice
                                   ? QStringLiteral("<UP>%1</UP><IT>%2</IT>").arg(QLatin1String(item.unitPrice), QLatin1String(item.total))
                                   : QString();
        xml += QStringLiteral("    <Item RNoPart=\"%1\">%2<Qty>%3</Qty><QU>%4</QU>%5<VAT>19.00</VAT><Description><OutlineText><OutlTxt>"
                              "<TextOutlTxt><p><span>%6</span></p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>\n")
                   .arg(QLatin1String(item.number), mark, QLatin1String(item.quantity), QLatin1String(item.unit), prices,
                        QString::fromUtf8(item.text));
    }
    xml += QStringLiteral("   </Itemlist></BoQBody></BoQCtgy></BoQBody></BoQ></Award></GAEB>\n");
    // Encoded as UTF-8, to match the XML declaration.
    return xml.toUtf8();
}

// One rule and its expected outcome. `findings` must equal findingLines exactly, in order. `net`
// and `gross` are decimal strings compared through dec, and `incomplete` is the offer's flag.
struct RuleFileCase {
    const char* name;
    std::vector<OfferedItem> items;
    // Each format reads only its own discount field; the other is ignored for that file.
    const char* discountPercent; // X84 DiscountPcnt
    const char* discountFactor;  // D84 record 99, columns 15-21
    QStringList findings;
    const char* net;
    const char* gross;
    bool incomplete;
};

// `items` is taken by value, so kPlain stays as it is. An index past the end appends: index 4 on
// the four items of kPlain adds 1.50 (ExtraItem).
std::vector<OfferedItem> with(std::vector<OfferedItem> items, size_t index, const OfferedItem& changed)
{
    if (index < items.size())
        items[index] = changed;
    else
        items.push_back(changed);
    return items;
}

// In OtherQuantity the net stays 725.00 because the request's 10 m x 12.50 is counted, not the
// offered 12 m. In MiscalculatedTotal 2 x 300.00 = 600.00 counts instead of the stated 610.00.
// Prices of 999.00 on the alternative or on the contingency change no sum. Only a normal item
// without a price (MissingPrice) makes the offer incomplete.
const RuleFileCase kCases[] = {
    // 125.00; VAT 23.75; 148.75.
    {"MissingPrice", with(kPlain, 3, {"40", "NNN", "2.000", "St", "Tür", nullptr, nullptr}), nullptr, nullptr,
     QStringList{"A | 1.40 | nicht ausgepreist"}, "125.00", "148.75", true},
    // 725.00; VAT 137.75; 862.75.
    {"ExtraItem", with(kPlain, 4, {"50", "NNN", "1.000", "St", "Zulage", "50.00", "50.00"}), nullptr, nullptr,
     QStringList{"A | 1.50 | nicht in der Anfrage (im Angebot: „Zulage“, 1 St, Einheitspreis 50,00, Gesamtbetrag 50,00); nicht gezählt"},
     "725.00", "862.75", false},
    {"OtherQuantity", with(kPlain, 0, {"10", "NNN", "12.000", "m", "Wand", "12.50", "150.00"}), nullptr, nullptr,
     QStringList{"A | 1.10 | Menge im Angebot 12, in der Anfrage 10; gerechnet mit der Menge der Anfrage"}, "725.00", "862.75", false},
    {"MiscalculatedTotal", with(kPlain, 3, {"40", "NNN", "2.000", "St", "Tür", "300.00", "610.00"}), nullptr, nullptr,
     QStringList{"A | 1.40 | Rechenfehler: Gesamtbetrag im Angebot 610,00, Menge × Einheitspreis 600,00; es gilt der Einheitspreis"},
     "725.00", "862.75", false},
    // 10 % of 725.00 = 72.50; 652.50; VAT 123.975 -> 123.98; 776.48.
    {"Discount", kPlain, "10", "0900000", QStringList{}, "725.00", "776.48", false},
    {"AlternativeNotAdded", with(kPlain, 1, {"20", "ANN", "10.000", "m", "Wand Holz", "999.00", "9990.00"}), nullptr, nullptr,
     QStringList{}, "725.00", "862.75", false},
    {"ContingencyWithoutTotalNotAdded", with(kPlain, 2, {"30", "NEN", "5.000", "h", "Stundenlohn", "999.00", "4995.00"}), nullptr, nullptr,
     QStringList{}, "725.00", "862.75", false},
    // Left without a price, they are not offered; the offer stays complete.
    {"AlternativeNotOffered", with(kPlain, 1, {"20", "ANN", "10.000", "m", "Wand Holz", nullptr, nullptr}), nullptr, nullptr,
     QStringList{"A | 1.20 | nicht angeboten"}, "725.00", "862.75", false},
    {"ContingencyWithoutTotalNotOffered", with(kPlain, 2, {"30", "NEN", "5.000", "h", "Stundenlohn", nullptr, nullptr}), nullptr, nullptr,
     QStringList{"A | 1.30 | nicht angeboten"}, "725.00", "862.75", false},
};

// The request and the offers in a private folder.
class OfferFolder {
public:
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void
    // and a constructor is not one.
    OfferFolder()
    {
        EXPECT_TRUE(dir.isValid());
        requestPath = dir.filePath(QStringLiteral("anfrage.x83"));
        EXPECT_TRUE(testsupport::writeFile(requestPath, kRequest));
    }

    // The file is named after bidder and extension, e.g. "A.d84". The extension also picks the
    // writer: anything other than "d84" gets XML.
    QString writeOffer(const QString& bidder, const RuleFileCase& rule, const char* extension)
    {
        const QString path = dir.filePath(QStringLiteral("%1.%2").arg(bidder, QLatin1String(extension)));
        const QByteArray bytes =
            QByteArray(extension) == "d84" ? d84(bidder, rule.items, rule.discountFactor) : x84(bidder, rule.items, rule.discountPercent);
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    // QTemporaryDir removes the folder, with the request and the offers, when the OfferFolder is
    // destroyed.
    QTemporaryDir dir;
    QString requestPath;
};

// Combined with both extensions, each of the nine cases runs once as d84 and once as x84.
class RuleFilesTest : public ::testing::TestWithParam<std::tuple<RuleFileCase, const char*>> {};
class EqualTotalsFilesTest : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(RuleFilesTest, OneRule)
{
    const auto& [rule, extension] = GetParam();
    OfferFolder files;
    // There is a single offer, from bidder "A", so it is c.offers[0] and every finding starts with
    // "A | ".
    const compare::Comparison c = compare::compareOffers(compare::readRequest(files.requestPath),
                                                         {compare::readOffer(files.writeOffer(QStringLiteral("A"), rule, extension))});
    EXPECT_EQ(findingLines(c), rule.findings);
    EXPECT_EQ(c.offers[0].net, dec(rule.net));
    EXPECT_EQ(c.offers[0].gross, dec(rule.gross));
    EXPECT_EQ(c.offers[0].incomplete, rule.incomplete);
}

// Test names such as "MissingPrice_d84" come from the case name, so case names must stay plain
// identifiers, as gtest accepts no spaces there.
INSTANTIATE_TEST_SUITE_P(Files, RuleFilesTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values("d84", "x84")),
                         [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param); });

TEST_P(EqualTotalsFilesTest, ShareTheFirstRank)
{
    // Two bidders with the plain prices: 862.75 each.
    OfferFolder files;
    // kPlain unchanged, no discount: 725.00 net and 862.75 gross for each bidder.
    const RuleFileCase plain{"Plain", kPlain, nullptr, nullptr, {}, "725.00", "862.75", false};
    const compare::Comparison c = compare::compareOffers(compare::readRequest(files.requestPath),
                                                         {compare::readOffer(files.writeOffer(QStringLiteral("A"), plain, GetParam())),
                                                          compare::readOffer(files.writeOffer(QStringLiteral("B"), plain, GetParam()))});
    EXPECT_EQ(c.offers[0].gross, dec("862.75"));
    // Equal gross totals give both offers rank 1, not 1 and 2.
    EXPECT_EQ(c.offers[0].rank, 1);
    EXPECT_EQ(c.offers[1].rank, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, EqualTotalsFilesTest, ::testing::Values("d84", "x84"));

// What the reader could not take from an offer is among the offer's
// findings, with its line, and changes none of its sums.
TEST(OfferReadFindings, AreListedWithTheOffer)
{
    OfferFolder files;
    const QString path = files.dir.filePath(QStringLiteral("A.d84"));
    // Record 06 is written bare right after record 04, as the fourth record.
    ASSERT_TRUE(testsupport::writeFile(path, d84(QStringLiteral("A"), kPlain, nullptr, "06")));
    const compare::Comparison c = compare::compareOffers(compare::readRequest(files.requestPath), {compare::readOffer(path)});
    // The finding names no item, so its middle column is empty. The line number comes from the
    // record's place in the file.
    EXPECT_EQ(findingLines(c),
              QStringList{"A |  | Datei, Zeile 4: Satz 06 (Einheitspreisanteile) hat im Modell keinen Platz und wird nicht übernommen."});
    // The unread record changes neither the net 725.00 nor anything else the sums use; only the
    // finding count rises, to 1.
    EXPECT_EQ(c.offers[0].net, dec("725.00"));
    EXPECT_EQ(c.offers[0].findingCount, 1);
}

// An X84 marks what the bidder does not offer with NotOffered and no price.
TEST(OfferNotOffered, AnAlternativeMarkedNotOfferedLeavesTheOfferComplete)
{
    OfferFolder files;
    const QString path = files.dir.filePath(QStringLiteral("A.x84"));
    QByteArray bytes = x84(QStringLiteral("A"), with(kPlain, 1, {"20", "ANN", "10.000", "m", "Wand Holz", nullptr, nullptr}), nullptr);
    // The text right after the alternative's marks. The ASSERT stops the test if x84 ever writes
    // it differently, because `replace` would otherwise change nothing and the test would check an
    // offer without the mark.
    const QByteArray mark = "<ALNSerNo>1</ALNSerNo><Qty>";
    ASSERT_TRUE(bytes.contains(mark));
    // NotOffered goes between the marks and Qty; the item has no UP or IT, since its unit price is
    // null.
    bytes.replace(mark, "<ALNSerNo>1</ALNSerNo><NotOffered>Yes</NotOffered><Qty>");
    ASSERT_TRUE(testsupport::writeFile(path, bytes));
    const compare::Comparison c = compare::compareOffers(compare::readRequest(files.requestPath), {compare::readOffer(path)});
    EXPECT_TRUE(findingLines(c).contains(QStringLiteral("A | 1.20 | nicht angeboten"))) << findingLines(c).join(u'\n').toStdString();
    EXPECT_FALSE(c.offers[0].incomplete);
    // The mark is the reader's own, not an element without a place.
    EXPECT_FALSE(findingLines(c).join(u'\n').contains(QStringLiteral("NotOffered"))) << findingLines(c).join(u'\n').toStdString();
    // The alternative was never counted, so net and gross equal the plain offer's.
    EXPECT_EQ(c.offers[0].net, dec("725.00"));
    EXPECT_EQ(c.offers[0].gross, dec("862.75"));
}
