#pragma once
// Step 4: the summary of step 3 and the choice of the request file, which
// is opened at once and handed on to step 5.

#include "app/StepWindow.h"
#include "conversion/OutputFormat.h"

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace wizard {

class TForm4 : public StepWindow {
    Q_OBJECT

public:
    TForm4(ProgramEnd& programEnd, conversion::TenderSession& session);

    // One row of the summary list: a field name and its sheet column.
    void addSummaryRow(const QString& field, const QString& column);
    // The request file chosen on this pass; empty while none.
    QString output_path() const;
    // Label3 of the step-5 window, which "&Weiter" sets to "von {used_rows}".
    void setRunRowTotalLabel(QLabel* label) { runRowTotal_ = label; }

    static QString panelHint();

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QTableWidget* ListView1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    // The format of the chosen request file, beside its name.
    QLabel* Label8 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

public slots:
    void DateiSpeichern();
    void Zurueck3();
    void Weiter5();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void On_Create4();
    void buildSummary();
    void buildFilePanel();

    struct Choice {
        QString path;
        conversion::OutputFormat format;
    };
    // The save dialog and the agreement of the name with the chosen type;
    // nothing when the user cancels or the name is refused (then said).
    std::optional<Choice> chooseRequestFile();

    QLabel* runRowTotal_ = nullptr;
};

} // namespace wizard
