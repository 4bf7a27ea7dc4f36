// Small variants of the conformant file, each breaking one rule: the check
// gives exactly the findings expected (rule, line, columns, severity) and
// nothing else.

#include "CheckExpectations.h"
#include "RequestBuilder.h"
#include "check/RequestCheck.h"

#include <functional>

namespace checktest {
namespace {

using Q = QString;

// The conformant file changed before its records are numbered.
std::function<QByteArray()> changed(std::function<void(Lines&)> change)
{
    // Changes the conformant records before numbered() renumbers them, so inserted or removed
    // records keep valid record numbers and only the targeted rule fails.
    return [change] {
        Lines lines = conformantFile();
        change(lines);
        return joined(numbered(lines));
    };
}

// The conformant file changed after its records are numbered.
std::function<QByteArray()> changedAfterNumbering(std::function<void(Lines&)> change)
{
    // Changes the lines after numbering, so the record numbers stay as they were; the cases about
    // line length and record numbers depend on this.
    return [change] {
        Lines lines = conformantFile();
        change(lines);
        return joined(lines);
    };
}

std::function<QByteArray()> bytesChanged(std::function<void(QByteArray&)> change)
{
    // Works on the joined bytes, for faults such as a missing final line end that a list of lines
    // cannot express.
    return [change] {
        QByteArray bytes = joined(conformantFile());
        change(bytes);
        return bytes;
    };
}

void removeLine(Lines& lines, int line)
{
    // Lines count from 1, like the findings: removeLine(l, 1) erases l[0].
    lines.erase(lines.begin() + (line - 1));
}

void insertBefore(Lines& lines, int line, const QByteArray& record)
{
    lines.insert(lines.begin() + (line - 1), record);
}

void set(Lines& lines, int line, int column, const char* text)
{
    // Columns count from 1, like the columns in the findings.
    overwrite(lines[line - 1], column, QString::fromUtf8(text));
}

// One suite parameter: a name for output, a generator that builds the bytes fresh for each run,
// and the findings expected in their order.
struct BrokenRule {
    const char* name;
    std::function<QByteArray()> bytes;
    std::vector<Expected> expected;
};

// Each entry breaks one rule. An expectation is {rule, line, first column, last column}, and
// warning() marks it as a warning. For "line of 79 characters", removing index 40 shifts the tail
// one column left. Column 74 then holds a digit, which is a filler warning, columns 75 to 80 stop
// being a record number, and the line ends at 80.
const BrokenRule kBrokenRules[] = {
    // The lines themselves.
    {"line of 81 characters", changedAfterNumbering([](Lines& l) { l[9] += 'X'; }), {{"zeilenlaenge", 10, 81, 81}}},
    {"line of 79 characters",
     changedAfterNumbering([](Lines& l) { l[9].remove(40, 1); }),
     {warning("leerspalten", 10, 74, 74), {"satznummer", 10, 75, 80}, {"zeilenlaenge", 10, 80, 80}}},
    {"empty line", changedAfterNumbering([](Lines& l) { l.insert(l.begin() + 10, QByteArray()); }), {{"zeilenlaenge", 11, 0, 0}}},
    {"last line without line end", bytesChanged([](QByteArray& b) { b.chop(2); }), {warning("zeilenende", 26, 0, 0)}},
    {"tab in a text", changed([](Lines& l) { set(l, 12, 20, "\t"); }), {{"steuerzeichen", 12, 20, 20}}},
    {"UTF-8 in a text", changedAfterNumbering([](Lines& l) { l[11].replace(9, 2, "\xC3\xA4"); }), {warning("codepage", 12, 10, 10)}},
    {"record type GAEB 90 does not define", changed([](Lines& l) { set(l, 13, 1, "50"); }), {{"satzart", 13, 1, 2}}},
    {"record type of the free range", changed([](Lines& l) { set(l, 13, 1, "75"); }), {warning("satzart", 13, 1, 2)}},
    {"record number missing", changedAfterNumbering([](Lines& l) { removeLine(l, 13); }), {{"satznummer", 13, 75, 80}}},
    {"record number not digits", changedAfterNumbering([](Lines& l) { set(l, 4, 75, "00OOO4"); }), {{"satznummer", 4, 75, 80}}},
    // The order of the records.
    {"no record 00", changed([](Lines& l) { removeLine(l, 1); }), {{"satz-00-fehlt", 1, 1, 2}}},
    {"no record 08", changed([](Lines& l) { removeLine(l, 5); }), {{"satz-08-fehlt", 5, 1, 2}}},
    {"ten records 02",
     changed([](Lines& l) {
         l.insert(l.begin() + 3, 9, record("02", {{3, "Noch mehr"}}));
     }),
     {{"satz-02-anzahl", 12, 1, 2}}},
    {"no record 12", changed([](Lines& l) { removeLine(l, 9); }), {{"satz-12-fehlt", 8, 1, 2}}},
    {"no record 25", changed([](Lines& l) { removeLine(l, 11); }), {{"satz-25-fehlt", 10, 1, 2}}},
    {"ten records 25",
     changed([](Lines& l) {
         l.insert(l.begin() + 10, 9, record("25", {{3, "Noch mehr"}}));
     }),
     {{"satz-25-anzahl", 20, 1, 2}}},
    {"record 20 without 26", changed([](Lines& l) { removeLine(l, 24); }), {{"satz-26-fehlt", 23, 1, 2}}},
    {"record 26 after a group title",
     changed([](Lines& l) {
         insertBefore(l, 10, record("26", {{6, "Text"}}));
     }),
     {{"satzfolge", 10, 1, 2}}},
    {"record 12 after a position",
     changed([](Lines& l) {
         insertBefore(l, 12, record("12", {{3, "Titel"}}));
     }),
     {{"satzfolge", 12, 1, 2}}},
    {"price record after a note",
     changed([](Lines& l) {
         insertBefore(l, 25, record("23", {{3, "020010"}}));
     }),
     {{"satzfolge", 25, 1, 2}}},
    {"record 03 among the positions",
     changed([](Lines& l) {
         insertBefore(l, 16, record("03", {{3, "Bauherr"}}));
     }),
     {{"satzfolge", 16, 1, 2}}},
    {"no record 99", changed([](Lines& l) { removeLine(l, 26); }), {{"satz-99-fehlt", 25, 0, 0}}},
    {"record after 99",
     changed([](Lines& l) {
         l.push_back(record("26", {{6, "Nachtrag"}}));
     }),
     {{"nach-satz-99", 27, 1, 2}}},
    // Header and trailer fields.
    {"phase 84", changed([](Lines& l) { set(l, 1, 11, "84"); }), {{"phase", 1, 11, 12}}},
    {"text mark X", changed([](Lines& l) { set(l, 1, 13, "X"); }), {{"lv-kennung", 1, 13, 13}}},
    {"no text mark", changed([](Lines& l) { set(l, 1, 13, " "); }), {warning("lv-kennung", 1, 13, 13)}},
    {"lot mark Y", changed([](Lines& l) { set(l, 1, 74, "Y"); }), {{"kennzeichen", 1, 74, 74}}},
    {"mask out of order", changed([](Lines& l) { set(l, 1, 63, "11PPP0I00"); }), {{"oz-maske", 1, 63, 71}}},
    {"version 81", changed([](Lines& l) { set(l, 1, 72, "81"); }), {{"version", 1, 72, 73}}},
    {"text in a filler", changed([](Lines& l) { set(l, 1, 5, "XY"); }), {warning("leerspalten", 1, 5, 6)}},
    {"mask filled with blanks", changed([](Lines& l) { set(l, 1, 63, "11PPPPI  "); }), {warning("oz-maske", 1, 63, 71)}},
    {"opening time 25:00", changed([](Lines& l) { set(l, 2, 51, "20.01.2725:00"); }), {{"uhrzeit-form", 2, 59, 63}}},
    {"date of eight digits", changed([](Lines& l) { set(l, 2, 43, "16122026"); }), {{"lv-datum-form", 2, 43, 50}}},
    {"date that does not exist", changed([](Lines& l) { set(l, 2, 43, "31.02.26"); }), {{"lv-datum-form", 2, 43, 50}}},
    {"no date", changed([](Lines& l) { set(l, 2, 43, "        "); }), {{"lv-datum-fehlt", 2, 43, 50}}},
    {"opening date of eight digits", changed([](Lines& l) { set(l, 2, 51, "16122026"); }), {{"eroeffnung-datum-form", 2, 51, 58}}},
    {"currency in small letters", changed([](Lines& l) { set(l, 5, 3, "eur"); }), {{"waehrung-code", 5, 3, 8}}},
    {"currency not left-aligned", changed([](Lines& l) { set(l, 5, 3, " EUR"); }), {{"waehrung-code", 5, 3, 8}}},
    {"currency of four letters", changed([](Lines& l) { set(l, 5, 3, "EURO"); }), {warning("waehrung-iso", 5, 3, 8)}},
    {"currency without name", changed([](Lines& l) { set(l, 5, 9, "    "); }), {{"waehrung-name", 5, 9, 58}}},
    {"VAT not digits", changed([](Lines& l) { set(l, 26, 22, "19  "); }), {{"mwst", 26, 22, 25}}},
    {"position count wrong", changed([](Lines& l) { set(l, 26, 70, "00004"); }), {{"positionszahl", 26, 70, 74}}},
    // Groups, positions and texts.
    {"group kind X", changed([](Lines& l) { set(l, 8, 12, "X"); }), {{"gruppenart", 8, 12, 12}}},
    {"title beyond column 42", changed([](Lines& l) { set(l, 9, 43, "und Verbau"); }), {{"titel-spalten", 9, 43, 74}}},
    {"empty title", changed([](Lines& l) { set(l, 9, 3, "           "); }), {warning("titel-fehlt", 9, 3, 42)}},
    {"position kind E in column 12", changed([](Lines& l) { set(l, 10, 12, "E"); }), {{"positionsart", 10, 12, 12}}},
    {"position kind A in column 13", changed([](Lines& l) { set(l, 10, 13, "A"); }), {{"positionsart", 10, 13, 13}}},
    {"position kind blank in column 14", changed([](Lines& l) { set(l, 10, 14, " "); }), {{"positionsart", 10, 14, 14}}},
    {"column E text in 15-18", changed([](Lines& l) { set(l, 14, 15, "W1  "); }), {{"spalten-15-18", 14, 15, 18}}},
    {"one digit left-aligned in 15-18", changed([](Lines& l) { set(l, 14, 15, "1   "); }), {{"spalten-15-18", 14, 15, 18}}},
    {"quantity with a point", changed([](Lines& l) { set(l, 10, 24, "000012.5000"); }), {{"menge", 10, 24, 34}}},
    {"quantity with a minus", changed([](Lines& l) { set(l, 10, 24, "-0000012500"); }), {{"menge", 10, 24, 34}}},
    {"no unit", changed([](Lines& l) { set(l, 10, 35, "  "); }), {warning("einheit-fehlt", 10, 35, 38)}},
    {"text in the position's filler", changed([](Lines& l) { set(l, 10, 70, "x"); }), {warning("leerspalten", 10, 70, 70)}},
    {"surcharge mark Q", changed([](Lines& l) { set(l, 10, 20, "Q"); }), {{"kennzeichen", 10, 20, 20}}},
    {"bidder's text mark Y", changed([](Lines& l) { set(l, 10, 43, "Y"); }), {warning("kennzeichen", 10, 43, 43)}},
    {"quantity sign +", changed([](Lines& l) { set(l, 10, 23, "+"); }), {{"menge", 10, 23, 23}}},
    {"no quantity", changed([](Lines& l) { set(l, 10, 24, "           "); }), {warning("menge", 10, 24, 34)}},
    {"empty short text", changed([](Lines& l) { l[10] = record("25"); }), {{"kurztext-fehlt", 11, 3, 72}}},
    {"long text beyond column 60", changed([](Lines& l) { set(l, 12, 61, "x"); }), {warning("leerspalten", 12, 61, 61)}},
    {"text mark without A or B", changed([](Lines& l) { set(l, 12, 3, "61X"); }), {warning("textergaenzung", 12, 3, 5)}},
    {"text mark of letters", changed([](Lines& l) { set(l, 11, 73, "AB"); }), {warning("textergaenzung", 11, 73, 74)}},
    // Ordinal numbers.
    {"position number left-aligned", changed([](Lines& l) { set(l, 10, 3, "01001 "); }), {{"oz-form", 10, 5, 8}}},
    {"position number missing", changed([](Lines& l) { set(l, 10, 3, "01    "); }), {{"oz-form", 10, 5, 8}}},
    {"unused place filled", changed([](Lines& l) { set(l, 10, 10, "7"); }), {{"oz-form", 10, 10, 11}}},
    {"index not a letter or digit", changed([](Lines& l) { set(l, 10, 9, "-"); }), {{"oz-form", 10, 9, 9}}},
    {"group number with a position number",
     changed([](Lines& l) { set(l, 17, 3, "020010"), set(l, 25, 3, "020010"); }),
     {{"oz-form", 17, 5, 8}, warning("gruppe-fehlt", 20, 3, 4)}},
    {"group number left-aligned",
     changed([](Lines& l) { set(l, 8, 3, "1 "), set(l, 16, 3, "1 "); }),
     {{"oz-form", 8, 3, 4}, warning("gruppe-fehlt", 10, 3, 4)}},
    {"position number twice", changed([](Lines& l) { set(l, 14, 3, "010010"); }), {{"oz-doppelt", 14, 3, 11}}},
    {"group number twice",
     changed([](Lines& l) { set(l, 17, 3, "01"), set(l, 25, 3, "01"), set(l, 20, 3, "010030"); }),
     {{"oz-doppelt", 17, 3, 11}}},
    {"group not closed", changed([](Lines& l) { removeLine(l, 16); }), {{"gruppe-offen", 8, 3, 11}}},
    {"last group not closed", changed([](Lines& l) { removeLine(l, 25); }), {{"gruppe-offen", 17, 3, 11}}},
    {"record 31 without a group",
     changed(
         [](Lines& l) {
             insertBefore(l, 26, record("31", {{3, "02"}}));
         }),
     {{"satz-31-ohne-gruppe", 26, 3, 11}}},
    {"record 31 of another group", changed([](Lines& l) { set(l, 16, 3, "03"); }), {{"satz-31-oz", 16, 3, 11}}},
    {"position number without level 1", changed([](Lines& l) { set(l, 20, 3, "  0010"); }), {{"oz-form", 20, 3, 4}}},
    {"position outside its group", changed([](Lines& l) { set(l, 20, 3, "03"); }), {warning("gruppe-fehlt", 20, 3, 4)}},
};

// GoogleTest prints the case name in failure messages instead of the raw bytes of the parameter.
void PrintTo(const BrokenRule& param, std::ostream* out)
{
    *out << param.name;
}

// Each case builds its own file through bytes(), so no case sees another case's edits.
class BrokenRuleTest : public ::testing::TestWithParam<BrokenRule> {};

TEST_P(BrokenRuleTest, GivesTheFindingExpected)
{
    // The generator runs here, once per test.
    const tender::Findings findings = check::checkRequestBytes(GetParam().bytes());
    EXPECT_EQ(summary(findings), GetParam().expected) << texts(findings);
    for (const tender::Finding& finding : findings) {
        EXPECT_FALSE(finding.text.isEmpty());
        // Findings from a file carry sheetRow 0; only wizard runs tie findings to sheet rows.
        EXPECT_EQ(finding.sheetRow, 0);
    }
}

// Test names allow only letters, digits and '_', so "line of 81 characters" becomes
// line_of_81_characters.
INSTANTIATE_TEST_SUITE_P(Rules, BrokenRuleTest, ::testing::ValuesIn(kBrokenRules), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(BrokenRuleTest, TextsNameWhatIsWrong)
{
    Lines lines = conformantFile();
    set(lines, 2, 43, "16122026");
    removeLine(lines, 11);
    const tender::Findings findings = check::checkRequestBytes(joined(numbered(lines)));
    ASSERT_EQ(findings.size(), 2u) << texts(findings);
    EXPECT_EQ(findings[0].text, Q("Datum \"16122026\" hat nicht die Form TT.MM.JJ"));
    EXPECT_EQ(findings[0].recordType, Q("01"));
    EXPECT_EQ(findings[1].text, Q("Satz 25 fehlt nach Satz 21"));
    EXPECT_EQ(findings[1].recordType, Q("21"));
}

TEST(BrokenRuleTest, EmptyFileIsOneFinding)
{
    // An empty file gives a single finding with line and columns 0.
    EXPECT_EQ(summary(check::checkRequestBytes(QByteArray())), (std::vector<Expected>{{"datei-leer", 0, 0, 0}}));
}

TEST(BrokenRuleTest, SameFaultOnEveryLineIsCapped)
{
    Lines lines = conformantFile();
    for (QByteArray& line : lines)
        line += 'X';
    // Without numbered(), the X stays past the record number on every line, so each of the 26
    // lines has 81 characters.
    const QByteArray bytes = joined(lines);
    const tender::Findings findings = check::checkRequestBytes(bytes);
    // Twenty lines named one by one, then one finding for the other six.
    ASSERT_EQ(findings.size(), 21u) << texts(findings);
    EXPECT_EQ(findings[19].fileLine, 20);
    EXPECT_EQ(findings[20].fileLine, 21);
    EXPECT_TRUE(findings[20].text.contains(Q("6 weitere"))) << findings[20].text.toStdString();
}

} // namespace
} // namespace checktest
