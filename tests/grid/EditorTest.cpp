// The in-place editor: button styles, pick list with search, number and
// date checks, OnUserChanged, the ellipsis button and the edit mask.
#include "GridTestSupport.h"

#include "grid/FullGrid.h"
#include "grid/FullGridInplaceEdit.h"
#include "grid/PopupListbox.h"
#include "platform/Regional.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture's `grid` member comes from ShownGrid; every test here works on columns 1 to 4 of it
// and opens editors through the helpers below, so each test starts from the grid ShownGrid
// provides.
class EditorTest : public ShownGrid {
protected:
    // Dereferences the column item without a check, so the index must name an existing column; the
    // tests use only 1 to 4.
    TColumn& column(int i) { return *grid.Columns()->Items(i); }
    // Opens the editor on a cell.
    TFullGridInplaceEdit* edit(int c, int r)
    {
        // The cell is made current first because ShowEditor opens the editor over the current
        // cell. EXPECT is used in place of ASSERT because gtest's ASSERT macros cannot be used in
        // a function that returns a value.
        grid.MoveTo(c, r);
        grid.ShowEditor();
        // qobject_cast yields null when the grid's editor is not a TFullGridInplaceEdit, which the
        // EXPECT_NE below reports.
        auto* editor = qobject_cast<TFullGridInplaceEdit*>(grid.InplaceEditor());
        EXPECT_NE(editor, nullptr);
        EXPECT_TRUE(grid.EditorMode());
        return editor;
    }
    // A double click as the toolkit hands it to a widget: press, release,
    // double click (in place of the second press), release.
    static void doubleClick(QWidget* w, QPoint p)
    {
        // Calling edit() again on the same or another cell reopens the editor, so each test can
        // switch cells without closing it first.
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    }
};

TEST_F(EditorTest, ButtonStyleFollowsTheColumn)
{
    column(1).setPickList({"a", "b", "c"});
    column(2).setPickList({"a", "b", "c"});
    column(2).setReadOnly(true);
    column(3).setPickList({});
    column(4).setButtonStyle(cbsEllipsis);
    // Column 2 has the same list as column 1 but is read-only, which drops the button entirely
    // (esSimple). An empty list also gives esSimple. Changing column 4 back to cbsNone takes
    // effect on the next open.
    EXPECT_EQ(edit(1, 1)->EditStyle(), esPickList);
    EXPECT_FALSE(edit(1, 1)->ButtonRect().isEmpty());
    EXPECT_EQ(edit(2, 1)->EditStyle(), esSimple);
    EXPECT_TRUE(edit(2, 1)->isReadOnly());
    EXPECT_EQ(edit(3, 1)->EditStyle(), esSimple);
    EXPECT_EQ(edit(4, 1)->EditStyle(), esEllipsis);
    column(4).setButtonStyle(cbsNone);
    EXPECT_EQ(edit(4, 1)->EditStyle(), esSimple);
}

TEST_F(EditorTest, LimitToListPicksTheFirstEntryByItsLetter)
{
    column(1).setPickList({"Apfel", "birne", "Banane"});
    column(1).setLimitToList(true);
    auto* editor = edit(1, 1);
    EXPECT_TRUE(editor->isReadOnly());
    // The match ignores case and follows list order: B reaches "birne" before "Banane", and A
    // gives "Apfel". The cell follows at once, without leaving the editor.
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(editor->text(), "birne");
    EXPECT_EQ(grid.Cells(1, 1), "birne");
    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_EQ(grid.Cells(1, 1), "Apfel");
    QTest::keyClick(editor, Qt::Key_X); // no entry: nothing is typed into a list-only column
    EXPECT_EQ(grid.Cells(1, 1), "Apfel");
}

