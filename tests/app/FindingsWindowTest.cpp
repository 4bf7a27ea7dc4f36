// The findings window of step 5: what a run found, listed after "fertig",
// and the way from a finding to its row in the sheet view.

#include "WizardFixture.h"

#include "app/FindingsWindow.h"
#include "excel/Session.h"
#include "grid/FullGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest/QTest>

namespace wizard::testing {
namespace {

tender::Finding finding(tender::Severity severity, int sheetRow, int fileLine, const QString& recordType, const QString& text)
{
    tender::Finding f;
    f.severity = severity;
    f.sheetRow = sheetRow;
    f.fileLine = fileLine;
    f.recordType = recordType;
    f.text = text;
    return f;
}

// A run's findings as the run would report them: rows of the tender
// workbook, one without a row, one about a file line only.
tender::Findings handMadeFindings()
{
    return {
        finding(tender::Severity::Warning, 10, 11, QStringLiteral("21"),
                QStringLiteral("Die Einheit \"Stück\" wurde auf \"Stüc\" gekürzt.")),
        finding(tender::Severity::Error, 12, 0, QString(), QStringLiteral("Die Ordnungszahl wiederholt sich.")),
        finding(tender::Severity::Warning, 0, 0, QString(), QStringLiteral("Die Datei folgt dem klassischen Aufbau.")),
        finding(tender::Severity::Error, 0, 19, QStringLiteral("99"), QStringLiteral("Satz 99 fehlt.")),
    };
}

// Whether `window` is the active window within a second; activation
// arrives through the event queue.
bool becomesActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 1000);
}

class FindingsList : public WizardFixture {
protected:
    FindingsWindow& window() { return *form5().findingsWindow(); }
    QTableWidget& list() { return *window().ListView1; }
    QString cell(int row, int column) { return list().item(row, column) ? list().item(row, column)->text() : QStringLiteral("<none>"); }

    // Step 5 after a finished run that found `findings`, with the tender's
    // workbook open and shown in the sheet view.
    void finishedRunWith(const tender::Findings& findings)
    {
        startAtStep2();
        openWorkbook(tenderWorkbook());
        ASSERT_NE(sheetView->view(), nullptr);
        ASSERT_TRUE(sheetView->view()->isVisible());
        form5().move(form5().screen()->availableGeometry().topLeft());
        form5().show();
        conversion::RunFrontEnd& frontEnd = form5();
        frontEnd.walkStarted();
        frontEnd.walkFinished();
        frontEnd.showFindings(findings);
    }

    void doubleClickListRow(int row)
    {
        list().scrollToItem(list().item(row, FindingsWindow::ColumnText));
        const QPoint centre = list().visualItemRect(list().item(row, FindingsWindow::ColumnText)).center();
        // A double-click is a press and release followed by a double-click event.
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, centre);
    }
};

TEST_F(FindingsList, ShowsEveryFindingAfterFertig)
{
    finishedRunWith(handMadeFindings());

    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Varnelo - Hinweise zur Angebotsaufforderung"));
    EXPECT_EQ(window().font(), form5().font());
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    EXPECT_EQ(window().Label1->text(),
              QStringLiteral("Beim Erstellen der Angebotsaufforderung ist Folgendes aufgefallen: 2 Fehler, 2 Warnungen."));

    ASSERT_EQ(list().columnCount(), 3);
    EXPECT_EQ(list().horizontalHeaderItem(0)->text(), QStringLiteral("Zeile"));
    EXPECT_EQ(list().horizontalHeaderItem(1)->text(), QStringLiteral("Satz"));
    EXPECT_EQ(list().horizontalHeaderItem(2)->text(), QStringLiteral("Hinweis"));
    EXPECT_EQ(list().editTriggers(), QAbstractItemView::NoEditTriggers);

    const QStringList expected[] = {
        {QStringLiteral("10"), QStringLiteral("21 (Dateizeile 11)"),
         QStringLiteral("Warnung: Die Einheit \"Stück\" wurde auf \"Stüc\" gekürzt.")},
        {QStringLiteral("12"), QString(), QStringLiteral("Fehler: Die Ordnungszahl wiederholt sich.")},
        {QString(), QString(), QStringLiteral("Warnung: Die Datei folgt dem klassischen Aufbau.")},
        {QString(), QStringLiteral("99 (Dateizeile 19)"), QStringLiteral("Fehler: Satz 99 fehlt.")},
    };
    ASSERT_EQ(list().rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(cell(row, column), expected[row][column]);
    }
    // Errors stand out in maroon in every cell; warnings keep the list's text colour.
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(list().item(1, column)->foreground().color(), QColor(0x80, 0, 0));
        EXPECT_EQ(list().item(3, column)->foreground().color(), QColor(0x80, 0, 0));
        EXPECT_EQ(list().item(0, column)->foreground().style(), Qt::NoBrush);
    }
    // Below the step-5 window, which keeps showing "fertig".
    EXPECT_FALSE(window().frameGeometry().intersects(form5().frameGeometry()));
    EXPECT_GT(window().y(), form5().y());
}

