// Loading CSV text into the grid: the field rules line by line, line breaks,
// code page, progress and failures.
#include "GridTestSupport.h"

#include "grid/FullGrid.h"
#include "platform/Errors.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The grid of the conversion run: no fixed rows or columns, 5 x 5.
void makeRowStore(TFullGrid& grid)
{
    grid.setFixedCols(0);
    grid.setFixedRows(0);
}

struct LineCase {
    const char* line;
    std::vector<QString> cells;
    int fieldCount;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.line;
}

class CsvLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CsvLineTest, SplitsOneLineIntoCells)
{
    const LineCase& c = GetParam();
    GridFiles files;
    const QString path = files.write("line.csv", QByteArray(c.line) + "\r\n");
    TFullGrid grid;
    makeRowStore(grid);
    grid.setColCount(1);
    grid.LoadFromCSV(path, u';');

    EXPECT_EQ(grid.ColCount(), c.fieldCount);
    EXPECT_EQ(grid.RowCount(), 1);
    for (int col = 0; col < static_cast<int>(c.cells.size()) + 2; ++col) {
        const QString expected = col < static_cast<int>(c.cells.size()) ? c.cells[col] : QString();
        EXPECT_EQ(grid.Cells(col, 0), expected) << "column " << col;
    }
}

// One line and its cells per row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Dialect, CsvLineTest,
    ::testing::Values(LineCase{"a;b;z", {"a", "b", "z"}, 3},
                      LineCase{"a;;z", {"a", "", "z"}, 3},
                      LineCase{"a;b;", {"a", "b", ""}, 3},
                      LineCase{"", {}, 1},
                      LineCase{"whole line", {"whole line"}, 1},
                      LineCase{"\"starts with a quote", {"\"starts with a quote"}, 1},
                      LineCase{"\"x;y\";z", {"x;y", "z"}, 2},
                      // the last field is read like every other one when it is quoted as a whole
                      LineCase{"a;\"b\"", {"a", "b"}, 2},
                      LineCase{"01;Rohr 2 Zoll;5;\"Zoll\"\"\"", {"01", "Rohr 2 Zoll", "5", "Zoll\""}, 4},
                      LineCase{"\"x\"\"y\"", {"x\"y"}, 1},
                      LineCase{"a;\"\"\"\"", {"a", "\""}, 2},
                      LineCase{"a;\"\"", {"a", ""}, 2},
                      // any other last field keeps its text, quotes included
                      LineCase{"a;\"b", {"a", "\"b"}, 2},
                      LineCase{"a;\"5\" Rohr", {"a", "\"5\" Rohr"}, 2},
                      LineCase{"a;5\" Rohr", {"a", "5\" Rohr"}, 2},
                      // a doubled quote inside a quoted field is one quote
                      LineCase{"\"a\"\"b\";z", {"a\"b", "z"}, 2},
                      LineCase{"\"a\"\"\";x", {"a\"", "x"}, 2},
                      LineCase{"\"\";x", {"", "x"}, 2},
                      LineCase{"\"abc\"xyz;next", {"abc", "next"}, 2},
                      // unclosed quote: an empty field, the text after the quote is split on
                      LineCase{"x;\"a;b", {"x", "", "b"}, 2},
                      LineCase{"ab\"c;d\"e;f", {"c;d", "f"}, 2},
                      LineCase{" a ; b ", {" a ", " b "}, 2}));
// clang-format on

TEST(CsvLoad, CellWrittenBeyondTheColumnCountIsKept)
{
    GridFiles files;
    const QString path = files.write("q.csv", "x;\"a;b\r\n");
    TFullGrid grid;
    makeRowStore(grid);
    grid.setColCount(1);
    grid.LoadFromCSV(path, u';');
    ASSERT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.Cells(2, 0), "b");
}

