/*
 * Builds the second wizard page, where a workbook or GAEB file is picked through the open dialog,
 * a drop or a start argument and then opened on the spreadsheet host through the shared
 * TenderSession. Every route runs through openChosen, which stores the path in the session and the
 * edit, and then through openWorkbook, which connects the spreadsheet, turns a GAEB file into a
 * workbook via importGaebFile and opens it. Weiter is enabled only by the session's sheetShown
 * callback. The entries of an imported GAEB file stay pending until Weiter3 hands them to step 3,
 * which also reads the sheet's columns before the page moves on.
 */
#include "app/Assist2.h"

#include "app/Assist3.h"
#include "app/DroppedWorkbook.h"
#include "app/ProgramEnd.h"
#include "app/RecentFolders.h"
#include "app/ShownFocus.h"
#include "app/SpreadsheetExit.h"
#include "app/WorkbookTypes.h"
#include "conversion/TenderSession.h"
#include "excel/Session.h"
#include "excel/ViewHook.h"
#include "platform/AskingWindow.h"
#include "platform/BusyCursor.h"
#include "platform/ClassicControls.h"
#include "platform/CountText.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/EventPump.h"
#include "workbook/GaebImport.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wizard {

TForm2::TForm2(ProgramEnd& programEnd, conversion::TenderSession& session)
    : StepWindow(QStringLiteral("Varnelo - Schritt 2 von 5"), 392, 213, programEnd, session)
{
    Memo1 = platform::makeMemo(this, QRect(8, 8, 377, 81),
                               {QStringLiteral("Klicken Sie auf \"Datei öffnen\", wählen Sie die gewünschte Excel-Datei"),
                                QStringLiteral("mit der Ausschreibung aus und warten Sie bis die Mappe vollständig"),
                                QStringLiteral("geladen ist."), QString(),
                                QStringLiteral("Anschließend klicken Sie auf \"Weiter\" um fortzufahren.")},
                               platform::MemoEditing::Editable);
    Edit1 = platform::makeEdit(this, QRect(8, 96, 377, 21));
    Button3 = platform::makeButton(this, QRect(296, 120, 89, 25), QStringLiteral("&Datei öffnen"));
    Button1 = platform::makeButton(this, QRect(88, 160, 75, 25), QStringLiteral("&Zurück"));
    Button2 = platform::makeButton(this, QRect(224, 160, 75, 25), QStringLiteral("&Weiter"));

    QWidget::setTabOrder(Button1, Button2);
    QWidget::setTabOrder(Button2, Edit1);
    QWidget::setTabOrder(Edit1, Button3);
    // The page opens with the focus on "Datei öffnen", its first action.
    Button3->setFocus();

    // Drops land on the window, not in the text fields that would take the
    // dropped name as text.
    setAcceptDrops(true);
    Memo1->setAcceptDrops(false);
    Edit1->setAcceptDrops(false);

    connect(Button3, &QPushButton::clicked, this, &TForm2::choose_xls);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Zurueck1);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Weiter3);
    // Edit1 is always empty at this point, so Weiter starts disabled and waits for a shown sheet.
    On_Create2();
}

QString TForm2::openFilter()
{
    return workbookOpenFilter();
}

TForm2::~TForm2() = default;

void TForm2::On_Create2()
{
    if (Edit1->text().isEmpty())
        Button2->setEnabled(false);
}

void TForm2::choose_xls()
{
    platform::AskingWindow asking(this);
    platform::FileDialogRequest request;
    request.filter = openFilter();
    // The dialog opens in the folder last used for opening.
    request.directory = recentFolder(FolderUse::Open);
    const auto chosen = platform::dialogs().openFile(request);
    // A cancelled dialog leaves everything as it was.
    if (!chosen)
        return;
    // The folder is remembered before opening, so the next dialog starts there even if the open
    // fails.
    rememberFolder(FolderUse::Open, *chosen);
    openChosen(*chosen);
}

void TForm2::openChosen(const QString& workbook)
{
    excel::Session& spreadsheet = session().spreadsheet();
    spreadsheet.workbook_path.clear();
    // Clearing the sheet name keeps a sheet of the previous workbook from being carried over.
    spreadsheet.sheet_name.clear();
    spreadsheet.workbook_path = workbook;
    Edit1->setText(workbook);

    // A path that is no existing file stays shown in the edit, but nothing is opened.
    if (!QFileInfo(Edit1->text()).isFile())
        return;
    openWorkbook();
}

void TForm2::openGivenWorkbook(const QString& workbook)
{
    // A relative start argument is resolved against the current working folder.
    const QString path = QFileInfo(workbook).absoluteFilePath();
    platform::AskingWindow asking(this);
    // A name that is no file is said at once; the dialog would not have
    // offered it.
    if (!QFileInfo(path).isFile()) {
        Edit1->setText(path);
        platform::dialogs().showMessage(QStringLiteral("Die Arbeitsmappe \"%1\" gibt es nicht.").arg(path));
        return;
    }
    openChosen(path);
}

