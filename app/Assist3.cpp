/*
 * Builds the third wizard page, which collects the header entries of the request file and decides
 * how the chosen sheet is read. readColumns, run by step 2 before each move here, picks a mode: a
 * sheet whose first rows name a column meaning is read by a ColumnMapping that is remembered,
 * found from its headings or chosen in the columns dialog, and shown in Panel3; any other sheet
 * uses the fixed layout and the first-position row in Panel1. Changes to the client, the currency
 * or the row restart a 250 ms timer that runs spin_check, which enables Weiter. Weiter4 checks
 * again, stores the mapping in the session and fills step 4's summary.
 */
#include "app/Assist3.h"

#include "app/Assist4.h"
#include "app/ColumnsDialog.h"
#include "app/OneLineText.h"
#include "app/ProgramEnd.h"
#include "app/RememberedColumns.h"
#include "app/SpinEdit.h"
#include "app/WizardFont.h"
#include "conversion/SheetColumns.h"
#include "conversion/TenderChecks.h"
#include "conversion/TenderSession.h"
#include "d83/TenderEntries.h"
#include "excel/Session.h"
#include "platform/AskingWindow.h"
#include "platform/ClassicControls.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/EventPump.h"
#include "sheet/ColumnLetters.h"
#include "sheet/ColumnMeaning.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace wizard {

namespace {

// Delay between the last change of a checked field and the check itself.
constexpr int kCheckDelayMs = 250;

const QString kRowHint = QStringLiteral("Bitte die Zeilennummer der ersten Position auswählen.");

// "Spalten: OZ = A, Kurztext = C, Menge = E (erkannt), Überschriften in Zeile 4"
QString columnsText(const sheet::ColumnMapping& mapping, const QString& origin)
{
    QStringList parts;
    // Only meanings with a column, not 0, are listed, in the order of kAllMeanings.
    for (sheet::ColumnMeaning meaning : sheet::kAllMeanings) {
        if (mapping.column(meaning) != 0)
            parts << QStringLiteral("%1 = %2").arg(sheet::meaningName(meaning), sheet::columnLetters(mapping.column(meaning)));
    }
    QString text = QStringLiteral("Spalten: %1 (%2)").arg(parts.join(QStringLiteral(", ")), origin);
    // A heading row of 0 is left out of the text.
    if (mapping.headingRow > 0)
        text += QStringLiteral(", Überschriften in Zeile %1").arg(mapping.headingRow);
    return text;
}

// Whether a cell of the rows searched for headings names a column meaning.
// A sheet that names none gives no sign of another layout and is read in
// the program's own, with the row of its first position, as always.
bool namesAnyColumn(const sheet::CellSource& cells)
{
    // Rows and columns count from 1; the search covers the smaller of the sheet's used area and
    // the heading search bounds.
    const int lastRow = std::min(cells.lastRow(), sheet::kHeadingSearchRows);
    const int lastColumn = std::min(cells.lastColumn(), sheet::kHeadingSearchColumns);
    for (int row = 1; row <= lastRow; ++row) {
        for (int column = 1; column <= lastColumn; ++column) {
            const sheet::SheetCell cell = cells.cell(row, column);
            // Only text cells are tested, and the first one whose text names a meaning ends the
            // search.
            if (cell.kind == sheet::SheetCell::Kind::Text && sheet::meaningOfHeading(cell.text))
                return true;
        }
    }
    return false;
}

QLabel* makeBoldRightLabel(QWidget* parent, const QRect& place, const QString& text)
{
    QLabel* label = platform::makeLabel(parent, place, text);
    label->setFont(boldFont());
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

} // namespace

TForm3::TForm3(ProgramEnd& programEnd, conversion::TenderSession& session)
    : StepWindow(QStringLiteral("Varnelo - Schritt 3 von 5"), 392, 455, programEnd, session)
{
    Memo1 = platform::makeMemo(this, QRect(8, 6, 377, 80),
                               {QStringLiteral("Zu diesem Zeitpunkt muss Ihre Excel-Datei im Hintergrund sichtbar sein."),
                                QStringLiteral("Füllen Sie alle Eingabelder aus und stellen Sie die Zeilennummer"),
                                QStringLiteral("der ersten Position ein."), QString(),
                                QStringLiteral("Danach klicken Sie auf \"Weiter\" um fortzufahren.")},
                               platform::MemoEditing::ReadOnly);
    buildEntryFields();
    buildCoordinatePanel();
    buildCurrencyPanel();
    buildColumnsPanel();

    Button1 = platform::makeButton(this, QRect(90, 400, 75, 25), QStringLiteral("&Zurück"));
    Button2 = platform::makeButton(this, QRect(226, 400, 75, 25), QStringLiteral("&Weiter"));
    // Weiter stays disabled until a check passes.
    Button2->setEnabled(false);

    Timer1 = new QTimer(this);
    // The timer repeats by default; Timer1Timer stops it, so each start gives a single check.
    Timer1->setInterval(kCheckDelayMs);

    // Tab runs through the three entry fields, the row, "Spalten…", currency, VAT, Weiter and
    // Zurück; Edit5 takes the focus only by click.
    QWidget::setTabOrder(Edit1, Edit2);
    QWidget::setTabOrder(Edit2, Edit3);
    QWidget::setTabOrder(Edit3, SpinEdit2);
    QWidget::setTabOrder(SpinEdit2, Button3);
    QWidget::setTabOrder(Button3, Edit6);
    QWidget::setTabOrder(Edit6, SpinEdit1);
    QWidget::setTabOrder(SpinEdit1, Button2);
    QWidget::setTabOrder(Button2, Button1);
    Edit1->setFocus();

    // Only the client, the row and the currency restart the check; all four text fields are
    // checked again by entry_check at Weiter.
    connect(Edit3, &QLineEdit::textChanged, this, &TForm3::On_EditsChange);
    connect(SpinEdit2, &TSpinEdit::Changed, this, &TForm3::On_EditsChange);
    connect(Edit6, &QLineEdit::textChanged, this, &TForm3::On_EditsChange);
    connect(Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Zurueck2);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Weiter4);
    connect(Button3, &QPushButton::clicked, this, &TForm3::chooseColumns);
    On_Create3();
}

