// The window "Angebote vergleichen" offscreen with pre-answered dialogs:
// choosing the request, adding offers through the dialog (several at once)
// and by dropping files, removing one, the findings, saving the
// Preisspiegel and handing it to the desktop. Waits on the window's signals.
#include "../compare/SampleRequest.h"
#include "../compare/SheetReading.h"

#include "TestSupport.h"
#include "offers/OffersWindow.h"
#include "platform/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace comparetest;

namespace {

QPushButton* button(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QStringList rowText(const QTableWidget* table, int row)
{
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return cells;
}

class OffersWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        request = sampleRequest();
        ASSERT_FALSE(request.isEmpty());
        // Pins today's date to a fixed day, so the comparison date that saving writes into the
        // workbook is known in advance; the first test checks it in sheet 0.
        window.setToday([] { return QDate(2026, 12, 17); });
        // Replaces the hand-off to the desktop: every URL the window would open is appended to
        // `opened` and reported as opened, so F1 and "Öffnen" are checked without launching
        // anything.
        window.setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        window.show();
        // Mouse clicks and key events only reach the widgets once the window is shown and exposed,
        // so every test starts from this point.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Clicks the button and waits until the files it asked for are read.
    bool clickAndWaitForFiles(const QString& text)
    {
        // The spy is created before the click, so a filesRead emitted while the click is still
        // being handled is counted too. `read.count() > 0` covers that case; otherwise the read is
        // waited for, for at most 30000 ms.
        QSignalSpy read(&window, &offers::OffersWindow::filesRead);
        QPushButton* b = button(window, text);
        // A missing or disabled button returns false without clicking, so the caller's ASSERT_TRUE
        // stops the test instead of waiting out the timeout.
        if (!b || !b->isEnabled())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return read.count() > 0 || read.wait(30000);
    }

    QTemporaryDir dir;
    QString request;
    // Each push_back onto fileAnswers, fileListAnswers or confirmAnswers supplies the answer to
    // the next dialog of that kind. fileRequests records each file dialog asked for, and `shown`
    // records each message, with its kind and text.
    platform::ScriptedDialogs dialogs;
    // Members are built in declaration order and destroyed in reverse. `dialogs` and `scoped`
    // therefore exist before `window` is constructed and outlive it.
    platform::ScopedDialogs scoped{dialogs};
    offers::OffersWindow window;
    // The URLs given to the replaced opener, in call order.
    QList<QUrl> opened;
};

} // namespace

