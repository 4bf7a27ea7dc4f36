#include "d83/GroupRecords.h"
#include "WriterFixture.h"

using namespace d83;
using namespace d83::testing;

// Drives create11csv through the fixture's shared state: rows.table gives each sheet row's ordinal
// and title, and state carries the record number, the current row, the open group and a first
// group left by the header. In these expectations a call with an open group writes its record 31,
// and when the row's title holds "LV-Gruppe" it also writes records 11 and 12 and that group
// becomes the open one. The first group pending in state is written on the first call and then
// cleared.
class GroupRecords : public WriterFixture {};

TEST_F(GroupRecords, FirstGroupThenTransitionsThenEnd)
{
    rows.table = {
        {QStringLiteral("2."), QStringLiteral("LV-Gruppe Rohbau")},
        {QStringLiteral("3"), QStringLiteral("Rohbau LV-GRUPPE 2")},
        {QStringLiteral("4"), QStringLiteral("Unterbereich Keller")},
        {QStringLiteral("5"), QStringLiteral("LV-Gruppe Ausbau")},
    };
    // First-group call: the caller lowered the number to the last one written.
    state.first_group_oz = QStringLiteral("1        ");
    state.first_group_title = QStringLiteral("LV-Gruppe Erdarbeiten für Straße");
    state.record_number = 4;
    state.csv_row = 0;
    create11csv(ctx);
    EXPECT_TRUE(state.first_group_oz.isEmpty());
    EXPECT_TRUE(state.first_group_title.isEmpty());
    // Row 2 has no "LV-Gruppe" and only closes group 3; row 3 then finds no open group and writes
    // nothing.
    for (int r = 0; r < 4; ++r) {
        state.csv_row = r;
        create11csv(ctx);
    }
    state.csv_row = 5; // past the end
    create11csv(ctx);
    EXPECT_EQ(state.open_group_oz, QString());
    EXPECT_TRUE(state.note_pending);

    const auto l = lines();
    // Record 12 holds the title without the word, found regardless of case: "Rohbau LV-GRUPPE 2"
    // leaves "Rohbau  2" with both blanks; "2." becomes "2" padded to nine.
    const std::vector<QByteArray> expected = {
        rec("111        N" + blanks(62), "000005"),
        rec("12Erdarbeiten f\x81r Stra\xE1"
            "e" +
                blanks(50),
            "000006"),
        rec("311        " + blanks(63), "000007"),
        rec("112        N" + blanks(62), "000008"),
        rec("12Rohbau" + blanks(66), "000009"),
        rec("312        " + blanks(63), "000010"),
        rec("113        N" + blanks(62), "000011"),
        rec("12Rohbau  2" + blanks(63), "000012"),
        rec("313        " + blanks(63), "000013"),
    };
    EXPECT_EQ(l, expected);
}

TEST_F(GroupRecords, WithoutAnOpenGroupHeadingsWriteNothing)
{
    rows.table = {{QStringLiteral("1"), QStringLiteral("LV-Gruppe Rohbau")}};
    state.note_pending = false;
    create11csv(ctx);
    EXPECT_TRUE(state.note_pending);
    EXPECT_EQ(state.record_number, 5);
    // A first group whose title lacks the word still takes one number.
    state.record_number = 4;
    state.first_group_oz = QStringLiteral("1        ");
    state.first_group_title = QStringLiteral("Rohbau");
    create11csv(ctx);
    EXPECT_EQ(state.record_number, 5);
    EXPECT_TRUE(lines().empty());
}

TEST_F(GroupRecords, TitleOfTheBareWordIsBlankAndLongTitlesAreCutAt60)
{
    const QString longTitle = QStringLiteral("Außenanlagen und Wege mit sehr langem Titel der weit über sechzig Zeichen reicht LV-Gruppe");
    rows.table = {
        {QStringLiteral("1"), QStringLiteral("x")},
        {QStringLiteral("2"), QStringLiteral("LV-Gruppe")},
        {QStringLiteral("3"), longTitle},
    };
    state.open_group_oz = QStringLiteral("1        ");
    state.csv_row = 1;
    create11csv(ctx);
    state.csv_row = 2;
    // The word stands beyond the first 60 characters and is not seen, so the open group 2 is
    // closed and no new group opens.
    create11csv(ctx); // the word stands past column 60: only record 31
    const auto l = lines();
    const std::vector<QByteArray> expected = {
        rec("311        " + blanks(63), "000005"),
        rec("112        N" + blanks(62), "000006"),
        rec("12" + blanks(72), "000007"),
        rec("312        " + blanks(63), "000008"),
    };
    EXPECT_EQ(l, expected);
}
