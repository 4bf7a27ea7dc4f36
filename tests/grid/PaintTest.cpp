// Cell painting checked on grabbed images: colours of cells and lines, the
// colour event, titles and display masks, the tiled background picture.
#include "GridTestSupport.h"

#include "grid/FullGrid.h"

#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// The fixture shows the grid at 420 x 200 and waits until it is exposed, so grabs contain painted
// cells.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(420, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Only the viewport is grabbed, and the tests read its pixels at CellRect positions, so both
    // use the same coordinates.
    QImage shot(TFullGrid& g) { return g.viewport()->grab().toImage(); }
    QRgb at(const QImage& image, QPoint p) { return image.pixelColor(p).rgb(); }
    // A cell's image cut from two grids can be compared pixel for pixel, which checks the painted
    // text without reading it.
    QImage cellImage(TFullGrid& g, int c, int r) { return shot(g).copy(g.CellRect(c, r)); }
    TColumn& column(int i) { return *grid.Columns()->Items(i); }

    TFullGrid grid;
};

TEST_F(PaintTest, CellAndLineColours)
{
    // The column colour reaches only data cells. Column 0 stays in the fixed colour even in a data
    // row, and column 2 keeps the grid's Color.
    column(1).setColor(Qt::yellow);
    grid.setGridLineColor(Qt::red);
    grid.setFixedLineColor(Qt::blue);
    grid.setFixedColor(QColor(0x80, 0x80, 0x80));
    const QImage image = shot(grid);
    const QRect data = grid.CellRect(1, 2);
    const QRect title = grid.CellRect(1, 0);
    EXPECT_EQ(at(image, data.center()), QColor(Qt::yellow).rgb());
    EXPECT_EQ(at(image, grid.CellRect(2, 2).center()), grid.Color().rgb());
    EXPECT_EQ(at(image, grid.CellRect(0, 2).center()), QColor(0x80, 0x80, 0x80).rgb());
    EXPECT_EQ(at(image, title.center()), QColor(0x80, 0x80, 0x80).rgb());
    // The line between two data cells, and between two title cells.
    EXPECT_EQ(at(image, QPoint(data.right() + 1, data.center().y())), QColor(Qt::red).rgb());
    EXPECT_EQ(at(image, QPoint(title.right() + 1, title.center().y())), QColor(Qt::blue).rgb());
}

TEST_F(PaintTest, TheFocusedCellHasADottedFrame)
{
    // The window is activated and given focus, because the frame belongs to the current cell of
    // the focused grid.
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    QTRY_VERIFY(grid.hasFocus());
    grid.MoveTo(2, 2);
    const QImage image = shot(grid);
    const QRect cell = grid.CellRect(2, 2);
    auto darkOnTopEdge = [&](const QRect& r) {
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, r.top())) < 64 ? 1 : 0;
        return n;
    };
    // A dotted frame leaves more than a quarter but fewer than all of the top edge's pixels dark
    // (gray below 64). The neighbouring cell has none.
    EXPECT_GT(darkOnTopEdge(cell), cell.width() / 4); // dotted: many dark pixels, not all
    EXPECT_LT(darkOnTopEdge(cell), cell.width());
    EXPECT_EQ(darkOnTopEdge(grid.CellRect(3, 2)), 0);
}

TEST_F(PaintTest, ColourEventSkipsHiddenColumns)
{
    std::set<int> columns;
    // The handler records every column it is asked about and turns only cell (2,2) magenta.
    grid.OnGetCellColor = [&](QObject* sender, int ARow, int ACol, TGridDrawState, TBrush& brush, TFont&) {
        EXPECT_EQ(sender, &grid);
        columns.insert(ACol);
        if (ACol == 2 && ARow == 2)
            brush.Color = Qt::magenta;
    };
    grid.HideCol(3);
    const QImage image = shot(grid);
    EXPECT_EQ(at(image, grid.CellRect(2, 2).center()), QColor(Qt::magenta).rgb());
    // Hidden column 3 is never asked about, while column 4 past it still is.
    EXPECT_EQ(columns.count(3), 0u);
    EXPECT_EQ(columns.count(4), 1u);
}

