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

#include <algorithm>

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
    const char* named; // the finding's text; nullptr: none
};

class CodePageCheckTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageCheckTest, NamedOnceWithItsCodePage)
{
    const CodePageCase& c = GetParam();
    // The whole file in the code page, one text of the first position
    // holding the characters that tell it.
    checktest::Lines lines = checktest::conformantFile();
    const auto at = std::find_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("25"); });
    ASSERT_NE(at, lines.end());
    for (QByteArray& line : lines)
        line = platform::encode(c.page, platform::decode(platform::CodePage::Cp850, line));
    const QByteArray text = platform::encode(c.page, QString::fromUtf8(c.text));
    at->replace(2, text.size(), text);
    lines = checktest::numbered(lines);
    // The finding stands at the first byte beyond ASCII.
    int line = 0;
    int column = 0;
    for (size_t i = 0; i < lines.size() && line == 0; ++i) {
        const auto high = std::find_if(lines[i].begin(), lines[i].end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
        if (high != lines[i].end()) {
            line = int(i) + 1;
            column = int(high - lines[i].begin()) + 1;
        }
    }
    const check::ScopedCheck result = check::checkInScope(checktest::joined(lines), QStringLiteral("lv.d83"));
    std::vector<Expected> expected;
    if (c.named)
        expected.push_back(warning("codepage", line, column, column));
    EXPECT_EQ(checktest::summary(result.findings), expected) << checktest::texts(result.findings);
    if (c.named) {
        ASSERT_FALSE(result.findings.empty());
        EXPECT_EQ(result.findings[0].text, QString::fromUtf8(c.named));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageCheckTest,
    ::testing::Values(CodePageCase{"Windows1252", platform::CodePage::Cp1252, "Stärke prüfen",
                                   "Die Texte der Datei sind in Codepage 1252 (Windows) geschrieben, nicht in Codepage 850, wie GAEB 90 es "
                                   "vorschreibt; gelesen wird sie in Codepage 1252 (Windows)"},
                      CodePageCase{"Cp437", platform::CodePage::Cp437, "Dicke ≥ 20 cm, Gefälle ≈ 2 %",
                                   "Die Texte der Datei sind in Codepage 437 (DOS, US) geschrieben, nicht in Codepage 850, wie GAEB 90 es "
                                   "vorschreibt; gelesen wird sie in Codepage 437 (DOS, US)"},
                      CodePageCase{"Cp850", platform::CodePage::Cp850, "Stärke prüfen", nullptr}),
    [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

} // namespace