TEST_F(OffersWindowTest, AddSeveralRemoveOneSaveAndOpen)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Angebote vergleichen"));
    // Nothing to save or open yet: both buttons start disabled. button() is dereferenced without a
    // check here, so these labels must match exactly, ampersand included.
    EXPECT_FALSE(button(window, QStringLiteral("Preisspiegel &speichern…"))->isEnabled());
    EXPECT_FALSE(button(window, QStringLiteral("Ö&ffnen"))->isEnabled());

    dialogs.fileAnswers.push_back(request);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    EXPECT_EQ(window.requestFile(), request);

    // One answer of the multi-file dialog carries both offers, one in each format, so they are
    // read in a single step.
    dialogs.fileListAnswers.push_back({offerFixture("albers", "x84"), offerFixture("berger", "d84")});
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("Angebote &hinzufügen…")));
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Angebote hinzufügen"));
    QTableWidget* offers = window.offerTable();
    ASSERT_EQ(offers->rowCount(), 2);
    // The columns are number, bidder, total, count of findings and file name. Berger's "1" in the
    // fourth column is the single row of the finding table below.
    EXPECT_EQ(rowText(offers, 0), (QStringList{"1", "Hoch- und Tiefbau Albers GmbH", "27.798,10 €", "0", "angebot-albers.x84"}));
    EXPECT_EQ(rowText(offers, 1), (QStringList{"2", "Bauunternehmung Berger KG", "29.068,01 €", "1", "angebot-berger.d84"}));
    ASSERT_EQ(window.findingTable()->rowCount(), 1);
    // The arithmetic behind the finding is 38.4 × 158.00 = 6,067.20, against 6,076.20 in the
    // offer. The unit price wins, so the total shown is 6,067.20.
    EXPECT_EQ(rowText(window.findingTable(), 0),
              (QStringList{"Bauunternehmung Berger KG", "02.0010",
                           "Rechenfehler: Gesamtbetrag im Angebot 6.076,20, Menge × Einheitspreis 6.067,20; es gilt der Einheitspreis"}));

    // A double click on the finding shows its item.
    emit window.findingTable()->cellDoubleClicked(0, 2);
    // The double click shows a message through the scripted dialogs; shown.back() is that message.
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown.back().text.startsWith(QStringLiteral("OZ 02.0010: Streifenfundament C25/30\nMenge laut Anfrage: 38,4 m³\n"
                                                                    "Bauunternehmung Berger KG: EP 158,00 €, GP 6.067,20 €")))
        << dialogs.shown.back().text.toStdString();

    // Removing Albers leaves Berger alone, first.
    QSignalSpy changed(&window, &offers::OffersWindow::comparisonChanged);
    offers->selectRow(0);
    QTest::mouseClick(button(window, QStringLiteral("Angebot &entfernen")), Qt::LeftButton);
    // Removal is synchronous: the signal has fired exactly once by the time the click returns,
    // with no wait.
    ASSERT_EQ(changed.count(), 1);
    ASSERT_EQ(offers->rowCount(), 1);
    // Berger moves from number 2 to number 1 once Albers is gone.
    EXPECT_EQ(rowText(offers, 0), (QStringList{"1", "Bauunternehmung Berger KG", "29.068,01 €", "1", "angebot-berger.d84"}));

    const QString target = dir.filePath(QStringLiteral("Vergleich.xlsx"));
    dialogs.fileAnswers.push_back(target);
    QTest::mouseClick(button(window, QStringLiteral("Preisspiegel &speichern…")), Qt::LeftButton);
    // `directory` holds the whole proposed path, file name included. The save dialog was offered a
    // name ending in "anfrage-Preisspiegel.xlsx".
    EXPECT_TRUE(dialogs.fileRequests.back().directory.endsWith(QStringLiteral("anfrage-Preisspiegel.xlsx")));
    // Saving also runs synchronously: savedFile is already set right after the click.
    EXPECT_EQ(window.savedFile(), target);
    const WorkbookText book = readWorkbookText(target);
    ASSERT_EQ(book.sheets.size(), 3u);
    // readWorkbookText gives, per sheet, rows of cell texts. Sheet 1, row 1 begins with the
    // offer's number and its bidder.
    EXPECT_EQ(book.sheets[1][1].mid(0, 2), (QStringList{"#1", "Bauunternehmung Berger KG"}));
    // Date cells come back with a "date:" prefix. This one is the pinned day from SetUp.
    EXPECT_EQ(book.sheets[0][4], (QStringList{"Datum des Vergleichs", "date:2026-12-17"}));

    QPushButton* open = button(window, QStringLiteral("Ö&ffnen"));
    ASSERT_TRUE(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
    // The saved file's URL is handed to the opener exactly once.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(target)});
}

