// The grid as constructed: its defaults and the column items that follow
// the column count from the start.
#include "GridTestSupport.h"

#include "grid/FullGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(Frame, DefaultsAfterConstruction)
{
    TFullGrid grid;
    EXPECT_EQ(grid.DefaultRowHeight(), 20);
    EXPECT_TRUE(grid.ClickSorting());
    EXPECT_FALSE(grid.Sorting());
    EXPECT_EQ(grid.GridLineColor(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(grid.FixedLineColor(), QColor(0, 0, 0));
    EXPECT_EQ(grid.Options(), (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goEditing}));
    EXPECT_EQ(grid.RowCountMin(), 0);
    EXPECT_TRUE(grid.FullGridOptions().empty());
    EXPECT_TRUE(grid.BGImage().isNull());
    EXPECT_FALSE(grid.CanUndoSort());
    EXPECT_FALSE(grid.EditorMode());
    ASSERT_NE(grid.Columns(), nullptr);
    EXPECT_EQ(grid.Columns()->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(grid.Columns()->Items(i)->AssignedValues().empty());
        EXPECT_EQ(grid.Columns()->Items(i)->Grid(), &grid);
    }
}

TEST(Frame, SelectedIndexIsTheCurrentColumn)
{
    TFullGrid grid;
    grid.setSelectedIndex(3);
    EXPECT_EQ(grid.Col(), 3);
    grid.setCol(2);
    EXPECT_EQ(grid.SelectedIndex(), 2);
}

TEST(Frame, EventsAreSkippedWhenUnset)
{
    // Nothing assigned: every operation that fires an event still works.
    TFullGrid grid;
    grid.setCells(1, 1, "b");
    grid.setCells(1, 2, "a");
    grid.AppendRow();
    grid.InsertRow(1);
    grid.DeleteRow(1);
    grid.SortByColumn(1, {});
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cells(1, 1), ""); // the empty rows sort first
    EXPECT_EQ(grid.Cells(1, 4), "a");
    EXPECT_EQ(grid.Cells(1, 5), "b");
    grid.EditButtonClick();
}

} // namespace