void TForm2::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is refused unless droppedWorkbook finds a workbook name in it.
    if (!droppedWorkbook(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm2::dropEvent(QDropEvent* event)
{
    const QString workbook = droppedWorkbook(event->mimeData());
    if (workbook.isEmpty())
        return;
    event->acceptProposedAction();
    openDropped(workbook);
}

void TForm2::openDropped(const QString& workbook)
{
    platform::AskingWindow asking(this);
    rememberFolder(FolderUse::Open, workbook);
    openChosen(workbook);
}

void TForm2::openWorkbook()
{
    platform::AskingWindow asking(this);
    conversion::TenderSession& tender = session();
    // Errors while starting the host are shown through this handler.
    tender.connectSpreadsheet([](const std::exception& e) {
        platform::dialogs().showMessage(platform::report(QStringLiteral("Excel kann nicht gestartet werden."), e));
    });
    conversion::TenderSession::OpenSteps steps;
    // Lets the session handle pending events during the long open steps.
    steps.serviceEvents = [] { platform::serviceEventsNow(); };
    steps.showSheet = true;
    // The only place that enables Weiter: it happens once the session reports that the sheet is
    // shown.
    steps.sheetShown = [this] { Button2->setEnabled(true); };
    // A GAEB file is opened as the workbook made of it.
    const QString chosen = tender.spreadsheet().workbook_path;
    QString opened = chosen;
    // Cleared first, so a plain workbook opened after a GAEB file does not hand the old entries to
    // step 3.
    gaebEntriesPending_ = false;
    if (workbook::isGaebFile(chosen)) {
        // An unreadable GAEB file was already reported in importGaebFile; nothing is opened and
        // Weiter stays as it was.
        if (!importGaebFile(chosen))
            return;
        opened = gaebFile_->workbookPath();
    }
    try {
        {
            // Opening a large workbook, or having LibreOffice convert an old
            // one, takes a while; the message below gets the normal cursor.
            const platform::BusyCursor busy;
            platform::serviceEventsNow();
            tender.openWorkbook(opened, steps);
            // The two paths differ only for a GAEB file, whose workbook path came from the import.
            if (opened != chosen) {
                // The later steps, and the sheet view's title, name the file
                // the user chose, not the workbook made of it.
                tender.spreadsheet().workbook_path = chosen;
                // The title of the host's active workbook is changed only when an application is
                // held.
                if (tender.spreadsheet().excel_app)
                    excel::showActiveWorkbookAs(*tender.spreadsheet().excel_app, QFileInfo(chosen).fileName());
                gaebEntriesPending_ = true;
            }
        }
        // Skipped when opening throws, so the focus moves to Weiter only after a successful open.
        giveVisibleFocus(Button2);
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(platform::report(QStringLiteral("Starten von Excel"), e));
    }
}

bool TForm2::importGaebFile(const QString& path)
{
    try {
        const platform::BusyCursor busy;
        // If the constructor throws, gaebFile_ keeps the previous import, because the assignment
        // never happens.
        gaebFile_ = std::make_unique<workbook::ImportedGaebFile>(path);
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(platform::report(QStringLiteral("Die GAEB-Datei kann nicht gelesen werden."), e));
        return false;
    }
    // What had to be fitted, and what the workbook cannot hold.
    QStringList lines = gaebFile_->entries().notes;
    // A finding tied to a sheet row is prefixed with it, as "Zeile 12: text"; a row of 0 or less
    // gives the bare text.
    for (const tender::Finding& finding : gaebFile_->findings())
        lines << (finding.sheetRow > 0 ? QStringLiteral("Zeile %1: %2").arg(finding.sheetRow).arg(finding.text) : finding.text);
    constexpr int kShownLines = 15;
    // Without notes or findings no message is shown. With 20 lines, the first 15 are kept and one
    // line counts the 5 others, so the message stays short.
    if (!lines.isEmpty()) {
        const qsizetype more = lines.size() - kShownLines;
        if (more > 0) {
            lines = lines.mid(0, kShownLines);
            lines << QStringLiteral("… und %1 weitere.").arg(platform::countText(more));
        }
        platform::dialogs().showMessage(
            QStringLiteral("Die GAEB-Datei %1 wird als Arbeitsmappe geöffnet.\n\n%2").arg(QFileInfo(path).fileName(), lines.join(u'\n')));
    }
    return true;
}

void TForm2::Zurueck1()
{
    platform::AskingWindow asking(this);
    // Before going back, offerToQuitSpreadsheet is called on the session's spreadsheet with alerts
    // silenced.
    offerToQuitSpreadsheet(session().spreadsheet(), AlertsOnQuit::Silenced);
    if (previousStep())
        moveBack(*this, *previousStep());
}

void TForm2::Weiter3()
{
    // Step 3 starts with the entries of a GAEB file opened here.
    if (gaebEntriesPending_ && gaebFile_) {
        if (auto* form3 = qobject_cast<TForm3*>(nextStep()))
            form3->takeEntries(gaebFile_->entries().entries);
        gaebEntriesPending_ = false;
    }
    // Step 3 shows how the chosen sheet's columns are read.
    if (auto* form3 = qobject_cast<TForm3*>(nextStep()))
        form3->readColumns();
    if (nextStep())
        moveForward(*this, *nextStep());
}

void TForm2::closeEvent(QCloseEvent* event)
{
    event->accept();
    programEnd().request();
}

} // namespace wizard
