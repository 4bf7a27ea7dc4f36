/*
 * Sets up the wizard tests and gives them the moves of a user. SetUp points TMPDIR and the
 * configuration folder into the test's temporary folder and quits any running spreadsheet engine.
 * It then installs the scripted dialogs and a sheet view host, then builds the wizard. TearDown
 * releases these parts with the wizard first. Each move asserts that a step's button is visible
 * and enabled before clicking it. A file dialog is answered by queueing a name on the dialog
 * script before the click that opens it. walkToStep4 and walkToStep5 chain the moves, so each step
 * must leave the next window shown.
 */
#include "WizardFixture.h"
#include "TestSupport.h"
#include "conversion/TenderSession.h"

#include <QAbstractButton>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace wizard::testing {

namespace {

// Quits attached instances one per turn, for as long as the registry still reports an active
// engine, so that several leftovers from earlier runs are all handled.
void quitEveryEngine()
{
    while (excel::Registry::IsObjectActive(excel::kProgId))
        excel::Registry::attach(excel::kProgId)->Quit();
}

} // namespace

void WizardFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // Temporary files made by the code under test land in the test folder, which QTemporaryDir
    // removes together with the fixture.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    // The remembered folders go to the test's own configuration folder,
    // never to the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    setApplicationTitle();
    // Runs before the wizard is built, so the wizard cannot attach to a spreadsheet that another
    // test left running.
    quitEveryEngine();
    // Installed before the wizard exists, so every dialog the wizard opens is answered from
    // `dialogs`.
    scopedDialogs = std::make_unique<platform::ScopedDialogs>(dialogs);
    sheetView = std::make_unique<excel::SheetViewHost>();
    startWizard();
}

void WizardFixture::TearDown()
{
    // The wizard goes first because it holds a raw pointer to the sheet view and uses the scoped
    // dialogs, and both are reset below.
    wizard.reset();
    // Quits the engines the test started before the sheet view host goes, so none carries over
    // into the next test.
    quitEveryEngine();
    sheetView.reset();
    scopedDialogs.reset();
}

void WizardFixture::startWizard()
{
    // The wizard before goes first, with its session and its windows.
    wizard.reset();
    wizard = std::make_unique<Wizard>();
    // The session keeps the address of `clock`, a fixture member, so the wizard must not outlive
    // the fixture.
    wizard->session().setClock(&clock);
    wizard->setSheetView(sheetView.get());
    // A program end only counts up endRequests, so a test can check it while the test process
    // keeps running.
    wizard->programEnd().setHandler([this] { ++endRequests; });
}

QString WizardFixture::tenderWorkbook(const std::vector<SheetRow>& rows)
{
    const QString name = path(QStringLiteral("ausschreibung.xlsx"));
    writeWorkbook(name, rows);
    return name;
}

void WizardFixture::click(QAbstractButton* button)
{
    // An ASSERT in this void helper only returns from the helper, so callers that go on must check
    // HasFatalFailure. The button text names the button that failed.
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

QWidget* WizardFixture::visibleStep() const
{
    // Expects at most one visible step window and returns null when none is shown.
    QWidget* shown = nullptr;
    for (QWidget* window : wizard->windows()) {
        if (window->isVisible()) {
            EXPECT_EQ(shown, nullptr) << "two step windows visible";
            shown = window;
        }
    }
    return shown;
}

void WizardFixture::startAtStep2()
{
    wizard->start();
    click(form1().Button2);
}

void WizardFixture::openWorkbook(const QString& workbook)
{
    // Queued before the click, because the dialog that Button3 opens takes the next file answer.
    dialogs.fileAnswers.push_back(workbook);
    click(form2().Button3);
}

void WizardFixture::toStep3()
{
    click(form2().Button2);
}

void WizardFixture::enterTender()
{
    form3().Edit1->setText(QStringLiteral("Neubau Kita Süd"));
    form3().Edit2->setText(QStringLiteral("Kindertagesstätte Am Weiher"));
    form3().Edit3->setText(QStringLiteral("Gemeinde Müllheim"));
}

void WizardFixture::waitForCheck()
{
    // QTRY_* would report a timeout to QtTest, which GoogleTest does not hear.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form3().Timer1->isActive(); }, 5000)) << "the check of step 3 did not run";
}

void WizardFixture::toStep4()
{
    click(form3().Button2);
}

void WizardFixture::chooseOutput(const QString& name)
{
    dialogs.fileAnswers.push_back(name);
    click(form4().Button1);
}

void WizardFixture::toStep5()
{
    click(form4().Button3);
}

void WizardFixture::walkToStep4(const QString& workbook)
{
    startAtStep2();
    openWorkbook(workbook);
    toStep3();
    enterTender();
    waitForCheck();
    // The check must have enabled Button2 for the entered tender, otherwise toStep4's click
    // assertion fails.
    ASSERT_TRUE(form3().Button2->isEnabled());
    toStep4();
}

void WizardFixture::walkToStep5(const QString& workbook, const QString& output)
{
    walkToStep4(workbook);
    // A failed assertion in walkToStep4 only left that helper, so the walk stops here instead of
    // clicking on a step that is not shown.
    if (HasFatalFailure())
        return;
    chooseOutput(output);
    toStep5();
    ASSERT_EQ(visibleStep(), &form5());
}

QByteArray expectedTenderFile()
{
    QByteArray expected = readFile(QStringLiteral(VARNELO_APP_FIXTURES "/wizard_run.d83"));
    // The fixture holds the placeholder DDMMYYYY, which is replaced by the run day: 9 March 2026
    // gives 09032026.
    expected.replace("DDMMYYYY", runDay().toString(QStringLiteral("ddMMyyyy")).toLatin1());
    return expected;
}

void expectSameRecords(const QByteArray& actual, const QByteArray& expected)
{
    // Splitting on '\n' lets each mismatch report its 1-based line; a trailing newline gives one
    // more, empty element.
    const QList<QByteArray> got = actual.split('\n');
    const QList<QByteArray> want = expected.split('\n');
    for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
        EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
    // Catches extra or missing lines past the shorter file, which the loop never reaches.
    EXPECT_EQ(got.size(), want.size());
    // Shows both files whole on failure, in addition to the per-line messages.
    EXPECT_EQ(actual, expected);
}

QByteArray readFile(const QString& name)
{
    return testsupport::readFile(name);
}

} // namespace wizard::testing
