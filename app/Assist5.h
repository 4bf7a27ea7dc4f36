#pragma once
// Step 5: the run window. "&Datei erstellen" performs the conversion run,
// "Programm &beenden" ends the program; every way out of this window ends
// the program.

#include "conversion/ConversionRun.h"
#include "conversion/RunFrontEnd.h"
#include "d83/TenderEntries.h"
#include "platform/EventPump.h"

#include <QFont>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
namespace conversion {
class TenderSession;
}
namespace excel {
class SheetViewHost;
}
namespace wizard {

class FindingsWindow;

class TForm5 : public QWidget, public conversion::RunFrontEnd {
    Q_OBJECT

public:
    // The run goes through `session`, which outlives the window.
    explicit TForm5(conversion::TenderSession& session, QWidget* parent = nullptr);
    ~TForm5() override;

    // How the program is ended (by default the event loop is told to exit).
    void setEndProgram(std::function<void()> endProgram) { endProgram_ = std::move(endProgram); }
    // Where a run takes the entries of step 3 from.
    void setTenderEntries(std::function<d83::TenderEntries()> entries) { tenderEntries_ = std::move(entries); }
    // The request file chosen on step 4; empty while none.
    void setOutputPath(std::function<QString()> outputPath) { outputPath_ = std::move(outputPath); }
    // The other step windows: the fatal-error routine closes `closeOrder`
    // (steps 4, 3, 2) and shows `first` before the program ends.
    void setWizardWindows(QWidget* first, QList<QWidget*> closeOrder);

    // The font of "fertig"; by default the window's font in bold.
    void setBoldFont(const QFont& font) { boldFont_ = font; }
    // The window that shows the workbook; a finding's row is shown there.
    // Not owned; may be null.
    void setSheetView(excel::SheetViewHost* sheetView) { sheetView_ = sheetView; }
    // The list of a run's findings, hidden until a run has found something.
    FindingsWindow* findingsWindow() const { return findingsWindow_; }

    conversion::ConversionRun& run() { return *run_; }
    // How the run's rows service the event queue: at most once per pause.
    platform::EventPump& eventPump() { return eventPump_; }
    // Whether the hourglass cursor is up.
    bool busyCursor() const { return busyCursor_; }

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    // The request file's name and its format, above the counter.
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // RunFrontEnd
    void showMessage(const QString& text) override;
    void showRow(int row) override;
    void serviceEvents() override;
    void setButtonsEnabled(bool createEnabled, bool quitEnabled) override;
    void walkStarted() override;
    void walkFinished() override;
    void RausNachFehler(const QString& msg) override;
    void showFindings(const tender::Findings& findings) override;

public slots:
    void CreateLauf();
    void AppClose();
    // Makes `sheetRow` the current row of the sheet view and brings the
    // view forward; the findings window stays in front of it.
    void showSheetRow(int sheetRow);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void On_Create5();
    void buildControls();
    bool FormCloseQuery() const;
    void FormClose5();
    void closeOutputFile();
    void setBusyCursor(bool on);
    void showRequestFile();
    void endProgram();

    conversion::TenderSession& session_;
    platform::EventPump eventPump_;
    std::unique_ptr<conversion::ConversionRun> run_;
    std::function<void()> endProgram_;
    std::function<d83::TenderEntries()> tenderEntries_;
    std::function<QString()> outputPath_;
    QWidget* firstStep_ = nullptr;
    QList<QWidget*> closeOrder_;
    bool busyCursor_ = false;
    // From "&Datei erstellen" until the row walk starts.
    bool preparing_ = false;
    QFont boldFont_;
    excel::SheetViewHost* sheetView_ = nullptr;
    FindingsWindow* findingsWindow_ = nullptr;
};

} // namespace wizard
