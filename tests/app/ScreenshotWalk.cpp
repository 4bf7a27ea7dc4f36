// varnelo-screenshots: pictures of the five step windows, of step 4's save
// dialog with its file types, of the sheet view, and of the findings window
// with the sheet view after a finding's row was chosen, taken while the
// wizard is walked to a finished file. A program of its own, not a test:
// scripts/screenshots.sh runs it under a virtual X server with
// VARNELO_SCREENSHOT_DIR naming the folder for the pictures.

#include "WizardFixture.h"

#include "app/FindingsWindow.h"
#include "app/ToolkitTranslations.h"
#include "platform/WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

namespace wizard::testing {
namespace {

using Screenshots = WizardFixture;

// Waits until `window` is on the screen and everything queued for it
// (layout, painting) is done.
void settle(QWidget& window)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)) << window.windowTitle().toStdString();
    QCoreApplication::processEvents();
}

void shoot(QWidget& window, const QString& folder, const QString& name)
{
    settle(window);
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    ASSERT_TRUE(picture.save(QDir(folder).filePath(name))) << name.toStdString();
}

// What the screen shows inside `area`, windows of other windows included
// (an open list of a combo box is a window of its own).
void shootScreen(const QRect& area, const QString& folder, const QString& name)
{
    QCoreApplication::processEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    ASSERT_TRUE(picture.save(QDir(folder).filePath(name))) << name.toStdString();
}

// Step 4's real save dialog, shown with its list of file types open, then
// cancelled.
void shootSaveDialog(QPushButton* saveAs, const QString& folderOfWorkbook, const QString& folder)
{
    platform::WidgetDialogs real;
    platform::setDialogs(&real);
    // As the program starts: German standard dialogs, opened in the
    // current folder, here the one holding the workbook.
    installGermanToolkitTexts();
    const QString before = QDir::currentPath();
    QDir::setCurrent(folderOfWorkbook);
    bool shot = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        settle(*dialog);
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            types->showPopup();
            QRect area = dialog->frameGeometry();
            if (QWidget* popup = QApplication::activePopupWidget()) {
                settle(*popup);
                area = area.united(popup->frameGeometry());
            }
            shootScreen(area.adjusted(-4, -4, 4, 4), folder, QStringLiteral("step4-save-dialog.png"));
            types->hidePopup();
            shot = true;
        }
        dialog->reject();
    });
    poll.start();
    QTest::mouseClick(saveAs, Qt::LeftButton);
    QDir::setCurrent(before);
    platform::setDialogs(nullptr);
    ASSERT_TRUE(shot) << "the save dialog is not the toolkit's own, so its type list cannot be opened";
}

TEST_F(Screenshots, WalkTheWizard)
{
    const QString folder = qEnvironmentVariable("VARNELO_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "VARNELO_SCREENSHOT_DIR must name the folder for the pictures";
    ASSERT_TRUE(QDir().mkpath(folder));

    wizard->start();
    shoot(form1(), folder, QStringLiteral("step1.png"));
    click(form1().Button2);
    openWorkbook(tenderWorkbook());
    shoot(form2(), folder, QStringLiteral("step2.png"));
    ASSERT_NE(sheetView->view(), nullptr);
    shoot(*sheetView->view(), folder, QStringLiteral("sheetview.png"));
    toStep3();
    enterTender();
    waitForCheck();
    shoot(form3(), folder, QStringLiteral("step3.png"));
    toStep4();
    shootSaveDialog(form4().Button1, dir.path(), folder);
    platform::setDialogs(&dialogs);
    dialogs.filterAnswers.push_back(QStringLiteral("GAEB DA XML (*.x83)"));
    chooseOutput(path(QStringLiteral("angebot")));
    shoot(form4(), folder, QStringLiteral("step4.png"));
    toStep5();
    shoot(form5(), folder, QStringLiteral("step5.png"));
    click(form5().Button1);
    shoot(form5(), folder, QStringLiteral("step5-fertig.png"));

    // The tender's unit "Stück" in sheet row 10 does not fit its field.
    FindingsWindow& findings = *form5().findingsWindow();
    ASSERT_TRUE(findings.isVisible()) << "the run found nothing";
    shoot(findings, folder, QStringLiteral("findings.png"));
    QTableWidget& list = *findings.ListView1;
    int unitRow = -1;
    for (int row = 0; row < list.rowCount() && unitRow < 0; ++row) {
        if (list.item(row, FindingsWindow::ColumnRow)->text() == QStringLiteral("10"))
            unitRow = row;
    }
    ASSERT_GE(unitRow, 0);
    const QPoint centre = list.visualItemRect(list.item(unitRow, FindingsWindow::ColumnText)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    shoot(*sheetView->view(), folder, QStringLiteral("sheetview-jump.png"));
    shootScreen(QGuiApplication::primaryScreen()->geometry(), folder, QStringLiteral("screen-after-jump.png"));
}

} // namespace
} // namespace wizard::testing