TEST_F(PaintTest, TitleCaptionReplacesTheFixedRowText)
{
    // The reference grid holds the caption text directly. The titled grid's cell must then look
    // exactly like it even though its own text is "raw".
    TFullGrid plain;
    plain.resize(grid.size());
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    plain.setCells(2, 0, "Menge");
    grid.setCells(2, 0, "raw");
    column(2).Title().setCaption("Menge");
    EXPECT_EQ(cellImage(grid, 2, 0), cellImage(plain, 2, 0));
    column(2).Title().setCaption("");
    // With an empty caption the raw cell text is painted again, so the images differ.
    EXPECT_NE(cellImage(grid, 2, 0), cellImage(plain, 2, 0));
}

TEST_F(PaintTest, DisplayMaskFormatsNumbers)
{
    TFullGrid plain;
    plain.resize(grid.size());
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    // With the number format and mask "0.00", "3" is painted as "3,00". A text that is not a
    // number, such as "x", is painted unchanged.
    column(2).setFormat(cfNumber);
    column(2).setDisplayMask("0.00");
    grid.setCells(2, 2, "3");
    plain.setCells(2, 2, "3,00");
    grid.setCells(2, 3, "x");
    plain.setCells(2, 3, "x");
    EXPECT_EQ(cellImage(grid, 2, 2), cellImage(plain, 2, 2));
    EXPECT_EQ(cellImage(grid, 2, 3), cellImage(plain, 2, 3));
    column(2).setDisplayMask("");
    // Without a mask the raw "3" is painted, so the cell no longer matches "3,00".
    EXPECT_NE(cellImage(grid, 2, 2), cellImage(plain, 2, 2));
}

TEST_F(PaintTest, AlignmentMovesTheText)
{
    grid.setCells(1, 2, "I");
    column(1).setAlignment(taRightJustify);
    const QImage image = cellImage(grid, 1, 2);
    // The text's dark pixels lie in the right half of the cell.
    int leftmost = image.width();
    // The leftmost pixel darker than gray 128 marks where the text begins, and right alignment
    // puts it past the middle of the cell.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                leftmost = std::min(leftmost, x);
    EXPECT_GT(leftmost, image.width() / 2);
}

TEST_F(PaintTest, BackgroundPictureIsTiledFromTheWindowCorner)
{
    // Each pixel of the 16 x 16 picture has its own colour, so a pixel taken from the window shows
    // which tile position was painted there.
    QImage picture(16, 16, QImage::Format_RGB32);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            picture.setPixelColor(x, y, QColor(x * 16, y * 16, 128));
    grid.setColCount(3);
    grid.setBGImage(picture);
    const QImage image = shot(grid);
    // tile gives the picture pixel at the point modulo 16, which is what tiling from the
    // viewport's top left corner puts there.
    auto tile = [&](QPoint p) { return picture.pixelColor(p.x() % 16, p.y() % 16).rgb(); };

    const QPoint inData = grid.CellRect(2, 3).topLeft() + QPoint(5, 9);
    EXPECT_EQ(at(image, inData), tile(inData));
    // The current cell is selected: the picture is inverted there.
    const QPoint inCurrent = grid.CellRect(1, 1).topLeft() + QPoint(5, 9);
    // In the selected current cell every channel is inverted: a tile pixel (80, 144, 128) must
    // appear as (175, 111, 127).
    const QColor t = picture.pixelColor(inCurrent.x() % 16, inCurrent.y() % 16);
    EXPECT_EQ(at(image, inCurrent), QColor(255 - t.red(), 255 - t.green(), 255 - t.blue()).rgb());
    // Fixed cells are not tiled.
    EXPECT_EQ(at(image, grid.CellRect(1, 0).center()), grid.FixedColor().rgb());
    // Beyond the last column the picture fills the window.
    const QPoint outside(grid.viewport()->width() - 3, grid.CellRect(2, 3).center().y());
    // The point lies past the last of the 3 columns, where the tiling continues across the empty
    // window.
    EXPECT_EQ(at(image, outside), tile(outside));
}

} // namespace
