// The moves between the step windows: the top-left corner travels, the
// contents stay, exactly one window is visible; the ways out of step 1 and
// the wizard staying in front once the user has turned to another program.

#include "WizardFixture.h"

#include "excel/Session.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QWindow>
#include <QtTest/QTest>

namespace wizard::testing {
namespace {

using Navigation = WizardFixture;

TEST_F(Navigation, ForwardAndBackCarryTheCornerAndKeepContents)
{
    wizard->start();
    EXPECT_EQ(visibleStep(), &form1());
    const QPoint moved(37, 54);
    form1().move(moved);

    click(form1().Button2);
    EXPECT_EQ(visibleStep(), &form2());
    EXPECT_EQ(form2().pos(), moved);

    openWorkbook(tenderWorkbook());
    const QPoint second(120, 90);
    form2().move(second);
    toStep3();
    EXPECT_EQ(visibleStep(), &form3());
    EXPECT_EQ(form3().pos(), second);

    enterTender();
    waitForCheck();
    toStep4();
    EXPECT_EQ(form4().pos(), second);
    EXPECT_EQ(form4().StaticText1->text(), QStringLiteral("Neubau Kita Süd"));
    EXPECT_EQ(form4().StaticText3->text(), QStringLiteral("Gemeinde Müllheim"));
    ASSERT_EQ(form4().ListView1->rowCount(), 4);
    const QStringList fields = {QStringLiteral("Ordnungszahlen"), QStringLiteral("Positionstexte"), QStringLiteral("Mengen"),
                                QStringLiteral("Mengeneinheiten")};
    const QStringList letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(form4().ListView1->item(row, 0)->text(), fields[row]);
        EXPECT_EQ(form4().ListView1->item(row, 1)->text(), letters[row]);
    }

    const QPoint third(200, 15);
    form4().move(third);
    click(form4().Button2); // back to step 3
    EXPECT_EQ(visibleStep(), &form3());
    EXPECT_EQ(form3().pos(), third);
    EXPECT_EQ(form3().Edit2->text(), QStringLiteral("Kindertagesstätte Am Weiher"));
    EXPECT_TRUE(form3().Button2->isEnabled());

    // Forward again: the list shows four rows, not eight.
    toStep4();
    EXPECT_EQ(form4().ListView1->rowCount(), 4);

    click(form4().Button2);
    click(form3().Button1); // back to step 2
    EXPECT_EQ(visibleStep(), &form2());
    EXPECT_EQ(form2().pos(), third);
    EXPECT_TRUE(form2().Button2->isEnabled());

    dialogs.confirmAnswers.push_back(false);
    click(form2().Button1); // back to step 1, which was centred at start
    EXPECT_EQ(visibleStep(), &form1());
    EXPECT_EQ(form1().pos(), third);
    EXPECT_EQ(endRequests, 0);
}

TEST_F(Navigation, EndOnStep1LeavesTheSpreadsheetRunning)
{
    spreadsheet().excel_app = excel::Registry::start(excel::kProgId);
    wizard->start();
    click(form1().Button1);
    EXPECT_EQ(endRequests, 1);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(spreadsheet().excel_app, nullptr);
    EXPECT_TRUE(excel::Registry::IsObjectActive(excel::kProgId));
}

TEST_F(Navigation, EndOnStep1WithoutSpreadsheet)
{
    wizard->start();
    click(form1().Button1);
    EXPECT_EQ(endRequests, 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Navigation, ClosingAStepWindowEndsTheProgram)
{
    for (QWidget* window : {static_cast<QWidget*>(&form1()), static_cast<QWidget*>(&form2()), static_cast<QWidget*>(&form3()),
                            static_cast<QWidget*>(&form4())}) {
        const int before = endRequests;
        window->show();
        window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(endRequests, before + 1) << window->windowTitle().toStdString();
    }
}

TEST_F(Navigation, LinkLabelOpensTheProductPage)
{
    QList<QUrl> opened;
    form1().setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    wizard->start();
    QTest::mouseClick(form1().Label1, Qt::LeftButton);
    if (TForm1::productPage().isEmpty()) {
        // Neither the handbook nor a product address: the click says so.
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(dialogs.texts().value(0).startsWith(QStringLiteral("Das Handbuch ist nicht installiert.")));
    } else {
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].toString(), TForm1::productPage());
        EXPECT_TRUE(opened[0].path().endsWith(QStringLiteral("/index.html")));
        EXPECT_TRUE(dialogs.shown.empty());
    }
    EXPECT_EQ(form1().Label1->cursor().shape(), Qt::PointingHandCursor);
}

// The first switch to another program puts the wizard in front of it. The
// shown step stays the window it was, where it was: a window made anew came
// back lower by its title bar.
TEST_F(Navigation, LeavingTheApplicationKeepsTheWizardInFront)
{
    wizard->start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1()));
    form1().move(form1().pos() + QPoint(37, 23));
    const QPoint place = form1().pos();
    const QRect client = form1().geometry();
    const WId native = form1().winId();
    QWindow* handle = form1().windowHandle();
    ASSERT_NE(handle, nullptr);
    form1().Wenn_inaktiv();
    for (QWidget* window : wizard->windows())
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint) << window->windowTitle().toStdString();
    EXPECT_EQ(visibleStep(), &form1());
    EXPECT_TRUE(form1().isVisible());
    EXPECT_EQ(form1().windowHandle(), handle);
    EXPECT_EQ(form1().winId(), native);
    EXPECT_TRUE(handle->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form1().pos(), place);
    EXPECT_EQ(form1().geometry(), client);
    EXPECT_TRUE(form1().windowFlags() & Qt::WindowMinimizeButtonHint);

    // The next step, not yet shown, opens in front as well, where step 1 stood.
    click(form1().Button2);
    EXPECT_EQ(visibleStep(), &form2());
    EXPECT_EQ(form2().pos(), place);
    ASSERT_NE(form2().windowHandle(), nullptr);
    EXPECT_TRUE(form2().windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

} // namespace
} // namespace wizard::testing