TEST_F(EditorTest, NumberColumnNormalisesOrRestores)
{
    column(1).setFormat(cfNumber);
    int changes = 0;
    QObject* sender = nullptr;
    grid.OnUserChanged = [&](QObject* s) {
        ++changes;
        sender = s;
    };
    auto* editor = edit(1, 1);
    // "007" is written back as "7" when the cell is left. Tab moves on to column 2 and reopens the
    // editor there, at that cell's rectangle, and OnUserChanged fires once with the editor as
    // sender.
    QTest::keyClicks(editor, "007");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(grid.Cells(1, 1), "7");
    EXPECT_EQ(grid.Col(), 2); // Tab went on to the next cell, with the editor
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.InplaceEditor()->geometry(), grid.CellRect(2, 1));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, editor);

    grid.setCells(1, 2, "5");
    editor = edit(1, 2);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "abc");
    // The cell takes the typed text while the editor is still open. The invalid "5abc" is only
    // rejected when leaving, where Up puts back "5"; that still counts as a change.
    EXPECT_EQ(grid.Cells(1, 2), "5abc");
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(grid.Cells(1, 2), "5");
    EXPECT_EQ(changes, 2); // fired also when the text was put back

    grid.setCells(1, 3, "");
    editor = edit(1, 3);
    // The expected "1,5" shows that the decimal separator in use is a comma and that a trailing
    // zero is dropped.
    QTest::keyClicks(editor, "1,50");
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(grid.Cells(1, 3), "1,5");
}

TEST_F(EditorTest, DateColumnTakesTodayByLetterAndRestoresBadDates)
{
    column(1).setFormat(cfDate);
    // Outlives the grid, which keeps it.
    static const platform::FixedClock clock(QDate(2026, 3, 9));
    grid.setClock(&clock);
    const QString today = QDate(2026, 3, 9).toString(platform::regional().shortDateFormat);
    // Every one of these letters, typed alone into an empty date cell, becomes the fixed clock's
    // date in the regional short format.
    for (const char* letter : {"h", "n", "T", "j", "d"}) {
        grid.setCells(1, 1, "");
        auto* editor = edit(1, 1);
        QTest::keyClicks(editor, letter);
        QTest::keyClick(editor, Qt::Key_Down);
        EXPECT_EQ(grid.Cells(1, 1), today) << letter;
    }
    grid.setCells(1, 2, "01.02.2024");
    auto* editor = edit(1, 2);
    editor->selectAll();
    // 31 February does not exist, so on leaving the cell keeps its earlier text unchanged, even if
    // that text is not in the regional format.
    QTest::keyClicks(editor, "31.02.2024");
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(grid.Cells(1, 2), "01.02.2024"); // as it was, not reformatted

    grid.setCells(1, 3, "");
    editor = edit(1, 3);
    // A two-digit year is read as 2024, giving 3 April 2024.
    QTest::keyClicks(editor, "3.4.24");
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(grid.Cells(1, 3), QDate(2024, 4, 3).toString(platform::regional().shortDateFormat));

    // A day and month alone are in the grid's year.
    grid.setCells(1, 4, "");
    editor = edit(1, 4);
    // The year comes from the clock given to the grid, 2026, not from the system date.
    QTest::keyClicks(editor, "24.12.");
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(grid.Cells(1, 4), QDate(2026, 12, 24).toString(platform::regional().shortDateFormat));
}

TEST_F(EditorTest, LeavingAnUnchangedCellFiresNothing)
{
    int changes = 0;
    grid.OnUserChanged = [&](QObject*) { ++changes; };
    auto* editor = edit(1, 1);
    // Down moves the current row from 1 to 2; with the text untouched, OnUserChanged stays silent.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(EditorTest, EllipsisButtonByMouseAndCtrlEnter)
{
    column(1).setButtonStyle(cbsEllipsis);
    int clicks = 0;
    grid.OnEditButtonClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &grid);
        ++clicks;
    };
    grid.setCells(1, 1, "text");
    auto* editor = edit(1, 1);
    // Ctrl+Return fires OnEditButtonClick with the grid as sender and leaves the text alone.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(editor->text(), "text");
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
    EXPECT_EQ(clicks, 2);
    // A click at x = 3, in the text area away from the button, fires nothing.
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, editor->height() / 2));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EditorTest, MaxLengthLimitsTheText)
{
    column(1).setMaxLength(3);
    auto* editor = edit(1, 1);
    QTest::keyClicks(editor, "abcdef");
    EXPECT_EQ(grid.Cells(1, 1), "abc");
    // Column 2 was never given a maximum length.
    editor = edit(2, 1); // 0: no limit
    QTest::keyClicks(editor, "abcdef");
    EXPECT_EQ(grid.Cells(2, 1), "abcdef");
}

