// Offers (phase 84): the hand-written offer in both formats
// (fixtures/check/angebot.d84 and .x84, and the X84 in the namespace of
// GAEB DA XML 3.1) has no finding; small changes of it each break one rule
// and give exactly the findings expected. An offer carries what its phase
// defines: prices, no units, no kinds in the X84, no texts for the
// positions of the D84. The sums are checked where the kinds are known:
// from record 21 of the D84, from the request (fixtures/check/anfrage.x83)
// for the X84.
//
// The offer by hand: 01.0010 120,500 m² × 4,25 = 512,125, rounded half up
// 512,13; 01.0020 an alternative (1500,00, not added); 02.0010 12 Stk ×
// 89,005 = 1068,06 (the X84 states no quantity there: the request's); 02.0020
// a contingency without total (240,00, not added). Group 01 512,13, group
// 02 1068,06, the bill 1580,19.

#include "CheckExpectations.h"
#include "RequestBuilder.h"
#include "TestSupport.h"
#include "X83Fixture.h"
#include "check/CheckScope.h"
#include "check/RequestCheck.h"
#include "gaeb/GaebFile.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <iterator>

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

const check::RequestItems& request()
{
    static const check::RequestItems items =
        check::requestItems(gaeb::readFile(QStringLiteral(VARNELO_FIXTURES_DIR "/check/anfrage.x83")).tender);
    return items;
}

struct OfferCase {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* fileName;
    std::vector<Expected> expected;
    // Checked with the kinds of the request.
    bool withRequest = false;
};

void PrintTo(const OfferCase& row, std::ostream* out)
{
    *out << row.name;
}

// A record 25 (short text from column 3) or 26 (long text after the text
// mark's columns 3-5) after the record 21 of 01.0010.
std::function<QByteArray()> d84WithText(const char* type)
{
    return d84Changed([type](Lines& l) {
        l.insert(l.begin() + 9, record(type, {{QByteArray(type) == "25" ? 3 : 6, QStringLiteral("Oberboden abtragen")}}));
    });
}

