/*
 * Tests LangText26, which breaks one NUL-ended text into record-26 lines, and the row writers
 * create20csv, create26hinwcsv and create26csv, which feed it from table rows. Each line is 26,
 * three blanks, the text left-justified in 55 columns and 14 blanks before the record number.
 * textLine builds that layout by hand, and broken reads it back from the lines written. The
 * write-failure case shows that an EInOutError leaves LangText26 at once and counts nothing.
 */
#include "d83/TextRecords.h"
#include "WriterFixture.h"

using namespace d83;
using namespace d83::testing;

namespace {
QByteArray letters(int n, char c = 'a')
{
    return QByteArray(n, c);
}
// 5 columns of type and blanks, plus 55 of text, plus 14 blanks make the 74 that rec requires.
QByteArray textLine(const QByteArray& text)
{
    return "26   " + text.leftJustified(55, ' ') + blanks(14);
}
} // namespace

class TextRecords : public WriterFixture {
protected:
    // The record-26 texts LangText26 writes for one text.
    std::vector<QByteArray> broken(const QByteArray& text)
    {
        // Every text handed to LangText26 in these tests ends in a NUL byte.
        LangText26(ctx, text + QByteArray(1, '\0'));
        std::vector<QByteArray> texts;
        for (const auto& line : lines()) {
            EXPECT_EQ(line.left(5), "26   ");
            EXPECT_EQ(line.mid(60, 14), blanks(14));
            // Trimmed, so only the words of each line are compared and not the padding to 55
            // columns.
            texts.push_back(line.mid(5, 55).trimmed());
        }
        return texts;
    }
};

TEST_F(TextRecords, LineBreakingAtBlanks)
{
    EXPECT_EQ(broken(letters(55)), std::vector<QByteArray>{letters(55)});
}

TEST_F(TextRecords, BreaksTable)
{
    struct Case {
        QByteArray text;
        std::vector<QByteArray> lines;
    };
    // Breaks fall at blanks. Blanks at a break and at either end vanish, while inner runs such as
    // the three between ab and cd stay. A longer word is cut every 55 characters, so 120 letters
    // give 55, 55 and 10. A tab counts as part of a word.
    const Case cases[] = {
        {letters(50) + " " + letters(9, 'b'), {letters(50), letters(9, 'b')}},
        {letters(53) + "   " + letters(10, 'b'), {letters(53), letters(10, 'b')}},
        {"  ab   cd  ", {"ab   cd"}},
        {"     ", {}},
        // A word longer than a line is cut, never dropped.
        {letters(60), {letters(55), letters(5)}},
        {letters(54) + "  " + letters(60, 'b'), {letters(54), letters(55, 'b'), letters(5, 'b')}},
        {letters(120), {letters(55), letters(55), letters(10)}},
        {"x\tb " + letters(60), {"x\tb", letters(55), letters(5)}},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        // broken reads every line written so far, so the previous case's lines are cleared first.
        output.written.clear();
        EXPECT_EQ(broken(c.text), c.lines);
    }
}

// A file that takes no more lines (a full disk) ends the text at its first
// line, without a message of the breaker's own: the row's writer ends the
// run with one message instead of one for every further text row.
TEST_F(TextRecords, WriteFailureLeavesTheBreakerAtOnce)
{
    output.full = true;
    EXPECT_THROW(LangText26(ctx, letters(30) + " " + letters(40) + " " + letters(30) + QByteArray(1, '\0')), platform::EInOutError);
    EXPECT_THROW(LangText26(ctx, QByteArray("kurz\0", 5)), platform::EInOutError);
    EXPECT_TRUE(feedback.messages.isEmpty());
    // No record number was used up by the lines that failed.
    EXPECT_EQ(state.record_number, 5);
}

TEST_F(TextRecords, NoteRunsAndPositionTextRuns)
{
    // Both H and h mark note rows, and the empty h row is visited but writes nothing. The fourth
    // row has a quantity in column C and ends the run.
    rows.table = {
        {QStringLiteral("H"), QStringLiteral("Hinweis eins")},
        {QStringLiteral("h"), QString()},
        {QStringLiteral("H"), QStringLiteral("  Größe über   alles  ")},
        {QStringLiteral("H"), QStringLiteral("nicht mehr"), QStringLiteral("3")},
    };
    // create20csv writes record 20, which holds nothing but blanks after its type.
    create20csv(ctx);
    EXPECT_FALSE(state.note_pending);
    state.csv_row = 0;
    create26hinwcsv(ctx);
    // csv_row is left on the last note row, index 2, and not on the row that ended the run.
    EXPECT_EQ(state.csv_row, 2);
    EXPECT_EQ(feedback.rows, (std::vector<int>{0, 1, 2}));
    const std::vector<QByteArray> expected = {
        rec("20" + blanks(72), "000005"),
        rec(textLine("Hinweis eins"), "000006"),
        rec(textLine("Gr\x94\xE1"
                     "e \x81"
                     "ber   alles"),
            "000007"),
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(TextRecords, PositionTextSkipsMarkedRowsAndRunsToTheEnd)
{
    // LV-Gruppe Rohbau and Ausführung ANN are skipped without a line, but the lowercase lv-gruppe
    // row is written, so the skipping depends on case. The empty row writes nothing.
    rows.table = {
        {QString(), QStringLiteral("Beton C25/30 liefern")},
        {QString(), QStringLiteral("LV-Gruppe Rohbau")},
        {QString(), QStringLiteral("Ausführung ANN")},
        {QString(), QStringLiteral("lv-gruppe klein")},
        {QString(), QString()},
        {QString(), QStringLiteral("Annahme")},
    };
    state.csv_row = 0;
    create26csv(ctx);
    EXPECT_EQ(state.csv_row, 6); // the empty row at the row count is consumed too
    const std::vector<QByteArray> expected = {
        rec(textLine("Beton C25/30 liefern"), "000005"),
        rec(textLine("lv-gruppe klein"), "000006"),
        rec(textLine("Annahme"), "000007"),
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(TextRecords, RowWithQuantityIsNoTextRow)
{
    // A quantity in column C makes the row a position, so create26csv writes nothing and leaves
    // csv_row on that row.
    rows.table = {{QString(), QStringLiteral("Text"), QStringLiteral("5")}};
    state.csv_row = 0;
    create26csv(ctx);
    EXPECT_EQ(state.csv_row, 0);
    EXPECT_TRUE(lines().empty());
}
