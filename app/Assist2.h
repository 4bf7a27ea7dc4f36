#pragma once
// Step 2: choosing the workbook, opening it on the spreadsheet host and
// holding the application and worksheet for the later steps.

#include "app/StepWindow.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace workbook {
class ImportedGaebFile;
}

namespace wizard {

class TForm2 : public StepWindow {
    Q_OBJECT

public:
    TForm2(ProgramEnd& programEnd, conversion::TenderSession& session);
    ~TForm2() override;

    // The file types of the open dialog.
    static QString openFilter();

    // Opens `workbook` as a pick in the open dialog would, when the program
    // was started with it: the user still walks through step 1 and finds it
    // opened here. A relative name is taken from the working folder.
    void openGivenWorkbook(const QString& workbook);
    // Opens a workbook dropped onto this window or the sheet view, as a
    // pick in the open dialog would.
    void openDropped(const QString& workbook);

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
    // A workbook dropped onto the window opens as a pick in the dialog would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void On_Create2();
    // What follows a pick in the open dialog: the name held and shown, and
    // the open sequence when it names a file.
    void openChosen(const QString& workbook);
    // The open sequence on the spreadsheet host.
    void openWorkbook();
    // A GAEB file becomes a workbook of its own; false after the message
    // when it cannot be read.
    bool importGaebFile(const QString& path);

    // The workbook made of the GAEB file opened last, and whether step 3
    // still has to take its entries.
    std::unique_ptr<workbook::ImportedGaebFile> gaebFile_;
    bool gaebEntriesPending_ = false;
};

} // namespace wizard
