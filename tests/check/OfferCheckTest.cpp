// Offers (phase 84): the hand-written offer in both formats
// (fixtures/check/angebot.d84 and .x84) has no finding; small changes of it
// each break one rule and give exactly the findings expected. The offers of
// the comparison's tests check without an error, with the one miscalculated
// total and the one missing price they were written with.
//
// The offer by hand: 01.0010 120,500 m² × 4,25 = 512,125, rounded half up
// 512,13; 01.0020 an alternative (1500,00, not added); 02.0010 12 Stk ×
// 89,005 = 1068,06; 02.0020 a contingency without total (240,00, not
// added). Group 01 512,13, group 02 1068,06, the bill 1580,19.

#include "CheckExpectations.h"
#include "RequestBuilder.h"
#include "TestSupport.h"
#include "X83Fixture.h"
#include "check/CheckScope.h"
#include "check/RequestCheck.h"

#include <QProcess>

#include <functional>

namespace checktest {
namespace {

QByteArray fixture(const char* name)
{
    return testsupport::readFile(QStringLiteral(VARNELO_FIXTURES_DIR "/check/%1").arg(QLatin1String(name)));
}

Lines d84Lines()
{
    Lines lines;
    for (const QByteArray& line : fixture("angebot.d84").split('\n')) {
        if (!line.isEmpty())                  // after the last line end
            lines.push_back(line.chopped(1)); // without the CR
    }
    return lines;
}

// The D84 with `change` made to its lines; they are numbered again.
std::function<QByteArray()> d84Changed(std::function<void(Lines&)> change)
{
    return [change] {
        Lines lines = d84Lines();
        change(lines);
        return joined(numbered(lines));
    };
}

void set(Lines& lines, int line, int column, const char* text)
{
    overwrite(lines[size_t(line - 1)], column, QString::fromUtf8(text));
}

// The X84 with each `from` replaced by its `to` (each must occur).
std::function<QByteArray()> x84Changed(std::vector<std::pair<const char*, const char*>> changes)
{
    return [changes] {
        QByteArray bytes = fixture("angebot.x84");
        for (const auto& [from, to] : changes) {
            EXPECT_TRUE(bytes.contains(from)) << from;
            bytes.replace(from, to);
        }
        return bytes;
    };
}

int x84Line(const char* needle)
{
    return lineOf(fixture("angebot.x84"), needle);
}

struct OfferCase {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* fileName;
    std::vector<Expected> expected;
};

void PrintTo(const OfferCase& row, std::ostream* out)
{
    *out << row.name;
}

std::vector<OfferCase> offerCases()
{
    using S = tender::Severity;
    return {
        // GAEB 90: record 23 carries the unit price (13-22, its third
        // decimal in 23) and the total (25-36); 32 a group's sum, 99 the bill's.
        {"d84 as written", d84Changed([](Lines&) {}), "angebot.d84", {}},
        {"d84 unit price blank",
         d84Changed([](Lines& l) { set(l, 10, 13, "           "); }),
         "angebot.d84",
         {warning("einheitspreis-fehlt", 10, 13, 22)}},
        {"d84 without record 23",
         d84Changed([](Lines& l) { l.erase(l.begin() + 19); }),
         "angebot.d84",
         // The sums of group 02 and of the bill now lack 1068,06.
         {warning("einheitspreis-fehlt", 19, 3, 11), warning("summe-abweichend", 25, 13, 24), warning("summe-abweichend", 26, 3, 14)}},
        {"d84 unit price not the total's",
         d84Changed([](Lines& l) { set(l, 10, 13, "0000000424"); }),
         "angebot.d84",
         {warning("gesamtbetrag-rechnung", 10, 25, 36)}},
        {"d84 total rounded down, sums to match",
         d84Changed([](Lines& l) {
             set(l, 10, 25, "000000051212");
             set(l, 16, 13, "000000051212");
             set(l, 27, 3, "000000158018");
         }),
         "angebot.d84",
         {warning("gesamtbetrag-rechnung", 10, 25, 36)}},
        {"d84 group sum",
         d84Changed([](Lines& l) { set(l, 16, 13, "000000051313"); }),
         "angebot.d84",
         {warning("summe-abweichend", 16, 13, 24)}},
        {"d84 bill sum counts the alternative",
         d84Changed([](Lines& l) { set(l, 27, 3, "000000308019"); }),
         "angebot.d84",
         {warning("summe-abweichend", 27, 3, 14)}},
        {"d84 unit price no number",
         d84Changed([](Lines& l) { set(l, 20, 13, "00000089X0"); }),
         "angebot.d84",
         {{"preis-form", 20, 12, 23, S::Error}}},
        {"d84 named for phase 83", d84Changed([](Lines&) {}), "angebot.d83", {warning("phase-dateiname", 1, 11, 12)}},
        // A request carries no prices the check would look at.
        {"d84 stating phase 83", d84Changed([](Lines& l) { set(l, 1, 11, "83"); }), "anfrage.d83", {}},

        // GAEB DA XML: UP and IT in the Item, Totals/Total in BoQCtgy and BoQInfo.
        {"x84 as written", x84Changed({}), "angebot.x84", {}},
        {"x84 without UP",
         x84Changed({{"<UP>4.25</UP>", ""}}),
         "angebot.x84",
         {warning("einheitspreis-fehlt", x84Line("<Item ID=\"P0110\""), 0, 0)}},
        {"x84 unit price not the total's",
         x84Changed({{"<UP>4.25</UP>", "<UP>4.24</UP>"}}),
         "angebot.x84",
         {warning("gesamtbetrag-rechnung", x84Line("<IT>512.13</IT>"), 0, 0)}},
        {"x84 total rounded down, sums to match",
         x84Changed({{"<IT>512.13</IT>", "<IT>512.12</IT>"},
                     {"<Total>512.13</Total>", "<Total>512.12</Total>"},
                     {"<Total>1580.19</Total>", "<Total>1580.18</Total>"}}),
         "angebot.x84",
         {warning("gesamtbetrag-rechnung", x84Line("<IT>512.13</IT>"), 0, 0)}},
        {"x84 category sum counts the contingency",
         x84Changed({{"<Total>1068.06</Total>", "<Total>1308.06</Total>"}}),
         "angebot.x84",
         {warning("summe-abweichend", x84Line("<Total>1068.06</Total>"), 0, 0)}},
        {"x84 bill sum",
         x84Changed({{"<Total>1580.19</Total>", "<Total>1580.20</Total>"}}),
         "angebot.x84",
         {warning("summe-abweichend", x84Line("<Total>1580.19</Total>"), 0, 0)}},
        {"x84 total missing",
         x84Changed({{"<IT>1068.06</IT>", ""}}),
         "angebot.x84",
         {warning("gesamtbetrag-fehlt", x84Line("<Item ID=\"P0210\""), 0, 0)}},
        {"x84 contingency without total has no total", x84Changed({{"<IT>240.00</IT>", ""}}), "angebot.x84", {}},
        {"x84 unit price no number",
         x84Changed({{"<UP>89.005</UP>", "<UP>89,005</UP>"}}),
         "angebot.x84",
         {{"preis-form", x84Line("<UP>89.005</UP>"), 0, 0, S::Error}}},
        // Beyond the range of exact decimals: refused as a number, never overflowed.
        {"x84 total of fifteen digits",
         x84Changed({{"<IT>1068.06</IT>", "<IT>999999999999999.99</IT>"}}),
         "angebot.x84",
         {{"preis-form", x84Line("<IT>1068.06</IT>"), 0, 0, S::Error}}},
        // The namespace names the phase; Award/DP must say the same.
        {"x84 DP 83", x84Changed({{"<DP>84</DP>", "<DP>83</DP>"}}), "angebot.x84", {{"phase", x84Line("<DP>"), 0, 0, S::Error}}},
        // Checked as the namespace's phase 83, which the name contradicts.
        {"x84 in the namespace of phase 83",
         x84Changed({{"DA84/3.3", "DA83/3.3"}}),
         "angebot.x84",
         {warning("phase-dateiname", x84Line("<GAEB "), 0, 0), {"phase", x84Line("<DP>"), 0, 0, S::Error}}},
        {"x84 named for phase 83", x84Changed({}), "angebot.x83", {warning("phase-dateiname", x84Line("<GAEB "), 0, 0)}},
    };
}

class OfferCheckTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferCheckTest, GivesExactlyTheExpectedFindings)
{
    const check::ScopedCheck result = check::checkInScope(GetParam().bytes(), QString::fromUtf8(GetParam().fileName));
    EXPECT_TRUE(result.checked);
    EXPECT_EQ(summary(result.findings), GetParam().expected) << texts(result.findings);
}

INSTANTIATE_TEST_SUITE_P(Table, OfferCheckTest, ::testing::ValuesIn(offerCases()), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// What the findings say: the position, the stated and the computed value.
TEST(OfferCheckTextTest, FindingsNameThePositionAndBothValues)
{
    const auto text = [](const QByteArray& bytes, const char* name) {
        const tender::Findings findings = check::checkInScope(bytes, QString::fromUtf8(name)).findings;
        return findings.size() == 1 ? findings.front().text : QStringLiteral("%1 findings").arg(findings.size());
    };
    const QString miscalculated =
        QStringLiteral("Gesamtbetrag 512,13 der Position 01.0010 ist nicht Menge × Einheitspreis: 120,500 × 4,24 = 510,92");
    EXPECT_EQ(text(d84Changed([](Lines& l) { set(l, 10, 13, "0000000424"); })(), "angebot.d84"), miscalculated);
    EXPECT_EQ(text(x84Changed({{"<UP>4.25</UP>", "<UP>4.24</UP>"}})(), "angebot.x84"), miscalculated);
    EXPECT_EQ(text(d84Changed([](Lines& l) { set(l, 10, 13, "           "); })(), "angebot.d84"),
              QStringLiteral("Position 01.0010 hat keinen Einheitspreis"));
    EXPECT_EQ(text(x84Changed({{"<UP>4.25</UP>", ""}})(), "angebot.x84"), QStringLiteral("Position 01.0010 hat keinen Einheitspreis (UP)"));
    EXPECT_EQ(text(d84Changed([](Lines& l) { set(l, 16, 13, "000000051313"); })(), "angebot.d84"),
              QStringLiteral("Summe der Gruppe 01 513,13 ist nicht die Summe ihrer Positionen, 512,13"));
    EXPECT_EQ(text(x84Changed({{"<DP>84</DP>", "<DP>83</DP>"}})(), "angebot.x84"), QStringLiteral("Austauschphase \"83\" statt \"84\""));
    EXPECT_EQ(text(fixture("angebot.d84"), "angebot.d83"),
              QStringLiteral("Die Datei heißt auf .d83 (Austauschphase 83), Satz 00 nennt Austauschphase 84"));
}

// The offers of the comparison's tests, written by hand as valid offers:
// Berger's 02.0010 states 6076,20 for 38,400 × 158,00 = 6067,20, Cramer
// leaves 02.0020 without a price; neither is an error.
struct ComparisonOffer {
    const char* file;
    std::vector<Expected> expected;
};

TEST(ComparisonOffersTest, CheckWithoutError)
{
    const ComparisonOffer offers[] = {
        {"angebot-albers.d84", {}},
        {"angebot-albers.x84", {}},
        {"angebot-berger.d84", {warning("gesamtbetrag-rechnung", 22, 25, 36)}},
        {"angebot-berger.x84", {warning("gesamtbetrag-rechnung", 41, 0, 0)}},
        {"angebot-cramer.d84", {warning("einheitspreis-fehlt", 24, 3, 11)}},
        {"angebot-cramer.x84", {warning("einheitspreis-fehlt", 44, 0, 0)}},
        {"angebot-dorn.d84", {}},
        {"angebot-dorn.x84", {}},
    };
    for (const ComparisonOffer& offer : offers) {
        const check::ScopedCheck result =
            check::checkFileInScope(QStringLiteral(VARNELO_FIXTURES_DIR "/compare/%1").arg(QLatin1String(offer.file)));
        EXPECT_TRUE(result.checked) << offer.file;
        EXPECT_FALSE(check::hasError(result.findings)) << offer.file << "\n" << texts(result.findings);
        EXPECT_EQ(summary(result.findings), offer.expected) << offer.file << "\n" << texts(result.findings);
    }
}

// As a user runs it: warnings alone leave the status 0.
TEST(OfferCheckCommandTest, WarningsOfAnOfferAndStatus0)
{
    const QString path = QStringLiteral(VARNELO_FIXTURES_DIR "/compare/angebot-cramer.d84");
    QProcess process;
    process.start(QStringLiteral(VARNELO_CHECK), {path});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(
        QString::fromUtf8(process.readAllStandardOutput()),
        QStringLiteral("Warnungen:\n%1:24: Satz 21, Spalten 3-11: Position 02.0020 hat keinen Einheitspreis (kein Satz 23)\n").arg(path));
}

} // namespace
} // namespace checktest
