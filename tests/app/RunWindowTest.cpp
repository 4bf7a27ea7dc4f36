// Step 5 on its own: the waiting state, the close refusal while rows are
// walked, and the ways out of the program.

#include "WizardFixture.h"

#include "excel/Session.h"
#include "grid/FullGrid.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include <QLineEdit>
#include <QPushButton>
#include <optional>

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
    EXPECT_FALSE(session().runActive());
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

// Between "&Datei erstellen" and the first row the sheet is exported and
// checked, which takes a moment on a large sheet: the wait cursor and
// "Tabelle wird vorbereitet …" show that the run has begun.
TEST_F(RunWindow, PreparingTheTableIsShownUntilTheFirstRow)
{
    walkToStep5(tenderWorkbook(), path(QStringLiteral("anfrage.d83")));
    std::optional<QString> label;
    std::optional<Qt::CursorShape> cursor;
    bool rowsShown = true;
    bool fits = false;
    QTimer::singleShot(0, [&] {
        label = form5().Label1->text();
        if (const QCursor* shown = QGuiApplication::overrideCursor())
            cursor = shown->shape();
        rowsShown = form5().Label2->isVisibleTo(&form5());
        fits = form5().Label1->fontMetrics().horizontalAdvance(form5().Label1->text()) <= form5().Label1->width();
    });
    click(form5().Button1);
    EXPECT_EQ(label, QStringLiteral("Tabelle wird vorbereitet …"));
    EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_FALSE(rowsShown);
    EXPECT_TRUE(fits);
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A run that ends before its rows (here: the spreadsheet is gone, so the
// export fails) leaves the window waiting again, with the normal cursor.
TEST_F(RunWindow, ARunEndingBeforeItsRowsWaitsAgain)
{
    walkToStep5(tenderWorkbook(), path(QStringLiteral("anfrage.d83")));
    spreadsheet().excel_app.reset();
    click(form5().Button1);
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("Warte auf Anwender.."));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form5().busyCursor());
}

// The walk services the event queue after every row, but the queue is
// worked off at most once per pause of 50 ms, by the pump's own time.
TEST_F(RunWindow, RowsServiceTheEventQueueAtMostOncePerPause)
{
    platform::EventPump& pump = form5().eventPump();
    EXPECT_EQ(pump.interval(), std::chrono::milliseconds(50));
    std::chrono::milliseconds now(1000);
    pump.setTimeSource([&now] { return now; });
    int handled = 0;
    const auto postEvent = [&] { QTimer::singleShot(0, &form5(), [&handled] { ++handled; }); };
    conversion::RunFrontEnd& frontEnd = form5();

    postEvent();
    frontEnd.serviceEvents();
    EXPECT_EQ(handled, 1); // the first servicing works the queue off
    postEvent();
    now += std::chrono::milliseconds(49);
    frontEnd.serviceEvents();
    EXPECT_EQ(handled, 1); // within the pause: left waiting
    now += std::chrono::milliseconds(1);
    frontEnd.serviceEvents();
    EXPECT_EQ(handled, 2);
    pump.setTimeSource({});
}

TEST_F(RunWindow, CloseIsRefusedWhileTheRowsAreWalked)
{
    form5().show();
    session().setRunActive(true);
    EXPECT_FALSE(form5().close());
    EXPECT_TRUE(form5().isVisible());
    EXPECT_EQ(endRequests, 0);

    session().setRunActive(false);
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
    spreadsheet().excel_app = excel::Registry::start(excel::kProgId);
    form5().show();
    dialogs.confirmAnswers.push_back(true);
    click(form5().Button2);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Excel schliessen?")});
    EXPECT_FALSE(excel::Registry::IsObjectActive(excel::kProgId));
    EXPECT_EQ(spreadsheet().excel_app, nullptr);
    EXPECT_EQ(endRequests, 1);
}

TEST_F(RunWindow, ClosingTheWindowClosesTheChosenFile)
{
    const QString output = path(QStringLiteral("offen.d83"));
    session().openOutput(output);
    form4().Edit1->setText(output);
    form5().show();
    EXPECT_TRUE(form5().close());
    EXPECT_FALSE(session().isOutputOpen());
    EXPECT_EQ(endRequests, 1);
}

} // namespace
} // namespace wizard::testing
