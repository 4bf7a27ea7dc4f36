// What every step window shows before anything happens: caption, client
// size, title-bar actions, font, status bar, buttons, first focus and tab
// order, and labels wide enough for their texts.

#include "WizardFixture.h"

#include "platform/ClassicControls.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace wizard::testing {
namespace {

using WindowFrame = WizardFixture;

// Expected look of one step window: caption, fixed size, and whether the title bar has a minimise
// button.
struct Frame {
    QString caption;
    QSize client;
    bool minimise;
};

TEST_F(WindowFrame, CaptionsSizesAndTitleBars)
{
    // Only step 5 has no minimise button. The heights differ per step, while every window is 392
    // wide.
    const std::vector<Frame> frames = {
        {QStringLiteral("Varnelo - Schritt 1 von 5"), {392, 213}, true},  {QStringLiteral("Varnelo - Schritt 2 von 5"), {392, 213}, true},
        {QStringLiteral("Varnelo - Schritt 3 von 5"), {392, 455}, true},  {QStringLiteral("Varnelo - Schritt 4 von 5"), {392, 473}, true},
        {QStringLiteral("Varnelo - Schritt 5 von 5"), {392, 203}, false},
    };
    // windows() is expected in step order, so windows[i] pairs with frames[i].
    const QList<QWidget*> windows = wizard->windows();
    ASSERT_EQ(windows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QWidget* w = windows[i];
        SCOPED_TRACE(frames[i].caption.toStdString());
        EXPECT_EQ(w->windowTitle(), frames[i].caption);
        EXPECT_EQ(w->size(), frames[i].client);
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        const Qt::WindowFlags flags = w->windowFlags();
        // With CustomizeWindowHint, Qt shows only the title-bar buttons that are asked for, so
        // leaving out close and maximise removes them.
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), frames[i].minimise);
        // Qt gives a window with a minimise button a system menu as well.
        if (!frames[i].minimise) {
            EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
        }
        // The expected font depends on the font file being present: MS Sans Serif at 13 pixels,
        // otherwise an 11-pixel font.
        if (QFile::exists(QString::fromLatin1(kMsSansSerifFile))) {
            EXPECT_EQ(QFontInfo(w->font()).family(), QStringLiteral("MS Sans Serif"));
            EXPECT_EQ(QFontInfo(w->font()).pixelSize(), 13);
        } else {
            EXPECT_EQ(QFontInfo(w->font()).pixelSize(), 11);
        }

        auto* status = w->findChild<QStatusBar*>();
        ASSERT_NE(status, nullptr);
        // The status bar is 19 pixels high and spans the window's bottom edge. For step 3 that
        // gives y = 455 - 19 = 436.
        EXPECT_EQ(status->geometry(), QRect(0, frames[i].client.height() - 19, 392, 19));
        EXPECT_EQ(status->toolTip(), QStringLiteral("Version 2.14.04"));
        // The status line names the three formats, uncut.
        auto* line = status->findChild<QLabel*>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QStringLiteral("Varnelo - GAEB 90 klassisch, GAEB 90 vollständig, GAEB DA XML"));
        // The label's text must fit with 8 pixels to spare inside the bar.
        EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()) + 8, status->width());
        EXPECT_EQ(w->toolTipDuration(), 100000);
        // The windows are built but not shown before the wizard starts.
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(platform::applicationTitle(), QStringLiteral("Varnelo 2.20.00"));
}

TEST_F(WindowFrame, ButtonsAndTheirPlaces)
{
    struct Button {
        QPushButton* button;
        QString text;
        QRect place;
        bool enabled;
    };
    // Places are x, y, width, height within the window, and "&" marks the mnemonic letter.
    // "Weiter" on steps 2 to 4 starts disabled.
    const std::vector<Button> buttons = {
        {form1().Button1, QStringLiteral("B&eenden"), {88, 152, 75, 25}, true},
        {form1().Button2, QStringLiteral("&Weiter"), {224, 152, 75, 25}, true},
        {form2().Button3, QStringLiteral("&Datei öffnen"), {296, 120, 89, 25}, true},
        {form2().Button1, QStringLiteral("&Zurück"), {88, 160, 75, 25}, true},
        {form2().Button2, QStringLiteral("&Weiter"), {224, 160, 75, 25}, false},
        {form3().Button1, QStringLiteral("&Zurück"), {90, 400, 75, 25}, true},
        {form3().Button2, QStringLiteral("&Weiter"), {226, 400, 75, 25}, false},
        {form4().Button1, QStringLiteral("&Speichern unter"), {276, 48, 86, 25}, true},
        {form4().Button2, QStringLiteral("&Zurück"), {82, 423, 75, 25}, true},
        {form4().Button3, QStringLiteral("&Weiter"), {224, 423, 75, 25}, false},
        {form5().Button1, QStringLiteral("&Datei erstellen"), {216, 144, 100, 25}, true},
        {form5().Button2, QStringLiteral("Programm &beenden"), {72, 144, 100, 25}, true},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.text.toStdString());
        EXPECT_EQ(b.button->text(), b.text);
        EXPECT_EQ(b.button->geometry(), b.place);
        EXPECT_EQ(b.button->isEnabled(), b.enabled);
    }
}