TEST_F(EditorTest, EditMaskFromColumnAndEvent)
{
    column(1).setEditMask("99");
    auto* editor = edit(1, 1);
    EXPECT_EQ(editor->inputMask(), "99");
    // The handler is assigned after column 1's editor opened, so it only applies to later opens;
    // it sets a mask only for column 2 and leaves other columns' values as they are.
    grid.OnGetEditMask = [](QObject*, int ACol, int, QString& value) {
        if (ACol == 2)
            value = "AA";
    };
    editor = edit(2, 1);
    EXPECT_EQ(editor->inputMask(), "AA");
}

TEST_F(EditorTest, ListHeightFollowsDropDownRows)
{
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many.append(QStringLiteral("Eintrag %1").arg(i));
    column(1).setPickList(many);
    column(2).setPickList({"x", "y", "z"});

    auto* editor = edit(1, 1);
    editor->DropDown();
    ASSERT_TRUE(editor->ListVisible());
    TPopupListbox* list = editor->PickList();
    // Twenty entries are capped at seven visible rows plus 4 pixels: with an item height of 16
    // that is 7 * 16 + 4 = 116. Three entries give 3 rows, so the cap only bites for long lists.
    // The list opens directly below the editor, aligned with its left edge.
    EXPECT_EQ(list->height(), list->ItemHeight() * 7 + 4);
    EXPECT_EQ(list->frameGeometry().top(), editor->mapToGlobal(QPoint(0, editor->height())).y());
    EXPECT_EQ(list->frameGeometry().left(), editor->mapToGlobal(QPoint(0, 0)).x());
    editor->CloseUp(false);

    editor = edit(2, 1);
    editor->DropDown();
    EXPECT_EQ(editor->PickList()->height(), editor->PickList()->ItemHeight() * 3 + 4);
    editor->CloseUp(false);
    EXPECT_FALSE(editor->PickList()->isVisible());
}

TEST_F(EditorTest, ListOpensAboveNearTheBottomOfTheScreen)
{
    const int screenHeight = grid.screen()->geometry().height();
    // With the grid 140 pixels above the screen bottom, seven rows of list cannot fit below the
    // last row.
    grid.move(grid.x(), screenHeight - 140); // the last row ends close to the screen bottom
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many.append(QString::number(i));
    column(1).setPickList(many);
    auto* editor = edit(1, grid.RowCount() - 1);
    editor->DropDown();
    TPopupListbox* list = editor->PickList();
    // frameGeometry().bottom() is the last pixel row, hence the + 1. The list ends exactly at the
    // editor's top, so it opened above.
    EXPECT_EQ(list->frameGeometry().bottom() + 1, editor->mapToGlobal(QPoint(0, 0)).y()) << "screen height " << screenHeight;
    editor->CloseUp(false);
}

TEST_F(EditorTest, AltDownOpensEnterAcceptsAndTypingSearches)
{
    column(1).setPickList({"alpha", "abend", "abc", "beta", "Bogen"});
    auto* editor = edit(1, 1);
    QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    TPopupListbox* list = editor->PickList();
    qint64 now = 10000;
    // Replacing the list's time source lets the test set the pauses between keys exactly.
    list->TickCount = [&] { return now; };

    // "ab" stops at "abend", the first entry in list order, not at "abc".
    QTest::keyClicks(editor, "ab"); // keys go to the open list
    EXPECT_EQ(list->currentItem()->text(), "abend");
    // 2500 ms since the last key is long enough to restart the search, so "b" begins a new match
    // instead of extending "ab". The 100 ms gap before "o" keeps "bo", which matches "Bogen"
    // regardless of case.
    now += 2500; // a pause: the search starts again
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(list->currentItem()->text(), "beta");
    now += 100;
    QTest::keyClick(editor, Qt::Key_O);
    EXPECT_EQ(list->currentItem()->text(), "Bogen");
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(list->SearchText(), "");

    // Return takes the current entry into the cell, closes the list and marks the editor modified.
    // Escape after reopening closes without taking anything.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid.Cells(1, 1), "Bogen");
    EXPECT_TRUE(editor->Modified());

    QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid.Cells(1, 1), "Bogen");
}

