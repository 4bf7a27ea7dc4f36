/*
 * Builds the step-4 window: a summary area (three static texts and a two-column table that is
 * filled row by row through addSummaryRow) and a panel where the request file is chosen.
 * "Speichern unter" runs chooseRequestFile, which handles the save dialog, refuses the input file,
 * settles a name that contradicts the chosen type and asks before replacing a file. It then opens
 * the output through the session and shows the path and format. "&Weiter" stays disabled until
 * that file exists, then hands on to step 5. "&Zurück" and closing the window both close the
 * output again; "&Zurück" also clears this pass's summary rows.
 */
#include "app/Assist4.h"

#include "app/ProgramEnd.h"
#include "app/RecentFolders.h"
#include "app/RequestFileTypes.h"
#include "conversion/RequestFileChoice.h"
#include "conversion/TenderSession.h"
#include "excel/Session.h"
#include "platform/AskingWindow.h"
#include "platform/ClassicControls.h"
#include "platform/CountText.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/EventPump.h"
#include "platform/FileWriting.h"
#include "workbook/GaebImport.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace wizard {

namespace {

// Set as the table's default row height, so every summary row is this many pixels high.
constexpr int kSummaryRowHeight = 17;

// Fills the widget with its palette's Window colour; the role alone paints nothing unless
// auto-fill is on.
void useMenuBarColour(QWidget* widget)
{
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

// The folder the save dialog starts in: the one last saved to, else the
// workbook's.
QString saveFolder(const QString& workbook)
{
    // The last folder saved to wins; the workbook's folder is only the fallback.
    const QString recent = recentFolder(FolderUse::Save);
    if (!recent.isEmpty())
        return recent;
    // With no workbook path there is nothing to resolve, so no start folder is given.
    return workbook.isEmpty() ? QString() : QFileInfo(workbook).absolutePath();
}

// Why none of `names` may be the request file: one of them is the file the
// tender was opened from, a GAEB file or the workbook itself; empty when
// none is.
QString inputFileRefusal(const QString& input, const QStringList& names)
{
    // Without an input path no chosen name can collide with it.
    if (input.isEmpty())
        return {};
    for (const QString& name : names) {
        if (!platform::isSameFile(name, input))
            continue;
        // The input's kind picks the refusal text: a GAEB file gets its own text, anything else is
        // treated as the workbook.
        if (workbook::isGaebFile(input))
            return QStringLiteral("Das ist die geöffnete GAEB-Datei; sie wird nicht überschrieben.");
        return QStringLiteral("Das ist die Arbeitsmappe selbst; sie wird nicht überschrieben.");
    }
    return {};
}

} // namespace

// The window is 392 by 473. "&Weiter" starts disabled and focus starts on "Speichern unter", so
// the first thing offered is choosing the file.
TForm4::TForm4(ProgramEnd& programEnd, conversion::TenderSession& session)
    : StepWindow(QStringLiteral("Varnelo - Schritt 4 von 5"), 392, 473, programEnd, session)
{
    Memo1 = platform::makeMemo(this, QRect(8, 8, 377, 89),
                               {QStringLiteral("Dies ist der letzte Schritt vor der Erstellung der Anfragedatei."),
                                QStringLiteral("Bitte alle u.a. Angaben auf Richtigkeit überprüfen und den Speicherort"),
                                QStringLiteral("sowie den Dateinamen durch den Klick auf \"Speichern unter\" festlegen."), QString(),
                                QStringLiteral("Danach klicken Sie auf \"Weiter\" um fortzufahren bzw. auf \"Zurück\","),
                                QStringLiteral("um zum vorigen Schritt zurückzukehren.")},
                               platform::MemoEditing::Editable);
    buildSummary();
    // Button1 comes from the file panel, so the panel must be built before the tab order and the
    // connections below use it.
    buildFilePanel();
    Button2 = platform::makeButton(this, QRect(82, 423, 75, 25), QStringLiteral("&Zurück"));
    Button3 = platform::makeButton(this, QRect(224, 423, 75, 25), QStringLiteral("&Weiter"));
    // Only DateiSpeichern enables it, once the opened file exists; Zurueck3 disables it again.
    Button3->setEnabled(false);

    QWidget::setTabOrder(Button1, Button3);
    QWidget::setTabOrder(Button3, Button2);
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm4::DateiSpeichern);
    connect(Button2, &QPushButton::clicked, this, &TForm4::Zurueck3);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Weiter5);
    // On_Create4 sets Panel1's tooltip, so it must run after buildFilePanel.
    On_Create4();
}

