// One tender, every format: small workbooks go through varnelo-convert as
// the complete GAEB 90 layout and as GAEB DA XML; the items read back from
// both (ordinal number, kind, group, quantity, unit, texts, the titles of
// their groups) agree with each other and with the sheet, and the classic
// layout still runs. Each workbook shows one way the formats used to
// differ.

#include "ConvertProcess.h"
#include "ModelReadBack.h"
#include "support/SchemaValidation.h"
#include "support/TestWorkbook.h"

#include <algorithm>

namespace clitest {
namespace {

using testsupport::num;
using testsupport::TestWorkbook;

// One workbook with what its conversion must give: name labels the trace, firstRow becomes
// --first-row, items are compared field by field with the X83 read-back, and each finding must
// appear inside some standard-error line of both the complete-layout run and the X83 run.
struct Case {
    const char* name;
    TestWorkbook workbook;
    int firstRow;
    // The items as the sheet holds them (texts in full).
    std::vector<ReadBackItem> items;
    // Texts that lines on standard error must hold for the complete layout
    // and the X83.
    QStringList findings;
};

// Builds a workbook with one sheet named LV whose row 1 is the header (ordinal number, text,
// quantity, unit, group in columns A to E). Each pair places its cells at the given row, so a
// missing row number leaves that row empty; the last case leaves row 8 empty this way.
TestWorkbook sheet(const std::vector<std::pair<int, std::vector<testsupport::Cell>>>& rows)
{
    TestWorkbook book;
    testsupport::TestSheet& lv = book.addSheet(QStringLiteral("LV"));
    lv.row(1, {"Position-Nr.", "Text", "Menge", "Einheit", "Gruppe"});
    for (const auto& [row, cells] : rows)
        lv.row(row, cells);
    return book;
}

// Each expected item is an aggregate in ReadBackItem field order: ordinal, kind, group, quantity,
// unit, short text, long text, titles, then the serial where it is not 0. firstRow is the row of
// the first position, e.g. 3 when row 2 holds the group heading.
std::vector<Case> cases()
{
    std::vector<Case> all;
    all.push_back({"characters outside code page 1252",
                   sheet({{2, {"1.", "LV-Gruppe Kies Ω"}},
                          {3, {"1.10", "Ω ≤ 20 cm, Łódź-Kies", num(2), "m³"}},
                          {4, {"", "Körnung 🧱 und Cafe\u0301"}}}),
                   3,
                   {{"110", "NNN", 0, "2.000", "m³", "Ω ≤ 20 cm, Łódź-Kies", "Körnung 🧱 und Café", {"Kies Ω"}}},
                   {}});
    // Column E groups alternatives: rows 3 to 5 form group 1, with the base position (GNN, serial
    // 0) and two alternatives (ANN, serials 1 and 2). The trailing codes set the kind and leave
    // the short text. "W1" and "W2" are not numbers, so groups are counted 1 and 2 in order, and
    // row 8, with column E empty, becomes group 3 on its own, as the findings state.
    all.push_back({"alternatives labelled W1 and W2",
                   sheet({{2, {"1.", "Türen"}},
                          {3, {"1.10", "Holzzarge GNN", num(4), "St", "W1"}},
                          {4, {"1.20", "Stahlzarge für Innentür, Wahlposition ANN", num(4), "St", "W1"}},
                          {5, {"1.30", "Alu-Zarge ANN", num(4), "St", "W1"}},
                          {6, {"1.40", "Belag GNN", num(10), "m2", "W2"}},
                          {7, {"1.50", "Belag Eiche ANN", num(10), "m2", "W2"}},
                          {8, {"1.60", "Sockel GNN", num(3), "m"}}}),
                   3,
                   {{"110", "GNN", 1, "4.000", "St", "Holzzarge", "", {"Türen"}},
                    {"120", "ANN", 1, "4.000", "St", "Stahlzarge für Innentür, Wahlposition", "", {"Türen"}, 1},
                    {"130", "ANN", 1, "4.000", "St", "Alu-Zarge", "", {"Türen"}, 2},
                    {"140", "GNN", 2, "10.000", "m2", "Belag", "", {"Türen"}},
                    {"150", "ANN", 2, "10.000", "m2", "Belag Eiche", "", {"Türen"}, 1},
                    {"160", "GNN", 3, "3.000", "m", "Sockel", "", {"Türen"}}},
                   {QStringLiteral("Zeile 4: Spalte E („W1“) ist keine Gruppennummer von 1 bis 999; die Wahlposition gehört zur Gruppe 1."),
                    QStringLiteral("Zeile 8: Spalte E ist leer; die Grundposition bildet die Gruppe 3 für sich.")}});
    // With no short text, the following text row fills both short and long text. A position with
    // no text at all gets "Position 1.20" as its short text and an empty long text.
    all.push_back({"items without short text",
                   sheet({{2, {"1.", "Erdarbeiten"}},
                          {3, {"1.10", "", num(5), "m3"}},
                          {4, {"", "Boden lösen und laden."}},
                          {5, {"1.20", "", num(1), "psch"}}}),
                   3,
                   {{"110", "NNN", 0, "5.000", "m3", "Boden lösen und laden.", "Boden lösen und laden.", {"Erdarbeiten"}},
                    {"120", "NNN", 0, "1.000", "psch", "Position 1.20", "", {"Erdarbeiten"}}},
                   {QStringLiteral("Zeile 5: Die Position hat keinen Text; als Kurztext steht „Position 1.20“.")}});
    all.push_back({"three group levels",
                   sheet({{2, {"1.", "Rohbau"}},
                          {3, {"1.1.", "LV-Gruppe Erdarbeiten"}},
                          {4, {"1.1.1.", "Aushub"}},
                          {5, {"1.1.1.10", "Oberboden", num(100), "m2"}},
                          {6, {"1.1.2.10", "Graben", num(20), "m"}},
                          {7, {"2.", "Ausbau"}},
                          {8, {"2.1.", "Estrich"}},
                          {9, {"2.1.1.", "Zementestrich"}},
                          {10, {"2.1.1.10", "Estrich 5 cm", num(80), "m2"}}}),
                   5,
                   {{"11110", "NNN", 0, "100.000", "m2", "Oberboden", "", {"Rohbau", "Erdarbeiten", "Aushub"}},
                    {"11210", "NNN", 0, "20.000", "m", "Graben", "", {"Rohbau", "Erdarbeiten", ""}},
                    {"21110", "NNN", 0, "80.000", "m2", "Estrich 5 cm", "", {"Ausbau", "Estrich", "Zementestrich"}}},
                   {QStringLiteral("Die Gruppe „1.1.2“ hat keine Überschrift")}});
    // Codes count only as separate words. "Spannbeton" and "Innentür" stay NNN although they
    // contain ANN and NEN, as the classic test below shows. The separate word "nen" makes item
    // 1.30 NEN and is dropped from its short text.
    all.push_back({"codes inside words",
                   sheet({{2, {"1.", "Beton"}},
                          {3, {"1.10", "Decke aus Spannbeton", num(12), "m3"}},
                          {4, {"1.20", "Innentür", num(2), "St"}},
                          {5, {"1.30", "Zulage nen", num(1), "St"}}}),
                   3,
                   {{"110", "NNN", 0, "12.000", "m3", "Decke aus Spannbeton", "", {"Beton"}},
                    {"120", "NNN", 0, "2.000", "St", "Innentür", "", {"Beton"}},
                    {"130", "NEN", 0, "1.000", "St", "Zulage", "", {"Beton"}}},
                   {}});
    // Only rows 5 and 9 reach the long text. The text under the heading, the lines holding a code
    // or "LV-Bereich", the empty row 8 and row 10 (an ordinal without a quantity) are each dropped
    // with a finding. firstRow 4 is the single position's row.
    all.push_back(
        {"rows that become nothing",
         sheet({{2, {"1.", "LV-Gruppe Mauerwerk"}},
                {3, {"", "Text unter der Überschrift"}},
                {4, {"1.10", "Mauerwerk", num(30), "m2"}},
                {5, {"", "Kalksandstein"}},
                {6, {"", "Ausführung NNN"}},
                {7, {"", "LV-Bereich Nord"}},
                {9, {"", "Wanddicke 24 cm"}},
                {10, {"1.20", "", "", "m"}}}),
         4,
         {{"110", "NNN", 0, "30.000", "m2", "Mauerwerk", "Kalksandstein Wanddicke 24 cm", {"Mauerwerk"}}},
         {QStringLiteral("Zeile 3: Die Textzeile steht unter einer Überschrift, nicht unter einer Position; sie steht nicht in der "
                         "Datei."),
          QStringLiteral("Zeile 6: Die Textzeile enthält „NNN“ und steht deshalb nicht im Langtext."),
          QStringLiteral("Zeile 7: Die Textzeile enthält „LV-Bereich“ und steht deshalb nicht im Langtext."),
          QStringLiteral("Zeile 8: Die leere Zeile im Text steht nicht in der Datei; der Text geht danach weiter."),
          QStringLiteral("Zeile 10: Die Zeile hat eine Ordnungszahl, ist aber weder Gruppe noch Position (Menge oder Einheit "
                         "fehlt); sie steht nicht in der Datei.")}});
    return all;
}

class ModelAgreementTest : public ConvertTest {
protected:
    // Runs the format and returns the file; the run must finish, the model
    // formats with a file the check passes (the classic layout's may fail
    // it: exit 1, the file written).
    QByteArray run(const QString& workbook, int firstRow, const QString& format, const QString& output, QStringList& messages)
    {
        // Each run gets the same header entries from header(); only the format and the output name
        // change between runs.
        const ConvertResult result = convert(header(QStringLiteral("LV"), QStringLiteral("Projekt"), QStringLiteral("Kunde")) +
                                             QStringList{QStringLiteral("--first-row"), QString::number(firstRow),
                                                         QStringLiteral("--format"), format, workbook, path(output)});
        // The exception is tied to the exact format name "d83", so "d83-full" and "x83" must still
        // exit 0.
        EXPECT_TRUE(result.finished && (result.exitCode == 0 || (format == QLatin1String("d83") && result.exitCode == 1)))
            << describe(result);
        // Empty lines are dropped, so every entry is one message line; the findings are later
        // searched for as substrings of these lines.
        messages = result.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return readFile(path(output));
    }
};

TEST_F(ModelAgreementTest, CompleteLayoutAndX83AreTheSameTender)
{
    // Every case saves to the same lv.xlsx, overwriting the previous case's workbook.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const QString workbook = path(QStringLiteral("lv.xlsx"));
        ASSERT_EQ(c.workbook.save(workbook), QString());
        QStringList d83Messages;
        QStringList x83Messages;
        QStringList classicMessages;
        const QByteArray d83 = run(workbook, c.firstRow, QStringLiteral("d83-full"), QStringLiteral("anfrage.d83"), d83Messages);
        const QByteArray x83 = run(workbook, c.firstRow, QStringLiteral("x83"), QStringLiteral("anfrage.x83"), x83Messages);
        // The classic file is not read back; this run only has to finish, and its messages are
        // collected but not checked.
        run(workbook, c.firstRow, QStringLiteral("d83"), QStringLiteral("klassisch.d83"), classicMessages);

        // The X83 read-back is the reference. The complete layout must match it under sameItems'
        // code page 850 and width rules, and it must match the sheet exactly.
        const std::vector<ReadBackItem> fromX83 = readX83(x83);
        EXPECT_TRUE(sameItems(readCompleteD83(d83), fromX83));
        // ASSERT leaves the whole test, not just this case, so the cases after a count mismatch
        // are not checked.
        ASSERT_EQ(fromX83.size(), c.items.size()) << describe(fromX83);
        for (size_t i = 0; i < c.items.size(); ++i) {
            const ReadBackItem& want = c.items[i];
            const ReadBackItem& got = fromX83[i];
            // A want.serial left out of a case's aggregate is 0, which is also what a base
            // position or an item outside a group reads back as.
            EXPECT_TRUE(want.ordinal == got.ordinal && want.kind == got.kind && want.group == got.group && want.serial == got.serial &&
                        want.quantity == got.quantity && want.unit == got.unit && want.shortText == got.shortText &&
                        want.longText == got.longText && want.categories == got.categories)
                << "sheet: " << describe({want}) << "x83:   " << describe({got});
        }
        // A finding passes if any line contains it, so a finding may be just the start of a longer
        // message, as with the missing group heading.
        const auto holds = [](const QStringList& messages, const QString& finding) {
            return std::any_of(messages.begin(), messages.end(), [&](const QString& line) { return line.contains(finding); });
        };
        for (const QString& finding : c.findings) {
            EXPECT_TRUE(holds(d83Messages, finding)) << finding.toStdString() << "\n" << d83Messages.join(u'\n').toStdString();
            EXPECT_TRUE(holds(x83Messages, finding)) << finding.toStdString() << "\n" << x83Messages.join(u'\n').toStdString();
        }
        // A well-numbered sheet: every group the ordinal numbers declare is opened.
        EXPECT_FALSE(d83Messages.join(u'\n').contains(QStringLiteral("eröffnet"))) << d83Messages.join(u'\n').toStdString();
        // The X83 is validated against the schema only when a schema folder is found; without one
        // it is checked by read-back alone.
        if (!schematest::schemaFolder().isEmpty())
            EXPECT_EQ(schematest::validationProblems(schematest::requestSchema(schematest::schemaFolder()), x83), QString());
    }
}

// The classic layout keeps the kind a code inside a word gives, and says so.
TEST_F(ModelAgreementTest, ClassicLayoutNamesTheWordAKindCameFrom)
{
    const QString workbook = path(QStringLiteral("lv.xlsx"));
    // The first position is in row 2 with no heading above it, so --first-row is 2.
    ASSERT_EQ(sheet({{2, {"1.10", "Decke aus Spannbeton", num(12), "m3"}}, {3, {"1.20", "Innentür", num(2), "St"}}}).save(workbook),
              QString());
    QStringList messages;
    const QByteArray classic = run(workbook, 2, QStringLiteral("d83"), QStringLiteral("klassisch.d83"), messages);
    // In record 21 the ordinal field holds "110" padded to nine places, and columns 12 to 14 hold
    // the kind ANN that "Spannbeton" gave.
    EXPECT_TRUE(classic.contains("21110      ANN"));
    EXPECT_TRUE(messages.contains(QStringLiteral(
        "Zeile 2 (Satz 21 in Zeile 5 der Datei): „Spannbeton“ enthält „ANN“; im klassischen Aufbau ist die Position deshalb eine "
        "Wahlposition (ANN).")))
        << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral(
        "Zeile 3 (Satz 21 in Zeile 6 der Datei): „Innentür“ enthält „NEN“; im klassischen Aufbau ist die Position deshalb eine "
        "Bedarfsposition ohne Gesamtbetrag (NEN).")))
        << messages.join(u'\n').toStdString();
}

} // namespace
} // namespace clitest