TEST_F(WindowFrame, FirstFocusAndTabOrder)
{
    // focusWidget of a window not yet shown is the widget that receives focus first.
    EXPECT_EQ(form1().focusWidget(), form1().Button2);
    EXPECT_EQ(form2().focusWidget(), form2().Button3);
    EXPECT_EQ(form3().focusWidget(), form3().Edit1);
    EXPECT_EQ(form4().focusWidget(), form4().Button1);

    // Walks the focus chain from the first expected widget, collecting only expected widgets, each
    // once. It stops back at the start, at null, or once all are seen. Other widgets in the chain
    // are skipped, so only their relative order is checked.
    const auto order = [](QWidget* window, const QList<QWidget*>& expected) {
        QList<QWidget*> seen;
        QWidget* w = expected.front();
        do {
            if (expected.contains(w) && !seen.contains(w))
                seen << w;
            w = w->nextInFocusChain();
        } while (w != expected.front() && w != nullptr && seen.size() < expected.size());
        EXPECT_EQ(seen, expected) << window->windowTitle().toStdString();
    };
    order(&form1(), {form1().Button1, form1().Button2});
    order(&form2(), {form2().Button1, form2().Button2, form2().Edit1, form2().Button3});
    order(&form3(), {form3().Edit1, form3().Edit2, form3().Edit3, form3().SpinEdit2, form3().Edit6, form3().SpinEdit1, form3().Button2,
                     form3().Button1});
    // On step 4, "Weiter" comes before "Zurück" in tab order even though it stands to the right.
    order(&form4(), {form4().Button1, form4().Button3, form4().Button2});

    // Instruction texts, the fixed column letter and the summary list are no tab stops.
    for (QWidget* window : wizard->windows())
        for (QPlainTextEdit* memo : window->findChildren<QPlainTextEdit*>())
            EXPECT_FALSE(memo->focusPolicy() & Qt::TabFocus) << window->windowTitle().toStdString();
    // Edit5 is the fixed column letter on step 3.
    EXPECT_FALSE(form3().Edit5->focusPolicy() & Qt::TabFocus);
}

TEST_F(WindowFrame, LabelsShowTheirWholeText)
{
    for (QWidget* window : wizard->windows()) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // Status-bar labels are skipped because the frame test checks them with its own
            // margin.
            if (label->text().isEmpty() || qobject_cast<QStatusBar*>(label->parentWidget()))
                continue;
            const QSize needed = label->sizeHint();
            EXPECT_LE(needed.width(), label->width()) << label->text().toStdString();
            // The height may fall short of the font height by up to 2 pixels.
            EXPECT_LE(label->fontMetrics().height(), label->height() + 2) << label->text().toStdString();
        }
    }
}

TEST_F(WindowFrame, InstructionTexts)
{
    // The welcome text names the three formats as steps 4 and 5 do.
    EXPECT_EQ(form1().Memo1->toPlainText(), QStringLiteral("Der Varnelo erstellt Anfragedateien in den Formaten GAEB 90 klassisch,\n"
                                                           "GAEB 90 vollständig (beide .d83) und GAEB DA XML (.x83) aus\n"
                                                           "Arbeitsmappen und GAEB-Dateien.\n\n"
                                                           "Klicken Sie auf \"Weiter\" um fortzufahren bzw. auf \"Beenden\",\n"
                                                           "um das Programm zu verlassen."));
    EXPECT_TRUE(form1().Memo1->isReadOnly());
    EXPECT_FALSE(form2().Memo1->isReadOnly());
    EXPECT_TRUE(form2().Memo1->toPlainText().startsWith(
        QStringLiteral("Klicken Sie auf \"Datei öffnen\", wählen Sie die gewünschte Excel-Datei\n")));
    EXPECT_TRUE(form3().Memo1->toPlainText().endsWith(QStringLiteral("\n\nDanach klicken Sie auf \"Weiter\" um fortzufahren.")));
    EXPECT_TRUE(form4().Memo1->toPlainText().endsWith(QStringLiteral("um zum vorigen Schritt zurückzukehren.")));
    EXPECT_EQ(form5().Memo1->toPlainText(),
              QStringLiteral("\nKlicken Sie auf \"Datei erstellen\" um die Angebotsaufforderung zu generieren\n"
                             "bzw. auf \"Programm beenden\", um diesen Assistenten zu verlassen."));
    // The link reads blue, the progress labels navy.
    const auto shownColour = [](QLabel* label) { return label->palette().color(label->foregroundRole()); };
    EXPECT_EQ(shownColour(form1().Label1), QColor(Qt::blue));
    EXPECT_TRUE(form1().Label1->font().underline());
    EXPECT_EQ(shownColour(form5().Label1), QColor(0, 0, 0x80));
    EXPECT_EQ(form3().SpinEdit2->toolTip(), QStringLiteral("Bitte die Zeilennummer der ersten Position auswählen."));
    // The hint breaks its line with "\r", not "\n".
    EXPECT_EQ(TForm4::panelHint(),
              QStringLiteral("Bitte auf den Button \"Speichern unter\" klicken,\rum den Speicherort der Anfragedatei zu "
                             "wählen."));
    EXPECT_EQ(form4().Label7->text(), QStringLiteral("Name der Anfragedatei:"));
    EXPECT_FALSE(form4().Panel1->toolTip().isEmpty());
}

} // namespace
} // namespace wizard::testing
