// Row operations, sorting with undo, the row keys and click sorting.
#include "GridTestSupport.h"

#include "grid/FullGrid.h"
#include "platform/Errors.h"
#include "platform/ScriptedDialogs.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// A grid with one fixed row and column whose column 1 holds `keys` in the
// data rows and column 2 the original row number of each.
void fillKeys(TFullGrid& grid, const QStringList& keys)
{
    // One row more than the keys leaves room for the fixed title row. The 1-based original number
    // in column 2 later shows where each row came from.
    grid.setRowCount(static_cast<int>(keys.size()) + 1);
    for (int i = 0; i < keys.size(); ++i) {
        grid.setCells(1, i + 1, keys[i]);
        grid.setCells(2, i + 1, QString::number(i + 1));
    }
}

// Only the rows below the fixed ones are collected, so titles never appear in the compared lists.
QStringList column(const TFullGrid& grid, int col)
{
    QStringList out;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        out.append(grid.Cells(col, r));
    return out;
}

// Case-sensitive comparison is the default unless a case asks otherwise.
TSortOptions options(TSortStyle style, TSortDirection direction, bool caseSensitive = true)
{
    TSortOptions o;
    o.SortStyle = style;
    o.SortDirection = direction;
    o.SortCaseSensitive = caseSensitive;
    return o;
}

TEST(Rows, InsertRowMovesTheRowsBelowDown)
{
    TFullGrid grid;
    // With no fixed rows, row 0 is data and column() collects all of them.
    grid.setFixedRows(0);
    grid.setRowCount(4);
    for (int r = 0; r < 4; ++r)
        grid.setCells(0, r, QString(QChar(u'A' + r)));
    grid.setRow(0);
    int inserts = 0;
    grid.BeforeInsert = [&](QObject*) { ++inserts; };
    // InsertRow(2) pushes "C" and "D" down and leaves row 2 empty. InsertRow(9) lies past the end
    // and still adds one row, giving 6. BeforeInsert is called for each insert.
    grid.InsertRow(2);
    EXPECT_EQ(column(grid, 0), (QStringList{"A", "B", "", "C", "D"}));
    grid.InsertRow(9);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(inserts, 2);
}

TEST(Rows, DeleteRowRemovesOrOnlyEmpties)
{
    struct Case {
        int rowCount, rowCountMin, fixedCols, deleteRow;
        int rowsAfter;
        QStringList columnOneAfter;
        QString fixedTextAfter; // column 0 of the deleted row
    };
    // Case 1 removes row 1, and the fixed text "f2" moves up into it. Case 2 cannot remove the
    // only data row, so it empties column 1 but keeps the fixed "f1". With RowCountMin 5 the row
    // is emptied in place and nothing shifts. Without a fixed column the fixed text goes as well.
    const std::vector<Case> cases = {
        {4, 0, 1, 1, 3, {"r2", "r3"}, "f2"},
        {2, 0, 1, 1, 2, {""}, "f1"},                   // the only data row is emptied
        {5, 5, 1, 2, 5, {"r1", "", "r3", "r4"}, "f2"}, // RowCountMin holds the rows
        {5, 5, 0, 2, 5, {"r1", "", "r3", "r4"}, ""},
    };
    for (const Case& c : cases) {
        TFullGrid grid;
        grid.setRowCount(c.rowCount);
        grid.setFixedCols(c.fixedCols);
        grid.setRowCountMin(c.rowCountMin);
        for (int r = 1; r < c.rowCount; ++r) {
            grid.setCells(0, r, QStringLiteral("f%1").arg(r));
            grid.setCells(1, r, QStringLiteral("r%1").arg(r));
        }
        int deletes = 0;
        grid.BeforeDelete = [&](QObject*) { ++deletes; };
        grid.DeleteRow(c.deleteRow);
        EXPECT_EQ(deletes, 1);
        EXPECT_EQ(grid.RowCount(), c.rowsAfter);
        EXPECT_EQ(column(grid, 1), c.columnOneAfter);
        EXPECT_EQ(grid.Cells(0, c.deleteRow), c.fixedTextAfter);
        // When a row was removed, the old last row (3 in case 1) must now be empty. When the count
        // held, the row just past the end must be empty.
        EXPECT_EQ(grid.Cells(1, c.rowCount - 1 == c.rowsAfter - 1 ? c.rowCount : c.rowCount - 1), "");
    }
}

