// Step 3 with a sheet in another layout than the program's own: the line
// naming the columns found by their headings, the "Spalten" dialog that
// changes them, the choice remembered for the same heading row across
// starts, and "Weiter" refused where no ordinal-number column is named.

#include "WizardFixture.h"
#include "app/ColumnsDialog.h"
#include "conversion/TenderSession.h"
#include "support/TestWorkbook.h"

#include <QComboBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <vector>

namespace wizard::testing {
namespace {

using sheet::ColumnMeaning;
using testsupport::Cell;
using testsupport::num;

// Fixture helpers for step 3: billWorkbook builds a one-sheet bill with headings in a chosen
// layout, columnsLine reads step 3's column line, openDialog opens the "Spalten" dialog, pick sets
// one drop-down and summary reads step 4's list.
class SheetColumnsStep : public WizardFixture {
protected:
    // A bill whose headings stand in row 3 (`headings`), with two items below.
    QString billWorkbook(const QString& name, std::vector<Cell> headings)
    {
        // Row 1 holds a title and row 2 stays empty, so the headings in row 3 are not the first
        // filled row. Below them are two items, one with text in column B and one without, and
        // column D is always empty.
        testsupport::TestWorkbook book;
        testsupport::TestSheet& sheet = book.addSheet(QStringLiteral("Hallenboden"));
        sheet.row(1, {"Leistungsverzeichnis Hallenboden"});
        sheet.row(3, std::move(headings));
        sheet.row(4, {"1.10", "Schalung", "Beton C25/30 einbauen", "", num(12.5), "m³"});
        sheet.row(5, {"1.20", "", "Estrich", "", num(40), "m²"});
        const QString file = path(name);
        // save returns an empty text on success. EXPECT rather than ASSERT is used because the
        // helper returns a value, so the path comes back even when saving failed.
        EXPECT_EQ(book.save(file), QString());
        return file;
    }

    // These headings make the line read "OZ = A, Kurztext = C, Menge = E, Einheit = F". Columns B
    // and D stay unnamed.
    static std::vector<Cell> ownHeadings() { return {"Pos.", "", "Bezeichnung", "", "Menge", "ME"}; }

    QString columnsLine() { return form3().ColumnsLine->toPlainText(); }

    ColumnsDialog* openDialog()
    {
        // Button3 opens the dialog. The result may be null, so callers ASSERT on it before they
        // use it.
        click(form3().Button3);
        ColumnsDialog* dialog = form3().columnsDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }

    // Picks the entry of `column` (0: "–") in the drop-down of `meaning`.
    static void pick(ColumnsDialog& dialog, ColumnMeaning meaning, int column)
    {
        QComboBox* box = dialog.columnBox(meaning);
        // The entries carry the 1-based column number as data, so 3 finds "C – Bezeichnung". A
        // failed ASSERT here ends only this helper, and the test goes on.
        const int index = box->findData(column);
        ASSERT_GE(index, 0) << "column " << column;
        box->setCurrentIndex(index);
    }

