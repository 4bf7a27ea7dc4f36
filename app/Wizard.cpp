#include "app/Wizard.h"

#include "app/Assist1.h"
#include "app/Assist2.h"
#include "app/Assist3.h"
#include "app/Assist4.h"
#include "app/Assist5.h"
#include "app/DeactivationWatch.h"
#include "app/DroppedWorkbook.h"
#include "app/FindingsWindow.h"
#include "app/ProgramIcon.h"
#include "app/ShownFocus.h"
#include "app/SpinEdit.h"
#include "app/WizardFont.h"
#include "excel/SheetView.h"
#include "platform/Dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace wizard {

void setApplicationTitle()
{
    platform::setApplicationTitle(QString::fromLatin1(kApplicationTitle));
}

Wizard::Wizard()
{
    // Every window, the sheet view and the boxes included, shows the
    // program's icon.
    installProgramIcon();
    Form1 = std::make_unique<TForm1>(programEnd_, session());
    Form2 = std::make_unique<TForm2>(programEnd_, session());
    Form3 = std::make_unique<TForm3>(programEnd_, session());
    Form4 = std::make_unique<TForm4>(programEnd_, session());
    Form5 = std::make_unique<TForm5>(session());
    linkSteps();
    focusOnShow();
    setHintTime();
    bindDeactivation();
    bindHelpKey();
}

Wizard::~Wizard() = default;

void Wizard::linkSteps()
{
    Form1->setNeighbours(nullptr, Form2.get());
    Form2->setNeighbours(Form1.get(), Form3.get());
    Form3->setNeighbours(Form2.get(), Form4.get());
    Form3->setSummaryWindow(Form4.get());
    Form4->setNeighbours(Form3.get(), Form5.get());
    Form4->setRunRowTotalLabel(Form5->Label3);
    // The findings list stays in front of other programs with the steps.
    Form1->setWizardWindows(windows() << Form5->findingsWindow());

    Form5->setFont(wizardFont());
    Form5->setBoldFont(boldFont());
    Form5->setEndProgram(programEnd_.asFunction());
    TForm3* form3 = Form3.get();
    Form5->setTenderEntries([form3] { return form3->tenderEntries(); });
    TForm4* form4 = Form4.get();
    Form5->setOutputPath([form4] { return form4->output_path(); });
    Form5->setWizardWindows(Form1.get(), {Form4.get(), Form3.get(), Form2.get()});
}

void Wizard::focusOnShow()
{
    // Enter on the focused button goes on; while a step's "&Weiter" is
    // disabled, the focus starts where the step's own work begins.
    new ShownFocus(*Form1, {Form1->Button2});
    new ShownFocus(*Form2, {Form2->Button2, Form2->Button3});
    new ShownFocus(*Form3, {Form3->Button2, Form3->Edit1});
    new ShownFocus(*Form4, {Form4->Button3, Form4->Button1});
    new ShownFocus(*Form5, {Form5->Button1, Form5->Button2});
}

void Wizard::setHintTime()
{
    for (QWidget* window : windows()) {
        window->setToolTipDuration(kHintTimeMs);
        for (QWidget* child : window->findChildren<QWidget*>())
            child->setToolTipDuration(kHintTimeMs);
    }
}

void Wizard::bindHelpKey()
{
    // F1 opens the handbook, as the welcome page's link does, from every step.
    for (QWidget* window : windows()) {
        auto* help = new QShortcut(QKeySequence(Qt::Key_F1), window);
        QObject::connect(help, &QShortcut::activated, Form1.get(), &TForm1::GetLink);
    }
}

void Wizard::bindDeactivation()
{
    TForm1* form1 = Form1.get();
    new DeactivationWatch([form1] { form1->Wenn_inaktiv(); }, form1);
}

void Wizard::start(const QString& workbook)
{
    Form1->show();
    if (!workbook.isEmpty())
        Form2->openGivenWorkbook(workbook);
}

QList<QWidget*> Wizard::windows() const
{
    return {Form1.get(), Form2.get(), Form3.get(), Form4.get(), Form5.get()};
}

void Wizard::setSheetView(excel::SheetViewHost* sheetView)
{
    Form5->setSheetView(sheetView);
    if (!sheetView)
        return;
    // A workbook dropped onto the sheet view opens as one dropped onto
    // step 2, while step 2 is where the user stands.
    // The view may outlive this wizard.
    const QPointer<TForm2> form2 = Form2.get();
    sheetView->setDrop({[form2](const QMimeData* data) { return form2 && form2->isVisible() ? droppedWorkbook(data) : QString(); },
                        [form2](const QString& workbook) {
                            if (form2)
                                form2->openDropped(workbook);
                        }});
}

void Wizard::releaseSession()
{
    excel::Session& spreadsheet = session_.spreadsheet;
    spreadsheet.workbook_path.clear();
    spreadsheet.excel_app.reset();
    spreadsheet.excel_sheet.reset();
    spreadsheet.sheet_name.clear();
}

} // namespace wizard
