// Every message box belongs to the step window that asked, whichever window
// is active at that moment, so that it opens in front of the wizard.

#include "WizardFixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace wizard::testing {
namespace {

class BoxParent : public WizardFixture {
protected:
    QWidget otherWindow;

    // Another window of the program (the sheet view, a dialog just closed)
    // is the active one.
    void activateOtherWindow()
    {
        otherWindow.show();
        otherWindow.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
    }

    // The last box shown had `step` as its parent.
    void expectLastBoxFrom(QWidget& step)
    {
        ASSERT_FALSE(dialogs.shown.empty()) << step.windowTitle().toStdString();
        EXPECT_EQ(dialogs.shown.back().parent.data(), &step)
            << step.windowTitle().toStdString() << ": " << dialogs.shown.back().text.toStdString();
    }
};

TEST_F(BoxParent, BoxesOfEveryStepBelongToTheirWindow)
{
    startAtStep2();
    const QString broken = path(QStringLiteral("kaputt.xlsx"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kein Arbeitsmappen-Paket");
    file.close();
    activateOtherWindow();
    openWorkbook(broken);
    expectLastBoxFrom(form2());

    openWorkbook(tenderWorkbook());
    toStep3();
    activateOtherWindow();
    form3().Button2->setEnabled(true); // the missing texts are the point here
    click(form3().Button2);
    expectLastBoxFrom(form3());
    // The check runs from a timer, not from a click.
    activateOtherWindow();
    form3().SpinEdit2->setValue(0);
    waitForCheck();
    expectLastBoxFrom(form3());

    enterTender();
    form3().SpinEdit2->setValue(8);
    waitForCheck();
    toStep4();
    // Right after the save dialog closes no window is active; the wizard,
    // kept in front since the sheet view showed, takes the box.
    otherWindow.hide();
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(form4().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    chooseOutput(path(QStringLiteral("fehlt/anfrage.d83")));
    ASSERT_FALSE(dialogs.fileParents.empty());
    EXPECT_EQ(dialogs.fileParents.back().data(), &form4());
    EXPECT_EQ(dialogs.shown.back().kind, platform::BoxKind::Error);
    expectLastBoxFrom(form4());

    chooseOutput(path(QStringLiteral("anfrage.d83")));
    toStep5();
    activateOtherWindow();
    click(form5().Button2);
    EXPECT_EQ(dialogs.shown.back().kind, platform::BoxKind::Confirm);
    expectLastBoxFrom(form5());
}

} // namespace
} // namespace wizard::testing
