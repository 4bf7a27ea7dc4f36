// Column items: following the column count, set-or-default values, fonts,
// copying and resetting, the settings stream, hidden columns, the popup menu.
#include "GridTestSupport.h"

#include "grid/FullGrid.h"
#include "grid/PopupMenu.h"
#include "grid/ReadError.h"
#include "platform/Errors.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Returns column item i of the grid's collection and records a test failure when there is none.
TColumn& item(TFullGrid& grid, int i)
{
    TColumn* c = grid.Columns()->Items(i);
    EXPECT_NE(c, nullptr);
    return *c;
}

// A fresh grid has five column items. Growing the count to 8 adds items with nothing assigned
// while item 4 keeps its mask; adding or deleting an item moves the grid's count in step.
TEST(Columns, CollectionFollowsTheColumnCountAndBack)
{
    TFullGrid grid;
    item(grid, 4).setEditMask("kept");
    grid.setColCount(8);
    EXPECT_EQ(grid.Columns()->Count(), 8);
    for (int i = 5; i < 8; ++i)
        EXPECT_TRUE(item(grid, i).AssignedValues().empty() && item(grid, i).EditMask().isEmpty());
    grid.setColCount(3);
    EXPECT_EQ(grid.Columns()->Count(), 3);

    grid.setColCount(5);
    TColumn* added = grid.Columns()->Add();
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(grid.Columns()->Items(5), added);
    grid.Columns()->Delete(0);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.Columns()->Count(), 5);

    grid.Columns()->Clear();
    EXPECT_EQ(grid.ColCount(), 1); // never below one column
    EXPECT_EQ(grid.Columns()->Count(), 0);
    grid.Columns()->Add();
    grid.Columns()->Add();
    EXPECT_EQ(grid.ColCount(), 2);
}

// An unset colour reads the grid's colour. Setting one, even to the value it already shows, marks
// it as assigned, so the later change to cyan no longer reaches the column.
TEST(Columns, ColourFollowsTheGridUntilSet)
{
    TFullGrid grid;
    TColumn& c = item(grid, 1);
    grid.setColor(Qt::yellow);
    EXPECT_EQ(c.Color(), QColor(Qt::yellow));
    EXPECT_FALSE(c.AssignedValues().contains(cvColor));
    c.setColor(Qt::yellow); // equal to the default, still marked as set
    EXPECT_TRUE(c.AssignedValues().contains(cvColor));
    grid.setColor(Qt::cyan);
    EXPECT_EQ(c.Color(), QColor(Qt::yellow));
}

// Without an own value, ReadOnly is the opposite of goEditing. An explicit false is still stored
// and then overrides the option.
TEST(Columns, ReadOnlyFollowsTheEditingOption)
{
    TFullGrid grid;
    TColumn& c = item(grid, 1);
    EXPECT_FALSE(c.ReadOnly());
    grid.setOptions(grid.Options() - goEditing);
    EXPECT_TRUE(c.ReadOnly());
    c.setReadOnly(false);
    EXPECT_FALSE(c.ReadOnly());
    EXPECT_TRUE(c.IsReadOnlyStored());
}

// The column whose font was made bold keeps its own size, while the plain column and its title
// follow the grid's larger size.
TEST(Columns, FontsFollowTheGridUntilChanged)
{
    TFullGrid grid;
    TColumn& plain = item(grid, 1);
    TColumn& own = item(grid, 2);
    own.Font().setBold(true); // any change through the font marks it as set
    EXPECT_TRUE(own.AssignedValues().contains(cvFont));

    grid.Font().setSize(grid.Font().Size() + 5);
    EXPECT_EQ(plain.Font().Size(), grid.Font().Size());
    EXPECT_EQ(plain.Title().Font().Size(), grid.Font().Size());
    EXPECT_NE(own.Font().Size(), grid.Font().Size());

    // Only the colour: titles follow, columns do not.
    grid.Font().setColor(Qt::red);
    EXPECT_EQ(plain.Title().Font().Color(), QColor(Qt::red));
    EXPECT_NE(plain.Font().Color(), QColor(Qt::red));
    EXPECT_FALSE(plain.AssignedValues().contains(cvFont));

    plain.Title().Font().setItalic(true);
    EXPECT_TRUE(plain.AssignedValues().contains(cvTitleFont));
}

