/*
 * Builds the step-5 window and acts as the conversion run's front end. CreateLauf starts the run
 * with step 3's entries, taken through a callback. The run reports back through the RunFrontEnd
 * methods: walkStarted and showRow drive the row counter, walkFinished shows "fertig",
 * showFindings opens the findings list and RausNachFehler closes the wizard. Two flags are shared
 * across these calls: preparing_, which covers the time from the press until the walk starts, and
 * busyCursor_, which keeps the override cursor balanced. Every exit calls endProgram: AppClose, an
 * accepted close and RausNachFehler.
 */
#include "app/Assist5.h"

#include "app/FindingsWindow.h"
#include "app/SpreadsheetExit.h"
#include "conversion/TenderSession.h"

#include "excel/SheetView.h"
#include "platform/AskingWindow.h"
#include "platform/ClassicControls.h"
#include "platform/CountText.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/EventPump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace wizard {

namespace {

// The fixed client size; makeStatusBar uses the same size to place the status bar.
constexpr int kClientWidth = 392;
constexpr int kClientHeight = 203;
// Shown while no run is being prepared or walked: at start, and after a run that stopped before
// its rows.
const QString kWaiting = QStringLiteral("Warte auf Anwender..");
const QString kPreparing = QStringLiteral("Tabelle wird vorbereitet …");

// Gives the label navy text by changing WindowText in its own palette; the labels on the counter
// panel use this.
QLabel* makeNavyLabel(QWidget* parent, const QRect& place, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    label->setPalette(palette);
    return label;
}

} // namespace

// By default the program ends by telling the event loop to exit with 0. The run is created only
// after the controls and the findings window exist, so they are there when it is handed this front
// end.
TForm5::TForm5(conversion::TenderSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session),
      endProgram_([] { QCoreApplication::exit(0); })
{
    setWindowTitle(QStringLiteral("Varnelo - Schritt 5 von 5"));
    boldFont_.setBold(true);
    setFixedSize(kClientWidth, kClientHeight);
    // The button-face background; the texts keep their own colours.
    QPalette face = palette();
    // The window background takes the palette's button colour.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    buildControls();
    findingsWindow_ = new FindingsWindow(this);
    connect(findingsWindow_, &FindingsWindow::sheetRowChosen, this, &TForm5::showSheetRow);
    run_ = std::make_unique<conversion::ConversionRun>(*this, session_);
    On_Create5();
}

// Drops the hourglass if it is still up, so the window does not leave an override cursor on the
// stack.
TForm5::~TForm5()
{
    setBusyCursor(false);
}

void TForm5::buildControls()
{
    Memo1 = platform::makeMemo(this, QRect(8, 8, 377, 73),
                               {QString(), QStringLiteral("Klicken Sie auf \"Datei erstellen\" um die Angebotsaufforderung zu generieren"),
                                QStringLiteral("bzw. auf \"Programm beenden\", um diesen Assistenten zu verlassen.")},
                               platform::MemoEditing::ReadOnly);

    Button1 = platform::makeButton(this, QRect(216, 144, 100, 25), QStringLiteral("&Datei erstellen"));
    Button2 = platform::makeButton(this, QRect(72, 144, 100, 25), QStringLiteral("Programm &beenden"));

    Panel1 = new QFrame(this);
    Panel1->setGeometry(6, 100, 380, 21);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    // Label1 is right-aligned so its text sits against the counter in Label2. Label3 holds "von "
    // plus the row total that step 4 fills in.
    Label1 = makeNavyLabel(Panel1, QRect(69, 4, 95, 13));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label2 = makeNavyLabel(Panel1, QRect(171, 4, 35, 13));
    Label3 = makeNavyLabel(Panel1, QRect(208, 4, 75, 13), QStringLiteral("von "));
    Label4 = platform::makeLabel(this, QRect(8, 84, 185, 13), QString());
    Label5 = platform::makeLabel(this, QRect(197, 84, 188, 13), QString());
    Label5->setAlignment(Qt::AlignRight | Qt::AlignTop);

    StatusBar1 = platform::makeStatusBar(this, kClientWidth, kClientHeight);

    connect(Button1, &QPushButton::clicked, this, &TForm5::CreateLauf);
    connect(Button2, &QPushButton::clicked, this, &TForm5::AppClose);
}

void TForm5::On_Create5()
{
    // Widened to 150 for the waiting text; walkStarted narrows it back to 95 for "Bearbeite
    // Zeile".
    Label1->setGeometry(Label1->x(), Label1->y(), 150, Label1->height());
    Label1->setText(kWaiting);
    Label2->hide();
    Label3->hide();
    // The run starts out inactive, so closing is allowed until a run begins.
    session_.setRunActive(false);
}

void TForm5::setWizardWindows(QWidget* first, QList<QWidget*> closeOrder)
{
    firstStep_ = first;
    closeOrder_ = std::move(closeOrder);
}

void TForm5::CreateLauf()
{
    // A press while the first one is still being prepared finds it under way.
    if (preparing_)
        return;
    platform::AskingWindow asking(this);
    // Exporting and checking a large sheet takes a moment before the first
    // row is counted: the user sees that it has begun.
    preparing_ = true;
    Label1->setText(kPreparing);
    setBusyCursor(true);
    platform::serviceEventsNow();
    // Without an entries callback, the run gets default-constructed entries.
    run_->CreateLauf(tenderEntries_ ? tenderEntries_() : d83::TenderEntries{});
    // walkStarted clears the flag, so a flag still set here means the walk never started.
    if (preparing_) {
        // The run ended before its rows (a failed export, a refused cell).
        preparing_ = false;
        setBusyCursor(false);
        Label1->setText(kWaiting);
    }
}