    QStringList summary()
    {
        // Each entry reads "name=value" from the first two columns, for example
        // "Ordnungszahlen=A".
        QStringList rows;
        for (int row = 0; row < form4().ListView1->rowCount(); ++row)
            rows << form4().ListView1->item(row, 0)->text() + QLatin1Char('=') + form4().ListView1->item(row, 1)->text();
        return rows;
    }
};

TEST_F(SheetColumnsStep, FoundColumnsAreShownAndGoToTheRun)
{
    startAtStep2();
    openWorkbook(billWorkbook(QStringLiteral("hallenboden.xlsx"), ownHeadings()));
    toStep3();
    EXPECT_TRUE(form3().Panel3->isVisible());
    EXPECT_FALSE(form3().Panel1->isVisible());
    // The columns are found from the headings alone. "(erkannt)" marks them as recognised rather
    // than chosen or remembered.
    EXPECT_EQ(columnsLine(), QStringLiteral("Spalten: OZ = A, Kurztext = C, Menge = E, Einheit = F (erkannt), Überschriften in Zeile 3"));
    EXPECT_TRUE(form3().Button2->isEnabled());
    // A change of a watched field does not ask for a first-position row.
    enterTender();
    waitForCheck();
    ASSERT_TRUE(form3().Button2->isEnabled());
    // The mapping reaches the session only when the wizard goes to step 4, not when a field is
    // checked.
    EXPECT_FALSE(session().columnMapping().has_value());
    toStep4();
    ASSERT_EQ(visibleStep(), &form4());
    const auto& mapping = session().columnMapping();
    ASSERT_TRUE(mapping.has_value());
    EXPECT_EQ(mapping->headingRow, 3);
    EXPECT_EQ(mapping->column(ColumnMeaning::Ordinal), 1);
    EXPECT_EQ(mapping->column(ColumnMeaning::ShortText), 3);
    // Columns are 1-based (A = 1), and 0 means the meaning has no column. The summary therefore
    // has no Positionslangtexte row.
    EXPECT_EQ(mapping->column(ColumnMeaning::LongText), 0);
    EXPECT_EQ(mapping->column(ColumnMeaning::Quantity), 5);
    EXPECT_EQ(mapping->column(ColumnMeaning::Unit), 6);
    EXPECT_EQ(summary(), (QStringList{"Ordnungszahlen=A", "Positionstexte=C", "Mengen=E", "Mengeneinheiten=F"}));

    // Back to step 2 and a workbook in the own layout: the first-position
    // box again, and the run gets no mapping.
    click(form4().Button2);
    // Button1 of step 3 goes back to step 2, where another workbook is opened.
    click(form3().Button1);
    openWorkbook(tenderWorkbook());
    toStep3();
    EXPECT_TRUE(form3().Panel1->isVisible());
    EXPECT_FALSE(form3().Panel3->isVisible());
    EXPECT_FALSE(session().columnMapping().has_value());
    waitForCheck();
    ASSERT_TRUE(form3().Button2->isEnabled());
    toStep4();
    ASSERT_EQ(visibleStep(), &form4());
    EXPECT_FALSE(session().columnMapping().has_value());
}

TEST_F(SheetColumnsStep, ChosenColumnsFollowInTheLineAndAreOfferedForTheSameHeadings)
{
    startAtStep2();
    openWorkbook(billWorkbook(QStringLiteral("hallenboden.xlsx"), ownHeadings()));
    toStep3();
    ColumnsDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->HeadingRow->value(), 3);
    EXPECT_EQ(dialog->columnBox(ColumnMeaning::ShortText)->currentText(), QStringLiteral("C – Bezeichnung"));
    EXPECT_EQ(dialog->columnBox(ColumnMeaning::LongText)->currentText(), QStringLiteral("–"));
    // Column 2 (B) becomes the long text, Quantity is cleared with 0, and column 4 (D) becomes the
    // total, shown as "GP = D". The line drops Menge because of this.
    pick(*dialog, ColumnMeaning::LongText, 2);
    pick(*dialog, ColumnMeaning::Quantity, 0);
    pick(*dialog, ColumnMeaning::Total, 4);
    click(dialog->OkButton);
    EXPECT_FALSE(form3().columnsDialog() && form3().columnsDialog()->isVisible());
    EXPECT_EQ(columnsLine(),
              QStringLiteral("Spalten: OZ = A, Kurztext = C, Langtext = B, Einheit = F, GP = D (gewählt), Überschriften in Zeile 3"));

    // A new start with another bill under the same headings: the choice is
    // offered.
    startWizard();
    // After a new start, the same heading texts in row 3 bring back the earlier choice, marked
    // "(gespeichert)".
    startAtStep2();
    openWorkbook(billWorkbook(QStringLiteral("zweites.xlsx"), ownHeadings()));
    toStep3();
    EXPECT_EQ(columnsLine(),
              QStringLiteral("Spalten: OZ = A, Kurztext = C, Langtext = B, Einheit = F, GP = D (gespeichert), Überschriften in Zeile 3"));
    enterTender();
    toStep4();
    ASSERT_EQ(visibleStep(), &form4());
    ASSERT_TRUE(session().columnMapping().has_value());
    EXPECT_EQ(session().columnMapping()->column(ColumnMeaning::LongText), 2);
    EXPECT_EQ(session().columnMapping()->column(ColumnMeaning::Quantity), 0);

