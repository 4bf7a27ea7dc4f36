// Files as other programs write them: GAEB DA XML 3.0 and 3.1 in their one
// namespace of 2004 for every phase (the version in GAEBInfo/Version, the
// phase in Award/DP), UTF-16 documents, GAEB 90 in Windows-1252 or code
// page 437, ordinal numbers with more places than the breakdown, and clean
// offers, which give no finding.

#include "TenderSummary.h"

#include "gaeb/GaebFile.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <string>

namespace {

using gaebtest::hasFinding;
using gaebtest::Record;
using gaebtest::summary;

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::string findingsOf(const gaeb::ReadResult& result)
{
    return gaebtest::findingTexts(result).join(QLatin1Char('\n')).toStdString();
}

// The head of a 3.1 file as most programs write it: the namespace of 2004,
// CR LF line ends, a byte-order mark, an XML comment of the writing tool.
QByteArray file2004(const char* version, int phase, const QByteArray& award)
{
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<!-- Export Tool V3.3 -->\r\n"
                      "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/200407\">\r\n"
                      "  <GAEBInfo>\r\n    <Version>") +
           version +
           "</Version>\r\n    <VersDate>2009-12</VersDate>\r\n    <Date>2026-04-22</Date>\r\n"
           "    <Time>10:44:35</Time>\r\n    <ProgSystem>Bauplan AVA</ProgSystem>\r\n    <ProgName>Bauplan 25.2</ProgName>\r\n"
           "  </GAEBInfo>\r\n  <PrjInfo>\r\n    <NamePrj>1561</NamePrj>\r\n    <LblPrj>Neubau Kita</LblPrj>\r\n"
           "    <Cur>EUR</Cur>\r\n    <CurLbl>Euro</CurLbl>\r\n  </PrjInfo>\r\n  <Award>\r\n    <DP>" +
           QByteArray::number(phase) + "</DP>\r\n" + award + "  </Award>\r\n</GAEB>\r\n";
}

const QByteArray kBoQ = R"(    <BoQ ID="B1">
      <BoQInfo><Name>02</Name><LblBoQ>Rohbauarbeiten</LblBoQ>
        <BoQBkdn><Type>BoQLevel</Type><Length>2</Length><Num>Yes</Num></BoQBkdn>
        <BoQBkdn><Type>Item</Type><Length>4</Length><Num>Yes</Num></BoQBkdn>
      </BoQInfo>
      <BoQBody>
        <BoQCtgy ID="C1" RNoPart="01"><LblTx><p><span>Erdarbeiten</span></p></LblTx>
          <BoQBody><Itemlist>
            <Item ID="I1" RNoPart="0010"><Qty>120.500</Qty><QU>m3</QU>
              <Description><CompleteText>
                <DetailTxt><Text><p><span>Boden lösen und laden.</span></p></Text></DetailTxt>
                <OutlineText><OutlTxt><TextOutlTxt><p><span>Boden lösen</span></p></TextOutlTxt></OutlTxt></OutlineText>
              </CompleteText></Description>
            </Item>
          </Itemlist></BoQBody>
        </BoQCtgy>
      </BoQBody>
    </BoQ>
)";

const QByteArray kRequestAward = QByteArray("    <AwardInfo><Cur>EUR</Cur><CurLbl>Euro</CurLbl></AwardInfo>\r\n"
                                            "    <OWN><Address><Name1>Gemeinde Nordheim</Name1></Address></OWN>\r\n") +
                                 kBoQ;

const QStringList kModel = {
    s("L 01 Erdarbeiten"),
    s("I 01.0010 NNN 120.5 m3 | Boden lösen | Boden lösen und laden."),
    s("/L 01"),
};

struct NamespaceCase {
    const char* version;
    int phase;
};

class Namespace2004Test : public ::testing::TestWithParam<NamespaceCase> {};