TEST_F(FindingsList, DoubleClickShowsTheRowInTheSheetView)
{
    finishedRunWith(handMadeFindings());
    excel::SheetView& view = *sheetView->view();
    TFullGrid& grid = *view.grid();
    ASSERT_EQ(grid.Row(), 8);
    // The wizard keeps the activation until a finding is chosen.
    window().activateWindow();
    EXPECT_TRUE(becomesActive(&window()));

    doubleClickListRow(1);
    EXPECT_EQ(grid.Row(), 12);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Cells(1, 12), QStringLiteral("02.01.0010"));
    EXPECT_TRUE(becomesActive(&view));
    EXPECT_TRUE(window().isVisible());

    // A finding without a sheet row has nowhere to go: no row is chosen, and
    // with the event queue worked off the list is still the active window.
    window().activateWindow();
    EXPECT_TRUE(becomesActive(&window()));
    QSignalSpy chosen(&window(), &FindingsWindow::sheetRowChosen);
    doubleClickListRow(2);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(grid.Row(), 12);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window());

    doubleClickListRow(0);
    EXPECT_EQ(grid.Row(), 10);
}

TEST_F(FindingsList, EnterOnAFindingShowsItsRow)
{
    finishedRunWith(handMadeFindings());
    TFullGrid& grid = *sheetView->view()->grid();
    ASSERT_EQ(grid.Row(), 8);
    const struct {
        int listRow;
        Qt::Key key;
        int sheetRow;
    } presses[] = {
        {1, Qt::Key_Return, 12},
        {0, Qt::Key_Enter, 10},
        // A finding without a sheet row has nowhere to go.
        {2, Qt::Key_Return, 10},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.listRow);
        list().setCurrentCell(press.listRow, FindingsWindow::ColumnText);
        QTest::keyClick(&list(), press.key);
        EXPECT_EQ(grid.Row(), press.sheetRow);
        EXPECT_TRUE(window().isVisible());
    }
}

// The window's place on a 2560x1440 screen at a scale of 2 (a work area of
// 1280x720): inside the area and never over step 5's buttons, wherever
// the wizard stands; clear of the wizard where the area leaves room.
TEST(FindingsPlace, InsideTheAreaAndBesideTheButtons)
{
    const QRect area(0, 0, 1280, 720);
    // The findings window and step 5 with a frame of 2 pixels and a title bar of 24.
    const QSize outer(604, 346);
    const QSize owner(396, 229);
    const QRect buttonsInOwner(QPoint(2 + 72, 24 + 144), QPoint(2 + 316, 24 + 169));
    const struct {
        QPoint ownerAt;
        bool roomBeside;
    } cases[] = {
        {{442, 123}, true},  // where step 4 stood, centred
        {{442, 400}, true},  // moved down: above
        {{442, 245}, false}, // centred on the screen
        {{884, 491}, true},  // bottom right corner: left or above
        {{0, 0}, true},      // top left corner
        {{0, 491}, true},    {{300, 300}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ownerAt.x()) + "," + std::to_string(c.ownerAt.y()));
        const QRect ownerFrame(c.ownerAt, owner);
        const QRect keep = buttonsInOwner.translated(c.ownerAt);
        const QRect placed(placeBesideWindow(area, ownerFrame, keep, outer), outer);
        EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
        EXPECT_FALSE(placed.intersects(keep)) << placed.x() << "," << placed.y();
        if (c.roomBeside) {
            EXPECT_FALSE(placed.intersects(ownerFrame)) << placed.x() << "," << placed.y();
        }
    }
    // Larger than the area: the title bar stays reachable.
    EXPECT_EQ(placeBesideWindow(QRect(10, 20, 500, 300), QRect(100, 100, 200, 100), QRect(), outer), QPoint(10, 20));
}