TEST(Rows, SwapRowsExchangesTwoRowsOnly)
{
    TFullGrid grid;
    grid.setRowCount(5);
    for (int r = 0; r < 5; ++r)
        grid.setCells(1, r, QString::number(r));
    // The height set for row 1 moves with its cells to row 3.
    grid.setRowHeights(1, 33);
    grid.SwapRows(1, 3);
    EXPECT_EQ(column(grid, 1), (QStringList{"3", "2", "1", "4"}));
    EXPECT_EQ(grid.RowHeights(3), 33);
    grid.SwapRows(3, 1);
    // Swapping back restores the order, and swapping a row with itself changes nothing.
    grid.SwapRows(2, 2);
    EXPECT_EQ(column(grid, 1), (QStringList{"1", "2", "3", "4"}));
}

TEST(Rows, MoveToStaysOutOfTheFixedCellsAndAsksSelectCell)
{
    TFullGrid grid;
    grid.MoveTo(3, 3);
    // Asking for the fixed cell (0,0) puts the cursor on (1,1), the first cell that is not fixed,
    // rather than leaving it at (3,3).
    grid.MoveTo(0, 0);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    grid.OnSelectCell = [](TStringGrid*, int, int ARow, bool& can) { can = ARow != 4; };
    // The handler refuses row 4, so the cursor stays at (1,1).
    grid.MoveTo(2, 4);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
}

// detected is the style DetectSortStyle must report for the keys before sorting. sorted is the
// expected column after SortByColumn with options.
struct SortCase {
    const char* name;
    QStringList keys;
    TSortOptions options;
    QStringList sorted;
    TSortStyle detected;
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

class SortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTest, SortsTheDataRowsWithTheirCells)
{
    const SortCase& c = GetParam();
    TFullGrid grid;
    fillKeys(grid, c.keys);
    grid.setCells(1, 0, "title");
    // Detection runs on the same column that holds the "title" text in row 0, so it must look only
    // at data rows to report a numeric or date style.
    EXPECT_EQ(grid.DetectSortStyle(1), c.detected);
    grid.SortByColumn(1, c.options);
    EXPECT_EQ(column(grid, 1), c.sorted);
    EXPECT_EQ(grid.Cells(1, 0), "title");
    // Every row moved as a whole.
    for (int r = 1; r < grid.RowCount(); ++r)
        EXPECT_EQ(grid.Cells(1, r), c.keys[grid.Cells(2, r).toInt() - 1]);
}

