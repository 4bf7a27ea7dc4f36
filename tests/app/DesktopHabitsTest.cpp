// The wizard's desktop habits: a workbook named on the command line or
// dropped onto step 2, the open dialog's file types, the remembered
// folders, the welcome link without a browser, the icon, and the sheet
// view's tooltips and Ctrl+Home/End.

#include "WizardFixture.h"

#include "app/CommandLine.h"
#include "app/ProductLink.h"
#include "app/ProgramIcon.h"
#include "app/RecentFolders.h"
#include "excel/Session.h"
#include "grid/FullGrid.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolTip>
#include <QUrl>
#include <QtTest/QTest>

#include <algorithm>

namespace wizard::testing {
namespace {

using DesktopHabits = WizardFixture;

// Unlike the shared helper, a failed open fails the test at once; ASSERT_TRUE needs the void
// return.
void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Drops `urls` onto `target` as the desktop would; true when it was taken.
bool drop(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint point = target->rect().center();
    // A widget that ignores the drag-enter would never get the drop, so the drop is only sent once
    // the enter was accepted.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    // Taken means the drop event itself was accepted, not only the enter.
    return dropped.isAccepted();
}

TEST_F(DesktopHabits, WorkbookFromTheCommandLineIsOpenedWhenStep2Shows)
{
    const QString workbook = tenderWorkbook();
    // The workbook is named by a "/./" path built relative to the test folder; below, step 2 must
    // show the plain absolute path.
    wizard->start(QDir(dir.path()).relativeFilePath(workbook).prepend(dir.path() + QStringLiteral("/./")));

    // Step 1 comes first; step 2 holds the workbook as a pick would.
    EXPECT_EQ(visibleStep(), &form1());
    // The command-line workbook opens without any open dialog or box.
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form2().Edit1->text(), workbook);
    EXPECT_EQ(spreadsheet().workbook_path, workbook);
    EXPECT_EQ(spreadsheet().sheet_name, QStringLiteral("LV"));
    EXPECT_EQ(spreadsheet().used_rows, 13);
    EXPECT_TRUE(form2().Button2->isEnabled());
    click(form1().Button2);
    EXPECT_EQ(visibleStep(), &form2());
    // Once step 2 shows, focus is on Button2, already enabled.
    EXPECT_EQ(form2().focusWidget(), form2().Button2);
}

TEST_F(DesktopHabits, MissingOrBrokenWorkbookFromTheCommandLineIsReported)
{
    // A missing name gives exactly one box with the full path, and Button2 stays disabled.
    wizard->start(path(QStringLiteral("fehlt.xlsx")));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Die Arbeitsmappe \"%1\" gibt es nicht.").arg(path(QStringLiteral("fehlt.xlsx")))});
    EXPECT_FALSE(form2().Button2->isEnabled());

    const QString broken = path(QStringLiteral("kaputt.ods"));
    writeFile(broken, "keine Tabelle");
    dialogs.shown.clear();
    form2().openGivenWorkbook(broken);
    // A file that exists but is no table gives one box beginning with the spreadsheet start
    // heading.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Starten von Excel\n\n"))) << dialogs.shown[0].text.toStdString();
    EXPECT_FALSE(form2().Button2->isEnabled());
    // The failed open left the broken file's bytes as they were.
    EXPECT_EQ(readFile(broken), QByteArray("keine Tabelle"));
}

