// Step 2: choosing the workbook and the open sequence on the spreadsheet
// host; "&Zurück" with its question.

#include "WizardFixture.h"

#include "excel/Session.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace wizard::testing {
namespace {

using WorkbookStep = WizardFixture;

// Opens the tender workbook through the dialog and checks the session that results: the path,
// sheet "LV", 13 used rows, a visible and maximized engine with alerts on, and focus on Weiter.
TEST_F(WorkbookStep, OpenSequenceHoldsSheetAndEnablesWeiter)
{
    startAtStep2();
    const QString workbook = tenderWorkbook();
    openWorkbook(workbook);

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    // value(0) returns an empty string when no filter was recorded, so this fails instead of
    // reading out of range.
    EXPECT_TRUE(dialogs.preselectedFilters.value(0).startsWith(QStringLiteral("Arbeitsmappen und GAEB-Dateien (")));
    // On failure it prints the texts of the boxes that were shown, joined by '|'.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const excel::Session& opened = spreadsheet();
    EXPECT_EQ(form2().Edit1->text(), workbook);
    EXPECT_EQ(opened.workbook_path, workbook);
    EXPECT_EQ(opened.sheet_name, QStringLiteral("LV"));
    ASSERT_NE(opened.excel_sheet, nullptr);
    ASSERT_NE(opened.excel_app, nullptr);
    EXPECT_EQ(opened.used_rows, 13);
    EXPECT_TRUE(opened.excel_app->Visible());
    EXPECT_EQ(opened.excel_app->WindowState(), excel::xlMaximized);
    EXPECT_EQ(opened.excel_app->DisplayAlerts(), true);
    EXPECT_TRUE(form2().Button2->isEnabled());
    EXPECT_EQ(form2().focusWidget(), form2().Button2);
}

// The window is serviced while the workbook opens, under the wait cursor;
// the cursor is back to normal once the workbook is open or refused.
TEST_F(WorkbookStep, OpeningShowsTheWaitCursorUntilItEnds)
{
    startAtStep2();
    const QString broken = path(QStringLiteral("kaputt.xlsx"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("das ist keine Arbeitsmappe");
    file.close();
    // One good workbook and one unreadable workbook, so both the success path and the refusal path
    // must restore the cursor.
    for (const QString& workbook : {tenderWorkbook(), broken}) {
        std::optional<Qt::CursorShape> whileOpening;
        // A zero-timeout single shot only runs when the event loop is serviced, which happens
        // during the open, so it samples the override cursor at that moment.
        QTimer::singleShot(0, [&] {
            if (const QCursor* cursor = QGuiApplication::overrideCursor())
                whileOpening = cursor->shape();
        });
        openWorkbook(workbook);
        EXPECT_EQ(whileOpening, Qt::WaitCursor) << workbook.toStdString();
        // Null means the override cursor stack is empty again.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << workbook.toStdString();
    }
}

TEST_F(WorkbookStep, CancelledDialogDoesNothing)
{
    startAtStep2();
    // A path typed by hand while the dialog is cancelled must neither enable Weiter nor start an
    // engine.
    form2().Edit1->setText(tenderWorkbook()); // typed by hand
    dialogs.fileAnswers.push_back(std::nullopt);
    click(form2().Button3);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(form2().Button2->isEnabled());
    EXPECT_EQ(spreadsheet().excel_app, nullptr);
    EXPECT_FALSE(excel::Registry::IsObjectActive(excel::kProgId));
}

TEST_F(WorkbookStep, UnreadableWorkbookIsReportedAndWeiterStaysDisabled)
{
    startAtStep2();
    const QString broken = path(QStringLiteral("kaputt.xlsx"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("das ist keine Arbeitsmappe");
    file.close();

    openWorkbook(broken);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Plain);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Starten von Excel\n\nESpreadsheetError : ")))
        << dialogs.shown[0].text.toStdString();
    EXPECT_FALSE(form2().Button2->isEnabled());
    // The file reads back unchanged, so the failed open wrote nothing to it.
    EXPECT_EQ(readFile(broken), QByteArray("das ist keine Arbeitsmappe"));
}

TEST_F(WorkbookStep, BackWithYesQuitsTheSpreadsheet)
{
    startAtStep2();
    openWorkbook(tenderWorkbook());
    // This queued answer is for the "Excel schliessen?" question that Button1 (Zurück) asks.
    dialogs.confirmAnswers.push_back(true);
    click(form2().Button1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Excel schliessen?")});
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Confirm);
    EXPECT_FALSE(excel::Registry::IsObjectActive(excel::kProgId));
    EXPECT_EQ(spreadsheet().excel_app, nullptr);
    EXPECT_EQ(visibleStep(), &form1());
    // "&Weiter" keeps its state.
    EXPECT_TRUE(form2().Button2->isEnabled());
}

TEST_F(WorkbookStep, BackWithNoKeepsTheSpreadsheetOpen)
{
    startAtStep2();
    openWorkbook(tenderWorkbook());
    dialogs.confirmAnswers.push_back(false);
    click(form2().Button1);
    EXPECT_TRUE(excel::Registry::IsObjectActive(excel::kProgId));
    // Answering no drops the session's engine handle but keeps the sheet, and leaves the engine
    // running.
    EXPECT_EQ(spreadsheet().excel_app, nullptr);
    EXPECT_NE(spreadsheet().excel_sheet, nullptr);
    EXPECT_EQ(visibleStep(), &form1());
}

TEST_F(WorkbookStep, BackWithoutSpreadsheetAsksNothing)
{
    // With no spreadsheet open, Zurück goes back without showing any box.
    startAtStep2();
    click(form2().Button1);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(visibleStep(), &form1());
}

} // namespace
} // namespace wizard::testing