void TForm3::buildEntryFields()
{
    Label1 = platform::makeLabel(this, QRect(32, 96, 273, 15), QStringLiteral("Information über das Leistungsverzeichnis: (40 Zeichen)"));
    Edit1 = platform::makeEdit(this, QRect(32, 112, 321, 21));
    keepOnOneLine(Edit1, d83::TenderEntries::kLvInfoLength);
    Label2 = platform::makeLabel(this, QRect(32, 144, 265, 15), QStringLiteral("Bezeichnung des Projektes: (60 Zeichen)"));
    Edit2 = platform::makeEdit(this, QRect(32, 165, 321, 21));
    keepOnOneLine(Edit2, d83::TenderEntries::kProjectLength);
    Label3 = platform::makeLabel(this, QRect(32, 192, 153, 15), QStringLiteral("Auftraggeber: (60 Zeichen)"));
    Edit3 = platform::makeEdit(this, QRect(32, 208, 321, 21));
    keepOnOneLine(Edit3, d83::TenderEntries::kClientLength);
}

void TForm3::buildCoordinatePanel()
{
    Panel1 = platform::makePanel(this, QRect(32, 240, 321, 65));
    Label4 = makeBoldRightLabel(Panel1, QRect(55, 5, 215, 13), QStringLiteral("Koordinaten der ersten Ordnungszahl:"));
    Label7 = makeBoldRightLabel(Panel1, QRect(21, 31, 68, 13), QStringLiteral("Excel-Zeile:"));
    // Any row the check accepts: a GAEB file with a long preamble puts its
    // first position far down, and leaving the box must keep that row.
    SpinEdit2 =
        new TSpinEdit(d83::TenderEntries::kFirstRowMin, d83::TenderEntries::kFirstRowMax, d83::TenderEntries::kFirstRowDefault, Panel1);
    // Wide enough for the five digits of the highest row.
    SpinEdit2->setGeometry(96, 28, 56, 22);
    SpinEdit2->setCursor(Qt::PointingHandCursor);
    Label8 = makeBoldRightLabel(Panel1, QRect(157, 31, 76, 13), QStringLiteral("Excel-Spalte:"));
    Edit5 = platform::makeEdit(Panel1, QRect(239, 28, 16, 21), 1);
    // "A" matches oz_column_ 1, which pos_check sets for the fixed layout.
    Edit5->setText(QStringLiteral("A"));
    // Edit5 only shows the ordinal column and is never typed into.
    Edit5->setReadOnly(true);
    Edit5->setFont(boldFont());
    Edit5->setFocusPolicy(Qt::ClickFocus);
    Edit5->setCursor(Qt::PointingHandCursor);
    Edit5->setTextMargins(0, 0, 0, 0);
}