TEST_F(OffersWindowTest, DroppedFilesBecomeRequestAndOffers)
{
    QSignalSpy read(&window, &offers::OffersWindow::filesRead);
    QMimeData data;
    // The request is dropped between two offers, not first. It still becomes the request, while
    // the other two files become offers.
    data.setUrls({QUrl::fromLocalFile(offerFixture("cramer", "d84")), QUrl::fromLocalFile(request),
                  QUrl::fromLocalFile(offerFixture("albers", "d84"))});
    // A drag enter must be accepted; otherwise a real drag would never deliver the drop that
    // follows.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // QDropEvent takes a QPointF, while QDragEnterEvent above takes a QPoint.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    ASSERT_TRUE(read.wait(30000));
    EXPECT_EQ(window.requestFile(), request);
    ASSERT_EQ(window.offerTable()->rowCount(), 2);
    // Cramer's number carries a marker, and its fourth column counts the three findings checked
    // next.
    EXPECT_EQ(rowText(window.offerTable(), 0),
              (QStringList{"1 (unvollständig)", "Carl Cramer Bau e.K.", "22.331,66 €", "3", "angebot-cramer.d84"}));
    EXPECT_EQ(window.findingTable()->rowCount(), 3);
    // A valid drop shows no message at all.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OffersWindowTest, OfferForAnotherTenderIsRefusedNamingBothFiles)
{
    const QString other = dir.filePath(QStringLiteral("fremd.x84"));
    // A minimal phase-84 file whose only item lies in category 07. The expected message shows that
    // the request contains no such position.
    ASSERT_TRUE(testsupport::writeFile(
        other, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA84/3.3\"><GAEBInfo><Version>3.3</Version></GAEBInfo>\n"
               "<Award><DP>84</DP><BoQ><BoQBody><BoQCtgy RNoPart=\"07\"><BoQBody><Itemlist>\n"
               "<Item RNoPart=\"0010\"><Qty>1.000</Qty><QU>St</QU><UP>10.00</UP><IT>10.00</IT></Item>\n"
               "</Itemlist></BoQBody></BoQCtgy></BoQBody></BoQ></Award></GAEB>\n"));
    // This file is never created, so reading it must fail.
    const QString missing = dir.filePath(QStringLiteral("fehlt.d84"));
    dialogs.fileAnswers.push_back(request);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    dialogs.fileListAnswers.push_back({offerFixture("albers", "x84"), other, missing});
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("Angebote &hinzufügen…")));
    // The two bad files are refused, but they do not stop the valid Albers offer from being added.
    EXPECT_EQ(window.offerCount(), 1);
    EXPECT_EQ(window.offerTable()->rowCount(), 1);
    // All shown texts are joined, so the checks hold whether the refusals come in one message or
    // several.
    const QString shown = dialogs.texts().join(QLatin1Char('\n'));
    // The message quotes the full paths of both the refused offer and the request.
    EXPECT_TRUE(shown.contains(QStringLiteral("Das Angebot „%1“ enthält keine Position der Anfrage „%2“").arg(other, request)))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(missing)) << shown.toStdString();
}

namespace {

// Waits until the window is the active one, as keys and shortcuts need.
bool activate(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Presses `key` and waits until the files it asked for are read.
bool pressAndWaitForFiles(offers::OffersWindow& window, QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    // The spy exists before the key press, for the same reason as in clickAndWaitForFiles.
    QSignalSpy read(&window, &offers::OffersWindow::filesRead);
    QTest::keyClick(target, Qt::Key(key), modifiers);
    return read.count() > 0 || read.wait(30000);
}

} // namespace

// Everything by keyboard: F1 opens the handbook at the comparison's chapter,
// Ctrl+O adds offers, Enter on a finding shows its item, Delete removes the
// selected offer, Ctrl+S saves; Tab goes from control to control, not from
// cell to cell.
TEST_F(OffersWindowTest, KeyboardDoesWhatTheMouseDoes)
{
    const QString handbook = dir.filePath(QStringLiteral("index.html"));
    ASSERT_TRUE(testsupport::writeFile(handbook, "<html></html>"));
    // The handbook must exist as a file. F1 then opens its URL with the fragment "preisspiegel",
    // as built below.
    window.setHandbook(handbook);
    ASSERT_TRUE(activate(window));

    QTest::keyClick(&window, Qt::Key_F1);
    QUrl chapter = QUrl::fromLocalFile(handbook);
    chapter.setFragment(QStringLiteral("preisspiegel"));
    EXPECT_EQ(opened, QList<QUrl>{chapter});

    dialogs.fileAnswers.push_back(request);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    dialogs.fileListAnswers.push_back({offerFixture("albers", "x84"), offerFixture("berger", "d84")});
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(pressAndWaitForFiles(window, &window, Qt::Key_O, Qt::ControlModifier));
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Angebote hinzufügen"));
    ASSERT_EQ(window.offerTable()->rowCount(), 2);
    ASSERT_EQ(window.findingTable()->rowCount(), 1);

    // Tab: from the request button into the offers, on to their buttons,
    // the findings, and the save button.
    QPushButton* chooseRequest = button(window, QStringLiteral("&Anfrage wählen…"));
    // Disabled widgets receive no Tab focus, so the chain below relies on each listed button being
    // enabled at this point.
    window.offerTable()->selectRow(0);
    chooseRequest->setFocus();
    // setFocus can take effect only after events are processed, so the test polls until the
    // request button really has focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooseRequest->hasFocus(); }));
    const QList<QWidget*> order = {window.offerTable(),
                                   button(window, QStringLiteral("Angebote &hinzufügen…")),
                                   button(window, QStringLiteral("Angebot &entfernen")),
                                   button(window, QStringLiteral("A&lle entfernen")),
                                   window.findingTable(),
                                   button(window, QStringLiteral("Preisspiegel &speichern…"))};
    for (QWidget* next : order) {
        // Each Tab goes to whatever widget has focus. A single Tab inside a table must leave the
        // table rather than move to its next cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
    // In a table the arrow keys move between the rows.
    window.offerTable()->setFocus();
    window.offerTable()->setCurrentCell(0, 0);
    QTest::keyClick(window.offerTable(), Qt::Key_Down);
    // Two offers are loaded, so Down from row 0 lands on row 1.
    EXPECT_EQ(window.offerTable()->currentRow(), 1);

    // Enter on a finding shows its item, as a double click does.
    window.findingTable()->setFocus();
    window.findingTable()->setCurrentCell(0, 0);
    // Cleared so that size() counts only the message shown by Return.
    dialogs.shown.clear();
    QTest::keyClick(window.findingTable(), Qt::Key_Return);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("OZ 02.0010: Streifenfundament C25/30\n")))
        << dialogs.shown[0].text.toStdString();