void TForm5::showEvent(QShowEvent* event)
{
    // Refreshed on every show, because step 4 may have chosen another file since the last one.
    showRequestFile();
    QWidget::showEvent(event);
}

void TForm5::showRequestFile()
{
    const QString path = outputPath_ ? outputPath_() : QString();
    const QString name = QFileInfo(path).fileName();
    // The name is shortened in the middle to fit the label, and the full path goes in the tooltip.
    // The format line is shown only when there is a path.
    Label4->setText(Label4->fontMetrics().elidedText(name, Qt::ElideMiddle, Label4->width()));
    Label4->setToolTip(path);
    Label5->setText(path.isEmpty() ? QString() : conversion::formatLine(session_.format()));
}

void TForm5::closeOutputFile()
{
    session_.closeOutput();
}

void TForm5::endProgram()
{
    if (endProgram_)
        endProgram_();
}

void TForm5::AppClose()
{
    platform::AskingWindow asking(this);
    // The output is closed only when step 4 has a file name.
    if (outputPath_ && !outputPath_().isEmpty())
        closeOutputFile();
    // Alerts stay on: the spreadsheet asks about the workbook the export changed.
    offerToQuitSpreadsheet(session_.spreadsheet(), AlertsOnQuit::Shown);
    endProgram();
}

bool TForm5::FormCloseQuery() const
{
    // Closing is refused while a run is active; closeEvent then ignores the event.
    return !session_.runActive();
}

void TForm5::FormClose5()
{
    if (outputPath_ && !outputPath_().isEmpty())
        closeOutputFile();
    endProgram();
}

void TForm5::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose5();
}

void TForm5::setBusyCursor(bool on)
{
    // The guard keeps each set of the override cursor paired with exactly one restore, since
    // repeated sets would stack.
    if (on == busyCursor_)
        return;
    busyCursor_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TForm5::showMessage(const QString& text)
{
    platform::AskingWindow asking(this);
    // The box is answered with the normal cursor.
    const bool wasBusy = busyCursor_;
    setBusyCursor(false);
    platform::dialogs().showMessage(text);
    setBusyCursor(wasBusy);
}

void TForm5::showRow(int row)
{
    Label2->setText(platform::countText(row));
}

void TForm5::serviceEvents()
{
    eventPump_.service();
}

void TForm5::setButtonsEnabled(bool createEnabled, bool quitEnabled)
{
    Button1->setEnabled(createEnabled);
    Button2->setEnabled(quitEnabled);
}

void TForm5::walkStarted()
{
    // Preparing ends here; CreateLauf uses this to tell a started walk from one that stopped
    // early.
    preparing_ = false;
    Label1->setGeometry(Label1->x(), Label1->y(), 95, Label1->height());
    Label1->setText(QStringLiteral("Bearbeite Zeile"));
    Label2->show();
    Label3->show();
    setBusyCursor(true);
}

void TForm5::walkFinished()
{
    setBusyCursor(false);
    Label2->hide();
    Label3->hide();
    Label1->setFont(boldFont_);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // "fertig" is shown bold and centred in a 60-pixel label at x 160, in place of the counter.
    Label1->setGeometry(160, Label1->y(), 60, Label1->height());
    Label1->setText(QStringLiteral("fertig"));
    // After a finished run, only "Programm beenden" is left active and focused.
    Button1->setEnabled(false);
    Button2->setEnabled(true);
    Button2->setFocus();
    repaint();
}

void TForm5::RausNachFehler(const QString& msg)
{
    platform::AskingWindow asking(this);
    // The run has left the request file as it was and released the spreadsheet.
    preparing_ = false;
    // The buttons are set and events serviced before the message box, so the window shows its
    // final state behind it.
    setBusyCursor(false);
    Button1->setEnabled(false);
    Button2->setEnabled(true);
    Button2->setFocus();
    platform::serviceEventsNow();
    platform::dialogs().showMessage(msg);
    // This window closes first, then the other steps in the given order. The first step is shown
    // again before the program ends.
    close();
    for (QWidget* window : closeOrder_)
        window->close();
    if (firstStep_)
        firstStep_->show();
    endProgram();
}

void TForm5::showFindings(const tender::Findings& findings)
{
    // An empty list leaves the findings window as it is.
    if (findings.empty())
        return;
    findingsWindow_->setFindings(findings);
    // In front of other programs when the wizard is.
    findingsWindow_->setWindowFlag(Qt::WindowStaysOnTopHint, windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Beside the wizard, never over its buttons.
    const QRect buttons(Button2->mapToGlobal(QPoint(0, 0)), Button1->mapToGlobal(QPoint(Button1->width(), Button1->height())));
    findingsWindow_->placeBeside(*this, buttons.normalized());
    findingsWindow_->show();
    findingsWindow_->raise();
    findingsWindow_->activateWindow();
}

void TForm5::showSheetRow(int sheetRow)
{
    const std::shared_ptr<excel::Worksheet> sheet = session_.spreadsheet().excel_sheet;
    // Without an open worksheet there is no row to show.
    if (!sheet)
        return;
    try {
        // The engine tells the sheet view, which makes the cell current.
        sheet->SelectCell(sheetRow, 1);
    } catch (const std::exception&) {
        // A workbook no longer open has no row to show.
        return;
    }
    // The findings window is raised again only when the sheet view actually came forward, so the
    // view does not cover the list.
    if (sheetView_ && sheetView_->bringForward())
        findingsWindow_->raise();
}

} // namespace wizard