void TForm4::buildSummary()
{
    StaticText1 = platform::makeStaticText(this, QRect(48, 112, 300, 17));
    StaticText2 = platform::makeStaticText(this, QRect(48, 137, 300, 17));
    StaticText3 = platform::makeStaticText(this, QRect(48, 160, 300, 17));

    // Starts with no rows. addSummaryRow appends rows, and Zurueck3 empties the table again.
    ListView1 = new QTableWidget(0, 2, this);
    ListView1->setGeometry(48, 188, 300, 121);
    ListView1->setHorizontalHeaderLabels({QStringLiteral("Feldbezeichnung"), QStringLiteral("Spalte")});
    ListView1->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignCenter);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView1->setColumnWidth(0, 200);
    ListView1->setColumnWidth(1, 96);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(kSummaryRowHeight);
    ListView1->setShowGrid(true);
    // The table is display only: it cannot be edited, takes no focus and has a fixed width of 200
    // plus 96 for its columns.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setFocusPolicy(Qt::NoFocus);
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QWidget* widget : {static_cast<QWidget*>(StaticText1), static_cast<QWidget*>(StaticText2), static_cast<QWidget*>(StaticText3)})
        useMenuBarColour(widget);
}

void TForm4::buildFilePanel()
{
    Panel1 = platform::makePanel(this, QRect(14, 320, 369, 81));
    useMenuBarColour(Panel1);
    Label7 = platform::makeLabel(Panel1, QRect(8, 10, 135, 13), QStringLiteral("Name der Anfragedatei:"));
    Edit1 = platform::makeEdit(Panel1, QRect(8, 24, 353, 21));
    // Disabled because only the save dialog writes the name here; the hand cursor still marks the
    // panel as the place to act.
    Edit1->setEnabled(false);
    Edit1->setCursor(Qt::PointingHandCursor);
    Button1 = platform::makeButton(Panel1, QRect(276, 48, 86, 25), QStringLiteral("&Speichern unter"));
    // Stays empty until a file has been opened; it then shows the format line.
    Label8 = platform::makeLabel(Panel1, QRect(8, 54, 260, 13), QString());
}

QString TForm4::panelHint()
{
    // The hint uses "\r" as its line break; On_Create4 changes it to "\n" for the tooltip, which
    // is the only form a tooltip breaks at.
    return QStringLiteral("Bitte auf den Button \"Speichern unter\" klicken,\rum den Speicherort der Anfragedatei zu wählen.");
}

