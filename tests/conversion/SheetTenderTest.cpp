// The tender model built from the sheet in one walk of its rows: the row
// kinds, the levels of every group level with their titles, the kinds from
// codes standing as words, alternatives numbered from their labels, short
// texts by the rule of record 25, texts in full, and a finding for every
// row that becomes nothing.

#include "conversion/SheetTender.h"
#include "conversion/RowKind.h"

#include <gtest/gtest.h>

#include <map>

namespace conversion {
namespace {

// A sheet in memory: rows from 1, columns A to E.
class MemorySheet : public d83::SheetSource {
public:
    // Stores a row's cells from column A on, replacing any earlier row with the same number. It
    // raises last_ to the highest row given, even across gaps such as the missing row 8 in the
    // findings test, and returns the sheet so calls can be chained.
    MemorySheet& row(int row, std::vector<QString> cells)
    {
        rows_[row] = std::move(cells);
        last_ = std::max(last_, row);
        return *this;
    }
    // Columns count from 1. A row that was never set, or a column past the cells given, reads as
    // empty, so a row given only A and B reads empty in C to E.
    QString cellText(int row, int column) const override
    {
        const auto it = rows_.find(row);
        if (it == rows_.end() || column > int(it->second.size()))
            return QString();
        return it->second[size_t(column - 1)];
    }
    // The highest row passed to row(), or 0 for a sheet with no rows; build passes it on as the
    // last row to walk.
    int lastRow() const { return last_; }

private:
    // Keyed by sheet row, so rows left out simply read as empty.
    std::map<int, std::vector<QString>> rows_;
    int last_ = 0;
};

// The model and the findings from one call of buildSheetTender, kept together so tests can inspect
// both.
struct Built {
    tender::Tender tender;
    tender::Findings findings;