// The first setFormat changes the format and clears the mask. The second repeats cfNumber, and the
// mask set between the two calls stays.
TEST(Columns, FormatClearsTheDisplayMask)
{
    TFullGrid grid;
    TColumn& c = item(grid, 1);
    c.setDisplayMask("0.00");
    c.setFormat(cfNumber);
    EXPECT_EQ(c.DisplayMask(), "");
    c.setDisplayMask("#,##0.00");
    c.setFormat(cfNumber);
    EXPECT_EQ(c.DisplayMask(), "#,##0.00");
}

// Each assigned value returns to its default, so the colour reads the grid's colour again, but the
// edit mask survives. The collection's RestoreDefaults does the same for every item, titles
// included.
TEST(Columns, RestoreDefaultsKeepsThePlainValues)
{
    TFullGrid grid;
    TColumn& c = item(grid, 1);
    c.setPickList({"a", "b"});
    c.Title().setCaption("Menge");
    c.setButtonStyle(cbsEllipsis);
    c.setEditMask("999");
    c.setColor(Qt::green);
    c.setAlignment(taRightJustify);
    c.RestoreDefaults();
    EXPECT_TRUE(c.PickList().isEmpty());
    EXPECT_EQ(c.Title().Caption(), "");
    EXPECT_EQ(c.ButtonStyle(), cbsAuto);
    EXPECT_EQ(c.EditMask(), "999");
    EXPECT_EQ(c.Alignment(), taLeftJustify);
    EXPECT_EQ(c.Color(), grid.Color());
    EXPECT_TRUE(c.AssignedValues().empty());

    item(grid, 2).setColor(Qt::blue);
    item(grid, 3).Title().setAlignment(taCenter);
    grid.Columns()->RestoreDefaults();
    EXPECT_TRUE(item(grid, 2).AssignedValues().empty());
    EXPECT_EQ(item(grid, 3).Title().Alignment(), taLeftJustify);
}

// Assign first resets the target, so its red colour is lost, and then copies what the source has
// set, including title and pick list.
TEST(Columns, AssignCopiesWhatIsSet)
{
    TFullGrid grid;
    TColumn& source = item(grid, 1);
    TColumn& target = item(grid, 2);
    source.setAlignment(taCenter);
    source.Title().setCaption("Preis");
    source.setMaxLength(12);
    source.setPickList({"x"});
    target.setColor(Qt::red);
    target.Assign(source);
    EXPECT_EQ(target.Alignment(), taCenter);
    EXPECT_EQ(target.Title().Caption(), "Preis");
    EXPECT_EQ(target.MaxLength(), 12);
    EXPECT_EQ(target.PickList(), QStringList{"x"});
    EXPECT_FALSE(target.AssignedValues().contains(cvColor)); // reset first, not set in the source
}

// Sets up three columns that cover edit, list, format, display, font and title values for the
// stream tests. Format is set before the display mask because a change of format clears a mask set
// earlier.
void configure(TFullGrid& grid)
{
    grid.setColCount(3);
    TColumn& a = item(grid, 0);
    a.setEditMask("000");
    a.setMaxLength(8);
    a.setLimitToList(true);
    a.setPickList({"eins", "zwei"});
    a.setDropDownRows(4);
    TColumn& b = item(grid, 1);
    b.setFormat(cfNumber);
    b.setDisplayMask("0.00");
    b.setAlignment(taRightJustify);
    b.setColor(QColor(0x12, 0x34, 0x56));
    b.Font().setBold(true);
    b.setButtonStyle(cbsEllipsis);
    TColumn& c = item(grid, 2);
    c.setReadOnly(true);
    c.Title().setCaption("Datum");
    c.Title().setAlignment(taCenter);
    c.Title().Font().setItalic(true);
    c.setFormat(cfDate);
}