std::vector<OfferCase> offerCases()
{
    using S = tender::Severity;
    const auto error = [](std::string rule, int line, int from, int to) { return Expected{std::move(rule), line, from, to, S::Error}; };
    return {
        // GAEB 90: record 23 carries the unit price (13-22, its third
        // decimal in 23) and the total (25-36); 32 a group's sum, 99 the bill's.
        {"d84 as written", d84Changed([](Lines&) {}), "angebot.d84", {}},
        {"d84 as written with the request", d84Changed([](Lines&) {}), "angebot.d84", {}, true},
        {"d84 unit price blank",
         d84Changed([](Lines& l) { set(l, 10, 13, "           "); }),
         "angebot.d84",
         {warning("einheitspreis-fehlt", 10, 13, 22)}},
        {"d84 without record 23",
         d84Changed([](Lines& l) { l.erase(l.begin() + 17); }),
         "angebot.d84",
         // The sums of group 02 and of the bill now lack 1068,06.
         {warning("einheitspreis-fehlt", 17, 3, 11), warning("summe-abweichend", 21, 13, 24), warning("summe-abweichend", 22, 3, 14)}},
        {"d84 unit price not the total's",
         d84Changed([](Lines& l) { set(l, 10, 13, "0000000424"); }),
         "angebot.d84",
         {warning("gesamtbetrag-rechnung", 10, 25, 36)}},
        {"d84 total rounded down, sums to match",
         d84Changed([](Lines& l) {
             set(l, 10, 25, "000000051212");
             set(l, 14, 13, "000000051212");
             set(l, 23, 3, "000000158018");
         }),
         "angebot.d84",
         {warning("gesamtbetrag-rechnung", 10, 25, 36)}},
        {"d84 group sum",
         d84Changed([](Lines& l) { set(l, 14, 13, "000000051313"); }),
         "angebot.d84",
         {warning("summe-abweichend", 14, 13, 24)}},
        {"d84 bill sum counts the alternative",
         d84Changed([](Lines& l) { set(l, 23, 3, "000000308019"); }),
         "angebot.d84",
         {warning("summe-abweichend", 23, 3, 14)}},
        // The request's kinds count: 01.0020 a position like any other there.
        {"d84 kinds from the request",
         d84Changed([](Lines& l) { set(l, 11, 12, "NNN"); }),
         "angebot.d84",
         {warning("summe-abweichend", 14, 13, 24), warning("summe-abweichend", 23, 3, 14)}},
        {"d84 kinds from the request win", d84Changed([](Lines& l) { set(l, 11, 12, "NNN"); }), "angebot.d84", {}, true},
        {"d84 unit price no number",
         d84Changed([](Lines& l) { set(l, 18, 13, "00000089X0"); }),
         "angebot.d84",
         {error("preis-form", 18, 12, 23)}},
        // 99999999,999 × 99999999,99 leaves the range of amounts.
        {"d84 total beyond the range",
         d84Changed([](Lines& l) {
             set(l, 9, 24, "99999999999");
             set(l, 10, 13, "9999999999");
         }),
         "angebot.d84",
         {error("betrag-bereich", 10, 12, 23)}},
        {"d84 short text of a position", d84WithText("25"), "angebot.d84", {error("angebot-positionstext", 10, 1, 2)}},
        {"d84 long text of a position", d84WithText("26"), "angebot.d84", {error("angebot-positionstext", 10, 1, 2)}},
        {"d84 named for phase 83", d84Changed([](Lines&) {}), "angebot.d83", {warning("phase-dateiname", 1, 11, 12)}},
        // Checked as a request, which gives every position its short text.
        {"d84 stating phase 83",
         d84Changed([](Lines& l) { set(l, 1, 11, "83"); }),
         "anfrage.d83",
         {error("satz-25-fehlt", 9, 1, 2), error("satz-25-fehlt", 11, 1, 2), error("satz-25-fehlt", 17, 1, 2),
          error("satz-25-fehlt", 19, 1, 2)}},

        // GAEB DA XML: UP and IT in the Item, Totals/Total in BoQCtgy and BoQInfo.
        {"x84 as written", x84Changed({}), "angebot.x84", {}},
        {"x84 as written with the request", x84Changed({}), "angebot.x84", {}, true},
        {"x84 3.1 as written", [] { return fixture("angebot-31.x84"); }, "angebot-31.x84", {}, false},
        {"x84 3.1 with the request", [] { return fixture("angebot-31.x84"); }, "angebot-31.x84", {}, true},
        {"x84 without UP",
         x84Changed({{"<UP>4.25</UP>", ""}}),
         "angebot.x84",
         {warning("einheitspreis-fehlt", x84Line("<Item ID=\"P0110\""), 0, 0)}},
        {"x84 not offered",
         x84Changed(
             {{"<UP>48.00</UP>", ""}, {"<IT>240.00</IT>", ""}, {"<Qty>5.000</Qty>", "<NotOffered>Yes</NotOffered><Qty>5.000</Qty>"}}),
         "angebot.x84",
         {}},
        {"x84 unit price not the total's",
         x84Changed({{"<UP>4.25</UP>", "<UP>4.24</UP>"}}),
         "angebot.x84",
         {warning("gesamtbetrag-rechnung", x84Line("<IT>512.13</IT>"), 0, 0)}},
        // The request's quantity where the offer states none.
        {"x84 quantity from the request",
         x84Changed({{"<UP>89.005</UP>", "<UP>89.00</UP>"}}),
         "angebot.x84",
         {warning("gesamtbetrag-rechnung", x84Line("<IT>1068.06</IT>"), 0, 0)},
         true},
        {"x84 discount in the total",
         x84Changed({{"<UP>4.25</UP>", "<UP>4.25</UP><DiscountPcnt>10</DiscountPcnt>"}, {"<IT>512.13</IT>", "<IT>460.92</IT>"}}),
         "angebot.x84",
         {}},
        {"x84 total rounded down, sums to match",
         x84Changed({{"<IT>512.13</IT>", "<IT>512.12</IT>"},
                     {"<Total>512.13</Total>", "<Total>512.12</Total>"},
                     {"<Total>1580.19</Total>", "<Total>1580.18</Total>"}}),
         "angebot.x84",
         {warning("gesamtbetrag-rechnung", x84Line("<IT>512.13</IT>"), 0, 0)},
         true},
        // An X84 names no kinds: without the request its sums are not compared.
        {"x84 sums without the request",
         x84Changed({{"<Total>1068.06</Total>", "<Total>1308.06</Total>"}, {"<Total>1580.19</Total>", "<Total>3080.19</Total>"}}),
         "angebot.x84",
         {}},
        {"x84 category sum counts the contingency",
         x84Changed({{"<Total>1068.06</Total>", "<Total>1308.06</Total>"}}),
         "angebot.x84",
         {warning("summe-abweichend", x84Line("<Total>1068.06</Total>"), 0, 0)},
         true},
        {"x84 bill sum counts the alternative",
         x84Changed({{"<Total>1580.19</Total>", "<Total>3080.19</Total>"}}),
         "angebot.x84",
         {warning("summe-abweichend", x84Line("<Total>1580.19</Total>"), 0, 0)},
         true},
        {"x84 total missing",
         x84Changed({{"<IT>1068.06</IT>", ""}}),
         "angebot.x84",
         {warning("gesamtbetrag-fehlt", x84Line("<Item ID=\"P0210\""), 0, 0)},
         true},
        {"x84 total missing, kind unknown", x84Changed({{"<IT>1068.06</IT>", ""}}), "angebot.x84", {}},
        {"x84 contingency without total has no total", x84Changed({{"<IT>240.00</IT>", ""}}), "angebot.x84", {}, true},
        {"x84 unit price no number",
         x84Changed({{"<UP>89.005</UP>", "<UP>89,005</UP>"}}),
         "angebot.x84",
         {error("preis-form", x84Line("<UP>89.005</UP>"), 0, 0)}},
        // Beyond the schema's forms: refused as a number, never overflowed.
        {"x84 total of fifteen digits",
         x84Changed({{"<IT>1068.06</IT>", "<IT>999999999999999.99</IT>"}}),
         "angebot.x84",
         {error("preis-form", x84Line("<IT>1068.06</IT>"), 0, 0)}},
        // Thirteen places, as the form allows: 120,5 × 9.000.000.000.000,00
        // leaves the range of amounts.
        {"x84 unit price of nine trillion",
         x84Changed({{"<UP>4.25</UP>", "<UP>9000000000000.00</UP>"}}),
         "angebot.x84",
         {error("betrag-bereich", x84Line("<UP>4.25</UP>"), 0, 0)}},
        {"x84 unit price beyond the range of amounts",
         x84Changed({{"<UP>89.005</UP>", "<UP>9500000000000</UP>"}}),
         "angebot.x84",
         {error("betrag-bereich", x84Line("<UP>89.005</UP>"), 0, 0)}},
        {"x84 bill sum beyond the range of amounts",
         x84Changed({{"<Total>1580.19</Total>", "<Total>9500000000000.00</Total>"}}),
         "angebot.x84",
         {error("betrag-bereich", x84Line("<Total>1580.19</Total>"), 0, 0)}},
        {"x84 unit price of fourteen places",
         x84Changed({{"<UP>89.005</UP>", "<UP>90000000000000</UP>"}}),
         "angebot.x84",
         {error("preis-form", x84Line("<UP>89.005</UP>"), 0, 0)}},
        {"x84 unit price of four decimals",
         x84Changed({{"<UP>89.005</UP>", "<UP>89.0051</UP>"}}),
         "angebot.x84",
         {error("preis-form", x84Line("<UP>89.005</UP>"), 0, 0)}},
        // Within the forms, but 99999999,999 × 9999999999,999 leaves the range.
        {"x84 total beyond the range",
         x84Changed({{"<Qty>120.500</Qty>", "<Qty>99999999.999</Qty>"}, {"<UP>4.25</UP>", "<UP>9999999999.999</UP>"}}),
         "angebot.x84",
         {error("betrag-bereich", x84Line("<UP>4.25</UP>"), 0, 0)}},
        // What the phase does not define in an item.
        {"x84 unit",
         x84Changed({{"<Qty>120.500</Qty>", "<Qty>120.500</Qty><QU>m2</QU>"}}),
         "angebot.x84",
         {error("angebot-element", x84Line("<Qty>120.500</Qty>"), 0, 0)}},
        {"x84 kind of the request",
         x84Changed({{"<Qty>5.000</Qty>", "<Provis>WithoutTotal</Provis><Qty>5.000</Qty>"}}),
         "angebot.x84",
         {error("angebot-element", x84Line("<Qty>5.000</Qty>"), 0, 0)}},
        {"x84 short text",
         x84Changed({{"<DetailTxt>",
                      "<OutlineText><OutlTxt><TextOutlTxt><p><span>Boden</span></p></TextOutlTxt></OutlTxt></OutlineText><DetailTxt>"}}),
         "angebot.x84",
         {error("angebot-element", x84Line("<DetailTxt>"), 0, 0)}},
        {"x84 total before the unit price",
         x84Changed({{"<UP>48.00</UP>\n                <IT>240.00</IT>", "<IT>240.00</IT>\n                <UP>48.00</UP>"}}),
         "angebot.x84",
         {error("angebot-element", x84Line("<IT>240.00</IT>"), 0, 0)}},
        // The namespace names the phase; Award/DP must say the same.
        {"x84 DP 83", x84Changed({{"<DP>84</DP>", "<DP>83</DP>"}}), "angebot.x84", {error("phase", x84Line("<DP>"), 0, 0)}},
        // Checked as the namespace's phase 83, which the name contradicts:
        // a request's items have units.
        {"x84 in the namespace of phase 83",
         x84Changed({{"DA84/3.3", "DA83/3.3"}}),
         "angebot.x84",
         {warning("phase-dateiname", x84Line("<GAEB "), 0, 0), error("phase", x84Line("<DP>"), 0, 0),
          error("einheit-element", x84Line("<Item ID=\"P0110\""), 0, 0), error("einheit-element", x84Line("<Item ID=\"P0120\""), 0, 0),
          warning("menge", x84Line("<Item ID=\"P0210\""), 0, 0), error("einheit-element", x84Line("<Item ID=\"P0210\""), 0, 0),
          error("einheit-element", x84Line("<Item ID=\"P0220\""), 0, 0)}},
        {"x84 named for phase 83", x84Changed({}), "angebot.x83", {warning("phase-dateiname", x84Line("<GAEB "), 0, 0)}},
    };
}

class OfferCheckTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferCheckTest, GivesExactlyTheExpectedFindings)
{
    const check::ScopedCheck result =
        check::checkInScope(GetParam().bytes(), QString::fromUtf8(GetParam().fileName), GetParam().withRequest ? &request() : nullptr);
    EXPECT_TRUE(result.checked);
    const tender::Findings& findings = result.findings;
    EXPECT_EQ(summary(findings), GetParam().expected) << texts(findings);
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
    EXPECT_EQ(text(d84Changed([](Lines& l) { set(l, 14, 13, "000000051313"); })(), "angebot.d84"),
              QStringLiteral("Summe der Gruppe 01 513,13 ist nicht die Summe ihrer Positionen, 512,13"));
    EXPECT_EQ(text(x84Changed({{"<DP>84</DP>", "<DP>83</DP>"}})(), "angebot.x84"), QStringLiteral("Austauschphase \"83\" statt \"84\""));
    EXPECT_EQ(text(fixture("angebot.d84"), "angebot.d83"),
              QStringLiteral("Die Datei heißt auf .d83 (Austauschphase 83), Satz 00 nennt Austauschphase 84"));
    EXPECT_EQ(text(x84Changed({{"<Qty>120.500</Qty>", "<Qty>99999999.999</Qty>"}, {"<UP>4.25</UP>", "<UP>9999999999.999</UP>"}})(),
                   "angebot.x84"),
              QStringLiteral("Position 01.0010: Menge 99999999,999 × Einheitspreis 9999999999,999 liegt außerhalb des Zahlenbereichs"));
    EXPECT_EQ(text(x84Changed({{"<Qty>120.500</Qty>", "<Qty>120.500</Qty><QU>m2</QU>"}})(), "angebot.x84"),
              QStringLiteral("Position 01.0010: Element QU gehört nicht in die Position eines Angebots (Austauschphase 84)"));
    EXPECT_EQ(text(d84WithText("25")(), "angebot.d84"),
              QStringLiteral("Satz 25 nach Satz 21: ein Angebot (Austauschphase 84) hat keine Texte zu den Positionen"));
}

