// Step 3: the first-position check against the sheet while the user types,
// the missing-entries message and the note on long position numbers.

#include "WizardFixture.h"
#include "conversion/TenderChecks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace wizard::testing {
namespace {

class EntryStep : public WizardFixture {
protected:
    // Column A of rows 1 to 14 and 40 as the check cases need them.
    void openCheckSheet()
    {
        std::vector<SheetRow> rows(40);
        const std::vector<std::pair<int, QString>> cells = {
            {1, "1"},   {2, "01.02.0010"}, {3, "1"},      {4, "12 34"}, {5, "_"},           {6, " "},
            {8, "..."}, {9, "1.2a"},       {10, "01/02"}, {11, "-1"},   {13, "1234567890"}, {40, "7"},
        };
        for (const auto& [row, text] : cells)
            rows[std::size_t(row - 1)].a = text;
        rows[11].c = 1.5; // row 12: a number, read as "1,5"
        rows[11].a = QString();
        rows[14].b = QStringLiteral("Position-Nr.");
        startAtStep2();
        openWorkbook(tenderWorkbook(rows));
        toStep3();
    }

    // Clicks the up or down arrow of a spin box.
    static void clickArrow(QSpinBox* spin, QStyle::SubControl arrow)
    {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        option.buttonSymbols = spin->buttonSymbols();
        option.frame = spin->hasFrame();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect place = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin);
        ASSERT_FALSE(place.isEmpty());
        QTest::mouseClick(spin, Qt::LeftButton, {}, place.center());
    }

    // Types `text` into the row box, which keeps the focus.
    void typeRow(const QString& text)
    {
        TSpinEdit* spin = form3().SpinEdit2;
        spin->setFocus();
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClicks(spin, text);
    }
};

TEST_F(EntryStep, WeiterStaysDisabledUntilAWatchedFieldChanges)
{
    startAtStep2();
    openWorkbook(tenderWorkbook());
    toStep3();
    // Row 8 holds a valid number, but nothing has been checked yet, and no
    // check is waiting to run.
    EXPECT_FALSE(form3().Timer1->isActive());
    EXPECT_FALSE(form3().Button2->isEnabled());
    form3().Edit1->setText(QStringLiteral("LV")); // not watched
    EXPECT_FALSE(form3().Timer1->isActive());
    EXPECT_FALSE(form3().Button2->isEnabled());
    form3().Edit6->setText(QStringLiteral("EUR"));
    EXPECT_TRUE(form3().Timer1->isActive());
    waitForCheck();
    EXPECT_TRUE(form3().Button2->isEnabled());
}

// A row typed just before "Weiter" is clicked, while its check is still
// waiting, is checked by the click: a row that fails keeps the user on
// step 3; one that passes goes on with the row as shown.
TEST_F(EntryStep, WeiterChecksARowItsCheckHasNotSeen)
{
    startAtStep2();
    openWorkbook(tenderWorkbook());
    toStep3();
    enterTender();
    waitForCheck();
    ASSERT_TRUE(form3().Button2->isEnabled());
    // Row 7 is the column heading line, no position.
    typeRow(QStringLiteral("7"));
    ASSERT_TRUE(form3().Timer1->isActive());
    click(form3().Button2);
    EXPECT_EQ(visibleStep(), &form3());
    EXPECT_FALSE(form3().Button2->isEnabled());
    EXPECT_FALSE(form3().Timer1->isActive());

    typeRow(QStringLiteral("8"));
    waitForCheck();
    ASSERT_TRUE(form3().Button2->isEnabled());
    click(form3().Button2);
    EXPECT_EQ(visibleStep(), &form4());
    EXPECT_EQ(form3().tenderEntries().oz_start_row, 8);
}

