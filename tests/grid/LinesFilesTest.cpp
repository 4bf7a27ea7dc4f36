// Whole-line operations, CSV writing and the native line format.
#include "GridTestSupport.h"

#include "grid/FullGrid.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// fill sets the row count to the number of lists and writes each list from column 0. The column
// count is left as it was, so the caller sets it.
void fill(TFullGrid& grid, const std::vector<QStringList>& rows)
{
    grid.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setCells(c, r, rows[r][c]);
}

QStringList rowOf(const TFullGrid& grid, int r)
{
    return grid.Rows(r);
}

TEST(Lines, LineEmptyLooksAtAllColumnsAndIsClearSkipsRowZero)
{
    TFullGrid grid;
    // A fresh grid is clear, and so is one whose only text sits in the title row 0.
    EXPECT_TRUE(grid.IsClear());
    grid.setCells(2, 0, "title");
    EXPECT_TRUE(grid.IsClear());
    // LineEmpty does look at row 0, unlike IsClear.
    EXPECT_FALSE(grid.LineEmpty(0));
    grid.setCells(0, 3, "fixed column");
    // A fixed column counts as content for both checks.
    EXPECT_FALSE(grid.LineEmpty(3));
    EXPECT_FALSE(grid.IsClear());
    grid.setCells(0, 3, "");
    // A text stored at column 7 of a 5-column grid is ignored by LineEmpty and IsClear.
    grid.setCells(7, 3, "beyond the columns");
    EXPECT_TRUE(grid.LineEmpty(3));
    EXPECT_TRUE(grid.IsClear());
    // With only row 0 left, the grid is clear by definition.
    grid.setRowCount(1);
    EXPECT_TRUE(grid.IsClear());
}

TEST(Lines, ValsToCellsDropsExtraValuesAndKeepsTheRest)
{
    TFullGrid grid;
    grid.setColCount(3);
    grid.setCells(2, 1, "kept");
    // Fewer values than columns overwrite from column 0 and leave the remaining cells as they
    // were.
    grid.ValsToCells(1, {"a", "b"});
    EXPECT_EQ(rowOf(grid, 1), (QStringList{"a", "b", "kept"}));
    // ReplaceLine drops the fourth value instead of storing it past the 3 columns, unlike
    // setCells.
    grid.ReplaceLine(1, {"x", "y", "z", "dropped"});
    EXPECT_EQ(rowOf(grid, 1), (QStringList{"x", "y", "z"}));
    EXPECT_EQ(grid.Cells(3, 1), "");
    grid.ValsToCells(9, {"far"}); // any row: the store takes it
    EXPECT_EQ(grid.Cells(0, 9), "far");
}

TEST(Lines, AddLineReusesTheEmptyFirstDataRowThenAppends)
{
    TFullGrid grid;
    // Clear leaves the fixed row and one empty data row, which is the 2 checked next.
    grid.Clear();
    ASSERT_EQ(grid.RowCount(), 2);
    // The first AddLine fills the empty row 1 instead of appending, and the next one appends row
    // 2.
    grid.AddLine({"a"});
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "a");
    grid.AddLine({"b"});
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(0, 2), "b");
}

TEST(CsvSave, FileNameGetsTheCsvExtension)
{
    GridFiles files;
    // The folder "dir.old" has a dot of its own, so the cases check that only the file name's
    // suffix is replaced.
    QDir().mkpath(files.path("dir.old"));
    // ".txt" becomes ".csv", a name without a suffix gains one, and "a.b.c" loses only its last
    // suffix.
    const std::vector<std::pair<QString, QString>> cases = {
        {files.path("dir.old/out.txt"), files.path("dir.old/out.csv")},
        {files.path("report"), files.path("report.csv")},
        {files.path("dir.old/noext"), files.path("dir.old/noext.csv")},
        {files.path("a.b.c"), files.path("a.b.csv")},
    };
    TFullGrid grid;
    for (const auto& [given, written] : cases) {
        // The same grid is saved under each name, and only the file written under the changed name
        // is checked.
        grid.SaveToCSV(given, u';');
        EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
    }
}