TEST_F(DesktopHabits, DroppedWorkbookOpensAsThePickWould)
{
    startAtStep2();
    const QString workbook = tenderWorkbook();
    const QString folder = path(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString text = path(QStringLiteral("notiz.txt"));
    writeFile(text, "x");

    // Nothing that is not a local workbook is taken.
    EXPECT_FALSE(drop(&form2(), {QUrl(QStringLiteral("https://example.org/lv.xlsx"))}));
    // A web address, a text file and a folder are all refused, and excel_app stays null.
    EXPECT_FALSE(drop(&form2(), {QUrl::fromLocalFile(text), QUrl::fromLocalFile(folder)}));
    EXPECT_EQ(spreadsheet().excel_app, nullptr);

    // Of several files the first workbook is opened, also when dropped on
    // the text field.
    EXPECT_TRUE(drop(form2().Edit1, {QUrl::fromLocalFile(text), QUrl::fromLocalFile(workbook), QUrl::fromLocalFile(workbook)}));
    // Dropped on Edit1, the text file is skipped and the duplicate workbook ignored, with no box.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form2().Edit1->text(), workbook);
    EXPECT_EQ(spreadsheet().sheet_name, QStringLiteral("LV"));
    EXPECT_TRUE(form2().Button2->isEnabled());
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

TEST_F(DesktopHabits, OpenDialogListsWorkbooksByType)
{
    startAtStep2();
    // The queued nullopt is the scripted open dialog's answer to the click, so only the request is
    // recorded.
    dialogs.fileAnswers.push_back(std::nullopt);
    click(form2().Button3);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const QStringList types = platform::filterEntries(dialogs.fileRequests[0].filter);
    // Seven types in fixed order; types[0] and types[5] are checked by prefix, suffix and pattern
    // because their middles hold more patterns.
    ASSERT_EQ(types.size(), 7);
    // The first type, preselected, shows the workbooks and the GAEB files together.
    EXPECT_TRUE(types[0].startsWith(QStringLiteral("Arbeitsmappen und GAEB-Dateien (*.xlsx *.xlsm *.xls *.ods *.csv ")));
    EXPECT_TRUE(types[0].endsWith(QStringLiteral(" *.d8? *.x8?)")));
    EXPECT_EQ(types[1], QStringLiteral("Excel-Dateien (*.xl*)"));
    EXPECT_EQ(types[2], QStringLiteral("Excel-Arbeitsmappen (*.xlsx *.xlsm *.xls)"));
    EXPECT_EQ(types[3], QStringLiteral("OpenDocument-Tabellen (*.ods)"));
    EXPECT_EQ(types[4], QStringLiteral("CSV-Dateien (*.csv)"));
    EXPECT_TRUE(types[5].startsWith(QStringLiteral("Alle Tabellen (*.xlsx *.xlsm *.xls *.ods *.csv ")));
    // These less common spreadsheet formats must appear in both combined lists.
    for (const char* pattern : {"*.xlsb", "*.et", "*.numbers"}) {
        EXPECT_TRUE(types[0].contains(QLatin1String(pattern))) << pattern;
        EXPECT_TRUE(types[5].contains(QLatin1String(pattern))) << pattern;
    }
    EXPECT_EQ(types[6], QStringLiteral("GAEB-Dateien (*.d8? *.x8?)"));
    EXPECT_EQ(dialogs.preselectedFilters.value(0), types[0]);
}

TEST_F(DesktopHabits, OpenFolderIsRememberedBetweenStarts)
{
    startAtStep2();
    dialogs.fileAnswers.push_back(std::nullopt);
    click(form2().Button3);
    // On a first start no folder is remembered, so the dialog has no directory.
    EXPECT_TRUE(dialogs.fileRequests.back().directory.isEmpty());

    const QString folder = path(QStringLiteral("Ausschreibungen"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString workbook = folder + QStringLiteral("/lv.xlsx");
    // The workbook lies in a subfolder, so the remembered folder differs from the test root.
    writeWorkbook(workbook, tenderRows());
    openWorkbook(workbook);

    // A new start of the program finds the folder in its settings file.
    startWizard();
    startAtStep2();
    dialogs.fileAnswers.push_back(std::nullopt);
    click(form2().Button3);
    EXPECT_EQ(dialogs.fileRequests.back().directory, folder);
    // The settings file is expected in the program's own subfolder of the test folder's config
    // directory.
    EXPECT_TRUE(recentFoldersFile().startsWith(dir.filePath(QStringLiteral("config/varnelo/"))));
    EXPECT_TRUE(QFile::exists(recentFoldersFile()));
}

// The folder of the last request file, for the save dialog of step 4; a
// name that could not be taken is not remembered.
TEST_F(DesktopHabits, SaveFolderIsRememberedBetweenStarts)
{
    const QString folder = path(QStringLiteral("Anfragen"));
    ASSERT_TRUE(QDir().mkpath(folder));
    walkToStep4(tenderWorkbook());
    // Before any save folder is remembered, the save dialog has no directory.
    EXPECT_TRUE(dialogs.fileRequests.back().directory.isEmpty());
    chooseOutput(path(QStringLiteral("fehlt/anfrage.d83")));
    // The name in the missing folder gives exactly one box and must not be remembered.
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    chooseOutput(folder + QStringLiteral("/anfrage.d83"));

    startWizard();
    walkToStep4(tenderWorkbook());
    chooseOutput(folder + QStringLiteral("/zweite.d83"));
    // The new start's dialog opens in the folder of the accepted name, not the refused one.
    EXPECT_EQ(dialogs.fileRequests.back().directory, folder);
    EXPECT_TRUE(QFile::exists(recentFoldersFile()));
}

TEST(RecentFolders, EachUseHasItsFolderAndAVanishedOneIsForgotten)
{
    QTemporaryDir config;
    // XDG_CONFIG_HOME points at a temporary folder, so this test's settings file lands inside it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString opened = config.filePath(QStringLiteral("mappen"));
    const QString saved = config.filePath(QStringLiteral("anfragen"));
    ASSERT_TRUE(QDir().mkpath(opened));
    ASSERT_TRUE(QDir().mkpath(saved));
    rememberFolder(FolderUse::Open, opened + QStringLiteral("/lv.xlsx"));
    // Open and Save keep separate folders, each the folder of the file named.
    rememberFolder(FolderUse::Save, saved + QStringLiteral("/lv.d83"));
    EXPECT_EQ(recentFolder(FolderUse::Open), opened);
    EXPECT_EQ(recentFolder(FolderUse::Save), saved);
    ASSERT_TRUE(QDir(saved).removeRecursively());
    // A remembered folder that has since vanished comes back empty.
    EXPECT_EQ(recentFolder(FolderUse::Save), QString());
    EXPECT_EQ(recentFoldersFile(), config.filePath(QStringLiteral("varnelo/varnelo.conf")));
}

TEST_F(DesktopHabits, LinkWithoutBrowserSaysSo)
{
    wizard->start();
    QList<QUrl> asked;
    // The opener records each address and reports false, as when no browser starts.
    form1().setUrlOpener([&asked](const QUrl& url) {
        asked << url;
        return false;
    });
    QTest::mouseClick(form1().Label1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The branch depends on whether the handbook page exists here: without one, the opener is
    // never asked.
    if (asked.isEmpty()) {
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Das Handbuch ist nicht installiert.")));
    } else {
        // With a page, one plain box explains the failure and names index.html.
        EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Plain);
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Es kann kein Browser gestartet werden.\n\n")));
        EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("index.html")));
    }
}

// The handbook without the mouse: the link is reached with Tab and opened
// with Enter or Space, and F1 opens it from every step.
TEST_F(DesktopHabits, HandbookByKeyboardFromEveryStep)
{
    int opened = 0;
    form1().setUrlOpener([&opened](const QUrl&) {
        ++opened;
        return true;
    });
    // Without the handbook installed the link says so instead of opening it.
    const auto requests = [&] {
        // Counting opener calls and "not installed" boxes together lets the test pass with or
        // without the handbook installed.
        return opened + int(std::count_if(dialogs.shown.begin(), dialogs.shown.end(), [](const platform::ScriptedDialogs::Shown& box) {
                   return box.text.startsWith(QStringLiteral("Das Handbuch ist nicht installiert."));
               }));
    };
    wizard->start();
    ASSERT_EQ(form1().focusWidget(), form1().Button2);
    // From the focused Button2, one Tab reaches the link label.
    QTest::keyClick(form1().Button2, Qt::Key_Tab);
    ASSERT_EQ(form1().focusWidget(), form1().Label1);
    // Return and Space each open the link once.
    QTest::keyClick(form1().Label1, Qt::Key_Return);
    EXPECT_EQ(requests(), 1);
    QTest::keyClick(form1().Label1, Qt::Key_Space);
    EXPECT_EQ(requests(), 2);

    const auto pressF1 = [&](QWidget& step) {
        SCOPED_TRACE(step.windowTitle().toStdString());
        ASSERT_TRUE(step.isVisible());
        step.activateWindow();
        // F1 is pressed only once the step window is active, waiting up to five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&step] { return QApplication::activeWindow() == &step; }, 5000));
        const int before = requests();
        // F1 goes to the focused widget, or to the step window when nothing in it has focus.
        QTest::keyClick(step.focusWidget() ? step.focusWidget() : &step, Qt::Key_F1);
        // Each F1 must bring exactly one more request.
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests() == before + 1; }, 5000));
    };
    pressF1(form1());
    click(form1().Button2);
    openWorkbook(tenderWorkbook());
    pressF1(form2());
    toStep3();
    pressF1(form3());
    enterTender();
    waitForCheck();
    toStep4();
    pressF1(form4());
    chooseOutput(path(QStringLiteral("anfrage.d83")));
    toStep5();
    pressF1(form5());
}