// Every phase the readers read, in 3.1 and in 3.0, in the one namespace.
TEST_P(Namespace2004Test, VersionFromGaebInfoPhaseFromDp)
{
    const NamespaceCase& c = GetParam();
    // A name that says nothing of the phase: Award/DP does.
    const gaeb::ReadResult result = gaeb::readBytes(file2004(c.version, c.phase, kRequestAward), QStringLiteral("lv.xml"));
    EXPECT_EQ(gaeb::describe(result.type), QStringLiteral("GAEB DA XML %1, Phase %2").arg(QLatin1String(c.version)).arg(c.phase));
    EXPECT_EQ(result.tender.header.phase, c.phase);
    EXPECT_EQ(result.tender.header.source, tender::SourceFormat::GaebXml31);
    EXPECT_EQ(result.tender.header.project, s("Neubau Kita"));
    EXPECT_EQ(result.tender.header.client.name, s("Gemeinde Nordheim"));
    EXPECT_EQ(summary(result.tender.boq), kModel);
    // Only the short name of the project beside its label has no place.
    EXPECT_EQ(gaebtest::findingTexts(result),
              QStringList{s("Der Kurzname des Projekts „1561“ (PrjInfo/NamePrj) hat im Modell keinen Platz; übernommen ist die "
                            "Bezeichnung „Neubau Kita“.")});
}

INSTANTIATE_TEST_SUITE_P(Phases, Namespace2004Test,
                         ::testing::Values(NamespaceCase{"3.1", 81}, NamespaceCase{"3.1", 82}, NamespaceCase{"3.1", 83},
                                           NamespaceCase{"3.1", 84}, NamespaceCase{"3.1", 85}, NamespaceCase{"3.1", 86},
                                           NamespaceCase{"3.0", 83}, NamespaceCase{"3.0", 84}),
                         [](const ::testing::TestParamInfo<NamespaceCase>& info) {
                             std::string version = info.param.version;
                             version[1] = '_';
                             return "V" + version + "_Phase" + std::to_string(info.param.phase);
                         });

// The namespace of 2004 with a version it never had, or without any, is
// refused by name; so is a root in another namespace than its head named.
TEST(Namespace2004Test, OtherVersionsAreRefusedByName)
{
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {file2004("3.2", 83, kRequestAward),
         "„lv.x83“: GAEB DA XML Version 3.2 im Namensraum „http://www.gaeb.de/GAEB_DA_XML/200407“ wird nicht gelesen; gelesen werden "
         "die Versionen 3.1, 3.2 und 3.3 und, im Namensraum „http://www.gaeb.de/GAEB_DA_XML/200407“, 3.0 und 3.1."},
        {file2004("", 83, kRequestAward).replace("<Version></Version>", ""),
         "„lv.x83“: GAEB DA XML im Namensraum „http://www.gaeb.de/GAEB_DA_XML/200407“ ohne Version (GAEBInfo/Version) wird nicht "
         "gelesen; gelesen werden die Versionen 3.1, 3.2 und 3.3 und, im Namensraum „http://www.gaeb.de/GAEB_DA_XML/200407“, 3.0 und "
         "3.1."},
    };
    for (const auto& c : cases) {
        try {
            gaeb::readBytes(c.bytes, QStringLiteral("lv.x83"));
            ADD_FAILURE() << c.message;
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(e.text(), s(c.message));
        }
    }
}