    // Delete removes the selected offer.
    window.offerTable()->setFocus();
    window.offerTable()->selectRow(0);
    QTest::keyClick(window.offerTable(), Qt::Key_Delete);
    ASSERT_EQ(window.offerCount(), 1);
    // Albers in row 0 was selected and deleted, leaving Berger. Column 1 is the bidder; value()
    // returns an empty string if the row were missing.
    EXPECT_EQ(rowText(window.offerTable(), 0).value(1), QStringLiteral("Bauunternehmung Berger KG"));

    const QString target = dir.filePath(QStringLiteral("Tastatur.xlsx"));
    dialogs.fileAnswers.push_back(target);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // The title tells the save dialog apart from the file dialogs before it.
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Preisspiegel speichern"));
    EXPECT_EQ(window.savedFile(), target);
    EXPECT_TRUE(QFileInfo::exists(target));
}

// Without a handbook F1 says where it was expected.
TEST_F(OffersWindowTest, F1WithoutHandbookSaysSo)
{
    // An empty path means no handbook. F1 then opens nothing and shows exactly one message.
    window.setHandbook(QString());
    ASSERT_TRUE(activate(window));
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Das Handbuch ist nicht installiert.\n\nErwartet wurde es unter ")));
}

// Another request with offers loaded: the user is asked whether the old
// offers go; Yes starts empty, without an error per offer.
TEST_F(OffersWindowTest, AnotherRequestAsksAboutTheOldOffers)
{
    dialogs.fileAnswers.push_back(request);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    dialogs.fileListAnswers.push_back({offerFixture("albers", "x84"), offerFixture("berger", "d84")});
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("Angebote &hinzufügen…")));
    ASSERT_EQ(window.offerCount(), 2);

    const QString second = dir.filePath(QStringLiteral("zweite.d83"));
    // A copy under another name: a different request file with the same items, so the two offers
    // still compare against it.
    ASSERT_TRUE(QFile::copy(request, second));
    // No keeps them, compared with the new request.
    dialogs.shown.clear();
    dialogs.fileAnswers.push_back(second);
    // False answers "Nein" to the question about the old offers.
    dialogs.confirmAnswers.push_back(false);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    // Exactly one message, the question itself. There is no separate error per offer.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Confirm);
    // Both requests are named by file name only, and the question counts the 2 offers that would
    // go.
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Die Anfrage ist jetzt „zweite.d83“ statt „%1“.\n\n"
                                                    "Angebote der bisherigen Anfrage entfernen?\n\n"
                                                    "Ja: 2 Angebote entfernen. Nein: mit der neuen Anfrage vergleichen.")
                                         .arg(QFileInfo(request).fileName()));
    EXPECT_EQ(window.requestFile(), second);
    EXPECT_EQ(window.offerCount(), 2);
    EXPECT_EQ(window.offerTable()->rowCount(), 2);

    // Yes starts empty.
    dialogs.shown.clear();
    dialogs.fileAnswers.push_back(request);
    dialogs.confirmAnswers.push_back(true);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Confirm);
    EXPECT_EQ(window.requestFile(), request);
    EXPECT_EQ(window.offerCount(), 0);
    EXPECT_EQ(window.offerTable()->rowCount(), 0);
    // With no offers left, "Alle entfernen" is disabled.
    EXPECT_FALSE(button(window, QStringLiteral("A&lle entfernen"))->isEnabled());

    // The same request again asks nothing.
    dialogs.fileListAnswers.push_back({offerFixture("cramer", "x84")});
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("Angebote &hinzufügen…")));
    dialogs.shown.clear();
    dialogs.fileAnswers.push_back(request);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    // Choosing the path that is already the request asks nothing, and the one Cramer offer stays.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window.offerCount(), 1);
}