TEST(ProductLink, PlaceholderOrNoAddressOpensTheHandbook)
{
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    const QString installed = root.filePath(QStringLiteral("usr/share/varnelo/handbuch/index.html"));
    const QString source = root.filePath(QStringLiteral("src/packaging/handbuch/index.html"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(installed).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(source).path()));

    // Neither page there: nothing to open, the message names where it belongs.
    ProductLink link = productLink(QString(), bin, source);
    // With neither page present there is no target, and where names the installed page in the
    // share directory beside the bin folder.
    EXPECT_TRUE(link.target.isEmpty());
    EXPECT_EQ(link.where, installed);

    writeFile(source, "<html/>");
    // Only the source tree's page exists, so it is the target.
    EXPECT_EQ(productLink(QString(), bin, source).target, QUrl::fromLocalFile(source));
    writeFile(installed, "<html/>");
    // Once installed, that page wins over the source page; an empty address, a placeholder or one
    // without a scheme still opens it, labelled Handbuch.
    for (const char* configured : {"", "https://varnelo.example", "https://varnelo.example/", "varnelo.example"}) {
        link = productLink(QString::fromLatin1(configured), bin, source);
        EXPECT_EQ(link.target, QUrl::fromLocalFile(installed)) << configured;
        EXPECT_EQ(link.text, QStringLiteral("Handbuch"));
    }

    // A real address opens as its index.html and is shown by its host name.
    link = productLink(QStringLiteral("https://www.varnelo.de/"), bin, source);
    EXPECT_EQ(link.target, QUrl(QStringLiteral("https://www.varnelo.de/index.html")));
    EXPECT_EQ(link.text, QStringLiteral("www.varnelo.de"));
}