// A clean offer of 3.1 in the namespace of 2004, as the bidder's program
// writes it: the bid date, the bidder's text complements filled in. Nothing
// in it is wrong, so nothing is named.
TEST(CleanOfferTest, Xml31OfferHasNoFinding)
{
    const QByteArray award = R"(    <AwardInfo><Cur>EUR</Cur><CurLbl>Euro</CurLbl><BidDate>2026-05-04</BidDate></AwardInfo>
    <OWN><Address><Name1>Gemeinde Nordheim</Name1></Address></OWN>
    <CTR><Address><Name1>Tiefbau Lorenz GmbH</Name1></Address></CTR>
    <BoQ ID="B1"><BoQInfo><LblBoQ>Rohbauarbeiten</LblBoQ>
      <BoQBkdn><Type>BoQLevel</Type><Length>2</Length><Num>Yes</Num></BoQBkdn><BoQBkdn><Type>Item</Type><Length>4</Length><Num>Yes</Num></BoQBkdn>
      <Totals><Total>2169.00</Total></Totals></BoQInfo>
    <BoQBody><BoQCtgy ID="C1" RNoPart="01"><LblTx><p>Erdarbeiten</p></LblTx><BoQBody><Itemlist>
      <Item ID="I1" RNoPart="0010"><Qty>120.500</Qty><QU>m3</QU><UP>18.00</UP><IT>2169.00</IT>
        <Description><CompleteText><DetailTxt><Text><p>Boden lösen, Fabrikat <TextComplement Kind="Bidder" MarkLbl="1"><ComplBody><span>Typ B</span></ComplBody></TextComplement></p></Text></DetailTxt>
        <OutlineText><OutlTxt><TextOutlTxt><p>Boden lösen</p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Item>
    </Itemlist></BoQBody><Totals><Total>2169.00</Total></Totals></BoQCtgy></BoQBody></BoQ>
)";
    const gaeb::ReadResult result = gaeb::readBytes(
        file2004("3.1", 84, award).replace("<NamePrj>1561</NamePrj>", "<NamePrj>Neubau Kita</NamePrj>"), QStringLiteral("angebot.x84"));
    EXPECT_TRUE(result.findings.empty()) << findingsOf(result);
    EXPECT_EQ(result.tender.header.bidDate, QDate(2026, 5, 4));
    EXPECT_EQ(result.tender.header.bidder.name, s("Tiefbau Lorenz GmbH"));
    EXPECT_EQ(summary(result.tender.boq),
              (QStringList{s("L 01 Erdarbeiten = 2169"),
                           s("I 01.0010 NNN 120.5 m3 | Boden lösen | Boden lösen, Fabrikat Typ B | EP 18 GP 2169"), s("/L 01")}));
}

// A clean D84: positions without group records 11 (their groups come from
// the ordinal numbers), the bidder's text complement marked in record 21
// and in records 26. Nothing is named.
TEST(CleanOfferTest, Gaeb90OfferWithoutGroupRecordsHasNoFinding)
{
    const std::vector<Record> records = {
        Record("00").at(11, s("84L")).at(63, s("11PPPP")).at(72, s("90")),
        Record("01").at(3, s("Rohbauarbeiten")),
        Record("02").at(3, s("Neubau Kita")),
        Record("03").at(3, s("Gemeinde Nordheim")),
        Record("04").at(3, s("Tiefbau Lorenz GmbH")),
        Record("08").at(3, s("EUR")).at(9, s("Euro")),
        Record("21").at(3, s("010010")).at(12, s("NNN")).at(24, s("00000120500")).at(35, s("m3")).at(43, s("B")),
        Record("25").at(3, s("Boden lösen")),
        Record("26").at(6, s("Boden lösen, Fabrikat")),
        Record("26").at(3, s("01B")).at(6, s("Typ B")),
        Record("23").at(3, s("010010")).at(12, s(" 0000001800")).at(24, s(" 000000216900")),
        Record("99").at(3, s("000000216900")).at(22, s("1900")).at(70, s("00001")),
    };
    const gaeb::ReadResult result = gaeb::readBytes(gaebtest::recordFile(records), QStringLiteral("angebot.d84"));
    EXPECT_TRUE(result.findings.empty()) << findingsOf(result);
    EXPECT_EQ(
        summary(result.tender.boq),
        (QStringList{s("L 01 "), s("I 01.0010 NNN 120.5 m3 | Boden lösen | Boden lösen, Fabrikat/Typ B | EP 18 GP 2169"), s("/L 01")}));
}