// Offers are read as varnelo-compare reads them: a pipe is refused at once
// (without waiting for a writer), an award (phase 86) is no offer, and an
// offer chosen as the request is no request; each with the command's text.
TEST_F(OffersWindowTest, PipeAwardAndOfferAsRequestRefusedWithTheirTexts)
{
    QByteArray award = testsupport::readFile(offerFixture("albers", "x84"));
    // Turns the Albers offer into an award by changing both the namespace's DA number and the DP
    // phase from 84 to 86.
    award.replace("DA84/3.3", "DA86/3.3").replace("<DP>84</DP>", "<DP>86</DP>");
    const QString awardFile = dir.filePath(QStringLiteral("auftrag.x86"));
    ASSERT_TRUE(testsupport::writeFile(awardFile, award));
    const QString pipe = dir.filePath(QStringLiteral("angebot.d84"));
    // mkfifo makes a named pipe, readable and writable by the owner only. Opening it for reading
    // would block until a writer appears, so the window must refuse it without opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    dialogs.fileAnswers.push_back(request);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    dialogs.fileListAnswers.push_back({offerFixture("albers", "x84"), pipe, awardFile});
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("Angebote &hinzufügen…")));
    EXPECT_EQ(window.offerCount(), 1);
    // Both refusals come in a single error message, in the order the files were given. The valid
    // Albers offer is still added.
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Error);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("%1 kann nicht gelesen werden: Der Name bezeichnet keine gewöhnliche Datei, sondern ein Gerät, eine Pipe "
                             "oder einen Socket.\n\n"
                             "„%2“: die Datei ist ein Auftrag (Phase 86), kein Angebot; verglichen werden Angebote der Phase 84 (.d84, "
                             ".x84).")
                  .arg(pipe, awardFile));

    dialogs.shown.clear();
    const QString offer = offerFixture("berger", "d84");
    dialogs.fileAnswers.push_back(offer);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    // The offer chosen as the request is refused, and the previous request stays in place.
    EXPECT_EQ(window.requestFile(), request);
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("„%1“: die Datei ist ein Angebot (Phase 84), keine Anfrage; als Anfrage dient eine "
                                                    "Datei der Phase 81 bis 83 (.d83, .x83).")
                                         .arg(offer));
}

// "Alle entfernen" empties the list of offers at once.
TEST_F(OffersWindowTest, RemoveAllEmptiesTheOffers)
{
    QPushButton* removeAll = button(window, QStringLiteral("A&lle entfernen"));
    // Checked first, because removeAll is dereferenced below.
    ASSERT_NE(removeAll, nullptr);
    EXPECT_FALSE(removeAll->isEnabled());
    dialogs.fileAnswers.push_back(request);
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("&Anfrage wählen…")));
    dialogs.fileListAnswers.push_back({offerFixture("albers", "x84"), offerFixture("berger", "d84"), offerFixture("cramer", "d84")});
    ASSERT_TRUE(clickAndWaitForFiles(QStringLiteral("Angebote &hinzufügen…")));
    ASSERT_EQ(window.offerCount(), 3);
    ASSERT_TRUE(removeAll->isEnabled());
    QSignalSpy changed(&window, &offers::OffersWindow::comparisonChanged);
    QTest::mouseClick(removeAll, Qt::LeftButton);
    // One removal of all offers emits comparisonChanged exactly once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(window.offerCount(), 0);
    EXPECT_EQ(window.offerTable()->rowCount(), 0);
    EXPECT_EQ(window.findingTable()->rowCount(), 0);
    EXPECT_FALSE(removeAll->isEnabled());
    EXPECT_FALSE(button(window, QStringLiteral("Preisspiegel &speichern…"))->isEnabled());
    // Removing all offers keeps the request.
    EXPECT_EQ(window.requestFile(), request);
}
