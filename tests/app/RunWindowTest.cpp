// Step 5 on its own: the waiting state, the close refusal while rows are
// walked, and the ways out of the program.

#include "WizardFixture.h"

#include "d83/RunState.h"
#include "excel/Session.h"
#include "grid/FullGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wizard::testing {
namespace {

using RunWindow = WizardFixture;

TEST_F(RunWindow, WaitsForTheUserAfterCreation)
{
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("Warte auf Anwender.."));
    EXPECT_EQ(form5().Label1->width(), 150);
    EXPECT_FALSE(form5().Label2->isVisibleTo(&form5()));
    EXPECT_FALSE(form5().Label3->isVisibleTo(&form5()));
    EXPECT_TRUE(form5().Button1->isEnabled());
    EXPECT_TRUE(form5().Button2->isEnabled());
    EXPECT_FALSE(d83::runState().run_active);
}

TEST_F(RunWindow, ProgressDisplayDuringAndAfterTheWalk)
{
    conversion::RunFrontEnd& frontEnd = form5();
    frontEnd.walkStarted();
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("Bearbeite Zeile"));
    EXPECT_EQ(form5().Label1->width(), 95);
    EXPECT_TRUE(form5().Label2->isVisibleTo(&form5()));
    EXPECT_TRUE(form5().Label3->isVisibleTo(&form5()));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    frontEnd.showRow(17);
    EXPECT_EQ(form5().Label2->text(), QStringLiteral("17"));

    frontEnd.walkFinished();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    EXPECT_EQ(form5().Label1->geometry().left(), 160);
    EXPECT_EQ(form5().Label1->width(), 60);
    EXPECT_TRUE(form5().Label1->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(form5().Label2->isVisibleTo(&form5()));
    EXPECT_FALSE(form5().Button1->isEnabled());
    EXPECT_TRUE(form5().Button2->isEnabled());
}

TEST_F(RunWindow, CloseIsRefusedWhileTheRowsAreWalked)
{
    form5().show();
    d83::runState().run_active = true;
    EXPECT_FALSE(form5().close());
    EXPECT_TRUE(form5().isVisible());
    EXPECT_EQ(endRequests, 0);

    d83::runState().run_active = false;
    EXPECT_TRUE(form5().close());
    EXPECT_EQ(endRequests, 1);
}

TEST_F(RunWindow, QuitWithoutSpreadsheetAsksNothing)
{
    form5().show();
    click(form5().Button2);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(endRequests, 1);
}

TEST_F(RunWindow, QuitWithYesEndsTheSpreadsheetToo)
{
    excel::session().excel_app = excel::Registry::start(excel::kProgId);
    form5().show();
    dialogs.confirmAnswers.push_back(true);
    click(form5().Button2);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Excel schliessen?")});
    EXPECT_FALSE(excel::Registry::IsObjectActive(excel::kProgId));
    EXPECT_EQ(excel::session().excel_app, nullptr);
    EXPECT_EQ(endRequests, 1);
}

TEST_F(RunWindow, ClosingTheWindowClosesTheChosenFile)
{
    const QString output = path(QStringLiteral("offen.d83"));
    d83::runState().d83_file.open(output);
    form4().Edit1->setText(output);
    form5().show();
    EXPECT_TRUE(form5().close());
    EXPECT_FALSE(d83::runState().d83_file.isOpen());
    EXPECT_EQ(endRequests, 1);
}

} // namespace
} // namespace wizard::testing