void TForm3::buildCurrencyPanel()
{
    Panel2 = platform::makePanel(this, QRect(32, 320, 321, 68));
    Label5 = platform::makeLabel(Panel2, QRect(4, 12, 150, 13), QStringLiteral("Kurzbezeichnung der Währung:"));
    Edit6 = platform::makeEdit(Panel2, QRect(156, 8, 40, 21));
    keepOnOneLine(Edit6, d83::TenderEntries::kCurrencyLength);
    // The currency field starts with the default of TenderEntries.
    Edit6->setText(d83::TenderEntries::defaultCurrency());
    Label6 = platform::makeLabel(Panel2, QRect(200, 12, 106, 13), QStringLiteral("maximal 4 Buchstaben"));
    Label9 = platform::makeLabel(Panel2, QRect(4, 38, 126, 13), QStringLiteral("Mehrwertsteuer in Prozent:"));
    SpinEdit1 = new TSpinEdit(d83::TenderEntries::kVatMin, d83::TenderEntries::kVatMax, d83::TenderEntries::kVatDefault, Panel2);
    SpinEdit1->setGeometry(156, 33, 41, 22);
}

void TForm3::buildColumnsPanel()
{
    // In the place of the first-position box, which a sheet read by its
    // headings does not need: the heading row is named in the line.
    // A little taller than that box: the text of a sheet whose columns are
    // not found takes four lines; a longer one scrolls.
    Panel3 = platform::makePanel(this, QRect(32, 236, 321, 81));
    ColumnsLine = platform::makeMemo(Panel3, QRect(3, 3, 315, 52), {}, platform::MemoEditing::ReadOnly);
    ColumnsLine->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Button3 = platform::makeButton(Panel3, QRect(238, 56, 79, 23), QStringLiteral("&Spalten…"));
    // Hidden until readColumns finds a sheet that is read by its headings.
    Panel3->setVisible(false);
}