    // "row: text" of every finding, one a line.
    std::string told() const
    {
        QStringList lines;
        for (const tender::Finding& f : findings)
            lines << QStringLiteral("%1: %2").arg(f.sheetRow).arg(f.text);
        // The findings keep their order, so comparing told() with lines(...) also checks the
        // order.
        return lines.join(QLatin1Char('\n')).toStdString();
    }
    // True if any finding on that sheet row contains part anywhere in its text; used where only a
    // fragment of the message matters.
    bool tells(int row, const QString& part) const
    {
        for (const tender::Finding& f : findings) {
            if (f.sheetRow == row && f.text.contains(part))
                return true;
        }
        return false;
    }
    // Flattens the level tree into its items in the order forEachItem visits them. The pointers
    // point into this Built's tender, so the Built must outlive them.
    std::vector<const tender::Item*> items() const
    {
        std::vector<const tender::Item*> all;
        tender::forEachItem(tender.boq, [&](const tender::Item& item, const std::vector<const tender::Level*>&) { all.push_back(&item); });
        return all;
    }
};

// Joins with '\n' as told() does, so an expected list compares directly with the findings.
std::string lines(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n')).toStdString();
}

// The heading line in row 1, the first position in `firstRow`.
Built build(const MemorySheet& sheet, int firstRow)
{
    // The run date is fixed, so the model does not depend on today. headlineRows = 1 matches the
    // single heading row of withHeading(). An ESheetRowFatal from buildSheetTender passes through
    // to the caller.
    SheetTenderInput input;
    input.entries.lv_info = QStringLiteral("LV");
    input.entries.project_name = QStringLiteral("Projekt");
    input.entries.client_name = QStringLiteral("Kunde");
    input.entries.oz_start_row = firstRow;
    input.entries.run_date = QDate(2026, 3, 9);
    input.headlineRows = 1;
    input.lastRow = sheet.lastRow();
    Built built;
    built.tender = buildSheetTender(sheet, input, built.findings);
    return built;
}

// Row 1 carries the five column headings A to E; every sheet in these tests starts from it.
MemorySheet withHeading()
{
    MemorySheet sheet;
    sheet.row(1, {"Position-Nr.", "Text", "Menge", "Einheit", "Gruppe"});
    return sheet;
}

// Each case is a row A–E with its expected kind and skip reason under WordRule::Word. For example,
// "H" with a quantity is skipped as NoteWithQuantity, and an ordinal with a unit but no quantity
// is skipped as BareOrdinal. A lower-case "h" still marks a note.
TEST(RowKindTest, EachRowIsOneKind)
{
    struct Case {
        SheetRow row;
        RowKind kind;
        Skip skip;
    };
    const Case cases[] = {
        {{"", "", "", "", ""}, RowKind::Empty, Skip::None},
        {{"01.", "Rohbau", "", "", ""}, RowKind::Heading, Skip::None},
        {{"01.0010", "Aushub", "3", "m3", ""}, RowKind::Position, Skip::None},
        {{"", "", "3", "m3", ""}, RowKind::Position, Skip::None}, // the run refuses it
        {{"", "Langtext", "", "", ""}, RowKind::Text, Skip::None},
        {{"h", "Hinweis", "", "", ""}, RowKind::NoteMarker, Skip::None},
        {{"H", "", "", "", ""}, RowKind::NoteMarker, Skip::None},
        {{"H", "Hinweis", "3", "", ""}, RowKind::Skipped, Skip::NoteWithQuantity},
        {{"01.0020", "", "", "m", ""}, RowKind::Skipped, Skip::BareOrdinal},
        {{"01.0020", "Text", "3", "", ""}, RowKind::Skipped, Skip::BareOrdinal},
        {{"", "Text", "3", "", ""}, RowKind::Skipped, Skip::QuantityWithoutUnit},
        {{"", "", "", "m", ""}, RowKind::Skipped, Skip::UnitOnly},
        {{"", "Ausführung ANN", "", "", ""}, RowKind::Skipped, Skip::SkipWord},
        {{"", "LV-Bereich Nord", "", "", ""}, RowKind::Skipped, Skip::SkipWord},
    };
    // The message names columns A|B, so a failing case can be told apart.
    for (const Case& c : cases) {
        const RowClass got = classifyRow(c.row, WordRule::Word);
        EXPECT_EQ(got.kind, c.kind) << qPrintable(c.row.a + QLatin1Char('|') + c.row.b);
        EXPECT_EQ(got.skip, c.skip) << qPrintable(c.row.a + QLatin1Char('|') + c.row.b);
    }
    // The classic rule finds a code inside a word, the model's only a word.
    EXPECT_EQ(classifyRow({"", "Spannbeton-Bewehrung ANNAHME", "", "", ""}, WordRule::Substring).kind, RowKind::Skipped);
    EXPECT_EQ(classifyRow({"", "Spannbeton-Bewehrung ANNAHME", "", "", ""}, WordRule::Word).kind, RowKind::Text);
}

// The code counts only where it stands as a word. "Spannbeton" and "Innentür" hold ANN and NEN
// inside and still give NNN, while "ann" in lower case and "NEN:" before a colon count. "Zulage
// NNN GNN" gives GNN. wordHoldingCode returns the word that hides the code, and empty when the
// code stands alone.
TEST(RowKindTest, KindCodesOnlyAsWordsOfTheirOwn)
{
    EXPECT_EQ(kindCodeAsWord(QStringLiteral("Spannbeton")), QStringLiteral("NNN"));
    EXPECT_EQ(kindCodeAsWord(QStringLiteral("Innentür")), QStringLiteral("NNN"));
    EXPECT_EQ(kindCodeAsWord(QStringLiteral("Stahlzarge für Innentür, Wahlposition ann")), QStringLiteral("ANN"));
    EXPECT_EQ(kindCodeAsWord(QStringLiteral("NEN: Zulage")), QStringLiteral("NEN"));
    EXPECT_EQ(kindCodeAsWord(QStringLiteral("Zulage NNN GNN")), QStringLiteral("GNN"));
    EXPECT_EQ(kindCodeAsWord(QStringLiteral("ÄNNL")), QStringLiteral("NNN"));
    EXPECT_EQ(wordHoldingCode(QStringLiteral("Decke aus Spannbeton"), QStringLiteral("ANN")), QStringLiteral("Spannbeton"));
    EXPECT_EQ(wordHoldingCode(QStringLiteral("Innentür"), QStringLiteral("NEN")), QStringLiteral("Innentür"));
    EXPECT_EQ(wordHoldingCode(QStringLiteral("Zulage ANN"), QStringLiteral("ANN")), QString());
}

TEST(SheetTenderTest, CharactersOutsideTheCodePagesReachTheModelInFull)
{
    // Greek, mathematical, Polish and emoji characters, and an "e" followed by a combining acute.
    const QString text = QStringLiteral("Ω ≤ 20 cm, Łódź-Kies 🧱 e\u0301");
    MemorySheet sheet = withHeading();
    sheet.row(2, {"1.10", text, "2", "m³"}).row(3, {"", QStringLiteral("Körnung ≤ 32 mm\nŁ")});
    const Built built = build(sheet, 2);
    ASSERT_EQ(built.items().size(), 1u);
    const tender::Item& item = *built.items()[0];
    // Composed ("e" and the combining acute become "é"), nothing replaced.
    EXPECT_EQ(item.shortText, QStringLiteral("Ω ≤ 20 cm, Łódź-Kies 🧱 é"));
    // The line break inside the cell becomes a blank, so the text stays one long-text line.
    EXPECT_EQ(item.longText, QStringList{QStringLiteral("Körnung ≤ 32 mm Ł")});
    EXPECT_EQ(item.unit, QStringLiteral("m³"));
    EXPECT_EQ(item.quantity, tender::Decimal::fromInt(2));
}

// Headings "01.", "01.01." and "01.01.01." together with items such as "01.01.01.0010" give three
// group levels above the item part. Rows 6, 7 and 9 open levels that have no heading row.
TEST(SheetTenderTest, EveryGroupLevelIsALevelTitledByItsOwnHeading)
{
    MemorySheet sheet = withHeading();
    sheet.row(2, {"01.", "Rohbau"})
        .row(3, {"01.01.", "LV-Gruppe Erdarbeiten"})
        .row(4, {"01.01.01.", "Aushub"})
        .row(5, {"01.01.01.0010", "Oberboden", "1", "m2"})
        .row(6, {"01.01.02.0010", "Graben", "2", "m"})
        .row(7, {"01.02.01.0010", "Mauerwerk", "3", "m2"})
        .row(8, {"02.", "Ausbau"})
        .row(9, {"02.01.01.0010", "Estrich", "4", "m2"});
    // The first position stands in row 5, below the three heading rows.
    const Built built = build(sheet, 5);
    ASSERT_EQ(built.tender.breakdown.groupLevels(), 3);
    const tender::Level& root = built.tender.boq;
    ASSERT_EQ(root.levels.size(), 2u);
    const tender::Level& rohbau = root.levels[0];
    EXPECT_EQ(rohbau.ordinalPart, QStringLiteral("01"));
    EXPECT_EQ(rohbau.title, QStringLiteral("Rohbau"));
    ASSERT_EQ(rohbau.levels.size(), 2u);
    // The "LV-Gruppe " before the heading's text is not part of the title.
    EXPECT_EQ(rohbau.levels[0].title, QStringLiteral("Erdarbeiten"));
    ASSERT_EQ(rohbau.levels[0].levels.size(), 2u);
    EXPECT_EQ(rohbau.levels[0].levels[0].title, QStringLiteral("Aushub"));
    EXPECT_EQ(rohbau.levels[0].levels[0].items[0].ordinalParts, (QStringList{"01", "01", "01", "0010"}));
    // Levels without a heading row of their own: an empty title, and the
    // row that opened them as their origin (the writers tell about them).
    EXPECT_EQ(rohbau.levels[0].levels[1].title, QString());
    EXPECT_EQ(rohbau.levels[0].levels[1].origin.sheetRow, 6);
    EXPECT_EQ(rohbau.levels[1].title, QString());
    EXPECT_EQ(rohbau.levels[1].origin.sheetRow, 7);
    EXPECT_EQ(rohbau.levels[1].levels[0].origin.sheetRow, 7);
    EXPECT_EQ(root.levels[1].title, QStringLiteral("Ausbau"));
    EXPECT_EQ(root.levels[1].levels[0].origin.sheetRow, 9);
    // Levels without a heading still give no finding here.
    EXPECT_TRUE(built.findings.empty()) << built.told();
}

// Under the word rule, "Spannbeton" and "Innentür" stay Normal. GNN rows become base positions and
// ANN rows (also as "ann") alternatives, grouped by column E. A GNN with an empty column E becomes
// a group of its own.
TEST(SheetTenderTest, KindsFromWordsAndAlternativesNumberedByTheirLabels)
{
    MemorySheet sheet = withHeading();
    sheet.row(2, {"1.10", "Decke aus Spannbeton", "1", "m3"})
        .row(3, {"1.20", "Innentür", "1", "St"})
        .row(4, {"1.30", "Zarge GNN", "1", "St", "W1"})
        .row(5, {"1.40", "Stahlzarge für Innentür, Wahlposition ANN", "1", "St", "W1"})
        .row(6, {"1.50", "Holzzarge ann", "1", "St", "W1"})
        .row(7, {"1.60", "Belag GNN", "1", "m2", "1"})
        .row(8, {"1.70", "Belag ANN", "1", "m2", "W2"})
        .row(9, {"1.80", "Sockel GNN", "1", "m"})
        .row(10, {"1.90", "Zulage NEN", "1", "St"})
        .row(11, {"1.95", "Pauschale NNL", "1", "psch"});
    const Built built = build(sheet, 2);
    const auto items = built.items();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0]->kind(), tender::ItemKind::Normal);
    EXPECT_EQ(items[0]->shortText, QStringLiteral("Decke aus Spannbeton"));
    EXPECT_EQ(items[1]->kind(), tender::ItemKind::Normal);
    // W1 takes 2 (1 is column E's number of row 7), W2 takes 3, the empty
    // column E of row 9 a group of its own, 4.
    const std::pair<int, int> groups[] = {{2, 0}, {2, 1}, {2, 2}, {1, 0}, {3, 1}, {4, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(items[2 + i]->alternativeGroup, groups[i].first) << i;
        EXPECT_EQ(items[2 + i]->alternativeSerial, groups[i].second) << i;
    }
    EXPECT_EQ(items[2]->kind(), tender::ItemKind::Base);
    EXPECT_EQ(items[3]->kind(), tender::ItemKind::Alternative);
    // The code word "ANN" is dropped from the short text.
    EXPECT_EQ(items[3]->shortText, QStringLiteral("Stahlzarge für Innentür, Wahlposition"));
    // NEN gives a contingency without total, and NNL a lump sum.
    EXPECT_EQ(items[8]->kind(), tender::ItemKind::ContingencyWithoutTotal);
    EXPECT_EQ(items[9]->kind(), tender::ItemKind::LumpSum);
    // Column E values that are not numbers 1 to 999, and an empty E on a base, each get a finding.
    // Row 7's "1" gets none.
    EXPECT_EQ(built.told(), lines({
                                "4: Spalte E („W1“) ist keine Gruppennummer von 1 bis 999; die Grundposition gehört zur Gruppe 2.",
                                "5: Spalte E („W1“) ist keine Gruppennummer von 1 bis 999; die Wahlposition gehört zur Gruppe 2.",
                                "6: Spalte E („W1“) ist keine Gruppennummer von 1 bis 999; die Wahlposition gehört zur Gruppe 2.",
                                "8: Spalte E („W2“) ist keine Gruppennummer von 1 bis 999; die Wahlposition gehört zur Gruppe 3.",
                                "9: Spalte E ist leer; die Grundposition bildet die Gruppe 4 für sich.",
                            }));
}

TEST(SheetTenderTest, ShortTextByTheRuleOfRecord25)
{
    MemorySheet sheet = withHeading();
    // Row 2's blanks are trimmed and collapsed, and its code word dropped. Rows 3 and 7 have no
    // text of their own, so their short texts come from the text rows below them. Row 8's 80
    // characters test the length cut.
    sheet.row(2, {"1.10", "  Aushub   NNN  Boden ", "1", "m3"})
        .row(3, {"1.20", "", "1", "m3"})
        .row(4, {"", "Graben ausheben"})
        .row(5, {"", "und verfüllen."})
        .row(6, {"1.30", "ANN", "1", "St", "2"})
        .row(7, {"1.40", "", "1", "St"})
        .row(8, {"", QString(80, QLatin1Char('x'))});
    const Built built = build(sheet, 2);
    const auto items = built.items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->shortText, QStringLiteral("Aushub Boden"));
    // Row 3's short text joins the following text rows with a blank, while its long text keeps
    // them as separate lines.
    EXPECT_EQ(items[1]->shortText, QStringLiteral("Graben ausheben und verfüllen."));
    EXPECT_EQ(items[1]->longText, (QStringList{"Graben ausheben", "und verfüllen."}));
    // Row 6's text is only the code "ANN", so nothing is left. The short text falls back to
    // "Position" and the ordinal, and a finding says so.
    EXPECT_EQ(items[2]->shortText, QStringLiteral("Position 1.30"));
    EXPECT_TRUE(built.tells(6, QStringLiteral("keinen Text; als Kurztext steht „Position 1.30“")));
    // The 80-character text is cut to 70 for the short text.
    EXPECT_EQ(items[3]->shortText, QString(70, QLatin1Char('x')));
}

