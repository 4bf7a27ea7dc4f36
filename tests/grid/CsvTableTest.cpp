// The widget-free table of CSV rows: it holds, cell for cell and in both
// counts, what the conversion's loading grid holds after loading the same
// file; and the grid's files reach the disk only when complete.
#include "GridTestSupport.h"

#include "grid/CsvTable.h"
#include "grid/FullGrid.h"
#include "platform/Errors.h"
#include "platform/FileWriting.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace {

using Events = std::vector<std::pair<int, int>>;

struct FileCase {
    const char* name;
    QByteArray bytes;
    char16_t separator = u';';
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvTableMatchesGrid : public ::testing::TestWithParam<FileCase> {};

TEST_P(CsvTableMatchesGrid, SameCellsCountsAndProgress)
{
    const FileCase& c = GetParam();
    GridFiles files;
    const QString path = files.write("rows.csv", c.bytes);
    // The grid's column count before loading is the table's minimum: the
    // conversion's grid has five, a grid of one column grows with every field.
    for (int columns : {5, 1}) {
        SCOPED_TRACE(columns);
        TFullGrid grid;
        grid.setFixedCols(0);
        grid.setFixedRows(0);
        grid.setColCount(columns);
        Events gridEvents;
        grid.OnLoadProgress = [&](TFullGrid*, int p, int t) { gridEvents.emplace_back(p, t); };
        grid.LoadFromCSV(path, c.separator);

        gridstore::CsvTable table(columns);
        Events tableEvents;
        table.load(path, c.separator, [&](int p, int t) { tableEvents.emplace_back(p, t); });

        ASSERT_EQ(table.rowCount(), grid.RowCount());
        ASSERT_EQ(table.columnCount(), grid.ColCount());
        EXPECT_EQ(tableEvents, gridEvents);
        // Also past the counts: a field after an open quote lies beyond them.
        for (int r = -1; r <= grid.RowCount(); ++r)
            for (int col = -1; col < grid.ColCount() + 6; ++col)
                EXPECT_EQ(table.cell(col, r), grid.Cells(col, r)) << "column " << col << " row " << r;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, CsvTableMatchesGrid, ::testing::Values(
    FileCase{"empty", ""},
    FileCase{"one line without break", "a;b;c"},
    FileCase{"CR LF and a ragged width", "1;2;3;4;5;6;7\r\nx\r\n;;\r\n"},
    FileCase{"empty lines, lone CR, LF only", "a\r\n\r\nb\rc;d\n\n"},
    FileCase{"Ctrl-Z ends the input", "a;b\r\nc\x1a;d\r\ne;f\r\n"},
    FileCase{"quotes", "\"x;y\";\"sagt \"\"ja\"\"\";z\r\n\"ab\"cd;e;\"last\"\r\n"},
    FileCase{"open quote splits on beyond the count", "1;2;3;4;\"a;b;c;d;e\r\nx;\"y\r\n"},
    FileCase{"quoted line break ends the row", "a\"\nb\";c\n"},
    FileCase{"code page 1252", "\x80;\xe4\xf6\xfc\xdf\r\n\x84Zitat\x93;\xa0\r\n"},
    FileCase{"comma as separator", "a,b;c\r\n\"d,e\",f\r\n", u','}));
// clang-format on

TEST(CsvTable, BeforeAndBetweenLoads)
{
    GridFiles files;
    gridstore::CsvTable table(5);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.columnCount(), 5);

    table.load(files.write("wide.csv", "1;2;3;4;5;6;7\r\n8\r\n9\r\n"), u';');
    EXPECT_EQ(table.columnCount(), 7);
    EXPECT_EQ(table.cell(6, 0), "7");
    // A name that is no file leaves the table as it was.
    bool fired = false;
    table.load(files.path("nothing-here.csv"), u';', [&](int, int) { fired = true; });
    table.load(files.path(""), u';');
    EXPECT_FALSE(fired);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.cell(0, 2), "9");
    // The next load starts afresh: nothing of the wider file stays.
    table.load(files.write("narrow.csv", "a\r\n"), u';');
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.columnCount(), 5);
    EXPECT_EQ(table.cell(1, 0), "");
    EXPECT_EQ(table.cell(6, 0), "");
    EXPECT_EQ(table.cell(0, 2), "");
}