TEST_F(EditorTest, ClickOnTheArrowOpensAndAReleaseOverTheListPicks)
{
    column(1).setPickList({"eins", "zwei", "drei"});
    auto* editor = edit(1, 1);
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
    ASSERT_TRUE(editor->ListVisible());
    TPopupListbox* list = editor->PickList();
    // The click point is the centre of the second entry in the viewport's coordinates, which is
    // where the list takes mouse input.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid.Cells(1, 1), "zwei");
}

TEST_F(EditorTest, DraggingFromTheArrowIntoTheListPicksTheEntryUnderTheRelease)
{
    column(1).setPickList({"eins", "zwei", "drei"});
    grid.setCells(1, 1, "eins");
    auto* editor = edit(1, 1);
    const QPoint arrow = editor->ButtonRect().center();
    // While the button is held, the toolkit sends every move and the release
    // to the editor that took the press, in the editor's coordinates.
    TPopupListbox* list = nullptr;
    auto entry = [&](int row) {
        // Maps an entry's centre from the list viewport to global coordinates and back into the
        // editor's, because the moves go to the editor.
        return editor->mapFromGlobal(list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center()));
    };

    QTest::mousePress(editor, Qt::LeftButton, {}, arrow);
    ASSERT_TRUE(editor->ListVisible());
    list = editor->PickList();
    QTest::mouseMove(editor, entry(0));
    QTest::mouseMove(editor, entry(2));
    EXPECT_TRUE(editor->ListVisible());
    // Releasing over the third entry takes it into both the cell and the editor text.
    QTest::mouseRelease(editor, Qt::LeftButton, {}, entry(2));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid.Cells(1, 1), "drei");
    EXPECT_EQ(editor->text(), "drei");

    // Into the list and back out: released elsewhere, the list closes and nothing is taken.
    QTest::mousePress(editor, Qt::LeftButton, {}, arrow);
    ASSERT_TRUE(editor->ListVisible());
    QTest::mouseMove(editor, entry(1));
    QTest::mouseMove(editor, arrow);
    // Released over the arrow again, the earlier hover over "zwei" is discarded.
    QTest::mouseRelease(editor, Qt::LeftButton, {}, arrow);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid.Cells(1, 1), "drei");
}

TEST_F(EditorTest, ADoubleClickOnTheButtonActsOnce)
{
    column(1).setButtonStyle(cbsEllipsis);
    column(2).setPickList({"eins", "zwei"});
    int clicks = 0;
    grid.OnEditButtonClick = [&](QObject*) { ++clicks; };

    auto* editor = edit(1, 1);
    // The double-click event that follows the first press must not fire a second button click, so
    // clicks stays at 1 and the cell stays empty.
    doubleClick(editor, editor->ButtonRect().center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid.Cells(1, 1), "");

    editor = edit(2, 1);
    doubleClick(editor, editor->ButtonRect().center());
    EXPECT_TRUE(editor->ListVisible()); // opened by the first click, not closed by the second
    EXPECT_EQ(grid.Cells(2, 1), "");
    // clicks is still 1 from the ellipsis column: a pick-list button does not fire
    // OnEditButtonClick.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EditorTest, RowKeysInTheEditorShowTheNewCurrentRow)
{
    grid.setFullGridOptions({dgoInsertRow, dgoDeleteRow});
    grid.setCells(1, 1, "two");
    grid.setCells(1, 2, "three");
    auto* editor = edit(1, 1);

    // Ctrl+Insert inserts a row at the current one, so the row stays 1, the editor empties and
    // "two" moves to row 2.
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(editor->text(), "");
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(grid.Cells(1, 1), "x");
    EXPECT_EQ(grid.Cells(1, 2), "two");

    // Ctrl+Delete removes row 1, so "two" moves back up and the editor shows it, while "three"
    // stays in row 2.
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "two");
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Y);
    EXPECT_EQ(grid.Cells(1, 1), "twoy");
    EXPECT_EQ(grid.Cells(1, 2), "three");
}