// Saving leaves the buffer position at the end, so the seek is needed before loading. The load
// replaces the target's six columns with three, and the grid's count follows.
TEST(ColumnStream, RoundTripReplacesColumnsAndSettings)
{
    TFullGrid source;
    configure(source);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    source.Columns()->SaveToStream(buffer);
    buffer.seek(0);

    TFullGrid target;
    target.setColCount(6);
    target.Columns()->LoadFromStream(buffer);
    EXPECT_EQ(target.ColCount(), 3);
    ASSERT_EQ(target.Columns()->Count(), 3);
    TColumn& a = item(target, 0);
    EXPECT_EQ(a.EditMask(), "000");
    EXPECT_EQ(a.MaxLength(), 8);
    EXPECT_TRUE(a.LimitToList());
    EXPECT_EQ(a.PickList(), (QStringList{"eins", "zwei"}));
    EXPECT_EQ(a.DropDownRows(), 4u);
    TColumn& b = item(target, 1);
    EXPECT_EQ(b.Format(), cfNumber);
    EXPECT_EQ(b.DisplayMask(), "0.00");
    EXPECT_EQ(b.Alignment(), taRightJustify);
    EXPECT_EQ(b.Color(), QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(b.Font().Bold());
    EXPECT_TRUE(b.AssignedValues().contains(cvFont));
    EXPECT_EQ(b.ButtonStyle(), cbsEllipsis);
    TColumn& c = item(target, 2);
    EXPECT_TRUE(c.ReadOnly());
    EXPECT_EQ(c.Format(), cfDate);
    EXPECT_EQ(c.Title().Caption(), "Datum");
    EXPECT_EQ(c.Title().Alignment(), taCenter);
    EXPECT_TRUE(c.Title().Font().Italic());
    EXPECT_FALSE(c.AssignedValues().contains(cvColor));
}

// Edge values that must survive a save and load: negative maximum lengths down to the int minimum,
// pixel-sized fonts for a column and a title, and a fractional point size. A point-sized font
// reads back PixelSize -1, as QFont reports it. On failure, the stream text is printed.
TEST(ColumnStream, EveryValueTheGridWritesIsReadBack)
{
    TFullGrid source;
    source.setColCount(2);
    TColumn& a = item(source, 0);
    a.setMaxLength(-1);
    QFont pixels = a.Font().qfont();
    pixels.setPixelSize(13);
    a.setFont(TFont(pixels, QColor(Qt::darkRed)));
    a.Title().Font().setPixelSize(17);
    TColumn& b = item(source, 1);
    b.setMaxLength(std::numeric_limits<int>::min());
    b.Font().setSizeF(10.5);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    source.Columns()->SaveToStream(buffer);
    buffer.seek(0);

    TFullGrid target;
    ASSERT_NO_THROW(target.Columns()->LoadFromStream(buffer)) << buffer.data().toStdString();
    ASSERT_EQ(target.Columns()->Count(), 2);
    TColumn& ta = item(target, 0);
    EXPECT_EQ(ta.MaxLength(), -1);
    EXPECT_EQ(ta.Font().PixelSize(), 13);
    EXPECT_EQ(ta.Font().Color(), QColor(Qt::darkRed));
    EXPECT_EQ(ta.Font().qfont(), a.Font().qfont());
    EXPECT_EQ(ta.Title().Font().PixelSize(), 17);
    TColumn& tb = item(target, 1);
    EXPECT_EQ(tb.MaxLength(), std::numeric_limits<int>::min());
    EXPECT_EQ(tb.Font().SizeF(), 10.5);
    EXPECT_EQ(tb.Font().PixelSize(), -1);
}

// A Size of -1 is not taken as a size, so the column keeps the grid's positive size while Bold is
// still applied.
TEST(ColumnStream, APixelFontOfAnOlderStreamKeepsTheGridsSize)
{
    // Older streams wrote a pixel-sized font's point size as -1.
    QBuffer buffer;
    buffer.setData(R"({"Class":"TColumnsWrapper","Columns":[{"Font":{"Size":-1,"Bold":true}}]})");
    buffer.open(QIODevice::ReadOnly);
    TFullGrid grid;
    ASSERT_NO_THROW(grid.Columns()->LoadFromStream(buffer));
    EXPECT_TRUE(item(grid, 0).Font().Bold());
    EXPECT_EQ(item(grid, 0).Font().Size(), grid.Font().Size());
    EXPECT_GT(item(grid, 0).Font().Size(), 0);
}

// The three loaded columns keep their cells in row 2, and columns 3 and 4 lose theirs. After
// growing to six, a second load from the same buffer shrinks both counts back to three.
TEST(ColumnStream, LoadingSettingsKeepsTheCellsOfTheColumnsThatStay)
{
    TFullGrid source;
    configure(source); // 3 columns
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    source.Columns()->SaveToStream(buffer);

    TFullGrid target;
    for (int c = 0; c < 5; ++c)
        target.setCells(c, 2, QStringLiteral("cell %1").arg(c));
    buffer.seek(0);
    target.Columns()->LoadFromStream(buffer);
    EXPECT_EQ(target.Rows(2), (QStringList{"cell 0", "cell 1", "cell 2"}));
    EXPECT_EQ(target.Cells(3, 2), ""); // the columns that went are emptied

    // The grid's column count follows the items also in the other direction.
    target.setColCount(6);
    EXPECT_EQ(target.Columns()->Count(), 6);
    buffer.seek(0);
    target.Columns()->LoadFromStream(buffer);
    EXPECT_EQ(target.ColCount(), 3);
    EXPECT_EQ(target.Columns()->Count(), 3);
}

// Each case must raise EReadError and leave configure's state as it was: broken JSON, a
// non-object, a wrong class, missing Columns, wrong value types, an unknown enum name or key, a
// fraction, 3000000000 above the int maximum of 2147483647, a negative row count and a zero pixel
// size. The case with a valid first column shows that a partial read is not applied either.
TEST(ColumnStream, ABadStreamRaisesAndChangesNothing)
{
    const QList<QByteArray> bad = {
        "not json at all",
        "[]",
        R"({"Class":"TSomethingElse","Columns":[]})",
        R"({"Class":"TColumnsWrapper"})",
        R"({"Class":"TColumnsWrapper","Columns":[{"MaxLength":"eight"}]})",
        R"({"Class":"TColumnsWrapper","Columns":[{"EditMask":"0"},{"Alignment":"taSideways"}]})",
        R"({"Class":"TColumnsWrapper","Columns":[{"Unknown":1}]})",
        R"({"Class":"TColumnsWrapper","Columns":[{"Title":{"Font":{"Size":"big"}}}]})",
        R"({"Class":"TColumnsWrapper","Columns":[{"MaxLength":1.5}]})",
        R"({"Class":"TColumnsWrapper","Columns":[{"MaxLength":3000000000}]})",
        R"({"Class":"TColumnsWrapper","Columns":[{"DropDownRows":-1}]})",
        R"({"Class":"TColumnsWrapper","Columns":[{"Font":{"PixelSize":0}}]})",
    };
    for (const QByteArray& bytes : bad) {
        TFullGrid grid;
        configure(grid);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(grid.Columns()->LoadFromStream(buffer), gridstore::EReadError) << bytes.toStdString();
        EXPECT_EQ(grid.ColCount(), 3);
        EXPECT_EQ(grid.Columns()->Count(), 3);
        EXPECT_EQ(item(grid, 0).EditMask(), "000");
        EXPECT_EQ(item(grid, 2).Title().Caption(), "Datum");
    }
}

// A missing file and a path in a nonexistent folder both raise EInOutError, and the failed load
// leaves the three loaded columns in place.
TEST(ColumnStream, Files)
{
    GridFiles files;
    TFullGrid source;
    configure(source);
    source.Columns()->SaveToFile(files.path("columns.json"));
    TFullGrid target;
    target.Columns()->LoadFromFile(files.path("columns.json"));
    EXPECT_EQ(target.ColCount(), 3);
    EXPECT_EQ(item(target, 1).DisplayMask(), "0.00");
    EXPECT_THROW(target.Columns()->LoadFromFile(files.path("missing.json")), platform::EInOutError);
    EXPECT_THROW(source.Columns()->SaveToFile(files.path("no/such/folder.json")), platform::EInOutError);
    EXPECT_EQ(target.ColCount(), 3);
}

// The target gets its own copy, so renaming the source's title afterwards does not reach it. An
// empty collection without a grid leaves one column and no items, as Clear does.
TEST(Columns, SettingTheCollectionCopiesIt)
{
    TFullGrid source;
    configure(source);
    TFullGrid target;
    target.setColumns(*source.Columns());
    EXPECT_EQ(target.ColCount(), 3);
    EXPECT_EQ(item(target, 2).Title().Caption(), "Datum");
    item(source, 2).Title().setCaption("changed");
    EXPECT_EQ(item(target, 2).Title().Caption(), "Datum");

    const TFullGridColumns empty(nullptr);
    target.setColumns(empty);
    EXPECT_EQ(target.ColCount(), 1);
    EXPECT_EQ(target.Columns()->Count(), 0);
}

// Hiding stores the width of 80 and sets it to 0. The second HideCol does not overwrite the stored
// width with 0, so ShowCol restores 80.
TEST(HiddenColumns, HideAndShowRestoreTheFirstWidth)
{
    TFullGrid grid;
    grid.setColWidths(2, 80);
    grid.HideCol(2);
    EXPECT_TRUE(grid.IsColHidden(2));
    EXPECT_EQ(grid.ColWidths(2), 0);
    grid.HideCol(2);
    grid.ShowCol(2);
    EXPECT_FALSE(grid.IsColHidden(2));
    EXPECT_EQ(grid.ColWidths(2), 80);
    grid.ShowCol(3); // not hidden: nothing
    EXPECT_EQ(grid.ColWidths(3), grid.DefaultColWidth());
}

// The hidden flag stays at index 2 while the cell and the item's edit mask travel with the moved
// column to index 4.
TEST(HiddenColumns, HiddenIndexesStayAcrossAMoveWhileItemsMove)
{
    TFullGrid grid;
    grid.setCells(2, 1, "moving");
    item(grid, 2).setEditMask("mask of column 2");
    grid.HideCol(2);
    grid.MoveColumn(2, 4);
    EXPECT_TRUE(grid.IsColHidden(2));
    EXPECT_FALSE(grid.IsColHidden(4));
    EXPECT_EQ(grid.Cells(4, 1), "moving");
    EXPECT_EQ(item(grid, 4).EditMask(), "mask of column 2");
}

// The picture is copied on set, so filling the local image black afterwards leaves the grid's
// picture green.
TEST(Columns, LineColoursAndPictureAreCopied)
{
    TFullGrid grid;
    grid.setGridLineColor(Qt::red);
    grid.setFixedLineColor(Qt::blue);
    EXPECT_EQ(grid.GridLineColor(), QColor(Qt::red));
    EXPECT_EQ(grid.FixedLineColor(), QColor(Qt::blue));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    grid.setBGImage(picture);
    picture.fill(Qt::black);
    EXPECT_EQ(grid.BGImage().pixelColor(1, 1), QColor(Qt::green));
}

// Shows and activates the grid so that the simulated mouse clicks reach it. The menu, owned by the
// grid, is attached to column 2.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(400, 200);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        menu = new TPopupMenu(&grid);
        menu->addAction("Eintrag");
        item(grid, 2).setPopupMenu(menu);
    }
    // Hides a menu that a test may have left open.
    void TearDown() override { menu->hide(); }

    TFullGrid grid;
    TPopupMenu* menu = nullptr;
};