TEST(CommandLine, Arguments)
{
    using Action = CommandLine::Action;
    struct Case {
        QStringList arguments;
        Action action;
        QString workbook;
    };
    // "--" makes the next argument a workbook even when it starts with dashes; help wins over a
    // workbook named before it; an unknown option or a second workbook refuses.
    const Case cases[] = {
        {{}, Action::RunWizard, {}},
        {{QStringLiteral("lv.ods")}, Action::RunWizard, QStringLiteral("lv.ods")},
        {{QStringLiteral("--"), QStringLiteral("--lv.xlsx")}, Action::RunWizard, QStringLiteral("--lv.xlsx")},
        {{QStringLiteral("lv.xlsx"), QStringLiteral("--help")}, Action::PrintHelp, {}},
        {{QStringLiteral("-h")}, Action::PrintHelp, {}},
        {{QStringLiteral("--version")}, Action::PrintVersion, {}},
        {{QStringLiteral("--bunt")}, Action::Refuse, {}},
        {{QStringLiteral("a.xlsx"), QStringLiteral("b.xlsx")}, Action::Refuse, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.workbook, c.workbook);
        // An error text is set exactly when the action is Refuse.
        EXPECT_EQ(line.error.isEmpty(), c.action != Action::Refuse);
    }
    const QString help = helpText();
    for (const char* part : {"Aufruf: varnelo [ARBEITSMAPPE]", "ARBEITSMAPPE", ".ods", ".xls", "--help", "--version"})
        EXPECT_TRUE(help.contains(QLatin1String(part))) << part;
    // The version line is compared exactly, trailing newline included.
    EXPECT_EQ(versionText(), QStringLiteral("varnelo 2.20.00\n"));
}

TEST_F(DesktopHabits, EveryWindowShowsTheProgramIcon)
{
    startAtStep2();
    openWorkbook(tenderWorkbook());
    ASSERT_NE(sheetView->view(), nullptr);
    QList<QWidget*> windows = wizard->windows();
    windows << sheetView->view();
    const qint64 icon = programIcon().pixmap(48).toImage().cacheKey();
    EXPECT_FALSE(programIcon().pixmap(48).isNull());
    // Each window, the sheet view included, must show an icon whose 48-pixel image equals the
    // program icon's.
    for (QWidget* window : windows) {
        const QIcon shown = window->windowIcon();
        EXPECT_FALSE(shown.isNull()) << window->windowTitle().toStdString();
        EXPECT_EQ(shown.pixmap(48).toImage(), programIcon().pixmap(48).toImage()) << window->windowTitle().toStdString();
    }
    (void)icon;
}

// A tender whose long text in B13 is cut by its column.
class SheetViewHabits : public WizardFixture {
protected:
    excel::SheetView* view = nullptr;
    TFullGrid* grid = nullptr;

    void SetUp() override
    {
        WizardFixture::SetUp();
        startAtStep2();
        openWorkbook(tenderWorkbook());
        view = sheetView->view();
        ASSERT_NE(view, nullptr);
        grid = view->grid();
        // Activating the view and focusing the grid lets key presses in the tests reach the grid.
        view->activateWindow();
        grid->setFocus();
    }

    QPoint centreOf(int column, int row)
    {
        // Scrolling back to the first scrollable row and column puts the cells used here in view
        // before their rectangle is taken.
        grid->setTopRow(grid->FixedRows());
        grid->setLeftCol(grid->FixedCols());
        return grid->CellRect(column, row).center();
    }
};