TEST_F(EntryStep, FirstPositionCellsThatPassAndFail)
{
    openCheckSheet();
    struct Case {
        QString row;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"2", true},
        {"7", false},
        {"3", true},
        {"8", false},
        {"4", true},
        {"9", false},
        {"5", true},
        {"10", false},
        {"6", true},
        {"11", false},
        {"13", true},
        {"12", false},
        {"40", true},
        {"1", false},
        // Text that is no whole number stands for the lowest row, 2.
        {"x", true},
    };
    for (const Case& c : cases) {
        typeRow(c.row);
        EXPECT_TRUE(form3().Timer1->isActive()) << "row " << c.row.toStdString() << " text " << form3().SpinEdit2->text().toStdString();
        waitForCheck();
        EXPECT_EQ(form3().Button2->isEnabled(), c.passes) << "row " << c.row.toStdString();
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    // A row the sheet does not have cannot be read.
    typeRow(QStringLiteral("0"));
    waitForCheck();
    EXPECT_FALSE(form3().Button2->isEnabled());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("GetCell-Problem.\n\n"))) << dialogs.shown[0].text.toStdString();
    // Leaving the box keeps any row the check accepts, the highest included,
    // and brings a typed row beyond it back into the range.
    for (const auto& [typed, kept] : {std::pair{"40", 40}, std::pair{"65000", 65000}, std::pair{"70000", 65000}}) {
        typeRow(QString::fromLatin1(typed));
        form3().Edit6->setFocus();
        form3().SpinEdit2->clearFocus();
        EXPECT_EQ(form3().SpinEdit2->Value(), kept) << typed;
        EXPECT_EQ(form3().SpinEdit2->text(), QString::number(kept)) << typed;
    }
    // The arrows stay within the range.
    form3().SpinEdit2->stepUp();
    EXPECT_EQ(form3().SpinEdit2->Value(), 65000);
    form3().SpinEdit1->setValue(1);
    form3().SpinEdit1->stepDown();
    form3().SpinEdit1->stepDown();
    EXPECT_EQ(form3().SpinEdit1->Value(), 0);
}

