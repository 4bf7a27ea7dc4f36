// The X83 check on the hand-written request document: conformant as it
// is, one finding per broken rule, documents that are no documents, and the
// items compared with the ones a run wrote.

#include "check/X83Check.h"
#include "CheckExpectations.h"
#include "X83Fixture.h"
#include "check/FindingFormat.h"
#include "check/RequestCheck.h"

#include <gtest/gtest.h>

namespace checktest {
namespace {

using tender::Severity;

// An error finding expected on the line of the first occurrence of needle, with the two middle
// fields zero.
Expected errorAt(const char* rule, const QByteArray& bytes, const char* needle)
{
    return {rule, lineOf(bytes, needle), 0, 0, Severity::Error};
}

TEST(X83CheckTest, HandWrittenDocumentHasNoFindings)
{
    // The fixture unchanged passes. On failure, texts() prints every finding that was reported.
    const tender::Findings findings = check::checkX83Bytes(x83Document());
    EXPECT_TRUE(findings.empty()) << texts(findings);
}

TEST(X83CheckTest, XmlDocumentsGoToTheX83Check)
{
    // checkRequestBytes chooses the X83 check even after a UTF-8 byte-order mark, and finds the
    // document conformant.
    const QByteArray withBom = QByteArray("\xEF\xBB\xBF") + x83Document();
    EXPECT_TRUE(check::checkRequestBytes(withBom).empty()) << texts(check::checkRequestBytes(withBom));
    // Blank lines before the declaration make a broken document, not GAEB 90
    // records with a wrong record type.
    const QByteArray blanksFirst = QByteArray("\xEF\xBB\xBF\r\n  ") + x83Document();
    EXPECT_TRUE(check::isX83Document(blanksFirst));
    EXPECT_EQ(summary(check::checkRequestBytes(blanksFirst)), (std::vector<Expected>{{"xml-form", 2, 0, 0}}));
    // A text that starts with digits, like a GAEB 90 record, is not taken as X83, and neither is
    // empty input.
    EXPECT_FALSE(check::isX83Document("00        83"));
    EXPECT_FALSE(check::isX83Document(QByteArray()));
}

// One broken rule. The first `from` becomes `to`, and exactly one finding of `rule` and `severity`
// is expected on the line that holds `at`.
struct BrokenDocument {
    const char* name;
    const char* from;
    const char* to;
    const char* rule;
    const char* at; // text on the line the finding names
    Severity severity = Severity::Error;
};

class X83BrokenRuleTest : public ::testing::TestWithParam<BrokenDocument> {};

TEST_P(X83BrokenRuleTest, GivesOneFindingOnItsLine)
{
    const BrokenDocument& broken = GetParam();
    // Each case starts again from the whole fixture, so only its own edit differs.
    const QByteArray bytes = x83With(broken.from, broken.to);
    const tender::Findings findings = check::checkX83Bytes(bytes);
    EXPECT_EQ(summary(findings), (std::vector<Expected>{{broken.rule, lineOf(bytes, broken.at), 0, 0, broken.severity}}))
        << texts(findings);
}

// The lambda turns `name` into the test's name, so names must be unique identifiers. Where the
// edit removes the text it names, the finding falls on the enclosing start tag: NoPhase on "<GAEB
// ", ItemWithoutQuantity and ItemNumberEmpty on the item's ID. Only the missing quantity and the
// empty unit are warnings.
INSTANTIATE_TEST_SUITE_P(
    Rules, X83BrokenRuleTest,
    ::testing::Values(
        BrokenDocument{"OtherNamespace", "DA83/3.3\"", "DA84/3.3\"", "namensraum", "<GAEB "},
        BrokenDocument{"NoNamespace", " xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\"", "", "namensraum", "<GAEB"},
        BrokenDocument{"OtherVersion", "<Version>3.3<", "<Version>3.2<", "version", "<Version>"},
        BrokenDocument{"OtherPhase", "<DP>83<", "<DP>84<", "phase", "<DP>"},
        BrokenDocument{"NoPhase", "<DP>83</DP>", "", "phase", "<GAEB "},
        BrokenDocument{"ItemNumberTooLong", "RNoPart=\"0020\"", "RNoPart=\"00020\"", "oz-form", "RNoPart=\"00020\""},
        BrokenDocument{"ItemNumberNotNumeric", "RNoPart=\"0020\"", "RNoPart=\"002A\"", "oz-form", "RNoPart=\"002A\""},
        BrokenDocument{"ItemNumberEmpty", "RNoPart=\"0020\"", "RNoPart=\"\"", "oz-form", "ID=\"P0020\""},
        BrokenDocument{"CategoryNumberTooLong", "RNoPart=\"02\"", "RNoPart=\"002\"", "oz-form", "RNoPart=\"002\""},
        BrokenDocument{"IndexWithoutIndexLevel", "RNoPart=\"0020\"", "RNoPart=\"0020\" RNoIndex=\"A\"", "oz-form", "RNoIndex"},
        BrokenDocument{"SameItemNumberTwice", "RNoPart=\"0020\"", "RNoPart=\"0010\"", "oz-doppelt", "ID=\"P0020\""},
        BrokenDocument{"BreakdownWithoutItem", "<Type>Item</Type>", "<Type>Index</Type>", "gliederung", "<Type>Index"},
        BrokenDocument{"BreakdownLengthNotANumber", "<Length>4</Length>", "<Length>vier</Length>", "gliederung", "<Length>vier"},
        BrokenDocument{"BreakdownLengthBeyondTheSchema", "<Length>4</Length>", "<Length>15</Length>", "gliederung", "<Length>15"},
        BrokenDocument{"ItemWithoutQuantity", "<Qty>3</Qty>", "", "menge", "ID=\"P0020\"", Severity::Warning},
        BrokenDocument{"QuantityWithComma", "<Qty>3</Qty>", "<Qty>3,5</Qty>", "menge", "<Qty>3,5"},
        BrokenDocument{"QuantityWithFourDecimals", "<Qty>3</Qty>", "<Qty>3.1234</Qty>", "menge", "<Qty>3.1234"},
        BrokenDocument{"ItemWithoutUnitElement", "<QU>St</QU>", "", "einheit-element", "ID=\"P0020\""},
        BrokenDocument{"UnitTooLong", "<QU>St</QU>", "<QU>Stück</QU>", "einheit-laenge", "<QU>Stück"},
        BrokenDocument{"EmptyUnit", "<QU>St</QU>", "<QU></QU>", "einheit-fehlt", "<QU></QU>", Severity::Warning}),
    [](const ::testing::TestParamInfo<BrokenDocument>& info) { return std::string(info.param.name); });

// A category B021 is put inside B02 around its item list. That is one category level more than the
// breakdown holds, so both the new category and item P0210 below it are expected to be too deep.
TEST(X83CheckTest, CategoriesAndItemsDeeperThanTheBreakdown)
{
    QByteArray bytes = x83Document();
    const QByteArray opening =
        "<BoQCtgy ID=\"B02\" RNoPart=\"02\">\n          <LblTx><p><span>Mauerarbeiten</span></p></LblTx>\n          <BoQBody>";
    const QByteArray closing = "</Itemlist>\n          </BoQBody>\n        </BoQCtgy>\n      </BoQBody>";
    // QByteArray::replace changes nothing when its text is absent. This assertion keeps the two
    // edits from silently doing nothing.
    ASSERT_TRUE(bytes.contains(opening) && bytes.contains(closing));
    bytes.replace(opening, opening + "\n<BoQCtgy ID=\"B021\" RNoPart=\"01\"><BoQBody>");
    // The inner category's body and element are closed before the outer one's, so the XML stays
    // well formed.
    bytes.replace(closing, "</Itemlist></BoQBody></BoQCtgy>\n          </BoQBody>\n        </BoQCtgy>\n      </BoQBody>");
    const tender::Findings findings = check::checkX83Bytes(bytes);
    EXPECT_EQ(summary(findings), (std::vector<Expected>{errorAt("gliederung-tiefe", bytes, "ID=\"B021\""),
                                                        errorAt("gliederung-tiefe", bytes, "ID=\"P0210\"")}))
        << texts(findings);
}

TEST(X83CheckTest, SameCategoryTwice)
{
    // The second category takes the first one's number; its item gets a
    // number of its own so that only the category is twice.
    QByteArray bytes = x83With("RNoPart=\"02\"", "RNoPart=\"01\"");
    // Once the second category is numbered 01, its item 0010 would make a second 01.0010.
    // Renumbering it to 0030 keeps the item numbers unique.
    bytes.replace("ID=\"P0210\" RNoPart=\"0010\"", "ID=\"P0210\" RNoPart=\"0030\"");
    const tender::Findings findings = check::checkX83Bytes(bytes);
    // The duplicate is reported on the second category's start tag, ID "B02".
    EXPECT_EQ(summary(findings), (std::vector<Expected>{errorAt("oz-doppelt", bytes, "ID=\"B02\"")})) << texts(findings);
}

TEST(X83CheckTest, QuantitiesOfTheSchemasFormPass)
{
    // All of these pass: zero, a negative number with trailing zeros, a leading point, eight
    // integer digits with three decimals, and eleven integer digits.
    for (const char* quantity : {"0", "12.5", "12345678.123", "12345678901", "-3.000", ".5"}) {
        const QByteArray bytes = x83With("<Qty>3</Qty>", (QByteArray("<Qty>") + quantity + "</Qty>").constData());
        EXPECT_TRUE(check::checkX83Bytes(bytes).empty()) << quantity << "\n" << texts(check::checkX83Bytes(bytes));
    }
    // Twelve integer digits break the rule.
    const QByteArray tooMany = x83With("<Qty>3</Qty>", "<Qty>123456789012</Qty>");
    EXPECT_EQ(summary(check::checkX83Bytes(tooMany)), (std::vector<Expected>{errorAt("menge", tooMany, "<Qty>1234")}));
}

TEST(X83CheckTest, BrokenXmlIsOneFindingNamingTheLine)
{
    // Deleting "</QU>" leaves the unit element unclosed, and the rest of the document is left as
    // it is.
    const QByteArray bytes = x83With("</QU>\n                <Description>\n                  <OutlineText>",
                                     "\n                <Description>\n                  <OutlineText>");
    const tender::Findings findings = check::checkX83Bytes(bytes);
    // Malformed XML gives exactly one finding, not a finding for each tag that follows.
    ASSERT_EQ(findings.size(), 1u) << texts(findings);
    EXPECT_EQ(findings[0].rule, QStringLiteral("xml-form"));
    EXPECT_EQ(findings[0].severity, Severity::Error);
    // The reader notices the missing end tag where the enclosing Item ends.
    EXPECT_GT(findings[0].fileLine, lineOf(bytes, "<QU>St"));
    EXPECT_TRUE(findings[0].text.contains(QStringLiteral("kein wohlgeformtes XML"))) << findings[0].text.toStdString();
}

TEST(X83CheckTest, DocumentsThatAreNoDocumentsAreRefusedWhole)
{
    // A document type with an entity that would expand a billion times.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE GAEB [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    for (char name = 'b'; name <= 'j'; ++name)
        bomb += QByteArray("<!ENTITY ") + name + " \"" + QByteArray(10, '&').replace("&", QByteArray("&") + char(name - 1) + ";") + "\">\n";
    bomb += "]>\n<GAEB>&j;</GAEB>\n";
    EXPECT_EQ(summary(check::checkX83Bytes(bomb)), (std::vector<Expected>{errorAt("xml-doctype", bomb, "]>")}));

    QByteArray deep = "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\">";
    // 300 nested elements that are never closed. Exactly one xml-tiefe finding is expected, with
    // no extra finding for the missing end tags.
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    const tender::Findings tooDeep = check::checkX83Bytes(deep);
    ASSERT_EQ(tooDeep.size(), 1u) << texts(tooDeep);
    EXPECT_EQ(tooDeep[0].rule, QStringLiteral("xml-tiefe"));

    EXPECT_EQ(summary(check::checkX83Bytes("\xEF\xBB\xBF  \n")), (std::vector<Expected>{{"datei-leer", 0, 0, 0}}));
}

// The items as a run wrote them. Each holds the item number, the quantity with a decimal comma,
// the unit, and the sheet row the item came from.
std::vector<check::ExpectedItem> writtenItems()
{
    return {{QStringLiteral("01.0010"), QStringLiteral("12,5"), QStringLiteral("m3"), 7},
            {QStringLiteral("01.0020"), QStringLiteral("3"), QStringLiteral("St"), 8},
            {QStringLiteral("02.0010"), QStringLiteral("1"), QStringLiteral("psch"), 11}};
}

TEST(X83CheckTest, ItemsAsTheRunWroteThemHaveNoFindings)
{
    const auto expected = writtenItems();
    // Passing the written items also compares the document's items against them. When they match,
    // there are no findings at all.
    const tender::Findings findings = check::checkX83Bytes(x83Document(), &expected);
    EXPECT_TRUE(findings.empty()) << texts(findings);
}

TEST(X83CheckTest, ItemsUnlikeTheRunAreTiedToTheirSheetRows)
{
    // Four differences. Item 01.0020 gets quantity 4, item 02.0010 gets unit St, 02.0020 is added
    // only to the run's items, and 01.0010 is removed from them.
    auto expected = writtenItems();
    expected[1].quantity = QStringLiteral("4");
    expected[2].unit = QStringLiteral("St");
    expected.push_back({QStringLiteral("02.0020"), QStringLiteral("2"), QStringLiteral("m"), 12});
    expected.erase(expected.begin()); // 01.0010 in the document only
    const QByteArray bytes = x83Document();
    const tender::Findings findings = check::checkX83Bytes(bytes, &expected);
    EXPECT_EQ(summary(findings), (std::vector<Expected>{errorAt("position-zusaetzlich", bytes, "ID=\"P0010\""),
                                                        errorAt("menge-abweichend", bytes, "<Qty>3<"),
                                                        errorAt("einheit-abweichend", bytes, "<QU>psch"),
                                                        {"position-fehlt", 0, 0, 0}}))
        << texts(findings);
    std::vector<int> rows;
    for (const tender::Finding& f : findings)
        rows.push_back(f.sheetRow);
    // The extra item has no sheet row, so its row is 0. The others carry rows 8, 11 and 12 from
    // the run's items.
    EXPECT_EQ(rows, (std::vector<int>{0, 8, 11, 12}));
}

TEST(X83CheckTest, RuleFindingsAboutAnItemCarryItsSheetRow)
{
    const auto expected = writtenItems();
    // An empty unit on 01.0020 breaks the unit rule and also differs from the run's "St".
    const tender::Findings findings = check::checkX83Bytes(x83With("<QU>St</QU>", "<QU></QU>"), &expected);
    ASSERT_EQ(findings.size(), 2u) << texts(findings); // no unit, and not the run's unit
    // The rule finding, too, gets the row of the written item with the same number.
    EXPECT_EQ(findings[0].sheetRow, 8);
    EXPECT_EQ(findings[1].sheetRow, 8);
}

TEST(X83CheckTest, FindingsNameTheirElement)
{
    const QByteArray bytes = x83With("<DP>83<", "<DP>84<");
    const tender::Findings findings = check::checkX83Bytes(bytes);
    ASSERT_EQ(findings.size(), 1u);
    // fileFindingLine puts the given path and the file line in front of the element's name and the
    // finding's text.
    EXPECT_EQ(check::fileFindingLine(QStringLiteral("lv.x83"), findings[0]),
              QStringLiteral("lv.x83:17: Element DP in Zeile 17 der Datei: Austauschphase \"84\" statt \"83\""));
}

} // namespace
} // namespace checktest
