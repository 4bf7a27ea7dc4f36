// The window "Angebot abgeben" offscreen with pre-answered dialogs: the
// request through the dialog and by dropping, its summary, the workbook to
// fill in saved and handed to the desktop, a filled workbook loaded with
// its totals and findings, a finding's row shown in the sheet view, and the
// offer saved in the request's format. Waits on the window's signals.
#include "../offer/OfferFixture.h"

#include "TestSupport.h"
#include "bidder/BidderWindow.h"
#include "platform/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace offertest;

namespace {

// Matches the exact text, including the '&' mnemonic marker. It returns the first match that
// findChildren yields, or null.
QPushButton* button(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// A cell without an item gives an empty string, so the list has exactly rowCount entries.
QStringList column(const QTableWidget* table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return cells;
}

class BidderWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The request is copied into the temporary folder, so dialog defaults beside it and files
        // saved next to it stay in the test folder.
        request = path(QStringLiteral("kita.x83"));
        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("kita.x83")), request));
        // A fixed time makes the saved offer repeatable, so it can be compared byte for byte with
        // a fixture.
        window.setNow([] { return QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0)); });
        // URLs are recorded instead of handed to the desktop, and the open is reported as
        // successful.
        window.setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        window.show();
        // The window must be exposed before the clicks and drag events that the tests send to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Returns false for a missing or disabled button instead of failing, so the caller decides
    // with ASSERT_TRUE or EXPECT.
    bool click(const QString& text)
    {
        QPushButton* b = button(window, text);
        if (!b || !b->isEnabled())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }

    // Clicks the button and waits for `signal`.
    template <typename Signal> bool clickAndWait(const QString& text, Signal signal)
    {
        // The spy exists before the click because the signal may be emitted during it; count()
        // covers that case and wait() covers a later emission, up to 30 seconds.
        QSignalSpy spy(&window, signal);
        return click(text) && (spy.count() > 0 || spy.wait(30000));
    }

    bool openRequestByDialog()
    {
        // Queued before the click, because the open dialog takes the next file answer.
        dialogs.fileAnswers.push_back(request);
        return clickAndWait(QStringLiteral("&Anfrage öffnen…"), &bidder::BidderWindow::requestRead);
    }

    QTemporaryDir dir;
    QString request;
    platform::ScriptedDialogs dialogs;
    // Declared after `dialogs` and before `window`, so the script is installed before the window
    // is built and removed only after the window is destroyed.
    platform::ScopedDialogs scoped{dialogs};
    bidder::BidderWindow window;
    QList<QUrl> opened;
};

} // namespace

TEST_F(BidderWindowTest, FromTheRequestToTheOffer)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Angebot abgeben"));
    EXPECT_FALSE(button(window, QStringLiteral("Arbeitsmappe zum Ausfüllen &speichern…"))->isEnabled());
    ASSERT_TRUE(openRequestByDialog());
    EXPECT_EQ(window.summary()->text(),
              QStringLiteral("Projekt: Kita Am Bach\nAuftraggeber: Gemeinde Musterstadt\nPositionen: 6\nFormat: GAEB DA XML 3.3 (.x83)"));

    // The workbook to fill in, beside the request by default, then opened.
    dialogs.fileAnswers.push_back(path(QStringLiteral("zum-ausfuellen.xlsx")));
    ASSERT_TRUE(click(QStringLiteral("Arbeitsmappe zum Ausfüllen &speichern…")));
    // The save dialog proposes the request's base name with "-Angebot.xlsx" in its folder:
    // kita.x83 gives kita-Angebot.xlsx.
    EXPECT_EQ(dialogs.fileRequests.back().directory, path(QStringLiteral("kita-Angebot.xlsx")));
    EXPECT_EQ(window.savedWorkbook(), path(QStringLiteral("zum-ausfuellen.xlsx")));
    ASSERT_TRUE(click(QStringLiteral("Ö&ffnen")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().toLocalFile(), path(QStringLiteral("zum-ausfuellen.xlsx")));

    // The bidder fills it in (here: the prices of Albers) and loads it.
    offer::WorkbookValues values = albers(*window.request());
    // The filled workbook is written with the offer library and this test's values, not typed by
    // hand.
    offer::writeOfferWorkbook(*window.request(), path(QStringLiteral("albers.xlsx")), &values);
    dialogs.fileAnswers.push_back(path(QStringLiteral("albers.xlsx")));
    ASSERT_TRUE(clickAndWait(QStringLiteral("Ausgefüllte Arbeitsmappe &laden…"), &bidder::BidderWindow::workbookRead));
    // The sums in the third column: 736,25 + 3.722,00 = 4.458,25; less 133,75 gives 4.324,50;
    // adding 821,66 gives 5.146,16.
    EXPECT_EQ(column(window.totalsTable(), 2),
              (QStringList{"736,25 €", "3.722,00 €", "4.458,25 €", "-133,75 €", "4.324,50 €", "821,66 €", "5.146,16 €"}));
    EXPECT_EQ(column(window.totalsTable(), 1).first(), QStringLiteral("Erdarbeiten"));
    EXPECT_EQ(window.findingTable()->rowCount(), 0);

    dialogs.fileAnswers.push_back(path(QStringLiteral("albers.x84")));
    ASSERT_TRUE(click(QStringLiteral("Angebot s&peichern…")));
    // The offer dialog proposes the request's name with ".x84": kita.x83 gives kita.x84.
    EXPECT_EQ(dialogs.fileRequests.back().directory, path(QStringLiteral("kita.x84")));
    EXPECT_EQ(window.savedOffer(), path(QStringLiteral("albers.x84")));
    // Byte equality holds only because of the fixed time set in SetUp.
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("albers.x84"))), testsupport::readFile(fixture(QStringLiteral("kita-albers.x84"))));
}