TEST_F(EditorTest, TypingIntoTheGridStartsEditingWithThatCharacter)
{
    grid.setCells(1, 1, "old");
    grid.MoveTo(1, 1);
    // The first typed character replaces "old" and opens the editor; the rest go into it, giving
    // "ne".
    QTest::keyClicks(&grid, "ne");
    ASSERT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(1, 1), "ne");
    // Escape closes the editor and restores the text the cell had before editing started.
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(1, 1), "old");
}

TEST_F(EditorTest, EnterOpensAndClosesTheEditorAndSelectsWhenItAlwaysShows)
{
    grid.setCells(1, 1, "text");
    grid.MoveTo(1, 1);
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_TRUE(grid.EditorMode());
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid.EditorMode());

    grid.setOptions(grid.Options() + goAlwaysShowEditor);
    grid.ShowEditor();
    auto* editor = grid.InplaceEditor();
    editor->deselect();
    // With goAlwaysShowEditor, Return keeps the editor open and selects all its text; a second
    // Return only clears the selection.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(editor->selectedText(), "text");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(grid.Cells(1, 1), "text");
}

TEST_F(EditorTest, TheEditorStaysOverItsCell)
{
    grid.setRowCount(60);
    auto* editor = edit(1, 3);
    // Widening column 0 shifts column 1 to the right, and the editor must follow it.
    grid.setColWidths(0, 90);
    EXPECT_EQ(editor->geometry(), grid.CellRect(1, 3));
    grid.setTopRow(2);
    EXPECT_EQ(editor->geometry(), grid.CellRect(1, 3));
    // Sixty rows make scrolling possible; with row 40 at the top, row 3 is out of view.
    grid.setTopRow(40); // scrolled out of view: editing ends
    EXPECT_FALSE(grid.EditorMode());
}

TEST_F(EditorTest, AlwaysShowEditorFollowsTheFocus)
{
    QLineEdit other;
    other.show();
    grid.setOptions(grid.Options() + goAlwaysShowEditor);
    other.activateWindow();
    other.setFocus();
    // Focus and window activation arrive asynchronously, so QTRY_VERIFY polls until they hold.
    QTRY_VERIFY(other.hasFocus());
    grid.activateWindow();
    grid.setFocus();
    QTRY_VERIFY(grid.EditorMode());
}

TEST(EditorLifetime, DestroyingTheGridWithAnOpenChangedEditorIsSafe)
{
    // Uses its own heap grid instead of the fixture's so it can destroy the grid mid-edit with
    // reset(). It waits for activation so the typed keys reach the editor.
    auto grid = std::make_unique<TFullGrid>();
    grid->resize(300, 200);
    grid->show();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    grid->Columns()->Items(1)->setPickList({"a", "b"});
    grid->Columns()->Items(1)->setFormat(cfNumber);
    int changes = 0;
    grid->OnUserChanged = [&](QObject*) { ++changes; };
    grid->MoveTo(1, 1);
    grid->ShowEditor();
    auto* editor = qobject_cast<TFullGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, "12");
    editor->DropDown();
    // The grid is destroyed with "12" typed into a number column and the list open. No
    // OnUserChanged may fire during destruction, which would otherwise call into a grid being torn
    // down.
    grid.reset();
    EXPECT_EQ(changes, 0);
}

} // namespace