// A UTF-16 document, little-endian with a byte-order mark or big-endian
// without one, reads as its UTF-8 original.
TEST(Utf16Test, ReadsAsItsUtf8Original)
{
    const QByteArray utf8 = file2004("3.1", 83, kRequestAward).mid(3);
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encoder(encoding,
                               encoding == QStringConverter::Utf16LE ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        const QByteArray utf16 = encoder.encode(QString::fromUtf8(utf8).replace(QLatin1String("UTF-8"), QLatin1String("UTF-16")));
        ASSERT_FALSE(utf16.startsWith("<"));
        const gaeb::ReadResult result = gaeb::readBytes(utf16, QStringLiteral("lv.x83"));
        EXPECT_EQ(gaeb::describe(result.type), QStringLiteral("GAEB DA XML 3.1, Phase 83"));
        EXPECT_EQ(summary(result.tender.boq), kModel);
        EXPECT_EQ(gaeb::detect(utf16.left(4096), QStringLiteral("lv.x83")).version, QStringLiteral("3.1"));
    }
    // Broken UTF-16 (a lone high surrogate) ends with a message naming the file.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QByteArray broken = encoder.encode(QString::fromUtf8(utf8));
    broken.insert(broken.indexOf(QByteArray("G\0A\0E\0B\0", 8)), QByteArray("\x00\xD8", 2));
    try {
        gaeb::readBytes(broken, QStringLiteral("kaputt.x83"));
        ADD_FAILURE() << "broken UTF-16 read";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.text(), s("„kaputt.x83“: Die Datei ist als UTF-16 geschrieben, enthält aber ungültige UTF-16-Zeichen."));
    }
}

// GAEB 90 in the code page an older program wrote: the bytes decide, the
// texts read right, one finding says so. A file whose bytes read about as
// well in 850 stays 850.
struct CodePageCase {
    const char* name;
    platform::CodePage written;
    const char* shortText;
    const char* finding; // empty: none
};

class CodePageTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTest, TextReadsAsWritten)
{
    const CodePageCase& c = GetParam();
    const QString shortText = s(c.shortText);
    std::vector<Record> records = {
        Record("00").at(11, s("83L")).at(63, s("11PPPP")).at(72, s("90")),
        Record("01").at(3, s("Rohbau")),
        Record("03").at(3, s("Gemeinde Nordheim")),
        Record("11").at(3, s("01")),
        Record("12").at(3, s("Erdarbeiten")),
        Record("21").at(3, s("010010")).at(12, s("NNN")).at(24, s("00000001000")).at(35, s("St")),
        Record("25").at(3, QString(40, QLatin1Char('X'))),
        Record("31").at(3, s("01")),
        Record("99").at(70, s("00001")),
    };
    // The short text in the code page the other program wrote.
    const QByteArray text = platform::encode(c.written, shortText);
    ASSERT_EQ(text.size(), qsizetype(shortText.size()));
    QByteArray bytes = gaebtest::recordFile(records);
    bytes.replace(QByteArray(40, 'X'), text.leftJustified(40, ' '));
    const gaeb::ReadResult result = gaeb::readBytes(bytes, QStringLiteral("alt.d83"));
    EXPECT_EQ(result.tender.boq.levels.at(0).items.at(0).shortText, shortText);
    if (*c.finding == 0) {
        EXPECT_TRUE(result.findings.empty()) << findingsOf(result);
    } else {
        EXPECT_EQ(gaebtest::findingTexts(result), QStringList{s(c.finding)});
        EXPECT_EQ(result.findings.at(0).fileLine, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageTest,
    ::testing::Values(
        // Read in 850 these bytes are „Stõrke pr³fen“.
        CodePageCase{"Windows1252", platform::CodePage::Cp1252, "Stärke prüfen",
                     "Die Texte der Datei sind in Codepage 1252 (Windows) geschrieben, nicht in Codepage 850, wie GAEB 90 es "
                     "vorschreibt; gelesen wird sie in Codepage 1252 (Windows)."},
        CodePageCase{"Windows1252Quotes", platform::CodePage::Cp1252, "„Maße“ – Größe",
                     "Die Texte der Datei sind in Codepage 1252 (Windows) geschrieben, nicht in Codepage 850, wie GAEB 90 es "
                     "vorschreibt; gelesen wird sie in Codepage 1252 (Windows)."},
        // Read in 850 these bytes are „Dicke ‗ 20 cm, Gefälle ¸ 2 %“.
        CodePageCase{"Cp437", platform::CodePage::Cp437, "Dicke ≥ 20 cm, Gefälle ≈ 2 %",
                     "Die Texte der Datei sind in Codepage 437 (DOS, US) geschrieben, nicht in Codepage 850, wie GAEB 90 es "
                     "vorschreibt; gelesen wird sie in Codepage 437 (DOS, US)."},
        CodePageCase{"Cp850", platform::CodePage::Cp850, "Stärke prüfen, Maße ± 2 mm, 20 °C", ""},
        // In 1252 these bytes would be „120 mü, 5 mý“: units, not words.
        CodePageCase{"Cp850Units", platform::CodePage::Cp850, "120 m³, 5 m²", ""},
        // Umlauts, ß and degrees are the same bytes in 437 and 850: nothing to tell.
        CodePageCase{"Cp437LikeCp850", platform::CodePage::Cp437, "Größe prüfen, 20 °C", ""}),
    [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

// Hidden control characters in texts and names (a C1 control, a direction
// override) are replaced and named once per character, with the count.
TEST(HiddenControlsTest, ReplacedAndNamedOnce)
{
    QByteArray award = kRequestAward;
    award.replace("Gemeinde Nordheim", "Gemeinde \xE2\x80\xAEmiehdroN");
    award.replace("<p><span>Boden lösen</span></p></TextOutlTxt>", "<p><span>Boden\xC2\x85lösen</span></p></TextOutlTxt>");
    award.replace("<p><span>Boden lösen und laden.</span></p>", "<p><span>Boden\xC2\x85lösen \xE2\x80\xAEund laden.</span></p>");
    const gaeb::ReadResult result = gaeb::readBytes(file2004("3.1", 83, award), QStringLiteral("lv.x83"));
    EXPECT_EQ(result.tender.header.client.name, s("Gemeinde \uFFFDmiehdroN"));
    EXPECT_EQ(summary(result.tender.boq).at(1), s("I 01.0010 NNN 120.5 m3 | Boden\uFFFDlösen | Boden\uFFFDlösen \uFFFDund laden."));
    EXPECT_TRUE(
        hasFinding(result, s("Das unsichtbare Zeichen U+202E (Steuerzeichen der Schreibrichtung) in einem Text wird nicht übernommen; "
                             "an seiner Stelle steht „\uFFFD“. (2-mal, zuerst hier)")))
        << findingsOf(result);
    EXPECT_TRUE(hasFinding(result, s("Das unsichtbare Zeichen U+0085 (Steuerzeichen) in einem Text wird nicht übernommen; an seiner Stelle "
                                     "steht „\uFFFD“. (2-mal, zuerst hier)")))
        << findingsOf(result);
}

// Characters where the mask or the breakdown has no place are named.
TEST(OrdinalBeyondBreakdownTest, Gaeb90AndXml)
{
    const std::vector<Record> records = {
        Record("00").at(11, s("83L")).at(63, s("11PPPP")).at(72, s("90")),
        Record("01").at(3, s("Rohbau")),
        Record("03").at(3, s("Gemeinde Nordheim")),
        Record("11").at(3, s("01")),
        Record("12").at(3, s("Erdarbeiten")),
        Record("21").at(3, s("010010X")).at(12, s("NNN")).at(24, s("00000001000")).at(35, s("St")),
        Record("21").at(3, s("010020")).at(12, s("NNN")).at(24, s("00000001000")).at(35, s("St")),
        Record("31").at(3, s("01")),
        Record("99").at(70, s("00002")),
    };
    const gaeb::ReadResult d83 = gaeb::readBytes(gaebtest::recordFile(records), QStringLiteral("lv.d83"));
    EXPECT_EQ(gaebtest::findingTexts(d83),
              QStringList{s("Die Ordnungszahl „010010X“ hat Zeichen, wo die OZ-Maske „11PPPP   “ (Satz 00, Spalten 63-71) keine Stelle "
                            "hat; sie werden nicht übernommen.")});
    EXPECT_EQ(d83.findings.at(0).fileLine, 6);
    EXPECT_EQ(d83.findings.at(0).severity, tender::Severity::Error);

    QByteArray award = kRequestAward;
    award.replace("RNoPart=\"0010\"", "RNoPart=\"00100\"");
    const gaeb::ReadResult x83 = gaeb::readBytes(file2004("3.1", 83, award), QStringLiteral("lv.x83"));
    EXPECT_TRUE(hasFinding(x83, s("Die Ordnungszahl „01.00100“ hat in „00100“ mehr Stellen, als die Gliederung (BoQBkdn) dafür vorsieht "
                                  "(4); sie wird wie geschrieben übernommen.")))
        << findingsOf(x83);
}

} // namespace
