// What the check checks (phases 83 and 84 of GAEB 90 and of GAEB DA XML
// 3.1 to 3.3) and what it only names in one line; a GAEB 90 file in another
// program's style that the check reads without an error.

#include "CheckExpectations.h"
#include "TestSupport.h"
#include "X83Fixture.h"
#include "check/CheckScope.h"
#include "check/RequestCheck.h"
#include "check/X83Check.h"

#include <QStringEncoder>

#include <functional>

namespace checktest {
namespace {

QByteArray foreignGaeb90File()
{
    return testsupport::readFile(QStringLiteral(VARNELO_SOURCE_DIR "/tests/fixtures/check/fremd.d83"));
}

// The hand-written GAEB 90 file with the phase in columns 11-12 of its
// record 00 (line 5) replaced.
QByteArray gaeb90OfPhase(const char* phase)
{
    QByteArray bytes = foreignGaeb90File();
    const qsizetype record00 = bytes.indexOf("\n00") + 1;
    bytes.replace(record00 + 10, 2, phase);
    return bytes;
}

// A GAEB DA XML document of `version` and `phase`, its namespace saying
// both, as the programs write them; the X83 fixture's body where it is one
// of phase 83.
QByteArray xmlOf(const char* version, const char* phase)
{
    QByteArray bytes = x83Document();
    bytes.replace("DA83/3.3", QByteArray("DA") + phase + "/" + version);
    bytes.replace("<Version>3.3</Version>", QByteArray("<Version>") + version + "</Version>");
    bytes.replace("<DP>83</DP>", QByteArray("<DP>") + phase + "</DP>");
    return bytes;
}

// The hand-written offer (fixtures/check/angebot.x84) in `version`, its
// namespace saying it.
QByteArray offerOf(const char* version)
{
    QByteArray bytes = testsupport::readFile(QStringLiteral(VARNELO_SOURCE_DIR "/tests/fixtures/check/angebot.x84"));
    bytes.replace("DA84/3.3", QByteArray("DA84/") + version);
    bytes.replace("<Version>3.3</Version>", QByteArray("<Version>") + version + "</Version>");
    return bytes;
}

QByteArray utf16(const QByteArray& utf8)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16")));
}

struct ScopeRow {
    const char* name;
    std::function<QByteArray()> bytes;
    // Empty when the file is checked; else the one line.
    const char* notChecked;
};

const ScopeRow kScope[] = {
    {"GAEB 90 phase 83", foreignGaeb90File, ""},
    {"GAEB 90 phase 81", [] { return gaeb90OfPhase("81"); }, "GAEB 90, Phase 81: wird nicht geprüft"},
    {"GAEB 90 phase 84", [] { return testsupport::readFile(QStringLiteral(VARNELO_SOURCE_DIR "/tests/fixtures/check/angebot.d84")); }, ""},
    {"GAEB 90 phase 86", [] { return gaeb90OfPhase("86"); }, "GAEB 90, Phase 86: wird nicht geprüft"},
    {"XML 3.1 phase 83", [] { return xmlOf("3.1", "83"); }, ""},
    {"XML 3.2 phase 83", [] { return xmlOf("3.2", "83"); }, ""},
    {"XML 3.3 phase 83", [] { return xmlOf("3.3", "83"); }, ""},
    {"XML 3.1 phase 84", [] { return offerOf("3.1"); }, ""},
    {"XML 3.2 phase 81", [] { return xmlOf("3.2", "81"); }, "GAEB DA XML 3.2, Phase 81: wird nicht geprüft"},
    {"XML 3.3 phase 86", [] { return xmlOf("3.3", "86"); }, "GAEB DA XML 3.3, Phase 86: wird nicht geprüft"},
    {"XML 3.2 phase 84 in UTF-16", [] { return utf16(offerOf("3.2")); }, ""},
    {"XML 3.2 phase 86 in UTF-16", [] { return utf16(xmlOf("3.2", "86")); }, "GAEB DA XML 3.2, Phase 86: wird nicht geprüft"},
    // The one namespace of 3.0 and 3.1 names neither phase nor version:
    // GAEBInfo/Version and Award/DP do.
    {"XML 3.0, namespace without phase and version",
     [] {
         QByteArray bytes = xmlOf("3.0", "83");
         bytes.replace("http://www.gaeb.de/GAEB_DA_XML/DA83/3.0", "http://www.gaeb.de/GAEB_DA_XML/200407");
         return bytes;
     },
     ""},
    {"XML 2.1, namespace without phase and version",
     [] {
         QByteArray bytes = xmlOf("2.1", "83");
         bytes.replace("http://www.gaeb.de/GAEB_DA_XML/DA83/2.1", "http://www.gaeb.de/GAEB_DA_XML/200407");
         return bytes;
     },
     "GAEB DA XML 2.1, Phase 83: wird nicht geprüft"},
    {"GAEB 2000 phase 83",
     [] {
         return QByteArray("#begin[GAEB]\r\n#begin[GAEBInfo]\r\n[Version]1.2[end]\r\n#end[GAEBInfo]\r\n#begin[Award]\r\n[DP]83[end]\r\n");
     },
     "GAEB 2000, Phase 83: wird nicht geprüft"},
    {"GAEB 2000 without phase", [] { return QByteArray("\xEF\xBB\xBF#begin[GAEB]\r\n#end[GAEB]\r\n"); }, "GAEB 2000: wird nicht geprüft"},
};

void PrintTo(const ScopeRow& row, std::ostream* out)
{
    *out << row.name;
}

class ScopeTest : public ::testing::TestWithParam<ScopeRow> {};

// A file the check knows is checked, and the hand-written ones have no
// error; any other is one line and no finding.
TEST_P(ScopeTest, CheckedOrNamedInOneLine)
{
    const check::ScopedCheck result = check::checkInScope(GetParam().bytes());
    const QString notChecked = QString::fromUtf8(GetParam().notChecked);
    EXPECT_EQ(result.checked, notChecked.isEmpty());
    EXPECT_EQ(result.notChecked, notChecked);
    if (result.checked)
        EXPECT_FALSE(check::hasError(result.findings)) << texts(result.findings);
    else
        EXPECT_TRUE(result.findings.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ScopeTest, ::testing::ValuesIn(kScope), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(ScopeTest, DamagedHeadersAreCheckedNotNamed)
{
    // Without a record 00, or with a phase that is no number, the file is
    // checked and the missing or wrong phase is an error.
    QByteArray noPhase = gaeb90OfPhase("8x");
    const check::ScopedCheck result = check::checkInScope(noPhase);
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(check::hasError(result.findings));
    EXPECT_TRUE(check::checkInScope("Kein GAEB").checked);
}

// Level names in record 11, a bidder's text addition marked in column 43 of
// record 21, text additions "61B" and "62A" in records 26, the client's
// award number in record 00, contract terms in T0/T1/T9, a position directly
// under the first level, LF line ends: all of it as GAEB 90 defines it.
TEST(ForeignGaeb90FileTest, HasNoFinding)
{
    const QByteArray bytes = foreignGaeb90File();
    ASSERT_TRUE(bytes.contains("\n2661B") && bytes.contains("Abschnitt") && bytes.startsWith("T0"));
    ASSERT_FALSE(bytes.contains('\r'));
    const check::ScopedCheck result = check::checkInScope(bytes);
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(result.findings.empty()) << texts(result.findings);
}

// The schema's string types limit leaf elements (BoQInfo/Name 20,
// LblBoQBkdn and an address's Name1 40, LblBoQ 60 …).
TEST(X83SchemaLimitTest, LongerThanTheSchemaAllowsIsAnError)
{
    const QByteArray name40 = QByteArray(40, 'A');
    const QByteArray longLabel = "Gemeinde Großbach, Bauamt, Abteilung Hochbau und Tiefbau";
    const QByteArray longName = "Kreisverwaltung Musterkreis, Eigenbetrieb Schulen, Gebäudemanagement West";
    QByteArray bytes =
        x83With("<Type>BoQLevel</Type>", ("<Type>BoQLevel</Type>\n          <LblBoQBkdn>" + longLabel + "</LblBoQBkdn>").constData());
    bytes.replace("<Name>LV 1</Name>", "<Name>Leistungsverzeichnis 1</Name>");
    bytes.replace("<AwardInfo>",
                  "<OWN><Address><Name1>" + longName + "</Name1><Name2>" + name40 +
                      "</Name2><Street>Am Markt 1</Street><PCode>12345</PCode><City>Großbach</City></Address></OWN>\n    <AwardInfo>");
    // The owner stands after AwardInfo in the schema; the order is not a
    // rule of the check.
    const tender::Findings findings = check::checkX83Bytes(bytes);
    EXPECT_EQ(summary(findings), (std::vector<Expected>{{"text-laenge", lineOf(bytes, "<OWN>"), 0, 0},
                                                        {"text-laenge", lineOf(bytes, "<Name>Leistungs"), 0, 0},
                                                        {"text-laenge", lineOf(bytes, "<LblBoQBkdn>"), 0, 0}}))
        << texts(findings);
    EXPECT_EQ(findings[0].recordType, QStringLiteral("Name1"));
    EXPECT_EQ(findings[0].text, QStringLiteral("Address/Name1 hat %1 Zeichen, das Schema erlaubt höchstens 40: \"%2\"")
                                    .arg(QString::fromUtf8(longName).size())
                                    .arg(QString::fromUtf8(longName)));
}

// An item directly under a category of the first level of a two-level
// breakdown: the schema lets a BoQBody hold either categories or an item
// list, at any level; the ordinal number then leaves the second level out.
TEST(X83ItemPlaceTest, ItemsUnderAHigherLevelAreAccepted)
{
    QByteArray bytes = x83Document();
    bytes.replace("<Type>BoQLevel</Type>\n          <Length>2</Length>",
                  "<Type>BoQLevel</Type>\n          <Length>2</Length>\n          <Num>Yes</Num>\n        </BoQBkdn>\n        "
                  "<BoQBkdn>\n          <Type>BoQLevel</Type>\n          <Length>2</Length>");
    ASSERT_EQ(bytes.count("<Type>BoQLevel</Type>"), 2);
    const tender::Findings findings = check::checkX83Bytes(bytes);
    EXPECT_TRUE(findings.empty()) << texts(findings);
}

TEST(X83ItemPlaceTest, CategoriesBesideAnItemListAreAnError)
{
    QByteArray bytes = x83Document();
    const QByteArray itemlistEnd = "</Itemlist>\n          </BoQBody>\n        </BoQCtgy>\n        <BoQCtgy ID=\"B02\"";
    ASSERT_TRUE(bytes.contains(itemlistEnd));
    bytes.replace(itemlistEnd, "</Itemlist>\n<BoQCtgy ID=\"B011\" RNoPart=\"01\"><LblTx/><BoQBody><Itemlist/></BoQBody></BoQCtgy>\n"
                               "          </BoQBody>\n        </BoQCtgy>\n        <BoQCtgy ID=\"B02\"");
    const tender::Findings findings = check::checkX83Bytes(bytes);
    const std::vector<Expected> got = summary(findings);
    EXPECT_NE(std::find(got.begin(), got.end(), Expected{"bereiche-und-positionen", lineOf(bytes, "ID=\"B011\""), 0, 0}), got.end())
        << texts(findings);
}

} // namespace
} // namespace checktest