void TForm3::readColumns()
{
    // The old mode tells whether a return to the fixed layout has to check the row again.
    const bool wasMapped = mapped_;
    mapped_ = false;
    columns_.reset();
    columnsProblem_.clear();
    // The session's mapping is cleared first, so a failed read leaves none behind.
    session().setColumnMapping(std::nullopt);
    try {
        const std::shared_ptr<excel::Worksheet> worksheet = session().spreadsheet().excel_sheet;
        // A sheet in the program's fixed layout skips the heading search entirely.
        if (worksheet && !conversion::isFixedLayout(*worksheet)) {
            const std::unique_ptr<sheet::CellSource> cells = conversion::cellsOf(*worksheet);
            if (cells && namesAnyColumn(*cells)) {
                mapped_ = true;
                // Remembered columns are preferred; the headings are searched only when none were
                // remembered.
                columns_ = rememberedColumns(*cells);
                columnsFrom_ = ColumnsFrom::Remembered;
                if (!columns_) {
                    try {
                        tender::Findings findings;
                        // The findings of the search are not used on this page.
                        columns_ = sheet::findColumns(*cells, findings);
                        columnsFrom_ = ColumnsFrom::Found;
                    } catch (const sheet::EColumnLayout& e) {
                        // The layout problem's text is kept for the panel and for Weiter4; other
                        // exceptions go to the outer handler, which shows a message.
                        columnsProblem_ = e.text();
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(platform::report(QStringLiteral("Die Spalten der Tabelle können nicht gelesen werden."), e));
    }
    showColumns();
    if (mapped_) {
        // In the mapped mode the state is settled at once, and the pending row check is cancelled.
        Timer1->stop();
        spin_check();
    } else if (wasMapped) {
        // Back to the own layout: the first position is checked again.
        Button2->setEnabled(false);
        On_EditsChange();
    }
}

void TForm3::showColumns()
{
    // Exactly one of the two panels is visible: the row box for the fixed layout, the columns line
    // for a mapped sheet.
    Panel1->setVisible(!mapped_);
    Panel3->setVisible(mapped_);
    if (!mapped_) {
        ColumnsLine->clear();
        return;
    }
    // Mapped but without columns, the panel shows why, with the text taken from the layout
    // exception.
    if (!columns_) {
        ColumnsLine->setPlainText(columnsProblem_);
        return;
    }
    QString origin;
    switch (columnsFrom_) {
    case ColumnsFrom::Found:
        origin = QStringLiteral("erkannt");
        break;
    case ColumnsFrom::Remembered:
        origin = QStringLiteral("gespeichert");
        break;
    case ColumnsFrom::Chosen:
        origin = QStringLiteral("gewählt");
        break;
    }
    ColumnsLine->setPlainText(columnsText(*columns_, origin));
}

void TForm3::chooseColumns()
{
    // While columnsDialog_ is set, a further click does nothing.
    if (columnsDialog_)
        return;
    const std::shared_ptr<excel::Worksheet> worksheet = session().spreadsheet().excel_sheet;
    std::unique_ptr<sheet::CellSource> cells = worksheet ? conversion::cellsOf(*worksheet) : nullptr;
    if (!cells)
        return;
    // The dialog starts from the current mapping, or from an empty one when none is known.
    auto* dialog = new ColumnsDialog(this, std::move(cells), columns_.value_or(sheet::ColumnMapping{}));
    // Deleted on close, so only the accepted handler reads its choice.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only an accepted dialog changes the columns; a cancel leaves them as they were.
    connect(dialog, &QDialog::accepted, this, [this, dialog] { takeChosenColumns(dialog->chosen()); });
    columnsDialog_ = dialog;
    // open() shows the dialog window-modal and returns at once; the result arrives through the
    // connection above.
    dialog->open();
}

void TForm3::takeChosenColumns(const sheet::ColumnMapping& chosen)
{
    // A chosen mapping replaces any problem text, is remembered, and lets Weiter be enabled
    // straight away.
    columns_ = chosen;
    columnsFrom_ = ColumnsFrom::Chosen;
    columnsProblem_.clear();
    rememberColumns(chosen);
    showColumns();
    spin_check();
}

void TForm3::On_Create3()
{
    SpinEdit2->setToolTip(kRowHint);
    // Cleared only here, at construction; pos_check sets it.
    longPositionNumber_ = false;
}

void TForm3::On_EditsChange()
{
    // The check runs once, 250 ms after the latest of a burst of changes.
    Timer1->start();
}

void TForm3::Timer1Timer()
{
    // Stopping first turns the repeating timer into a single check per burst of changes.
    Timer1->stop();
    spin_check();
}

void TForm3::spin_check()
{
    // A sheet read by its headings goes on once its columns are known.
    if (mapped_) {
        // A mapped sheet can go on once its columns are known; its row is not checked.
        Button2->setEnabled(columns_.has_value());
        return;
    }
    Button2->setEnabled(pos_check());
}

bool TForm3::pos_check()
{
    platform::AskingWindow asking(this);
    const int row = SpinEdit2->Value();
    QString text;
    try {
        // When the cell cannot be read, the message is shown and the empty text is checked as
        // usual, which conversion::positionCellPasses decides.
        text = session().firstPositionCell(row);
        platform::serviceEventsNow();
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(platform::report(QStringLiteral("GetCell-Problem."), e));
        text.clear();
    }
    try {
        if (!conversion::positionCellPasses(text, row))
            return false;
        // A first position number that is too long is noted here; the message about it is shown at
        // Weiter4.
        if (conversion::positionNumberTooLong(text))
            longPositionNumber_ = true;
        // In the fixed layout the ordinal is always column 1, shown as "A".
        oz_column_ = 1;
        Edit5->setText(conversion::Number2ABC(oz_column_));
        return true;
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(platform::report(QStringLiteral("Problem bei Position-Check."), e));
        return false;
    }
}

d83::TenderEntries TForm3::tenderEntries() const
{
    // Reads the current fields as they stand, without running any check.
    d83::TenderEntries entries;
    entries.lv_info = Edit1->text();
    entries.project_name = Edit2->text();
    entries.client_name = Edit3->text();
    entries.currency = Edit6->text();
    entries.vat_percent = SpinEdit1->Value();
    entries.oz_start_row = SpinEdit2->Value();
    return entries;
}

void TForm3::takeEntries(const d83::TenderEntries& entries)
{
    Edit1->setText(entries.lv_info);
    Edit2->setText(entries.project_name);
    Edit3->setText(entries.client_name);
    Edit6->setText(entries.currency);
    SpinEdit1->setValue(entries.vat_percent);
    SpinEdit2->setValue(entries.oz_start_row);
    // Restarts the delayed check, so the row taken from a GAEB file is checked like a typed one.
    On_EditsChange();
}

bool TForm3::entry_check()
{
    platform::AskingWindow asking(this);
    const QString missing = conversion::missingEntriesMessage(Edit1->text(), Edit2->text(), Edit3->text(), Edit6->text());
    // An empty message means every required entry is filled in.
    if (missing.isEmpty())
        return true;
    platform::dialogs().showMessage(missing);
    return false;
}

void TForm3::Zurueck2()
{
    if (previousStep())
        moveBack(*this, *previousStep());
}

void TForm3::Weiter4()
{
    platform::AskingWindow asking(this);
    // A row changed just before the click (typed, or brought into the range
    // as the box lost the focus) has not been checked yet: it is checked
    // now, so the run never goes on with a row other than the one shown.
    if (Timer1->isActive()) {
        Timer1->stop();
        spin_check();
        if (!Button2->isEnabled())
            return;
    }
    // A mapped sheet without columns cannot go on; the problem text is shown with a hint to use
    // "Spalten…".
    if (mapped_ && !columns_) {
        platform::dialogs().showMessage(columnsProblem_ + QStringLiteral("\n\nBitte mit „Spalten…“ die Spalten wählen."));
        return;
    }
    if (!entry_check())
        return;
    // The run reads a sheet in another layout by these columns; the own
    // layout by its fixed ones.
    session().setColumnMapping(mapped_ ? columns_ : std::nullopt);
    // The first position number is cut to the OZ field of the request file
    // (a note of the first-position box, which a mapped sheet does not use).
    if (longPositionNumber_ && !mapped_)
        platform::dialogs().showMessage(conversion::longPositionNumberMessage());
    if (nextStep())
        moveForward(*this, *nextStep(), [this] { fillSummary(); });
}

void TForm3::fillSummary()
{
    // Without form4_ there is no summary to fill.
    if (!form4_)
        return;
    form4_->StaticText1->setText(Edit1->text());
    form4_->StaticText2->setText(Edit2->text());
    form4_->StaticText3->setText(Edit3->text());
    if (mapped_ && columns_) {
        // Picks the first of the given meanings that has a column: with no short-text column and
        // the long text in D, the text row shows "D"; with neither, it shows a dash.
        const auto letters = [this](std::initializer_list<sheet::ColumnMeaning> meanings) {
            for (sheet::ColumnMeaning meaning : meanings) {
                if (columns_->column(meaning) != 0)
                    return sheet::columnLetters(columns_->column(meaning));
            }
            return QStringLiteral("–");
        };
        form4_->addSummaryRow(QStringLiteral("Ordnungszahlen"), letters({sheet::ColumnMeaning::Ordinal}));
        form4_->addSummaryRow(QStringLiteral("Positionstexte"), letters({sheet::ColumnMeaning::ShortText, sheet::ColumnMeaning::LongText}));
        form4_->addSummaryRow(QStringLiteral("Mengen"), letters({sheet::ColumnMeaning::Quantity}));
        form4_->addSummaryRow(QStringLiteral("Mengeneinheiten"), letters({sheet::ColumnMeaning::Unit}));
        return;
    }
    // The fixed layout reads four columns side by side from the ordinal column: with oz_column_ 1
    // they are A, B, C and D.
    form4_->addSummaryRow(QStringLiteral("Ordnungszahlen"), conversion::Number2ABC(oz_column_));
    form4_->addSummaryRow(QStringLiteral("Positionstexte"), conversion::Number2ABC(oz_column_ + 1));
    form4_->addSummaryRow(QStringLiteral("Mengen"), conversion::Number2ABC(oz_column_ + 2));
    form4_->addSummaryRow(QStringLiteral("Mengeneinheiten"), conversion::Number2ABC(oz_column_ + 3));
}

void TForm3::closeEvent(QCloseEvent* event)
{
    // As on the other pages, a close is accepted and ProgramEnd is asked to end the program.
    event->accept();
    programEnd().request();
}

} // namespace wizard
