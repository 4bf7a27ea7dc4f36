// The cell store and counts of the base grid, and Clear with RowCountMin.
#include "GridTestSupport.h"

#include "grid/FullGrid.h"
#include "grid/GridCells.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The recorder keeps the old column and row counts from each SizeChanged call, so a test can check
// when the call comes and with which values.
class RecordingGrid : public TStringGrid {
public:
    std::vector<std::pair<int, int>> sizeChanges;

protected:
    void SizeChanged(int OldColCount, int OldRowCount) override { sizeChanges.emplace_back(OldColCount, OldRowCount); }
};

TEST(GridStore, CellsOutsideTheCountsAreStoredAndNeverChangeTheCounts)
{
    TStringGrid grid;
    // A fresh grid has 5 columns and 5 rows, as the counts checked below show.
    EXPECT_EQ(grid.Cells(3, 3), "");
    // Writing far outside the counts stores the text but leaves both counts at 5.
    grid.setCells(1000, 200000, "far");
    grid.setCells(7, 2, "right");
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cells(1000, 200000), "far");
    EXPECT_EQ(grid.Cells(7, 2), "right");
    EXPECT_EQ(grid.Cells(999, 200000), "");
    // A negative column reads as empty text rather than failing.
    EXPECT_EQ(grid.Cells(-1, 0), "");
    // Growing brings a cell written outside inside, with its text.
    grid.setColCount(8);
    // Growing to 8 columns brings column 7 inside, and its earlier text is still there.
    EXPECT_EQ(grid.Cells(7, 2), "right");
    // Rows(2) returns the row as a list, and value(7) finds the text, so the list reaches at least
    // column 7 after the growth.
    EXPECT_EQ(grid.Rows(2).value(7), "right");
}

// A whole row at once stores what setCell stores cell by cell inside the
// counts, and nothing outside them.
TEST(GridStore, SetRowStoresWhatSetCellStores)
{
    // Row 0 of both stores starts with "x", "", "y" in columns 0 to 2, so setRow is also tested
    // over existing cells.
    const std::vector<QString> before = {"x", "", "y"};
    const struct {
        const char* name;
        int row;
        std::vector<QString> texts;
    } cases[] = {
        {"into an empty row, empty texts at its end left out", 1, {"a", "", "b", "", ""}},
        {"into a row with cells, shorter", 0, {"", "c"}},
        {"into a row with cells, longer", 0, {"d", "", "", "e"}},
        {"past the column count", 1, {"a", "b", "c", "d", "e", "f", "g"}},
        {"only empty texts", 1, {"", "", ""}},
        {"a row past the row count", 4, {"a"}},
        {"a negative row", -1, {"a"}},
    };
    // Each case builds two stores from the same start, fills one with setRow and the other cell by
    // cell, and then requires every cell to match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gridstore::GridCells byRow;
        gridstore::GridCells byCell;
        for (gridstore::GridCells* cells : {&byRow, &byCell}) {
            cells->resize(5, 3);
            for (size_t col = 0; col < before.size(); ++col)
                cells->setCell(int(col), 0, before[col]);
        }
        // A copy is passed, so c.texts stays unchanged for the cell-by-cell reference, whatever
        // setRow does with its argument.
        std::vector<QString> texts = c.texts;
        byRow.setRow(c.row, texts);
        // The reference writes only columns below 5 and rows below 3. A negative row still reaches
        // setCell, so the comparison requires setRow to treat row -1 the same way.
        for (size_t col = 0; col < c.texts.size() && col < 5 && c.row < 3; ++col)
            byCell.setCell(int(col), c.row, c.texts[col]);
        // Row -1 to 4 and column -1 to 8 reach past the counts on every side, which catches a text
        // stored where setCell would store none.
        for (int row = -1; row <= 4; ++row)
            for (int col = -1; col <= 8; ++col)
                EXPECT_EQ(byRow.cell(col, row), byCell.cell(col, row)) << "column " << col << " row " << row;
        // setRow never changes the counts, even for a row or texts past them.
        EXPECT_EQ(byRow.rowCount(), 3);
        EXPECT_EQ(byRow.colCount(), 5);
    }
}

