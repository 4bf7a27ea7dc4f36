// The sheet view: the workbook the host holds, as the user sees it while
// choosing the row of the first position.

#include "WizardFixture.h"

#include "excel/Session.h"
#include "grid/FullGrid.h"

#include <QPushButton>

namespace wizard::testing {
namespace {

using SheetViewWindow = WizardFixture;

TEST_F(SheetViewWindow, ShowsTheActiveSheetMaximisedWithA8Current)
{
    EXPECT_EQ(sheetView->view(), nullptr);
    startAtStep2();
    openWorkbook(tenderWorkbook());

    excel::SheetView* view = sheetView->view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isMaximized());
    EXPECT_TRUE(view->windowTitle().contains(QStringLiteral("LV")));
    TFullGrid& grid = *view->grid();
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_FALSE(grid.Options().contains(goEditing));
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("A"));
    EXPECT_EQ(grid.Cells(4, 0), QStringLiteral("D"));
    EXPECT_EQ(grid.Cells(0, 8), QStringLiteral("8"));
    EXPECT_EQ(grid.Cells(1, 8), QStringLiteral("01.02.0010"));
    EXPECT_EQ(grid.Cells(3, 8), QStringLiteral("12,5"));
    EXPECT_EQ(grid.Cells(2, 13).left(13), QStringLiteral("Zementestrich"));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 8);
    EXPECT_FALSE(grid.ClickSorting()); // the rows keep the sheet's order
    // The sheet view stands for another program: the wizard stays in front of it.
    EXPECT_EQ(visibleStep(), &form2());
    EXPECT_TRUE(form1().isTopmost());
    EXPECT_TRUE(form2().windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(SheetViewWindow, HiddenWhenTheSpreadsheetQuits)
{
    startAtStep2();
    openWorkbook(tenderWorkbook());
    ASSERT_NE(sheetView->view(), nullptr);
    dialogs.confirmAnswers.push_back(true);
    click(form2().Button1);
    EXPECT_FALSE(sheetView->view()->isVisible());
}

TEST(SheetViewLetters, ColumnLetters)
{
    EXPECT_EQ(excel::SheetView::columnLetters(0), QString());
    EXPECT_EQ(excel::SheetView::columnLetters(1), QStringLiteral("A"));
    EXPECT_EQ(excel::SheetView::columnLetters(26), QStringLiteral("Z"));
    EXPECT_EQ(excel::SheetView::columnLetters(27), QStringLiteral("AA"));
    EXPECT_EQ(excel::SheetView::columnLetters(702), QStringLiteral("ZZ"));
    EXPECT_EQ(excel::SheetView::columnLetters(703), QStringLiteral("AAA"));
}

} // namespace
} // namespace wizard::testing