TEST_F(FindingsList, ClosingLeavesStep5AsItWas)
{
    finishedRunWith(handMadeFindings());
    click(window().Button1);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(endRequests, 0);
    EXPECT_TRUE(form5().isVisible());
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    EXPECT_FALSE(form5().Button1->isEnabled());
    ASSERT_TRUE(form5().Button2->isEnabled());

    click(form5().Button2);
    EXPECT_EQ(endRequests, 1);
}

// Once the wizard stays in front of other programs, so does the list.
TEST_F(FindingsList, StaysInFrontWithTheWizard)
{
    form1().Wenn_inaktiv();
    finishedRunWith(handMadeFindings());
    ASSERT_TRUE(window().isVisible());
    EXPECT_TRUE(window().windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(FindingsList, NoWindowWithoutFindings)
{
    finishedRunWith({});
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(form5().isVisible());
}

// The whole wizard: the tender's unit "Stück" in sheet row 10 is cut to
// four characters, which the run reports after "fertig".
TEST_F(FindingsList, TheRunsFindingsAfterTheWholeWizard)
{
    walkToStep5(tenderWorkbook(), path(QStringLiteral("angebot.d83")));
    click(form5().Button1);
    ASSERT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    ASSERT_TRUE(window().isVisible());
    ASSERT_EQ(list().rowCount(), int(form5().run().findings().size()));
    int unitRow = -1;
    for (int row = 0; row < list().rowCount(); ++row) {
        if (cell(row, FindingsWindow::ColumnText).contains(QStringLiteral("„Stück“")))
            unitRow = row;
    }
    ASSERT_GE(unitRow, 0);
    EXPECT_EQ(cell(unitRow, FindingsWindow::ColumnRow), QStringLiteral("10"));
    EXPECT_EQ(cell(unitRow, FindingsWindow::ColumnRecord), QStringLiteral("21 (Dateizeile 11)"));

    TFullGrid& grid = *sheetView->view()->grid();
    EXPECT_NE(grid.Row(), 10);
    doubleClickListRow(unitRow);
    EXPECT_EQ(grid.Row(), 10);
    EXPECT_TRUE(becomesActive(sheetView->view()));
    EXPECT_TRUE(sheetView->view()->isVisible());

    // The request file is the one the tender gives, findings or not.
    expectSameRecords(readFile(path(QStringLiteral("angebot.d83"))), expectedTenderFile());
}

TEST_F(FindingsList, NoWindowAfterARunWithoutFindings)
{
    // The tender with one group level, which every group opens, and a
    // unit that fits.
    std::vector<SheetRow> rows = tenderRows();
    rows[7].a = QStringLiteral("01.0010");
    rows[9].a = QStringLiteral("01.0020");
    rows[9].d = QStringLiteral("Stk");
    rows[11].a = QStringLiteral("02.0010");
    walkToStep5(tenderWorkbook(rows), path(QStringLiteral("angebot.d83")));
    click(form5().Button1);
    ASSERT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    ASSERT_TRUE(form5().run().findings().empty()) << form5().run().findings().front().text.toStdString();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(visibleStep(), &form5());
}

TEST(FindingsSummary, CountsErrorsAndWarnings)
{
    const tender::Finding error = finding(tender::Severity::Error, 1, 0, QString(), QStringLiteral("x"));
    const tender::Finding warning = finding(tender::Severity::Warning, 1, 0, QString(), QStringLiteral("y"));
    EXPECT_TRUE(FindingsWindow::summaryText({error}).endsWith(QStringLiteral(": 1 Fehler, 0 Warnungen.")));
    EXPECT_TRUE(FindingsWindow::summaryText({warning, warning, error}).endsWith(QStringLiteral(": 1 Fehler, 2 Warnungen.")));
    EXPECT_TRUE(FindingsWindow::summaryText({warning}).endsWith(QStringLiteral(": 0 Fehler, 1 Warnung.")));
    // Counts group their thousands, whatever the regional settings.
    tender::Findings many(19978, warning);
    many.insert(many.end(), 1234, error);
    EXPECT_TRUE(FindingsWindow::summaryText(many).endsWith(QStringLiteral(": 1.234 Fehler, 19.978 Warnungen.")))
        << FindingsWindow::summaryText(many).toStdString();
}

} // namespace
} // namespace wizard::testing