TEST(CsvLoad, LineBreaksCtrlZAndCodePage)
{
    struct Case {
        QByteArray bytes;
        std::vector<std::vector<QString>> rows;
    };
    const std::vector<Case> cases = {
        {"a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a;b\nc;d", {{"a", "b"}, {"c", "d"}}},             // last line without a break
        {"a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},           // an empty line is a row
        {"a\rb;c\r\n", {{"ab", "c"}}},                      // a lone CR is dropped
        {"a\"\nb\";c\n", {{"a\""}, {"", "c"}}},             // a quoted line break still ends the row
        {"a;b\r\nc\x1a;d\r\ne;f\r\n", {{"a", "b"}, {"c"}}}, // Ctrl-Z ends the input
        {"\x80;\xe4\xf6\xfc\xdf", {{QString(u'\u20ac'), QString::fromUtf8("äöüß")}}},
    };
    for (const Case& c : cases) {
        GridFiles files;
        const QString path = files.write("lines.csv", c.bytes);
        TFullGrid grid;
        makeRowStore(grid);
        grid.LoadFromCSV(path, u';');
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(grid.RowCount(), std::max<int>(1, static_cast<int>(c.rows.size())));
        for (int r = 0; r < static_cast<int>(c.rows.size()); ++r)
            for (int col = 0; col < 5; ++col) {
                const auto& row = c.rows[r];
                EXPECT_EQ(grid.Cells(col, r), col < static_cast<int>(row.size()) ? row[col] : QString());
            }
    }
}

TEST(CsvLoad, RowStoreKeepsFiveColumnsAndTakesTheLineCount)
{
    GridFiles files;
    const QString path = files.write("three.csv", "1;2;3\r\n4;5\r\n6\r\n");
    TFullGrid grid;
    makeRowStore(grid);
    for (int r = 0; r < 5; ++r)
        grid.setCells(0, r, "old");
    grid.LoadFromCSV(path, u';');
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.Cells(1, 1), "5");
    EXPECT_EQ(grid.Cells(2, 1), "");
    // Rows removed by the load read empty.
    EXPECT_EQ(grid.Cells(0, 3), "");
    EXPECT_EQ(grid.Cells(0, 4), "");
}

TEST(CsvLoad, EmptyFileLeavesOneEmptyRowAndReportsZeroOfZero)
{
    GridFiles files;
    const QString path = files.write("empty.csv", "");
    TFullGrid grid;
    makeRowStore(grid);
    grid.setCells(2, 0, "x");
    std::vector<std::pair<int, int>> events;
    grid.OnLoadProgress = [&](TFullGrid* sender, int progression, int total) {
        EXPECT_EQ(sender, &grid);
        events.emplace_back(progression, total);
    };
    grid.LoadFromCSV(path, u';');
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cells(2, 0), "");
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST(CsvLoad, ProgressCountsCharactersPlusTwoPerLine)
{
    GridFiles files;
    const QString path = files.write("p.csv", "ab;c\r\n\r\nxyz\r\n"); // 13 bytes
    TFullGrid grid;
    std::vector<std::pair<int, int>> events;
    grid.OnLoadProgress = [&](TFullGrid*, int progression, int total) { events.emplace_back(progression, total); };
    grid.LoadFromCSV(path, u';');
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{6, 13}, {8, 13}, {13, 13}, {13, 13}}));
}

TEST(CsvLoad, MissingFileChangesNothing)
{
    GridFiles files;
    TFullGrid grid;
    grid.setCells(1, 1, "kept");
    bool fired = false;
    grid.OnLoadProgress = [&](TFullGrid*, int, int) { fired = true; };
    grid.LoadFromCSV(files.path("nothing-here.csv"), u';');
    grid.LoadFromCSV(files.path(""), u';'); // the folder itself is no file
    EXPECT_EQ(grid.Cells(1, 1), "kept");
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_FALSE(fired);
}

TEST(CsvLoad, ReadErrorRaisesInOutErrorAfterClearing)
{
    // Reading this process's memory file at offset 0 fails with an I/O error.
    const QString failing = QStringLiteral("/proc/self/mem");
    if (!QFileInfo(failing).isFile())
        GTEST_SKIP() << "no /proc";
    TFullGrid grid;
    grid.setCells(1, 1, "old");
    EXPECT_THROW(grid.LoadFromCSV(failing, u';'), platform::EInOutError);
    EXPECT_EQ(grid.Cells(1, 1), "");
}

} // namespace