// A file that repeats texts (the same text under every position, the same
// unit) holds each of them once.
TEST(CsvTable, EqualTextsShareOneString)
{
    GridFiles files;
    gridstore::CsvTable table(5);
    table.load(files.write("lv.csv", "1.10;Mauerwerk;12,5;m\xb2\r\n;Wanddicke 17,5 cm\r\n"
                                     "1.20;Mauerwerk;13,5;m\xb2\r\n;Wanddicke 17,5 cm\r\n\"Mauerwerk\";1.10\r\n"),
               u';');
    ASSERT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.cell(1, 0), QStringLiteral("Mauerwerk"));
    EXPECT_EQ(table.cell(3, 2), QStringLiteral("m²"));
    EXPECT_TRUE(table.cell(1, 2).isSharedWith(table.cell(1, 0)));
    EXPECT_TRUE(table.cell(0, 4).isSharedWith(table.cell(1, 0))); // quoted, in another column
    EXPECT_TRUE(table.cell(1, 4).isSharedWith(table.cell(0, 0)));
    EXPECT_TRUE(table.cell(3, 2).isSharedWith(table.cell(3, 0)));
    EXPECT_TRUE(table.cell(1, 3).isSharedWith(table.cell(1, 1)));
    EXPECT_FALSE(table.cell(0, 2).isSharedWith(table.cell(0, 0)));
    EXPECT_EQ(table.cell(0, 2), QStringLiteral("1.20"));
}

TEST(CsvTable, ReadErrorRaisesAfterEmptyingTheTable)
{
    // Reading this process's memory file at offset 0 fails with an I/O error.
    const QString failing = QStringLiteral("/proc/self/mem");
    if (!QFileInfo(failing).isFile())
        GTEST_SKIP() << "no /proc";
    GridFiles files;
    gridstore::CsvTable table;
    table.load(files.write("a.csv", "old\r\n"), u';');
    EXPECT_THROW(table.load(failing, u';'), platform::EInOutError);
    EXPECT_EQ(table.cell(0, 0), "");
    EXPECT_EQ(table.rowCount(), 1);
}

// --- saving -------------------------------------------------------------------------

TEST(GridSaving, AFailedSaveLeavesTheOldFileAsItWas)
{
    GridFiles files;
    const QByteArray old = "alter Inhalt\r\n";
    const QString csv = files.write("grid.csv", old);
    const QString lines = files.write("grid.txt", old);
    const QString columns = files.write("columns.json", old);
    TFullGrid grid;
    grid.setColCount(20);
    grid.setRowCount(20);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            grid.setCells(c, r, QStringLiteral("Zelle %1/%2").arg(c).arg(r));
    {
        // Every file may grow to 64 bytes and no further, as on a full disk.
        testsupport::FileSizeLimit limit(64);
        EXPECT_THROW(grid.SaveToCSV(csv, u';'), platform::EInOutError);
        EXPECT_THROW(grid.SaveToFile(lines), platform::EInOutError);
        EXPECT_THROW(grid.Columns()->SaveToFile(columns), platform::EInOutError);
    }
    for (const QString& path : {csv, lines, columns})
        EXPECT_EQ(files.read(path), old) << path.toStdString();
    // Nothing half-written stays beside them.
    EXPECT_EQ(QDir(QFileInfo(csv).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(GridSaving, ANameThatIsNoPlainFileIsRefusedAndKept)
{
    GridFiles files;
    const QString pipe = files.path("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = files.path("folder.csv");
    ASSERT_TRUE(QDir().mkdir(folder));
    TFullGrid grid;
    grid.setCells(1, 1, "x");
    for (const QString& path : {pipe, folder}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(grid.SaveToCSV(path, u';'), platform::EInOutError);
        EXPECT_THROW(grid.SaveToFile(path), platform::EInOutError);
        EXPECT_THROW(grid.Columns()->SaveToFile(path), platform::EInOutError);
    }
    EXPECT_EQ(platform::pathKind(pipe), platform::PathKind::Other);
    EXPECT_EQ(platform::pathKind(folder), platform::PathKind::Folder);
}

} // namespace