TEST_F(BidderWindowTest, AFindingShowsItsRowInTheSheetAndErrorsKeepTheOfferBack)
{
    ASSERT_TRUE(openRequestByDialog());
    offer::WorkbookValues values = albers(*window.request());
    // The fifth item loses its unit price. The finding must name the sheet row the writer used for
    // it, which is plan.itemRows[4].
    values.items[4].unitPrice.reset();
    const offer::WorkbookPlan plan = offer::writeOfferWorkbook(*window.request(), path(QStringLiteral("luecke.xlsx")), &values);
    QSignalSpy read(&window, &bidder::BidderWindow::workbookRead);
    window.loadWorkbook(path(QStringLiteral("luecke.xlsx")));
    ASSERT_TRUE(read.wait(30000));
    ASSERT_EQ(window.findingTable()->rowCount(), 1);
    EXPECT_EQ(window.findingTable()->item(0, 0)->text(), QString::number(plan.itemRows[4]));
    EXPECT_EQ(window.findingTable()->item(0, 1)->text(), QStringLiteral("Fehler"));
    EXPECT_EQ(window.findingTable()->item(0, 2)->text(), QStringLiteral("Position 02.0020 hat keinen Einheitspreis."));
    // An error finding keeps the offer from being saved.
    EXPECT_FALSE(button(window, QStringLiteral("Angebot s&peichern…"))->isEnabled());

    const QRect place = window.findingTable()->visualItemRect(window.findingTable()->item(0, 2));
    // A double click is a press, release, press and release in quick succession.
    QTest::mouseClick(window.findingTable()->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(window.findingTable()->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_NE(window.sheetView(), nullptr);
    EXPECT_TRUE(window.sheetView()->isVisible());
    // Rows in findings count from 1 and rows in the view from 0, hence the minus one.
    EXPECT_EQ(window.sheetView()->currentRow(), plan.itemRows[4] - 1);
    EXPECT_EQ(window.sheetView()->item(plan.itemRows[4] - 1, 0)->text(), QStringLiteral("02.0020"));
}

TEST_F(BidderWindowTest, ADroppedRequestOpensAndABrokenOneIsNamed)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(request)});
    QSignalSpy read(&window, &bidder::BidderWindow::requestRead);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // An accepted enter event shows that the window would take a real drag of this file; the drop
    // itself is sent directly afterwards.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    // count() covers a read finished during sendEvent, and wait() covers a later one.
    ASSERT_TRUE(read.count() > 0 || read.wait(30000));
    ASSERT_NE(window.request(), nullptr);
    EXPECT_EQ(window.request()->items.size(), 6u);

    ASSERT_TRUE(testsupport::writeFile(path(QStringLiteral("leer.x83")), QByteArray()));
    window.openRequest(path(QStringLiteral("leer.x83")));
    // requestRead is still emitted for an empty file, together with an error box that names the
    // file.
    ASSERT_TRUE(read.wait(30000));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().kind, platform::BoxKind::Error);
    EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("„leer.x83“: Die Datei ist leer."));
    EXPECT_EQ(window.request()->items.size(), 6u); // the request read before stays
}
