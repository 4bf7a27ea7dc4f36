#pragma once
// Step 3: the tender header and the sheet row of the first position, which
// is tested against the worksheet while the user types.

#include "app/ColumnsDialog.h"
#include "app/StepWindow.h"
#include "d83/TenderEntries.h"
#include "sheet/ColumnMapping.h"

#include <QPointer>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace wizard {

class TForm4;
class TSpinEdit;

class TForm3 : public StepWindow {
    Q_OBJECT

public:
    TForm3(ProgramEnd& programEnd, conversion::TenderSession& session);

    void setSummaryWindow(TForm4* form4) { form4_ = form4; }

    // The first-position check on the worksheet.
    bool pos_check();
    // Enables "&Weiter" exactly when the first position passes the check.
    void spin_check();
    // True when the four texts are filled; otherwise names the missing ones.
    bool entry_check();

    // The entries as they stand in the fields.
    d83::TenderEntries tenderEntries() const;
    // Puts entries into the fields (a GAEB file's); the check follows as
    // after a change by the user.
    void takeEntries(const d83::TenderEntries& entries);

    // Looks at the sheet step 2 opened: in the program's own layout, and on
    // a sheet whose first rows name no column at all, the first-position
    // box is shown as always; a sheet whose headings name columns shows the
    // columns it is read by instead (remembered for its heading row, else
    // found by its headings) and "Spalten…" to choose them.
    void readColumns();
    // Whether the sheet is read by the columns its headings name.
    bool mappedSheet() const { return mapped_; }
    // The columns the run reads a mapped sheet by; nothing where none are
    // found or chosen yet, and for the own layout.
    const std::optional<sheet::ColumnMapping>& columns() const { return columns_; }
    // The open "Spalten" dialog, if any.
    ColumnsDialog* columnsDialog() const { return columnsDialog_.data(); }

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
    TSpinEdit* SpinEdit2 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QFrame* Panel3 = nullptr;
    QPlainTextEdit* ColumnsLine = nullptr;
    QPushButton* Button3 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void On_EditsChange();
    void Timer1Timer();
    void Zurueck2();
    void Weiter4();
    void chooseColumns();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void On_Create3();
    void buildEntryFields();
    void buildCoordinatePanel();
    void buildCurrencyPanel();
    void buildColumnsPanel();
    // Shows the box that fits the sheet and the columns' line.
    void showColumns();
    void takeChosenColumns(const sheet::ColumnMapping& chosen);
    // The step-4 summary of what this step collected.
    void fillSummary();

    TForm4* form4_ = nullptr;
    int oz_column_ = 1;
    bool longPositionNumber_ = false;

    enum class ColumnsFrom { Found, Remembered, Chosen };
    bool mapped_ = false;
    std::optional<sheet::ColumnMapping> columns_;
    ColumnsFrom columnsFrom_ = ColumnsFrom::Found;
    // Why no columns were found, where none were.
    QString columnsProblem_;
    QPointer<ColumnsDialog> columnsDialog_;
};

} // namespace wizard
