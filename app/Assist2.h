#pragma once
// Step 2: choosing the workbook, opening it on the spreadsheet host and
// holding the application and worksheet for the later steps.

#include "app/StepWindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wizard {

class TForm2 : public StepWindow {
    Q_OBJECT

public:
    explicit TForm2(ProgramEnd& programEnd);

    // The file types of the open dialog.
    static QString openFilter();

    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

public slots:
    void choose_xls();
    void Zurueck1();
    void Weiter3();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void On_Create2();
    // The open sequence on the spreadsheet host.
    void openWorkbook();
};

} // namespace wizard