// Numbers compare by value ("9" before "10") and read the decimal comma. One empty cell or a date
// with a time makes detection alphabetic. Case folding keeps equal keys in order even when
// descending. "Ä" and "ä" still sort after "z" and in that order. A forced numeric sort of texts
// leaves them as they were.
INSTANTIATE_TEST_SUITE_P(
    Orders, SortTest,
    ::testing::Values(
        SortCase{"numeric", {"10", "9", "100"}, options(ssAutomatic, sdAscending), {"9", "10", "100"}, ssNumeric},
        SortCase{"numericDecimalComma", {"1,5", "-2", "1,25"}, options(ssAutomatic, sdDescending), {"1,5", "1,25", "-2"}, ssNumeric},
        SortCase{"oneEmptyCellMakesItAlphabetic",
                 {"10", "", "100", "9"},
                 options(ssAutomatic, sdAscending),
                 {"", "10", "100", "9"},
                 ssAlphabetic},
        SortCase{"dates",
                 {"03.01.2024", "1.2.2023", "15.12.2023"},
                 options(ssAutomatic, sdAscending),
                 {"1.2.2023", "15.12.2023", "03.01.2024"},
                 ssDate},
        SortCase{"aTimeOfDayIsNoDate",
                 {"03.01.2024", "01.01.2024 10:00", "02.01.2023"},
                 options(ssAutomatic, sdAscending),
                 {"01.01.2024 10:00", "02.01.2023", "03.01.2024"},
                 ssAlphabetic},
        SortCase{"caseFoldedKeepsOrder",
                 {"apple", "Apple", "Banana"},
                 options(ssAlphabetic, sdAscending, false),
                 {"apple", "Apple", "Banana"},
                 ssAlphabetic},
        SortCase{"caseFoldedDescendingKeepsOrderOfEquals",
                 {"apple", "b", "Apple"},
                 options(ssAlphabetic, sdDescending, false),
                 {"b", "apple", "Apple"},
                 ssAlphabetic},
        SortCase{"caseSensitive", {"apple", "Apple"}, options(ssAlphabetic, sdAscending, true), {"Apple", "apple"}, ssAlphabetic},
        SortCase{"umlautsNotFolded",
                 {"\u00e4", "\u00c4", "z"},
                 options(ssAlphabetic, sdAscending, false),
                 {"z", "\u00c4", "\u00e4"},
                 ssAlphabetic},
        SortCase{"equalKeysKeepOrderDescending", {"1", "2", "1", "2"}, options(ssNumeric, sdDescending), {"2", "2", "1", "1"}, ssNumeric},
        // Forced numeric: a text compares equal to every other cell.
        SortCase{"numericWithText", {"b", "a"}, options(ssNumeric, sdAscending), {"b", "a"}, ssAlphabetic}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sort, EqualKeysKeepTheirRelativeOrder)
{
    TFullGrid grid;
    // Descending and stable: the two "b" rows (originally 1 and 3) come first in their old order,
    // then the "a" rows 2 and 4.
    fillKeys(grid, {"b", "a", "b", "a"});
    grid.SortByColumn(1, options(ssAlphabetic, sdDescending));
    EXPECT_EQ(column(grid, 2), (QStringList{"1", "3", "2", "4"}));
}

TEST(Sort, InconsistentComparisonStillGivesAPermutation)
{
    // Numbers and texts mixed in a numeric sort: the comparison is not
    // transitive, and the sort must still only rearrange the rows.
    QStringList keys;
    // Every third key is a text "t<i>", and the others are (i * 37) % 101, so numbers repeat among
    // the texts.
    for (int i = 0; i < 300; ++i)
        keys.append(i % 3 == 0 ? QStringLiteral("t%1").arg(i) : QString::number((i * 37) % 101));
    TFullGrid grid;
    fillKeys(grid, keys);
    grid.SortByColumn(1, options(ssNumeric, sdAscending));
    QStringList sorted = column(grid, 1);
    QStringList expected = keys;
    // Sorting both lists reduces them to multisets, so the check passes only if the sort
    // rearranged the keys without losing or doubling any.
    sorted.sort();
    expected.sort();
    EXPECT_EQ(sorted, expected);
    for (int r = 1; r < grid.RowCount(); ++r)
        EXPECT_EQ(grid.Cells(1, r), keys[grid.Cells(2, r).toInt() - 1]);
}

TEST(Sort, EventsAndSortingFlag)
{
    TFullGrid grid;
    fillKeys(grid, {"b", "a"});
    grid.setRow(1);
    std::vector<std::string> calls;
    bool sortingSeen = false;
    // The handler switches the direction to descending, and the result "b", "a" shows the changed
    // options were used.
    grid.OnBeginSort = [&](QObject* sender, int col, TSortOptions& o) {
        EXPECT_EQ(sender, &grid);
        EXPECT_EQ(col, 1);
        EXPECT_EQ(o.SortStyle, ssAutomatic);
        o.SortDirection = sdDescending; // the handler may change the options
        calls.push_back("begin");
    };
    // OnSelectCell fires while the cursor follows its row during the sort, and it must see
    // Sorting() true then.
    grid.OnSelectCell = [&](TStringGrid*, int, int, bool&) { sortingSeen = grid.Sorting(); };
    grid.OnEndSort = [&](QObject*, int col) {
        EXPECT_EQ(col, 1);
        EXPECT_FALSE(grid.Sorting());
        calls.push_back("end");
    };
    grid.SortByColumn(1, options(ssAutomatic, sdAscending));
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(column(grid, 1), (QStringList{"b", "a"}));
    EXPECT_TRUE(sortingSeen);
}

TEST(Sort, ASortThatFailsStillEndsTheSortingState)
{
    TFullGrid grid;
    fillKeys(grid, {"b", "a"});
    // The throwing OnSelectCell aborts DoSort. The exception passes out of it, but the sorting
    // flag must still be reset.
    grid.OnSelectCell = [](TStringGrid*, int, int, bool&) { throw std::runtime_error("refused"); };
    EXPECT_THROW(grid.DoSort(1, options(ssAlphabetic, sdAscending)), std::runtime_error);
    EXPECT_FALSE(grid.Sorting());
}

TEST(Sort, NothingHappensWithFewerThanTwoDataRowsOrWhileEditing)
{
    TFullGrid grid;
    int events = 0;
    grid.OnBeginSort = [&](QObject*, int, TSortOptions&) { ++events; };
    // Two rows are only one data row, so nothing is sorted. Later an open editor blocks the sort,
    // and OnBeginSort is never reached in either case.
    grid.setRowCount(2);
    grid.SortByColumn(1, {});
    fillKeys(grid, {"b", "a"});
    grid.ShowEditor();
    ASSERT_TRUE(grid.EditorMode());
    grid.SortByColumn(1, {});
    EXPECT_EQ(events, 0);
    EXPECT_EQ(column(grid, 1), (QStringList{"b", "a"}));
}

TEST(Sort, UndoRestoresTheOrderAndTheCursorFollowsItsRow)
{
    TFullGrid grid;
    fillKeys(grid, {"c", "a", "b"});
    // Row 1 holds "c", which sorts to row 3. The cursor moves with it.
    grid.setRow(1); // on "c"
    grid.SortByColumn(1, options(ssAlphabetic, sdAscending));
    EXPECT_EQ(column(grid, 1), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(grid.Row(), 3);
    ASSERT_TRUE(grid.CanUndoSort());
    // The edit lands in the row of "b". Undo moves whole rows, so the edit follows "b" back to row
    // 3.
    grid.setCells(3, 2, "edited after the sort"); // row of "b"
    grid.UndoSort();
    EXPECT_EQ(column(grid, 1), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(grid.Cells(3, 3), "edited after the sort");
    EXPECT_EQ(grid.Row(), 1);
    // Undo uses up the record, so a second UndoSort leaves the order unchanged.
    EXPECT_FALSE(grid.CanUndoSort());
    grid.UndoSort();
    EXPECT_EQ(column(grid, 1), (QStringList{"c", "a", "b"}));
}

TEST(Sort, ChangingTheRowCountDiscardsTheUndoRecordForGood)
{
    TFullGrid grid;
    fillKeys(grid, {"b", "a"});
    grid.SortByColumn(1, {});
    // Appending a row drops the record, and deleting it again to restore the count does not bring
    // it back.
    grid.AppendRow();
    EXPECT_FALSE(grid.CanUndoSort());
    grid.DeleteRow(grid.RowCount() - 1);
    EXPECT_FALSE(grid.CanUndoSort());
}

TEST(Sort, TheLastDataRowTakesPart)
{
    TFullGrid grid;
    fillKeys(grid, {"b", "c", "a"});
    // Default options sort ascending, and the last row's "a" must reach the top.
    grid.SortByColumn(1, {});
    EXPECT_EQ(column(grid, 1), (QStringList{"a", "b", "c"}));
}

TEST_F(ShownGrid, RowKeys)
{
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setCells(1, 1, "one");
    grid.setCells(1, 2, "two");
    grid.setRow(1);

    // Delete without Ctrl, or without the option, removes nothing.
    QTest::keyClick(&grid, Qt::Key_Delete);
    // Plain Delete and Ctrl+Delete both leave the rows alone while the options lack dgoDeleteRow.
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid.RowCount(), 3);
    grid.setFullGridOptions({dgoAppendRow, dgoInsertRow, dgoDeleteRow});
    // Ctrl+Delete removes current row 1, and "two" moves up into it.
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(1, 1), "two");

    // Ctrl+Insert adds an empty row at current row 1 and pushes "two" down.
    QTest::keyClick(&grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(column(grid, 1), (QStringList{"", "two"}));

    // Down at the last row appends a row and moves into it.
    grid.setRow(2);
    // Down at the last row adds row 3, for 4 rows, and the cursor moves into it.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Row(), 3);

    // Tab in the last cell appends; Shift+Tab there does not.
    grid.setCol(2);
    // Shift+Tab arrives as Key_Backtab, and in the last cell it adds no row.
    QTest::keyClick(&grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.RowCount(), 4);
    grid.setCol(2);
    // Tab in the last cell of the last row appends one row, giving 5.
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.RowCount(), 5);
}

TEST_F(ShownGrid, ClickOnATitleSortsLeftAscendingRightDescending)
{
    fillKeys(grid, {"b", "a"});
    bool busy = false;
    grid.OnBeginSort = [&](QObject*, int, TSortOptions&) {
        // busy records whether the wait cursor is shown while the sort begins.
        busy = QApplication::overrideCursor() != nullptr && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    int clickRow = -1;
    grid.OnClickSort = [&](QObject*, int col, int row, TSortOptions& o) {
        EXPECT_EQ(col, 1);
        // A click sort uses case-sensitive options and reports the clicked title row 0.
        EXPECT_TRUE(o.SortCaseSensitive);
        clickRow = row;
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(1, 0));
    EXPECT_EQ(column(grid, 1), (QStringList{"a", "b"}));
    EXPECT_EQ(clickRow, 0);
    EXPECT_TRUE(busy);
    // The override cursor is gone again once the click has been handled.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A right click on the same title sorts descending.
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cellCenter(1, 0));
    EXPECT_EQ(column(grid, 1), (QStringList{"b", "a"}));
}

TEST_F(ShownGrid, AFailingClickSortIsReportedAndCleansUp)
{
    // The scripted dialogs record each message box instead of showing it, for as long as scoped
    // lives.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    fillKeys(grid, {"b", "a"});
    // The error from OnBeginSort is caught by the click handling and shown as one error box with
    // the class name and message. The wait cursor and the sorting flag are reset, and the rows are
    // unchanged.
    grid.OnBeginSort = [](QObject*, int, TSortOptions&) { throw platform::EConvertError(QStringLiteral("Sortierung abgelehnt")); };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(1, 0));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "EConvertError : Sortierung abgelehnt");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(grid.Sorting());
    EXPECT_EQ(column(grid, 1), (QStringList{"b", "a"}));
}

TEST_F(ShownGrid, ClicksThatDoNotSort)
{
    fillKeys(grid, {"b", "a"});
    int sorts = 0;
    grid.OnBeginSort = [&](QObject*, int, TSortOptions&) { ++sorts; };

    // A Shift or Ctrl click on the title, a click on a data cell, and a click while click sorting
    // is off must all leave the rows unsorted.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCenter(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(1, 1)); // a data cell
    grid.setClickSorting(false);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(1, 0));
    grid.setClickSorting(true);

    // The end of a column resize.
    const QRect title = grid.CellRect(1, 0);
    // Pressing on the line right of the title and dragging 20 pixels left resizes the column.
    // Releasing the button over the title must not count as a sorting click.
    const QPoint border(title.right() + 1, title.center().y());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(grid.viewport(), border + QPoint(-20, 0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, border + QPoint(-20, 0));
    EXPECT_EQ(grid.ColWidths(1), title.width() - 20);

    EXPECT_EQ(sorts, 0);
    EXPECT_EQ(column(grid, 1), (QStringList{"b", "a"}));
}

} // namespace
