// The keyboard walk: each step shows with the focus on the button that goes
// on (or where the step's work starts while that is disabled), the focus
// frame is shown from the start, and Enter presses the focused button.

#include "WizardFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace wizard::testing {
namespace {

class EnterKey : public WizardFixture {
protected:
    // The window's focus is on `expected`, drawn as keyboard focus.
    static void expectVisibleFocus(QWidget& window, QWidget* expected)
    {
        EXPECT_EQ(window.focusWidget(), expected) << window.windowTitle().toStdString();
        EXPECT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange)) << window.windowTitle().toStdString();
    }

    // Presses `key` on the window's focused widget.
    static void pressOnFocus(QWidget& window, Qt::Key key = Qt::Key_Return)
    {
        QWidget* focused = window.focusWidget();
        ASSERT_NE(focused, nullptr) << window.windowTitle().toStdString();
        QTest::keyClick(focused, key);
    }
};

TEST_F(EnterKey, EnterOnTheFocusedButtonWalksTheWizard)
{
    wizard->start();
    expectVisibleFocus(form1(), form1().Button2);
    pressOnFocus(form1());
    ASSERT_EQ(visibleStep(), &form2());

    // Nothing to go on with yet: the focus waits on "&Datei öffnen".
    expectVisibleFocus(form2(), form2().Button3);
    dialogs.fileAnswers.push_back(tenderWorkbook());
    pressOnFocus(form2());
    expectVisibleFocus(form2(), form2().Button2);
    pressOnFocus(form2(), Qt::Key_Enter);
    ASSERT_EQ(visibleStep(), &form3());

    expectVisibleFocus(form3(), form3().Edit1);
    enterTender();
    waitForCheck();
    ASSERT_TRUE(form3().Button2->isEnabled());
    toStep4();
    // Coming back, "&Weiter" is enabled and takes the focus.
    click(form4().Button2);
    ASSERT_EQ(visibleStep(), &form3());
    expectVisibleFocus(form3(), form3().Button2);
    pressOnFocus(form3());
    ASSERT_EQ(visibleStep(), &form4());

    expectVisibleFocus(form4(), form4().Button1);
    dialogs.fileAnswers.push_back(path(QStringLiteral("anfrage.d83")));
    pressOnFocus(form4());
    expectVisibleFocus(form4(), form4().Button3);
    pressOnFocus(form4());
    ASSERT_EQ(visibleStep(), &form5());

    expectVisibleFocus(form5(), form5().Button1);
    pressOnFocus(form5());
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    expectSameRecords(readFile(path(QStringLiteral("anfrage.d83"))), expectedTenderFile());
}

TEST_F(EnterKey, SpaceStillPressesAndEnterPressesWhicheverButtonHasTheFocus)
{
    wizard->start();
    QTest::keyClick(form1().Button2, Qt::Key_Space);
    ASSERT_EQ(visibleStep(), &form2());
    form2().Button1->setFocus();
    pressOnFocus(form2());
    EXPECT_EQ(visibleStep(), &form1());
}

} // namespace
} // namespace wizard::testing