// The offers of the comparison's tests, written by hand in the manner of
// other programs: they repeat the request's units and short texts, which
// their phase does not define. Apart from those findings they check as
// written: Berger's 02.0010 states 6076,20 for 38,400 × 158,00 = 6067,20,
// Cramer leaves 02.0020 without a price.
struct ComparisonOffer {
    const char* file;
    std::vector<Expected> expected;
};

bool isPhaseFinding(const tender::Finding& finding)
{
    return finding.rule == QLatin1String("angebot-element") || finding.rule == QLatin1String("angebot-positionstext");
}

TEST(ComparisonOffersTest, CheckAsWrittenApartFromWhatTheirPhaseDoesNotDefine)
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
        tender::Findings rest;
        std::copy_if(result.findings.begin(), result.findings.end(), std::back_inserter(rest),
                     [](const tender::Finding& f) { return !isPhaseFinding(f); });
        EXPECT_LT(rest.size(), result.findings.size()) << offer.file << ": units and short texts not found";
        EXPECT_EQ(summary(rest), offer.expected) << offer.file << "\n" << texts(rest);
    }
}

// As a user runs it: warnings alone leave the status 0.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CommandRun checkCommand(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(VARNELO_CHECK), args);
    CommandRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// As a user runs it: the request gives the X84 its kinds, so the sum of