TEST(SheetTenderTest, EveryRowThatBecomesNothingIsAFinding)
{
    MemorySheet sheet = withHeading();
    // Rows 2–3 form a leading note block. Row 8 is left out, so the long text has a gap. Rows
    // 10–11 carry skip words, while row 12 keeps "ANN" only inside a word. Row 13 has an ordinal
    // without a quantity, and row 14 only a unit. Rows 16–17 form a note after a position.
    sheet.row(2, {"H", "Vorbemerkung"})
        .row(3, {"H", "Zweiter Satz"})
        .row(4, {"01.", "LV-Gruppe Erdarbeiten"})
        .row(5, {"", "Text unter der Überschrift"})
        .row(6, {"01.0010", "Aushub", "1", "m3"})
        .row(7, {"", "Boden lösen"})
        .row(9, {"", "und laden."})
        .row(10, {"", "Ausführung ANN"})
        .row(11, {"", "LV-Bereich Nord"})
        .row(12, {"", "Spannbeton-Bewehrung"})
        .row(13, {"01.0020", "", "", "m"})
        .row(14, {"", "", "", "m"})
        .row(15, {"01.0030", "Abfuhr", "2", "t"})
        .row(16, {"H", "Hinweis nach der Position"})
        .row(17, {"", "gehört zum Hinweis"});
    const Built built = build(sheet, 6);
    EXPECT_EQ(built.told(), lines({
                                "5: Die Textzeile steht unter einer Überschrift, nicht unter einer Position; sie steht nicht in der Datei.",
                                "8: Die leere Zeile im Text steht nicht in der Datei; der Text geht danach weiter.",
                                "10: Die Textzeile enthält „ANN“ und steht deshalb nicht im Langtext.",
                                "11: Die Textzeile enthält „LV-Bereich“ und steht deshalb nicht im Langtext.",
                                "13: Die Zeile hat eine Ordnungszahl, ist aber weder Gruppe noch Position (Menge oder Einheit fehlt); sie "
                                "steht nicht in der Datei.",
                                "14: Die Zeile hat nur eine Einheit; sie steht nicht in der Datei.",
                            }));
    const auto items = built.items();
    ASSERT_EQ(items.size(), 2u);
    // The long text of 01.0010 takes rows 7, 9 and 12, skipping the gap and the rows with skip
    // words.
    EXPECT_EQ(items[0]->longText, (QStringList{"Boden lösen", "und laden.", "Spannbeton-Bewehrung"}));
    // The leading note block at the top, the note after a position in its level.
    const tender::Level& root = built.tender.boq;
    ASSERT_EQ(root.remarks.size(), 1u);
    EXPECT_EQ(root.remarks[0].paragraphs, (QStringList{"Vorbemerkung", "Zweiter Satz"}));
    ASSERT_EQ(root.levels.size(), 1u);
    ASSERT_EQ(root.levels[0].remarks.size(), 1u);
    EXPECT_EQ(root.levels[0].remarks[0].paragraphs, (QStringList{"Hinweis nach der Position", "gehört zum Hinweis"}));
}