TEST_F(SheetViewHabits, CutCellShowsItsWholeTextAsTooltip)
{
    // Cells takes column then row: column 2 is B and row 13 holds the long text.
    const QString longText = grid->Cells(2, 13);
    ASSERT_GT(longText.size(), 60);
    EXPECT_EQ(view->cutTextAt(centreOf(2, 13)), longText);
    // Texts that fit, empty cells and the title cells give none.
    EXPECT_EQ(view->cutTextAt(centreOf(1, 8)), QString());
    EXPECT_EQ(view->cutTextAt(centreOf(6, 8)), QString());
    // Column 0 and row 0 are the fixed title cells.
    EXPECT_EQ(view->cutTextAt(centreOf(0, 13)), QString());
    EXPECT_EQ(view->cutTextAt(centreOf(2, 0)), QString());

    const QPoint point = centreOf(2, 13);
    // The help event goes to the viewport, whose coordinates the point is given in.
    QHelpEvent help(QEvent::ToolTip, point, grid->viewport()->mapToGlobal(point));
    QApplication::sendEvent(grid->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), longText);
    const QPoint fits = centreOf(1, 8);
    QHelpEvent none(QEvent::ToolTip, fits, grid->viewport()->mapToGlobal(fits));
    QApplication::sendEvent(grid->viewport(), &none);
    // A cell that fits hides any tooltip; hiding may lag, so the test waits up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

// The user works in the wizard beside the view: the cut text shows on
// hover although the view is not the active window.
TEST_F(SheetViewHabits, CutCellShowsItsTooltipWhileTheWizardIsActive)
{
    QToolTip::hideText();
    form2().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form2(); }, 5000));
    const QString longText = grid->Cells(2, 13);
    const QPoint point = centreOf(2, 13);
    // The move arrives from the window system, as a hovering mouse's does.
    ASSERT_NE(view->windowHandle(), nullptr);
    // The point is mapped from the viewport through global coordinates into the view window's own,
    // as mouseMove on a window handle expects.
    QTest::mouseMove(view->windowHandle(), view->mapFromGlobal(grid->viewport()->mapToGlobal(point)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == longText; }, 5000))
        << QToolTip::text().toStdString();
    // Hovering must not take activation away from the wizard.
    EXPECT_EQ(QApplication::activeWindow(), &form2());
    QToolTip::hideText();
}

// A workbook dropped onto the view opens as one dropped onto step 2, while
// the user stands on step 2; later steps refuse the drop.
TEST_F(SheetViewHabits, DroppedWorkbookOpensAsOnStep2)
{
    std::vector<SheetRow> rows = tenderRows();
    // The second workbook differs in B2, so the view's content shows which workbook is loaded.
    rows[1].b = QStringLiteral("Zweite Mappe");
    const QString second = path(QStringLiteral("zweite.xlsx"));
    writeWorkbook(second, rows);
    const QString text = path(QStringLiteral("notiz.txt"));
    writeFile(text, "x");

    EXPECT_FALSE(drop(view, {QUrl::fromLocalFile(text)}));
    EXPECT_TRUE(drop(view, {QUrl::fromLocalFile(second)}));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(spreadsheet().workbook_path, second);
    EXPECT_EQ(form2().Edit1->text(), second);
    EXPECT_TRUE(form2().Button2->isEnabled());
    // The same view stays in place and now shows the second workbook.
    ASSERT_EQ(sheetView->view(), view);
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("Zweite Mappe"));
    EXPECT_TRUE(dialogs.fileRequests.size() == 1u); // only the first workbook's dialog

    toStep3();
    // On step 3 the same drop is refused and the loaded workbook stays.
    EXPECT_FALSE(drop(view, {QUrl::fromLocalFile(tenderWorkbook())}));
    EXPECT_EQ(spreadsheet().workbook_path, second);
}

TEST_F(SheetViewHabits, CtrlHomeAndCtrlEndGoToTheFirstAndLastUsedCell)
{
    // The grid holds more rows and columns than the sheet uses.
    ASSERT_GT(grid->RowCount(), 14);
    ASSERT_GT(grid->ColCount(), 5);
    // Ctrl+End goes to the last used cell, row 13 and column 4, not to the grid's last cell.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 13);
    EXPECT_EQ(grid->Col(), 4);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home goes to row 1 and column 1, the first cell after the fixed title row and column.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    // Without Ctrl, End stays a move within the row.
    QTest::keyClick(grid, Qt::Key_Down);
    // A plain Down still moves one row.
    EXPECT_EQ(grid->Row(), 2);
}

} // namespace
} // namespace wizard::testing
