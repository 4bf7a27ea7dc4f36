// The wizard from the welcome page to a finished request file.

#include "WizardFixture.h"

#include "../excel/TestFiles.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace wizard::testing {
namespace {

using WholeWizard = WizardFixture;

TEST_F(WholeWizard, WritesTheRequestFileAndEndsOnQuit)
{
    const QString output = path(QStringLiteral("angebot.d83"));
    walkToStep5(tenderWorkbook(), output);
    EXPECT_EQ(form5().Label3->text(), QStringLiteral("von 13"));

    // A second press while the export services the event queue starts no
    // second run.
    QTimer::singleShot(0, form5().Button1, [this] { form5().Button1->click(); });
    click(form5().Button1);

    expectSameRecords(readFile(output), expectedTenderFile());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    EXPECT_TRUE(form5().Label1->font().bold());
    EXPECT_FALSE(form5().Label2->isVisibleTo(&form5()));
    EXPECT_FALSE(form5().Button1->isEnabled());
    EXPECT_TRUE(form5().Button2->isEnabled());
    EXPECT_FALSE(form5().busyCursor());
    EXPECT_EQ(endRequests, 0);

    dialogs.confirmAnswers.push_back(false);
    click(form5().Button2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Confirm);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Excel schliessen?"));
    EXPECT_EQ(endRequests, 1);
    // No: the spreadsheet keeps running, the program holds it no longer.
    EXPECT_TRUE(excel::Registry::IsObjectActive(excel::kProgId));
    EXPECT_EQ(spreadsheet().excel_app, nullptr);
}

// Asks the run window to close as soon as the event queue is serviced
// during the row walk, which begins when the row counter appears. The
// window's pump services the queue at every row, so the next row handles
// the request.
class CloseDuringWalk : public QObject {
public:
    CloseDuringWalk(TForm5& window, const conversion::TenderSession& session) : window_(window), session_(session)
    {
        window.eventPump().setInterval(platform::EventPump::Milliseconds(0));
        window.Label2->installEventFilter(this);
    }
    std::optional<bool> closed;
    bool runActiveThen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !posted_) {
            posted_ = true;
            QTimer::singleShot(0, &window_, [this] {
                runActiveThen = session_.runActive();
                closed = window_.close();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm5& window_;
    const conversion::TenderSession& session_;
    bool posted_ = false;
};

TEST_F(WholeWizard, CloseIsRefusedWhileTheRowsAreWalked)
{
    const QString output = path(QStringLiteral("waehrend.d83"));
    walkToStep5(tenderWorkbook(), output);
    CloseDuringWalk closer(form5(), session());

    click(form5().Button1);

    ASSERT_TRUE(closer.closed.has_value());
    EXPECT_TRUE(closer.runActiveThen);
    EXPECT_FALSE(*closer.closed);
    EXPECT_TRUE(form5().isVisible());
    EXPECT_EQ(endRequests, 0);
    expectSameRecords(readFile(output), expectedTenderFile());

    // After the run the same request is granted and ends the program.
    EXPECT_TRUE(form5().close());
    EXPECT_EQ(endRequests, 1);
}

TEST_F(WholeWizard, FatalRowErrorShowsOneMessageAndEndsTheProgram)
{
    std::vector<SheetRow> rows = tenderRows();
    rows[9].a.clear(); // sheet row 10: quantity and unit without OZ
    const QString output = path(QStringLiteral("abbruch.d83"));
    walkToStep5(tenderWorkbook(rows), output);

    click(form5().Button1);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Plain);
    const QString kept = output + QStringLiteral(".abgebrochen");
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Fehlende Positionsnummer in der Zeile 10\n\nProgrammabbruch!\n\nDie bis zum Abbruch "
                                                    "geschriebenen Sätze stehen in %1.")
                                         .arg(kept));
    EXPECT_GE(endRequests, 1);
    EXPECT_FALSE(session().runActive());
    EXPECT_FALSE(form5().busyCursor());
    // The windows of steps 5 to 2 are closed and the first one is shown.
    EXPECT_EQ(visibleStep(), &form1());
    // The empty file step 4 created for the new name is removed again; the
    // records before the faulty row are kept beside it, without record 99.
    EXPECT_FALSE(QFileInfo::exists(output));
    expectSameRecords(readFile(kept), expectedTenderFile().left(10 * 82));
    EXPECT_FALSE(session().isOutputOpen());
}

TEST_F(WholeWizard, FailedExportIsReportedAndTheWindowWaitsAgain)
{
    walkToStep5(tenderWorkbook(), path(QStringLiteral("ohne-excel.d83")));
    // Without the spreadsheet application the export cannot run.
    spreadsheet().excel_app.reset();

    click(form5().Button1);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Die Tabelle konnte nicht exportiert werden.\n\n")))
        << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("Warte auf Anwender.."));
    EXPECT_TRUE(form5().Button1->isEnabled());
    EXPECT_TRUE(form5().Button2->isEnabled());
    EXPECT_EQ(endRequests, 0);
}

} // namespace
} // namespace wizard::testing

namespace wizard::testing {
namespace {

// An error value in a row the run reads: the message names the cell, and
// step 5 waits again with nothing written.
TEST_F(WholeWizard, AFaultyCellLeavesStep5Waiting)
{
    excel::test::XlsxPackage package;
    package.sheets = {{"LV", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Position-Nr.</t></is></c></row>)"
                             R"(<row r="8"><c r="A8"><v>1</v></c><c r="B8" t="inlineStr"><is><t>Pos</t></is></c>)"
                             R"(<c r="C8" t="e"><v>#DIV/0!</v></c><c r="D8" t="inlineStr"><is><t>m</t></is></c></row>)"}};
    const QString output = path(QStringLiteral("anfrage.d83"));
    walkToStep5(excel::test::writeXlsx(path(QStringLiteral("fehlerwert.xlsx")), package), output);
    click(form5().Button1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Die Zelle C8 enthält den Fehlerwert #DIV/0!.")});
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("Warte auf Anwender.."));
    EXPECT_TRUE(form5().Button1->isEnabled());
    EXPECT_TRUE(form5().Button2->isEnabled());
    EXPECT_FALSE(form5().busyCursor());
    EXPECT_EQ(endRequests, 0);
    EXPECT_EQ(readFile(output), QByteArray());
    EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral(".abgebrochen")));
}

} // namespace
} // namespace wizard::testing
