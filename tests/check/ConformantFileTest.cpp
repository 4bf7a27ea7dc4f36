// A hand-made file in the complete layout passes without a finding, and so
// do the forms the rules allow beside it.

#include "CheckExpectations.h"
#include "RequestBuilder.h"
#include "check/RequestCheck.h"

#include <functional>

namespace checktest {
namespace {

// The file as built, with no change, must give an empty list. On failure the line and text of each
// finding are printed.
TEST(ConformantFileTest, CompleteLayoutHasNoFinding)
{
    const tender::Findings findings = check::checkRequestBytes(joined(conformantFile()));
    EXPECT_TRUE(findings.empty()) << texts(findings);
}

// One allowed variant: a name that becomes the test name, and a change made to the lines of the
// conformant file.
struct AllowedForm {
    const char* name;
    std::function<void(Lines&)> change;
};

const AllowedForm kAllowedForms[] = {
    {"bid opening date", [](Lines& l) { overwrite(l[1], 51, QStringLiteral("20.01.27")); }},
    {"leap day", [](Lines& l) { overwrite(l[1], 43, QStringLiteral("29.02.24")); }},
    {"group kinds A and G", [](Lines& l) { overwrite(l[7], 12, QStringLiteral("A")), overwrite(l[16], 12, QStringLiteral("G")); }},
    {"position kind letters from every set", [](Lines& l) { overwrite(l[9], 12, QStringLiteral("GML")); }},
    {"index letter", [](Lines& l) { overwrite(l[9], 9, QStringLiteral("a")); }},
    {"right-aligned numbers with blanks in front",
     [](Lines& l) {
         // The number is right-aligned within its field, with blanks in front.
         overwrite(l[9], 3, QStringLiteral("01  10"));
         overwrite(l[13], 3, QStringLiteral("01  20"));
     }},
    {"empty line of long text", [](Lines& l) { l.insert(l.begin() + 12, record("26")); }},
    {"nine records 12",
     [](Lines& l) {
         // The eight records are inserted before index 9, which shifts every later line down.
         l.insert(l.begin() + 9, 8, record("12", {{3, "Fortsetzung"}}));
     }},
    {"nine records 02",
     [](Lines& l) {
         l.insert(l.begin() + 3, 8, record("02", {{3, "Weitere Angabe"}}));
     }},
    {"empty line inside a short text",
     [](Lines& l) {
         // An empty record 25 followed by one with text, inside the short text of the position.
         l.insert(l.begin() + 11, {record("25"), record("25", {{3, "und lagern"}})});
     }},
    {"short texts only", [](Lines& l) { overwrite(l[0], 13, QStringLiteral("K")); }},
    {"references of client and bidder in record 00",
     [](Lines& l) { overwrite(l[0], 14, QStringLiteral("VG-2026/0815   4711    001ANG-77         0815")); }},
    {"opening time and end of the award period", [](Lines& l) { overwrite(l[1], 51, QStringLiteral("20.01.2710:3031.03.27X")); }},
    {"level name in record 11", [](Lines& l) { overwrite(l[7], 17, QStringLiteral("Abschnitt")); }},
    {"marks of record 21",
     [](Lines& l) {
         overwrite(l[9], 19, QStringLiteral("XEBX"));
         overwrite(l[9], 39, QStringLiteral("N01XX101234567890123456R1"));
     }},
    {"quantity with blanks in front", [](Lines& l) { overwrite(l[9], 24, QStringLiteral("     120500")); }},
    {"lead description without quantity",
     [](Lines& l) {
         overwrite(l[19], 12, QStringLiteral("NNL"));
         overwrite(l[19], 24, QStringLiteral("               "));
     }},
    {"text additions in records 25 and 26",
     [](Lines& l) {
         overwrite(l[10], 73, QStringLiteral("01"));
         overwrite(l[11], 3, QStringLiteral("61B"));
         overwrite(l[12], 3, QStringLiteral("62A"));
     }},
    {"position directly under the first level",
     [](Lines& l) {
         // The mask is changed, and the number of every group and position follows it.
         overwrite(l[0], 63, QStringLiteral("1122PPPPI"));
         overwrite(l[7], 3, QStringLiteral("01"));
         overwrite(l[9], 3, QStringLiteral("01  0010"));
         overwrite(l[13], 3, QStringLiteral("01  0020"));
         overwrite(l[15], 3, QStringLiteral("01"));
         overwrite(l[16], 3, QStringLiteral("02"));
         overwrite(l[19], 3, QStringLiteral("02  0010"));
         overwrite(l[24], 3, QStringLiteral("02"));
     }},
    {"contract terms before record 00",
     [](Lines& l) {
         // The terms come before record 00, so every line of the bill moves down three.
         l.insert(l.begin(), {record("T0"), record("T1", {{3, "Es gilt die VOB/B."}}), record("T9")});
     }},
    {"bidder and price components in the head",
     [](Lines& l) {
         l.insert(l.begin() + 4, {record("04", {{3, "Bau GmbH"}}), record("06", {{3, "2"}})});
     }},
    {"references and standard texts of a position",
     [](Lines& l) {
         l.insert(l.begin() + 10, {record("28", {{3, "Oberboden"}}), record("79", {{3, "STLB-Bau"}})});
     }},
    {"no index in the mask",
     [](Lines& l) {
         // The mask has no index, so each position number is written out to nine digits.
         overwrite(l[0], 63, QStringLiteral("11PPPPPPP"));
         overwrite(l[9], 3, QStringLiteral("010000010"));
         overwrite(l[13], 3, QStringLiteral("010000020"));
         overwrite(l[19], 3, QStringLiteral("020000010"));
     }},
};

void PrintTo(const AllowedForm& param, std::ostream* out)
{
    *out << param.name;
}

class AllowedFormTest : public ::testing::TestWithParam<AllowedForm> {};

TEST_P(AllowedFormTest, HasNoFinding)
{
    Lines lines = conformantFile();
    GetParam().change(lines);
    // Inserted lines shift those after them, so the lines are numbered again before the check.
    const tender::Findings findings = check::checkRequestBytes(joined(numbered(lines)));
    EXPECT_TRUE(findings.empty()) << texts(findings);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_';
// for example, "leap day" becomes "leap_day".
INSTANTIATE_TEST_SUITE_P(Forms, AllowedFormTest, ::testing::ValuesIn(kAllowedForms), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// GAEB 90 counts records, not line ends: LF and CR alone are read as CR LF.
TEST(ConformantFileTest, LineEndsLfAndCrHaveNoFinding)
{
    // The conformant file ends its lines with CR LF, and each pass replaces every one of them with
    // LF alone or CR alone.
    for (const char* ending : {"\n", "\r"}) {
        QByteArray bytes = joined(conformantFile());
        bytes.replace("\r\n", ending);
        const tender::Findings findings = check::checkRequestBytes(bytes);
        EXPECT_TRUE(findings.empty()) << texts(findings);
    }
}

// Contract terms numbered from 1 on their own, the bill after them again
// from 1: the numbers of T0 to T9 are not held against them.
TEST(ConformantFileTest, ContractTermsNumberedOnTheirOwn)
{
    // Only the contract terms are numbered here. The bill is appended with its own numbers, which
    // start again from 1.
    Lines lines = numbered({record("T0"), record("T1", {{3, "Es gilt die VOB/B."}}), record("T9")});
    const Lines bill = conformantFile();
    lines.insert(lines.end(), bill.begin(), bill.end());
    const tender::Findings findings = check::checkRequestBytes(joined(lines));
    EXPECT_TRUE(findings.empty()) << texts(findings);
}

TEST(ConformantFileTest, FileWithoutGroupsAndMaskWithoutLevels)
{
    // There is no record 11 and the mask has no group level. The currency is CHF, and the one
    // position is numbered 0010.
    const Lines lines = numbered({
        record("00", {{11, "83"}, {13, "L"}, {63, "PPPPI0000"}, {72, "90"}}),
        record("01", {{3, "Pflaster"}, {43, "09.03.26"}}),
        record("02", {{3, "Marktplatz"}}),
        record("03", {{3, "Stadtwerke"}}),
        record("08", {{3, "CHF"}, {9, "Schweizer Franken"}}),
        record("21", {{3, "0010"}, {12, "NNN"}, {24, "00000005000"}, {35, "Stk"}}),
        record("25", {{3, "Pflaster verlegen"}}),
        record("99", {{22, "0700"}, {70, "00001"}}),
    });
    const tender::Findings findings = check::checkRequestBytes(joined(lines));
    EXPECT_TRUE(findings.empty()) << texts(findings);
}

} // namespace
} // namespace checktest