    // Other headings are not those: their columns are found anew.
    click(form4().Button2);
    click(form3().Button1);
    // Only column E's heading differs, yet the remembered choice is not offered. The line again
    // shows the recognised columns.
    openWorkbook(billWorkbook(QStringLiteral("drittes.xlsx"), {"Pos.", "", "Bezeichnung", "", "Anzahl", "ME"}));
    toStep3();
    EXPECT_EQ(columnsLine(), QStringLiteral("Spalten: OZ = A, Kurztext = C, Menge = E, Einheit = F (erkannt), Überschriften in Zeile 3"));
}

TEST_F(SheetColumnsStep, NoOrdinalColumnRefusesWeiterUntilColumnsAreChosen)
{
    startAtStep2();
    openWorkbook(billWorkbook(QStringLiteral("ohne-oz.xlsx"), {"Nummer", "", "Bezeichnung", "", "Menge", "ME"}));
    toStep3();
    // "Nummer" is not one of the searched headings, so no ordinal column is found and "Weiter"
    // stays disabled.
    EXPECT_EQ(columnsLine(), QStringLiteral("In den ersten 30 Zeilen der Tabelle steht keine Spaltenüberschrift für die Ordnungszahl "
                                            "(gesucht: OZ, Pos., Pos.-Nr., Position, Positionsnummer, Ordnungszahl, Nr., LV-Pos.). "
                                            "Bitte die Spalten angeben."));
    EXPECT_FALSE(form3().Button2->isEnabled());
    enterTender();
    waitForCheck();
    EXPECT_FALSE(form3().Button2->isEnabled());
    // Enter on the step does not go on either.
    QTest::keyClick(&form3(), Qt::Key_Return);
    EXPECT_EQ(visibleStep(), &form3());

    ColumnsDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    // The heading row starts at 0 when no heading row was found.
    EXPECT_EQ(dialog->HeadingRow->value(), 0);
    // Without an ordinal-number column the dialog says so and stays.
    dialogs.shown.clear();
    dialog->HeadingRow->setValue(3);
    pick(*dialog, ColumnMeaning::ShortText, 3);
    // A short-text column without an ordinal column fails the check. A message is shown and the
    // dialog stays open.
    click(dialog->OkButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Bitte die Spalte der Ordnungszahl (OZ) und eine Spalte für den Text (Kurztext oder Langtext) wählen."));
    EXPECT_TRUE(dialog->isVisible());
    // Nor with one column for two meanings.
    pick(*dialog, ColumnMeaning::Ordinal, 3);
    click(dialog->OkButton);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text,
              QStringLiteral("Die Spalte C ist für OZ und für Kurztext gewählt. Bitte jeder Spalte höchstens eine Bedeutung geben."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(form3().Button2->isEnabled());

    pick(*dialog, ColumnMeaning::Ordinal, 1);
    pick(*dialog, ColumnMeaning::Quantity, 5);
    click(dialog->OkButton);
    // No unit column was chosen, so the line names only the three columns given.
    EXPECT_EQ(columnsLine(), QStringLiteral("Spalten: OZ = A, Kurztext = C, Menge = E (gewählt), Überschriften in Zeile 3"));
    ASSERT_TRUE(form3().Button2->isEnabled());
    toStep4();
    ASSERT_EQ(visibleStep(), &form4());
    ASSERT_TRUE(session().columnMapping().has_value());
    EXPECT_EQ(session().columnMapping()->column(ColumnMeaning::Ordinal), 1);
    // The mapping keeps all six heading texts of row 3, empty cells included.
    EXPECT_EQ(session().columnMapping()->headingTexts, (QStringList{"Nummer", "", "Bezeichnung", "", "Menge", "ME"}));
}

} // namespace
} // namespace wizard::testing