TEST(CsvSave, WritesEveryCellWithQuotingAndCrLfInCodePage1252)
{
    GridFiles files;
    TFullGrid grid;
    grid.setColCount(3);
    fill(grid, {{"T1", "T2", "T3"}, {"a;b", "say \"hi\"", "x\"y"}, {"", "\u20ac\u00e4", ""}});
    grid.SaveToCSV(files.path("out.csv"), u';');
    // Every cell is written, including row 0 and column 0. A field holding the separator or a
    // quote is quoted, with its inner quotes doubled. Empty cells write nothing, and each line
    // ends in CR LF. The two non-ASCII characters take one byte each.
    EXPECT_EQ(files.read(files.path("out.csv")), QByteArray("T1;T2;T3\r\n\"a;b\";\"say \"\"hi\"\"\";\"x\"\"y\"\r\n;\x80\xe4;\r\n"));
}

TEST(CsvSave, RoundTripGivesBackEveryCell)
{
    GridFiles files;
    TFullGrid grid;
    // With nothing fixed, every row is data and the loaded grid must match cell for cell.
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setColCount(4);
    // The rows mix quotes at the start, the end, doubled and alone, separators inside fields,
    // leading spaces, and a last row that is entirely empty, so the loader must still give back 6
    // rows.
    const std::vector<QStringList> rows = {
        {"plain", "with;separator", "\"quoted\"", "last \"quote"},
        {"\"", "", " spaced ", "\"a;b\""},
        {"x\"\"y", "\"\";", ";", "\"only\""},
        {"01", "Rohr 2 Zoll", "5", "Zoll\""},
        {"", "", "", "\""},
        {"", "", "", ""},
    };
    fill(grid, rows);
    grid.SaveToCSV(files.path("round.csv"), u';');

    TFullGrid back;
    back.setFixedRows(0);
    back.setFixedCols(0);
    // The loading grid starts with one column, so LoadFromCSV must widen it to the 4 found in the
    // file.
    back.setColCount(1);
    back.LoadFromCSV(files.path("round.csv"), u';');
    EXPECT_EQ(back.RowCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(back.ColCount(), 4);
    for (int r = 0; r < back.RowCount(); ++r)
        EXPECT_EQ(back.Rows(r), rows[r]) << "row " << r;
}

TEST(CsvSave, ProgressCountsCells)
{
    GridFiles files;
    TFullGrid grid;
    grid.setColCount(2);
    grid.setRowCount(2);
    std::vector<std::pair<int, int>> events;
    // The handler receives the grid, the cells done so far and the total.
    grid.OnSaveProgress = [&](TFullGrid* sender, int p, int t) {
        EXPECT_EQ(sender, &grid);
        events.emplace_back(p, t);
    };
    // "p" has no suffix, so the file is written as "p.csv".
    grid.SaveToCSV(files.path("p"), u',');
    // The total is 2 x 2 = 4 cells. Progress 0 is reported twice, then 1 to 4 once each.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

TEST(CsvSave, FailuresRaiseInOutError)
{
    GridFiles files;
    TFullGrid grid;
    // A missing folder makes both formats raise EInOutError instead of failing silently.
    EXPECT_THROW(grid.SaveToCSV(files.path("missing/folder/out.csv"), u';'), platform::EInOutError);
    EXPECT_THROW(grid.SaveToFile(files.path("missing/folder/out.txt")), platform::EInOutError);
    // Where /dev/full exists, opening succeeds but writing fails for lack of space, so a failed
    // write must also raise.
    if (QFileInfo::exists("/dev/full")) {
        // A text in a data row gives SaveToFile something to write, since row 0 is never written
        // in this format.
        grid.setCells(1, 1, "something to write");
        EXPECT_THROW(grid.SaveToFile("/dev/full"), platform::EInOutError);
    }
}

TEST(NativeFormat, SavesRowsFromOneWithBelAfterEveryField)
{
    GridFiles files;
    TFullGrid grid;
    grid.setColCount(3);
    fill(grid, {{"title", "", ""}, {"a", "", "c"}, {"", "\u00fc", ""}});
    grid.SaveToFile(files.path("n.txt"));
    // Row 0 is not written. Each field is followed by BEL, even when it is empty, and each line
    // ends in CR LF. "ü" takes one byte.
    EXPECT_EQ(files.read(files.path("n.txt")), QByteArray("a\a\ac\a\r\n\a\xfc\a\a\r\n"));
}

TEST(NativeFormat, FieldsOfALine)
{
    struct Case {
        QByteArray line;
        QStringList cells;
    };
    // Each line is loaded into a 4-column grid. Fields past the fourth are dropped, and the column
    // count stays 4.
    const std::vector<Case> cases = {
        {"a\ab\a", {"a", "b", "", ""}},
        {"a\ab", {"a", "b", "b", "b"}}, // without the final BEL the last field repeats
        {"1\a2\a3\a4\a5\a6\a", {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        GridFiles files;
        // The CR LF is added here so each case lists only its fields.
        const QString path = files.write("line.txt", c.line + "\r\n");
        TFullGrid grid;
        grid.setColCount(4);
        grid.LoadFromFile(path);
        EXPECT_EQ(grid.ColCount(), 4);
        // A single line goes to row 1, below the fixed row 0, which gives 2 rows.
        EXPECT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.Rows(1), c.cells) << c.line.toStdString();
    }
}

TEST(NativeFormat, RoundTripWithOneFixedRowAndLeadingEmptyRowsDropped)
{
    GridFiles files;
    TFullGrid grid;
    grid.setColCount(2);
    fill(grid, {{"head", "er"}, {"", ""}, {"a", "b"}, {"", ""}, {"c", ""}});
    grid.SaveToFile(files.path("n.txt"));

    TFullGrid back;
    back.setColCount(2);
    back.setCells(0, 0, "kept title");
    // The saved data rows are empty, "a b", empty and "c". On load the leading empty row is
    // dropped and the inner one is kept, which gives 3 data rows plus the kept title row: 4.
    back.LoadFromFile(files.path("n.txt"));
    EXPECT_EQ(back.RowCount(), 4);
    EXPECT_EQ(back.Cells(0, 0), "kept title");
    EXPECT_EQ(back.Rows(1), (QStringList{"a", "b"}));
    EXPECT_EQ(back.Rows(2), (QStringList{"", ""}));
    EXPECT_EQ(back.Rows(3), (QStringList{"c", ""}));
}

TEST(NativeFormat, WithoutFixedRowsRowZeroIsLost)
{
    GridFiles files;
    TFullGrid grid;
    // Saving still skips row 0 here, but loading starts at the first row that is not fixed, so
    // "one" lands in row 0 and "zero" is gone.
    grid.setFixedRows(0);
    grid.setColCount(1);
    fill(grid, {{"zero"}, {"one"}, {"two"}});
    grid.SaveToFile(files.path("n.txt"));
    TFullGrid back;
    back.setFixedRows(0);
    back.setColCount(1);
    back.LoadFromFile(files.path("n.txt"));
    EXPECT_EQ(back.RowCount(), 2);
    EXPECT_EQ(back.Cells(0, 0), "one");
    EXPECT_EQ(back.Cells(0, 1), "two");
}

TEST(NativeFormat, LargeRowCountMinGivesEveryLineItsOwnRow)
{
    GridFiles files;
    const QString path = files.write("n.txt", "a\a\r\nb\a\r\nc\a\r\n");
    TFullGrid grid;
    grid.setColCount(1);
    // Three lines fill rows 1 to 3. RowCountMin keeps 6 rows, and the old text in row 4 is cleared
    // rather than kept.
    grid.setRowCountMin(6);
    grid.setCells(0, 4, "old");
    grid.LoadFromFile(path);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cells(0, 1), "a");
    EXPECT_EQ(grid.Cells(0, 2), "b");
    EXPECT_EQ(grid.Cells(0, 3), "c");
    EXPECT_EQ(grid.Cells(0, 4), "");
}

TEST(NativeFormat, MissingFileChangesNothing)
{
    GridFiles files;
    TFullGrid grid;
    grid.setCells(1, 1, "kept");
    // A missing file raises nothing and leaves the cells untouched.
    grid.LoadFromFile(files.path("none.txt"));
    EXPECT_EQ(grid.Cells(1, 1), "kept");
}

} // namespace