// Remarks above the first position stand where they are: those above
// every heading at the top, the others in the level of the heading above
// them. The breakdown has the first position's levels, each as long as its
// longest part over the whole sheet; "1.1.10" after "1.1.2" is in order.
TEST(SheetTenderTest, RemarksAboveTheFirstPositionAndTheBreakdownOfEveryNumber)
{
    MemorySheet sheet = withHeading();
    sheet.row(2, {"H", "Vorbemerkung"})
        .row(3, {"1.", "LV-Gruppe Erdarbeiten"})
        .row(4, {"H", "Zum Erdbau"})
        .row(5, {"H", "Boden trennen"})
        .row(6, {"1.1.", "LV-Gruppe Aushub"})
        .row(7, {"H", "Zum Aushub"})
        .row(8, {"1.1.2", "Aushub", "1", "m3"})
        .row(9, {"1.1.10", "Abfuhr", "2", "t"})
        .row(10, {"1.12.", "LV-Gruppe Verfüllen"})
        .row(11, {"1.12.3", "Verfüllen", "3", "m3"});
    // Row 8 holds the first position, so rows 2–7 stand above it.
    const Built built = build(sheet, 8);
    EXPECT_EQ(built.told(), std::string());

    using Type = tender::Level::EntryType;
    // The types of a level's entries in the order they stand in level.order.
    const auto types = [](const tender::Level& level) {
        std::vector<Type> all;
        for (const tender::Level::Entry& entry : level.order)
            all.push_back(entry.type);
        return all;
    };
    const tender::Level& root = built.tender.boq;
    // "Vorbemerkung" stands above every heading, so it goes to the root, before the level of row
    // 3.
    EXPECT_EQ(types(root), (std::vector<Type>{Type::Remark, Type::Level}));
    EXPECT_EQ(root.remarks[0].paragraphs, (QStringList{"Vorbemerkung"}));
    const tender::Level& earth = root.levels[0];
    EXPECT_EQ(types(earth), (std::vector<Type>{Type::Remark, Type::Level, Type::Level}));
    EXPECT_EQ(earth.remarks[0].paragraphs, (QStringList{"Zum Erdbau", "Boden trennen"}));
    EXPECT_EQ(earth.remarks[0].origin.sheetRow, 4);
    const tender::Level& digging = earth.levels[0];
    EXPECT_EQ(types(digging), (std::vector<Type>{Type::Remark, Type::Item, Type::Item}));
    EXPECT_EQ(digging.remarks[0].paragraphs, (QStringList{"Zum Aushub"}));

    std::vector<std::pair<tender::BreakdownLevel::Type, int>> levels;
    for (const tender::BreakdownLevel& level : built.tender.breakdown.levels)
        levels.emplace_back(level.type, level.length);
    using B = tender::BreakdownLevel::Type;
    // Each length is the longest part anywhere on the sheet. The second level is 2 because of
    // "1.12.", and the item part is 2 because of "10" in "1.1.10".
    EXPECT_EQ(levels, (std::vector<std::pair<B, int>>{{B::Level, 1}, {B::Level, 2}, {B::Item, 2}, {B::Index, 1}}));
}

// A row with quantity and unit but no ordinal, and a quantity that is not a number, each end the
// build with ESheetRowFatal.
TEST(SheetTenderTest, RowsThatEndTheRun)
{
    {
        MemorySheet sheet = withHeading();
        sheet.row(2, {"1.10", "Aushub", "1", "m3"}).row(3, {"", "ohne OZ", "2", "m3"});
        EXPECT_THROW(
            {
                try {
                    // The inner catch checks the text and then rethrows, so EXPECT_THROW still
                    // sees the exception type.
                    build(sheet, 2);
                } catch (const ESheetRowFatal& e) {
                    EXPECT_EQ(e.text(), QStringLiteral("Fehlende Positionsnummer in der Zeile 3\n\nProgrammabbruch!"));
                    throw;
                }
            },
            ESheetRowFatal);
    }
    {
        MemorySheet sheet = withHeading();
        sheet.row(2, {"1.10", "Aushub", "zwei", "m3"});
        try {
            build(sheet, 2);
            // Reached only if build returns without throwing.
            ADD_FAILURE() << "no fatal end";
        } catch (const ESheetRowFatal& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Ungültige Menge \"zwei\" in der Zeile 2\n\nProgrammabbruch!"));
        }
    }
}

} // namespace
} // namespace conversion