TEST(GridStore, CountRules)
{
    struct Case {
        int fixedCols, fixedRows;
        int newCols, newRows;
        int cols, rows, expectFixedCols, expectFixedRows;
    };
    // In the third case the fixed counts 2 and 3 meet new counts 2 and 3, so they drop to 1 and 2
    // and stay below the counts. In the last case 0 fixed stays 0 in a 1 x 1 grid.
    const std::vector<Case> cases = {
        {1, 1, 0, -3, 1, 1, 0, 0}, // 0 or less is taken as 1; fixed counts drop to count - 1
        {1, 1, 8, 9, 8, 9, 1, 1},
        {2, 3, 2, 3, 2, 3, 1, 2},
        {0, 0, 1, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        TStringGrid grid;
        grid.setFixedCols(c.fixedCols);
        grid.setFixedRows(c.fixedRows);
        // The fixed counts are set first, so the shrinking counts are what forces them down.
        grid.setColCount(c.newCols);
        grid.setRowCount(c.newRows);
        EXPECT_EQ(grid.ColCount(), c.cols);
        EXPECT_EQ(grid.RowCount(), c.rows);
        EXPECT_EQ(grid.FixedCols(), c.expectFixedCols);
        EXPECT_EQ(grid.FixedRows(), c.expectFixedRows);
        // At least one row is never fixed, whatever the case.
        EXPECT_LT(grid.FixedRows(), grid.RowCount());
    }
}

TEST(GridStore, ShrinkingEmptiesWhatFallsAwayAndGrowingAddsEmpty)
{
    TStringGrid grid;
    grid.setCells(4, 4, "corner");
    grid.setCells(2, 4, "row four");
    grid.setCells(4, 1, "col four");
    grid.setCells(9, 4, "outside in row four");
    // Shrinking to 4 and growing back to 5 removes row 4 and column 4. Growing then adds empty
    // cells, not the old texts, and this also holds for the text at column 9, which was stored
    // outside the columns in the row that fell away.
    grid.setRowCount(4);
    grid.setColCount(4);
    grid.setRowCount(5);
    grid.setColCount(5);
    EXPECT_EQ(grid.Cells(4, 4), "");
    EXPECT_EQ(grid.Cells(2, 4), "");
    EXPECT_EQ(grid.Cells(4, 1), "");
    EXPECT_EQ(grid.Cells(9, 4), "");
}

TEST(GridStore, SizeChangeIsReportedWithTheOldCountsOnlyOnChange)
{
    // Trace from 5 x 5: setRowCount(5) changes nothing and records nothing. 7 records (5,5),
    // setColCount(2) records (5,7), and setColCount(0) is taken as 1 and records (2,7).
    RecordingGrid grid;
    grid.setRowCount(5);
    grid.setRowCount(7);
    grid.setColCount(2);
    grid.setColCount(0);
    EXPECT_EQ(grid.sizeChanges, (std::vector<std::pair<int, int>>{{5, 5}, {5, 7}, {2, 7}}));
}

TEST(GridStore, CurrentCellStaysInsideTheGrid)
{
    TStringGrid grid;
    // The current cell starts at column 1, row 1, the first cell that is not fixed.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    grid.setRow(4);
    grid.setCol(3);
    grid.setRowCount(3);
    // Shrinking to 3 rows pulls the current row 4 back to the last row, 2.
    EXPECT_EQ(grid.Row(), 2);
    grid.setRow(0); // a fixed row is never current
    EXPECT_EQ(grid.Row(), 1);
}

TEST(GridStore, SizesAndOptions)
{
    TFullGrid grid;
    // The default row height is 20, and a row without its own height reports it.
    EXPECT_EQ(grid.DefaultRowHeight(), 20);
    EXPECT_EQ(grid.RowHeights(3), 20);
    grid.setRowHeights(3, 40);
    grid.setColWidths(2, 80);
    // Adding columns keeps the sizes set per index, and the new column 6 gets the default width.
    grid.setColCount(7);
    EXPECT_EQ(grid.RowHeights(3), 40);
    EXPECT_EQ(grid.ColWidths(2), 80);
    EXPECT_EQ(grid.ColWidths(6), grid.DefaultColWidth());
    EXPECT_TRUE(grid.Options().contains(goEditing));
    EXPECT_FALSE(grid.Options().contains(goRangeSelect));
}

// rowsAfter is the row count expected after Clear for the given fixed rows, fixed columns,
// starting rows and RowCountMin.
struct ClearCase {
    int fixedRows, fixedCols, rowCount, rowCountMin;
    int rowsAfter;
};

// PrintTo lets GoogleTest name a failing parameter in words instead of dumping its bytes.
void PrintTo(const ClearCase& c, std::ostream* os)
{
    *os << "fixed rows " << c.fixedRows << ", fixed cols " << c.fixedCols << ", rows " << c.rowCount << ", min " << c.rowCountMin;
}

class ClearTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearTest, RemovesRowsDownToTheMinimumAndEmptiesTheRest)
{
    const ClearCase& c = GetParam();
    // With a BeforeDelete handler every row goes through DeleteRow; without
    // one the net effect is taken at once. Both must agree.
    for (const bool watched : {true, false}) {
        // The trace names the pass, so a failure shows whether the handled or the unhandled path
        // went wrong.
        SCOPED_TRACE(watched ? "watched" : "unwatched");
        TFullGrid grid;
        // The rows are set before the fixed counts and RowCountMin last, so a minimum above the
        // rows raises them before the cells are filled.
        grid.setRowCount(c.rowCount);
        grid.setFixedRows(c.fixedRows);
        grid.setFixedCols(c.fixedCols);
        grid.setRowCountMin(c.rowCountMin);
        // Each cell holds its own "column/row" text, so any surviving text shows exactly where it
        // came from.
        for (int r = 0; r < grid.RowCount(); ++r)
            for (int col = 0; col < grid.ColCount(); ++col)
                grid.setCells(col, r, QStringLiteral("%1/%2").arg(col).arg(r));
        const int rowsBefore = grid.RowCount();
        int deletes = 0;
        if (watched) {
            grid.BeforeDelete = [&](QObject* sender) {
                EXPECT_EQ(sender, &grid);
                ++deletes;
            };
        }

        grid.Clear();

        if (watched) {
            // One call comes for every row that is not fixed, counted after RowCountMin has acted.
            // For case {1,1,3,6,6}, 6 rows with 1 fixed give 5 calls.
            EXPECT_EQ(deletes, rowsBefore - c.fixedRows);
        }
        EXPECT_EQ(grid.RowCount(), c.rowsAfter);
        EXPECT_EQ(grid.ColCount(), 5);
        for (int r = 0; r < rowsBefore; ++r)
            for (int col = 0; col < 5; ++col) {
                // A text survives only in a remaining row that is fixed or lies in a fixed column.
                // For {1,1,5,0,2}, row 0 keeps every text and row 1 keeps only column 0.
                const bool kept = r < c.rowsAfter && (r < c.fixedRows || col < c.fixedCols);
                EXPECT_EQ(grid.Cells(col, r), kept ? QStringLiteral("%1/%2").arg(col).arg(r) : QString()) << col << "," << r;
            }
    }
}

// rowsAfter is the fixed rows plus one empty data row, or RowCountMin if that is larger:
// {1,1,8,4,4} gives max(2, 4) = 4, {2,0,6,0,3} gives 3, and with no fixed rows one row remains.
INSTANTIATE_TEST_SUITE_P(NetEffect, ClearTest,
                         ::testing::Values(ClearCase{0, 0, 5, 0, 1}, ClearCase{1, 1, 5, 0, 2}, ClearCase{1, 1, 8, 4, 4},
                                           ClearCase{2, 0, 6, 0, 3}, ClearCase{1, 1, 3, 6, 6}, // RowCountMin raises the rows first
                                           ClearCase{0, 0, 1, 0, 1}));

TEST(RowCountMin, NegativeIsZeroAndAMinimumRaisesTheRowCount)
{
    TFullGrid grid;
    // A negative minimum is stored as 0.
    grid.setRowCountMin(-4);
    EXPECT_EQ(grid.RowCountMin(), 0);
    grid.setRowCountMin(9);
    EXPECT_EQ(grid.RowCount(), 9);
    // Lowering the minimum never removes rows that a higher minimum added.
    grid.setRowCountMin(3);
    EXPECT_EQ(grid.RowCount(), 9);
}

} // namespace
