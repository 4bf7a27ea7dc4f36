/*
 * Drives create21csv over rows held in memory by WriterFixture and compares the record-21 lines it
 * writes with records spelled out by hand through rec and blanks. Each call writes the row that
 * state.csv_row names and then advances state.record_number and state.position_count. The fixture
 * starts record_number at 5, so the first line carries 000005. The two failure cases check that a
 * bad quantity or a failing sink throws with both counters unchanged and, for the quantity, no
 * line written.
 */
#include "d83/PositionRecords.h"
#include "WriterFixture.h"
#include "d83/Quantity.h"

using namespace d83;
using namespace d83::testing;

class PositionRecords : public WriterFixture {};

TEST_F(PositionRecords, KindQuantityUnitAndAnnexColumns)
{
    // The third column is a regional quantity with a decimal comma and a grouping point, and it
    // becomes an eleven-digit field of thousandths: 12,5 gives 00000012500, and 1.234,5 gives
    // 00001234500.
    rows.table = {
        {QStringLiteral("01.02.0010"), QString(), QStringLiteral("12,5"), QStringLiteral("m²")},
        {QStringLiteral("1.2"), QStringLiteral("Schalung nen"), QStringLiteral("1"), QStringLiteral("Stunden")},
        {QStringLiteral("1.3"), QStringLiteral("NNN und ANN"), QStringLiteral("0,125"), QStringLiteral("m"), QStringLiteral("Wahl1")},
        {QStringLiteral("1.4"), QStringLiteral("Spannbeton"), QStringLiteral("99999999,999"), QStringLiteral("m³"), QString()},
        {QStringLiteral("1.10.100.1000"), QStringLiteral("GNN NNL"), QStringLiteral("1.234,5"), QStringLiteral("psch")},
    };
    // Cleared first, so the check after the loop shows that create21csv itself set note_pending.
    state.note_pending = false;
    // Each call writes only the row that state.csv_row names, so the loop steps through all five
    // rows in turn.
    for (int r = 0; r < 5; ++r) {
        state.csv_row = r;
        create21csv(ctx);
    }
    EXPECT_TRUE(state.note_pending);
    EXPECT_EQ(state.position_count, 5);
    // Records 5 to 9 were written, so the counter already stands at the next number, 10.
    EXPECT_EQ(state.record_number, 10);
    const std::vector<QByteArray> expected = {
        rec("2101020010 NNN         00000012500m\xFD  " + blanks(36), "000005"),
        rec("2112       NEN         00000001000Stun" + blanks(36), "000006"),
        rec("2113       ANNWahl     00000000125m   " + blanks(36), "000007"),
        rec("2114       ANN         99999999999m\xFC  " + blanks(36), "000008"),
        rec("21110100100NNL         00001234500psch" + blanks(36), "000009"),
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(PositionRecords, InvalidQuantityStopsBeforeTheLine)
{
    // As in FormatMenge's own tests, 12.5 is no quantity, because a point here must be followed by
    // a group of three digits.
    rows.table = {{QStringLiteral("1"), QString(), QStringLiteral("12.5"), QStringLiteral("m")}};
    EXPECT_THROW(create21csv(ctx), EInvalidQuantity);
    // Nothing was counted or written, because the quantity fails before the line is built.
    EXPECT_EQ(state.record_number, 5);
    EXPECT_EQ(state.position_count, 0);
    EXPECT_TRUE(lines().empty());
}

TEST_F(PositionRecords, WriteErrorLeavesTheCountersAlone)
{
    rows.table = {{QStringLiteral("1"), QString(), QStringLiteral("1"), QStringLiteral("m")}};
    // From here on every writeLine throws, as on a full disk.
    output.full = true;
    EXPECT_THROW(create21csv(ctx), platform::EInOutError);
    // The line that failed is not counted: record_number stays at the fixture's 5 and no position
    // is added.
    EXPECT_EQ(state.record_number, 5);
    EXPECT_EQ(state.position_count, 0);
}
