// Our own classic files (the whole-run fixtures): the differences every
// classic file has from phase 83 are each found, and besides them only what
// the sheet itself put into the file.

#include "CheckExpectations.h"
#include "TestSupport.h"
#include "check/RequestCheck.h"
#include "check/RuleIds.h"

#include <QList>

#include <map>

namespace checktest {
namespace {

QByteArray classicFixture(const char* name)
{
    QByteArray bytes = testsupport::readFile(QStringLiteral(VARNELO_FIXTURES_DIR "/d83/%1").arg(QLatin1String(name)));
    // The fixtures hold a placeholder where the run writes its date.
    bytes.replace("DDMMYYYY", "09032026");
    return bytes;
}

int positionRecords(const QByteArray& bytes)
{
    int count = 0;
    for (const QByteArray& line : bytes.split('\n'))
        count += line.startsWith("21") ? 1 : 0;
    return count;
}

struct ClassicFile {
    const char* name;
    // What the file has beyond the classic differences.
    std::vector<Expected> beyondClassic;
};

const ClassicFile kClassicFiles[] = {
    {"schreibfehler.d83", {}},
    {"estrich.d83", {}},
    // A note block whose only row has no text still writes its record 20.
    {"einzelposition.d83", {{"satz-26-fehlt", 5, 1, 2}}},
    // Column E of an "ANN" position copied as text, in code page 1252; the
    // last position's group was never opened.
    {"rohbau.d83", {warning("codepage", 23, 15, 15), {"spalten-15-18", 23, 15, 18}, warning("gruppe-fehlt", 25, 3, 4)}},
    // The sheet's numbers "3", "4", "5" lack the position part of the
    // mask made from the first number "1.10".
    {"innenausbau.d83", {warning("gruppe-fehlt", 7, 3, 3), {"oz-form", 14, 4, 5}, {"oz-form", 17, 4, 5}, {"oz-form", 19, 4, 5}}},
    {"lange_oz.d83", {warning("gruppe-fehlt", 5, 3, 4), warning("gruppe-fehlt", 5, 3, 6), warning("gruppe-fehlt", 5, 3, 8)}},
};

void PrintTo(const ClassicFile& param, std::ostream* out)
{
    *out << param.name;
}

class ClassicLayoutTest : public ::testing::TestWithParam<ClassicFile> {};

TEST_P(ClassicLayoutTest, FindsTheClassicDifferencesAndOnlyWhatTheSheetAdds)
{
    const QByteArray bytes = classicFixture(GetParam().name);
    ASSERT_FALSE(bytes.isEmpty());
    const tender::Findings findings = check::checkRequestBytes(bytes);

    std::map<std::string, int> classic;
    tender::Findings others;
    for (const tender::Finding& finding : findings) {
        if (check::isClassicLayoutDifference(finding))
            ++classic[finding.rule.toStdString()];
        else
            others.push_back(finding);
    }
    const std::map<std::string, int> expectedClassic = {
        {check::rule::kMissing08, 1},
        {check::rule::kLvDateMissing, 1},
        {check::rule::kOpeningDateForm, 1},
        {check::rule::kMissing25, positionRecords(bytes)},
    };
    EXPECT_EQ(classic, expectedClassic) << texts(findings);
    EXPECT_EQ(summary(others), GetParam().beyondClassic) << texts(findings);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ClassicLayoutTest, ::testing::ValuesIn(kClassicFiles), [](const auto& info) {
    std::string name = info.param.name;
    return name.substr(0, name.find('.'));
});

TEST(ClassicLayoutTest, DifferencesSitWhereTheClassicLayoutPutsThem)
{
    const tender::Findings findings = check::checkRequestBytes(classicFixture("estrich.d83"));
    std::vector<Expected> classic;
    for (const tender::Finding& finding : findings) {
        if (check::isClassicLayoutDifference(finding))
            classic.push_back(summary({finding}).front());
    }
    const std::vector<Expected> expected = {
        {"lv-datum-fehlt", 2, 43, 50}, {"eroeffnung-datum-form", 2, 51, 58}, {"satz-08-fehlt", 5, 1, 2},
        {"satz-25-fehlt", 7, 1, 2},    {"satz-25-fehlt", 11, 1, 2},          {"satz-25-fehlt", 17, 1, 2},
    };
    EXPECT_EQ(classic, expected) << texts(findings);
}

TEST(ClassicLayoutTest, RunEndedEarlyLacksItsRecord99)
{
    const tender::Findings findings = check::checkRequestBytes(classicFixture("fatal_first_oz.d83"));
    tender::Findings others;
    for (const tender::Finding& finding : findings) {
        if (!check::isClassicLayoutDifference(finding))
            others.push_back(finding);
    }
    EXPECT_EQ(summary(others), (std::vector<Expected>{{"satz-99-fehlt", 4, 0, 0}})) << texts(findings);
}

} // namespace
} // namespace checktest