void TForm4::On_Create4()
{
    // A tooltip breaks lines at line feeds only.
    Panel1->setToolTip(panelHint().replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TForm4::addSummaryRow(const QString& field, const QString& column)
{
    // Each row is appended at the end, so rows appear in the order the calls come.
    const int row = ListView1->rowCount();
    ListView1->insertRow(row);
    ListView1->setItem(row, 0, new QTableWidgetItem(field));
    // The column text is centred, like the header of column 1.
    auto* letter = new QTableWidgetItem(column);
    letter->setTextAlignment(Qt::AlignCenter);
    ListView1->setItem(row, 1, letter);
}

QString TForm4::output_path() const
{
    // Empty until DateiSpeichern has opened a file, and empty again after Zurueck3 clears the
    // field.
    return Edit1->text();
}

std::optional<TForm4::Choice> TForm4::chooseRequestFile()
{
    // The path the tender was read from, whether a workbook or a GAEB file; inputFileRefusal
    // checks every candidate name against it.
    const QString input = session().spreadsheet().workbook_path;
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Datei speichern");
    request.filter = requestFileFilter();
    // No default suffix: the dialog would give every type's name the same
    // one; the chosen type's extension is added below.
    // The dialog asks nothing about an existing file: the file the tender
    // came from is refused before any question, and the name finally
    // written is asked about below.
    request.confirmOverwrite = false;
    request.directory = saveFolder(input);
    // The last remembered format is preselected, else the first listed type. The dialog writes the
    // type the user picks back through the pointer, and requestName reads it below.
    QString chosenFilter = requestFileType(recentFormat().value_or(requestFileTypes().front().format)).filter;
    request.selectedFilter = &chosenFilter;
    // The loop repeats only when the contradiction question is cancelled; every other path
    // returns.
    for (;;) {
        const auto chosen = platform::dialogs().saveFile(request);
        if (!chosen)
            return std::nullopt;
        // A refused name ends the whole choice after the error message; it does not reopen the
        // dialog.
        if (const QString problem = conversion::requestNameProblem(*chosen); !problem.isEmpty()) {
            platform::dialogs().showError(conversion::cannotCreateMessage(*chosen, problem));
            return std::nullopt;
        }
        // Combines the typed name with the selected type's format. When the two disagree, both the
        // path with the type's extension and the typed path are available.
        const conversion::RequestName name = conversion::requestName(*chosen, requestFileType(chosenFilter).format);
        // Each name the file may be written under; for a contradiction both.
        QStringList names{name.path};
        // When the name contradicts the type, either path might be written, so both are checked
        // against the input file.
        if (name.fit == conversion::RequestName::Fit::Contradicts)
            names << name.typedPath;
        if (const QString refusal = inputFileRefusal(input, names); !refusal.isEmpty()) {
            platform::dialogs().showError(conversion::cannotCreateMessage(*chosen, refusal));
            return std::nullopt;
        }
        // The default, which a "Yes" to the question keeps, is the path and format of the chosen
        // type.
        Choice choice{name.path, name.format};
        if (name.fit == conversion::RequestName::Fit::Contradicts) {
            const platform::Answer answer = platform::dialogs().ask(conversion::contradictionQuestion(name));
            if (answer == platform::Answer::Cancel) {
                // Back to the dialog, with the name as typed.
                request.directory = *chosen;
                continue;
            }
            // "No" keeps the name as typed, together with the format its name gives.
            if (answer == platform::Answer::No)
                choice = Choice{name.typedPath, name.nameFormat};
        }
        // Anything but a file (a folder, a pipe) is refused when it is opened.
        if (QFileInfo(choice.path).isFile() &&
            !platform::dialogs().confirm(
                QStringLiteral("„%1“ existiert bereits.\nSoll die Datei ersetzt werden?").arg(QFileInfo(choice.path).fileName())))
            return std::nullopt;
        return choice;
    }
}

void TForm4::DateiSpeichern()
{
    // Held for the whole method, so it spans the dialogs and the opening of the file.
    platform::AskingWindow asking(this);
    const std::optional<Choice> choice = chooseRequestFile();
    if (!choice)
        return;

    // If opening fails, the error text comes from the exception. Nothing is remembered and the
    // fields keep their previous state.
    try {
        session().openOutput(choice->path, choice->format);
    } catch (const std::exception& e) {
        platform::dialogs().showError(conversion::cannotCreateMessage(choice->path, platform::errorText(e)));
        return;
    }
    // The folder and format are remembered only after the file opened, so the next saveFolder and
    // recentFormat start from a file that worked.
    rememberFolder(FolderUse::Save, choice->path);
    rememberFormat(choice->format);
    Edit1->setText(choice->path);
    Label8->setText(conversion::formatLine(choice->format));
    // "&Weiter" is enabled only when the opened path exists on disk. Otherwise "Speichern unter"
    // stays available and "&Weiter" stays off.
    if (QFileInfo::exists(choice->path)) {
        Button1->setEnabled(false);
        Button3->setEnabled(true);
        platform::serviceEventsNow();
        Button3->setFocus();
    }
}

void TForm4::Zurueck3()
{
    // Undoes this pass: the output is closed, the name and format are cleared, and the buttons
    // return to their starting state.
    session().closeOutput();
    Edit1->clear();
    Label8->clear();
    Button1->setEnabled(true);
    Button3->setEnabled(false);
    // The previous step takes this window's position before it is shown, so the wizard appears to
    // stay in place.
    if (previousStep())
        previousStep()->move(pos());
    // Emptied so that the rows of the next forward pass are not added to these.
    ListView1->setRowCount(0);
    if (previousStep()) {
        previousStep()->show();
        hide();
    }
}

void TForm4::Weiter5()
{
    // Without a next step, "&Weiter" does nothing.
    if (!nextStep())
        return;
    // The callback sets the step-5 label to "von" followed by the sheet's used row count, and only
    // when that label has been set.
    moveForward(*this, *nextStep(), [this] {
        if (runRowTotal_)
            runRowTotal_->setText(QStringLiteral("von %1").arg(platform::countText(session().spreadsheet().used_rows)));
    });
}

void TForm4::closeEvent(QCloseEvent* event)
{
    // Closing the window always closes the output, accepts the close and asks for the program to
    // end.
    session().closeOutput();
    event->accept();
    programEnd().request();
}

} // namespace wizard