// group 02 that adds the contingency is named; without the request it is
// not. Warnings alone leave the status 0.
TEST(OfferCheckCommandTest, SumsByTheRequestAndStatus0)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString offer = folder.filePath(QStringLiteral("angebot.x84"));
    ASSERT_TRUE(testsupport::writeFile(offer, x84Changed({{"<Total>1068.06</Total>", "<Total>1308.06</Total>"}})()));
    const QString request = QStringLiteral(VARNELO_FIXTURES_DIR "/check/anfrage.x83");

    const CommandRun withRequest = checkCommand({QStringLiteral("--request"), request, offer});
    EXPECT_EQ(withRequest.exitCode, 0) << withRequest.err.toStdString();
    const int line = x84Line("<Total>1068.06</Total>");
    EXPECT_EQ(withRequest.out, QStringLiteral("Warnungen:\n%1:%2: Element Total in Zeile %2 der Datei: Summe der Gruppe 02 1308,06 ist "
                                              "nicht die Summe ihrer Positionen, 1068,06\n")
                                   .arg(offer)
                                   .arg(line));

    const CommandRun alone = checkCommand({offer});
    EXPECT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    EXPECT_EQ(alone.out, QString());
}

// A request that is none, or cannot be read, checks nothing.
TEST(OfferCheckCommandTest, RequestThatIsNoneChecksNothing)
{
    const QString offer = QStringLiteral(VARNELO_FIXTURES_DIR "/check/angebot.x84");
    const CommandRun asRequest = checkCommand({QStringLiteral("--request"), offer, offer});
    EXPECT_EQ(asRequest.exitCode, 2);
    EXPECT_EQ(asRequest.out, QString());
    EXPECT_TRUE(asRequest.err.contains(QStringLiteral("ist keine Anfrage (GAEB DA XML 3.3, Phase 84)"))) << asRequest.err.toStdString();
    EXPECT_TRUE(asRequest.err.contains(QStringLiteral("Nichts geprüft."))) << asRequest.err.toStdString();

    const CommandRun missing = checkCommand({QStringLiteral("--request"), offer + QStringLiteral(".fehlt"), offer});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Die Datei existiert nicht."))) << missing.err.toStdString();

    const CommandRun noValue = checkCommand({offer, QStringLiteral("--request")});
    EXPECT_EQ(noValue.exitCode, 2);
    EXPECT_TRUE(noValue.err.contains(QStringLiteral("Zu --request fehlt die Anfrage."))) << noValue.err.toStdString();
}

} // namespace
} // namespace checktest