TEST_F(EntryStep, RowSetByTheBoxItselfIsCheckedAgain)
{
    std::vector<SheetRow> rows(31);
    const std::vector<std::pair<int, QString>> cells = {
        {2, "1.00"}, {8, "Erdarbeiten"}, {9, "1.10"}, {11, "1.20"}, {31, "3.10"},
    };
    for (const auto& [row, text] : cells)
        rows[std::size_t(row - 1)].a = text;
    startAtStep2();
    openWorkbook(tenderWorkbook(rows));
    toStep3();
    TSpinEdit* spin = form3().SpinEdit2;

    struct Case {
        const char* change;
        QString typed;
        std::function<void()> act;
        int row;
        bool passes;
    };
    const auto leave = [spin] { QTest::keyClick(spin, Qt::Key_Tab); };
    const std::vector<Case> cases = {
        {"up arrow from a heading", "8", [spin] { clickArrow(spin, QStyle::SC_SpinBoxUp); }, 9, true},
        {"down arrow onto a heading", "9", [spin] { clickArrow(spin, QStyle::SC_SpinBoxDown); }, 8, false},
        {"Up key from an empty row", "10", [spin] { QTest::keyClick(spin, Qt::Key_Up); }, 11, true},
        {"Down key onto an empty row", "11", [spin] { QTest::keyClick(spin, Qt::Key_Down); }, 10, false},
        {"typed 1 brought back to 2", "1", leave, 2, true},
    };
    for (const Case& c : cases) {
        typeRow(c.typed);
        waitForCheck();
        ASSERT_NE(form3().Button2->isEnabled(), c.passes) << c.change << ": row " << c.typed.toStdString() << " before";
        c.act();
        EXPECT_EQ(spin->Value(), c.row) << c.change;
        waitForCheck();
        EXPECT_EQ(form3().Button2->isEnabled(), c.passes) << c.change;
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(EntryStep, PastedLineBreaksAndControlCharactersBecomeBlanks)
{
    startAtStep2();
    openWorkbook(tenderWorkbook());
    toStep3();
    struct Case {
        QLineEdit* field;
        QString before;
        int cursor;
        QString pasted;
        QString after;
    };
    const QString emoji = QStringLiteral("\U0001F600");
    const std::vector<Case> cases = {
        {form3().Edit1, {}, 0, QStringLiteral("A\nB"), QStringLiteral("A B")},
        {form3().Edit2, {}, 0, QStringLiteral("A\r\nB\rC"), QStringLiteral("A B C")},
        {form3().Edit3,
         {},
         0,
         QStringLiteral("Tab\there\x1a\x7f"
                        "end\n"),
         QStringLiteral("Tab here  end ")},
        // The limit counts after the line break has become one blank.
        {form3().Edit6, {}, 0, QStringLiteral("E\r\nUR"), QStringLiteral("E UR")},
        // What does not fit is cut from the insertion, the rest stays.
        {form3().Edit6, QStringLiteral("Eu"), 1, QStringLiteral("ab\ncd"), QStringLiteral("Eabu")},
        // Characters are counted as the records count them.
        {form3().Edit6, QString(), 0, emoji + emoji + emoji + emoji + emoji, emoji + emoji + emoji + emoji},
        {form3().Edit6, QString(), 0, QStringLiteral("Mu\u0308ll"), QStringLiteral("M\u00fcll")},
        {form3().Edit1, QString(39, u'x'), 39, QStringLiteral("\r\nyz"), QString(39, u'x') + u' '},
    };
    for (const Case& c : cases) {
        c.field->setText(c.before);
        c.field->setCursorPosition(c.cursor);
        QGuiApplication::clipboard()->setText(c.pasted);
        c.field->paste();
        EXPECT_EQ(c.field->text(), c.after) << c.pasted.toStdString();
    }
    // A full field takes no more typing, wherever the cursor stands.
    form3().Edit6->setText(QStringLiteral("Euro"));
    form3().Edit6->setCursorPosition(2);
    QTest::keyClicks(form3().Edit6, QStringLiteral("x"));
    EXPECT_EQ(form3().Edit6->text(), QStringLiteral("Euro"));
    // Text put in by the program is held to the same rule.
    form3().Edit2->setText(QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(form3().Edit2->text(), QStringLiteral("Zeile 1 Zeile 2"));
}

TEST_F(EntryStep, MissingEntriesAreListedInOrder)
{
    const QString lead = QString(10, ' ') + QStringLiteral("Es fehlen folgende Angaben:") + QString(10, ' ') + "\n\n";
    const QString indent(10, ' ');
    startAtStep2();
    openWorkbook(tenderWorkbook());
    toStep3();
    form3().Edit6->clear();
    waitForCheck();
    form3().Button2->setEnabled(true); // the check is not what this test is about

    click(form3().Button2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Plain);
    EXPECT_EQ(dialogs.shown[0].text, lead + indent + "- Bezeichnung des Leistungsverzeichnisses\n" + indent + "- Projektbezeichnung\n" +
                                         indent + "- Name des Auftraggebers\n" + indent + "- Kurzbezeichnung der Währung\n");
    EXPECT_EQ(visibleStep(), &form3());

    enterTender();
    waitForCheck();
    form3().Button2->setEnabled(true);
    click(form3().Button2);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, lead + indent + "- Kurzbezeichnung der Währung\n");

    form3().Edit6->setText(QStringLiteral(" ")); // a blank is content
    waitForCheck();
    click(form3().Button2);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(visibleStep(), &form4());
}

TEST_F(EntryStep, LongFirstPositionNumberIsNotedBeforeStep4)
{
    openCheckSheet();
    enterTender();
    typeRow(QStringLiteral("13"));
    waitForCheck();
    ASSERT_TRUE(form3().Button2->isEnabled());
    typeRow(QStringLiteral("2")); // a shorter number does not clear the note
    waitForCheck();
    click(form3().Button2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Plain);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Die Positionsnummer hat mehr als 9 Stellen.\n\nIn der D83-Datei werden davon nur die "
                                                    "ersten 9 Stellen übernommen."));
    EXPECT_EQ(visibleStep(), &form4());
}

TEST(EntryHelpers, PositionNumberLengthAndColumnLetters)
{
    EXPECT_EQ(conversion::pos_toolong(QStringLiteral("01.02.0010")), 8);
    EXPECT_EQ(conversion::pos_toolong(QStringLiteral("...")), 0);
    EXPECT_EQ(conversion::pos_toolong(QString(150, '1')), 100);
    EXPECT_EQ(conversion::Number2ABC(0), QString());
    EXPECT_EQ(conversion::Number2ABC(1), QStringLiteral("A"));
    EXPECT_EQ(conversion::Number2ABC(26), QStringLiteral("Z"));
}

} // namespace
} // namespace wizard::testing
