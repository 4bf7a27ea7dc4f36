// Files as other programs write them, checked: GAEB DA XML 3.1 (and 3.0)
// in the one namespace of 2004 for every phase passes the namespace and
// version rules; GAEB 90 in Windows-1252 or code page 437 is named once
// with its code page; a file whose bytes read as well in 850 is not.

#include "CheckExpectations.h"
#include "RequestBuilder.h"
#include "X83Fixture.h"

#include "check/CheckScope.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

using checktest::Expected;
using checktest::warning;

QByteArray in2004Namespace(const char* version)
{
    QByteArray bytes = checktest::x83With("http://www.gaeb.de/GAEB_DA_XML/DA83/3.3", "http://www.gaeb.de/GAEB_DA_XML/200407");
    return bytes.replace("<Version>3.3</Version>", QByteArray("<Version>") + version + "</Version>")
        .replace("<VersDate>2021-05</VersDate>", "<VersDate>2009-12</VersDate>");
}

TEST(RealFileCheckTest, Xml31And30In2004NamespaceAreChecked)
{
    const tender::Findings clean = check::checkInScope(checktest::x83Document(), QStringLiteral("anfrage.x83")).findings;
    for (const char* version : {"3.1", "3.0"}) {
        SCOPED_TRACE(version);
        const check::ScopedCheck result = check::checkInScope(in2004Namespace(version), QStringLiteral("anfrage.x83"));
        EXPECT_TRUE(result.checked) << result.notChecked.toStdString();
        EXPECT_EQ(checktest::summary(result.findings), checktest::summary(clean)) << checktest::texts(result.findings);
    }
    // The namespace of 2004 does not hold 3.2.
    const check::ScopedCheck v32 = check::checkInScope(in2004Namespace("3.2"), QStringLiteral("anfrage.x83"));
    EXPECT_TRUE(std::any_of(v32.findings.begin(), v32.findings.end(), [](const tender::Finding& f) { return f.rule == "namensraum"; }))
        << checktest::texts(v32.findings);
}

struct CodePageCase {
    const char* name;
    platform::CodePage page;
    const char* text;
    std::vector<Expected> expected;
};

class CodePageCheckTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageCheckTest, NamedOnceWithItsCodePage)
{
    const CodePageCase& c = GetParam();
    checktest::Lines lines = checktest::conformantFile();
    // Record 25 of the first position, columns 3 on.
    const auto at = std::find_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("25"); });
    ASSERT_NE(at, lines.end());
    const QByteArray text = platform::encode(c.page, QString::fromUtf8(c.text));
    at->replace(2, text.size(), text);
    const int line = int(at - lines.begin()) + 1;
    const check::ScopedCheck result = check::checkInScope(checktest::joined(checktest::numbered(lines)), QStringLiteral("lv.d83"));
    std::vector<Expected> expected = c.expected;
    for (Expected& e : expected)
        e.line = line;
    EXPECT_EQ(checktest::summary(result.findings), expected) << checktest::texts(result.findings);
    if (!result.findings.empty())
        EXPECT_TRUE(result.findings[0].text.startsWith(QStringLiteral("Die Texte der Datei sind in Codepage")))
            << checktest::texts(result.findings);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageCheckTest,
    ::testing::Values(CodePageCase{"Windows1252", platform::CodePage::Cp1252, "Stärke prüfen", {warning("codepage", 0, 5, 5)}},
                      CodePageCase{"Cp437", platform::CodePage::Cp437, "Dicke ≥ 20 cm, Gefälle ≈ 2 %", {warning("codepage", 0, 9, 9)}},
                      CodePageCase{"Cp850", platform::CodePage::Cp850, "Stärke prüfen", {}}),
    [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

} // namespace
