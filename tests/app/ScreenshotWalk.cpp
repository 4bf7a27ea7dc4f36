// varnelo-screenshots: pictures of the five step windows and of the sheet
// view, taken while the wizard is walked to a finished file. A program of its
// own, not a test: scripts/screenshots.sh runs it under a virtual X server
// with VARNELO_SCREENSHOT_DIR naming the folder for the pictures.

#include "WizardFixture.h"

#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QtTest/QTest>

namespace wizard::testing {
namespace {

using Screenshots = WizardFixture;

void shoot(QWidget& window, const QString& folder, const QString& name)
{
    QTest::qWait(100);
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    ASSERT_TRUE(picture.save(QDir(folder).filePath(name))) << name.toStdString();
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
    chooseOutput(path(QStringLiteral("angebot.d83")));
    shoot(form4(), folder, QStringLiteral("step4.png"));
    toStep5();
    shoot(form5(), folder, QStringLiteral("step5.png"));
    click(form5().Button1);
    shoot(form5(), folder, QStringLiteral("step5-fertig.png"));
}

} // namespace
} // namespace wizard::testing
