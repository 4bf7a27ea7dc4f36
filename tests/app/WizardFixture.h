#pragma once
// The whole wizard in a test: the five step windows offscreen, dialogs
// answered from a script, the sheet view bound to the embedded engine, and
// the end of the program recorded instead of performed.

#include "TestWorkbook.h"
#include "app/wizard.h"
#include "excel/SheetView.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class QAbstractButton;

namespace wizard::testing {

// Every run of the wizard's tests happens on this day.
inline QDate runDay()
{
    return QDate(2026, 3, 9);
}

class WizardFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    const platform::FixedClock clock{runDay()};
    std::unique_ptr<platform::ScopedDialogs> scopedDialogs;
    std::unique_ptr<excel::SheetViewHost> sheetView;
    std::unique_ptr<Wizard> wizard;
    int endRequests = 0;

    void SetUp() override;
    void TearDown() override;

    TForm1& form1() { return *wizard->Form1; }
    TForm2& form2() { return *wizard->Form2; }
    TForm3& form3() { return *wizard->Form3; }
    TForm4& form4() { return *wizard->Form4; }
    TForm5& form5() { return *wizard->Form5; }
    // The session of the wizard under test: its own, fresh with the wizard.
    conversion::TenderSession& session() { return wizard->session(); }
    excel::Session& spreadsheet() { return session().spreadsheet(); }

    // A new start of the program: a wizard with a session of its own, bound
    // to the sheet view, the test's clock and the recorded end.
    void startWizard();

    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes the tender workbook (or `rows`) into the test folder.
    QString tenderWorkbook(const std::vector<SheetRow>& rows = tenderRows());

    static void click(QAbstractButton* button);
    // The one visible step window.
    QWidget* visibleStep() const;

    // The moves of a user, each from the step before.
    void startAtStep2();
    void openWorkbook(const QString& workbook);
    void toStep3();
    // Fills the three texts; the change of the client name starts the check.
    void enterTender();
    // Waits until the 250 ms check has run.
    void waitForCheck();
    void toStep4();
    void chooseOutput(const QString& name);
    void toStep5();
    // Steps 1 to 4 with `workbook` and the tender entered.
    void walkToStep4(const QString& workbook);
    // Steps 1 to 5 with the tender workbook and `output` as the request file.
    void walkToStep5(const QString& workbook, const QString& output);
};

// The request file the tender gives, derived by hand, with today's date.
QByteArray expectedTenderFile();

// Compares two request files line by line, so a difference names its record.
void expectSameRecords(const QByteArray& actual, const QByteArray& expected);

// The contents of a file; empty if it cannot be read.
QByteArray readFile(const QString& name);

} // namespace wizard::testing