// QTRY_VERIFY keeps the event loop running until the menu appears. The menu must open within two
// pixels of the clicked point, in global coordinates, with the grid as its component.
TEST_F(PopupTest, RightClickOpensTheColumnMenuAtTheMouse)
{
    const QPoint at = grid.CellRect(2, 2).center();
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at);
    QTRY_VERIFY(menu->isVisible());
    EXPECT_EQ(menu->PopupComponent(), &grid);
    EXPECT_LE((menu->pos() - grid.viewport()->mapToGlobal(at)).manhattanLength(), 2);
    menu->hide();

    // A title cell opens its column's menu as well.
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.CellRect(2, 0).center());
    QTRY_VERIFY(menu->isVisible());
}

// The first click lands in column 1, which has no menu. The second lands in column 2 after auto
// popup is switched off. processEvents lets any queued showing happen before the signal is
// counted.
TEST_F(PopupTest, NoMenuWithoutAutoPopupOrInOtherColumns)
{
    // The menu is about to show the moment it would be opened.
    QSignalSpy shown(menu, &QMenu::aboutToShow);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.CellRect(1, 2).center());
    menu->setAutoPopup(false);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.CellRect(2, 2).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 0);
    EXPECT_FALSE(menu->isVisible());
}

// With goColMoving, a drag from column 1's title to column 3's moves that column's cells and its
// item there, and the item count stays at five. A plain click on the same title then sorts rows by
// that column: of b, a, c and d, "a" comes first.
TEST_F(PopupTest, DraggingATitleMovesTheColumnWithItsItemAndAClickStillSorts)
{
    grid.setOptions(grid.Options() + goColMoving);
    grid.setFocus();
    grid.setCells(1, 1, "b");
    grid.setCells(1, 2, "a");
    grid.setCells(1, 3, "c");
    grid.setCells(1, 4, "d");
    item(grid, 1).setEditMask("column one");
    const QPoint from = grid.CellRect(1, 0).center();
    const QPoint to = grid.CellRect(3, 0).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(grid.viewport(), from + QPoint(20, 0));
    QTest::mouseMove(grid.viewport(), to);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(grid.Cells(3, 1), "b");
    EXPECT_EQ(item(grid, 3).EditMask(), "column one");
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_EQ(grid.Columns()->Count(), 5);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(grid.Cells(3, 1), "a");
}

// The menu has no parent, so deleting it is the only thing that ends it, and the column's pointer
// must read nullptr afterwards.
TEST(Columns, ADestroyedMenuIsForgotten)
{
    TFullGrid grid;
    auto* menu = new TPopupMenu;
    item(grid, 1).setPopupMenu(menu);
    delete menu;
    EXPECT_EQ(item(grid, 1).PopupMenu(), nullptr);
}

} // namespace
