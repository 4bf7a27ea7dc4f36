// The engine's life cycle and the operations of the export: the registry,
// writing cells, copying a sheet into a new workbook, closing it again.

#include "EngineFixture.h"
#include "TestFiles.h"

#include "excel/ViewHook.h"

#include "platform/Errors.h"

#include "support/TestWorkbook.h"

namespace excel::test {
namespace {

// Cells sit in rows 3, 4 and 10, so the used range spans rows 3 to 10 and columns 1 to 3. The
// formula is given its computed text, berechnet.
QString writeSmallWorkbook(const QString& file)
{
    using testsupport::formula;
    using testsupport::num;
    using testsupport::TestWorkbook;
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(3, {"Kopf", "zwei\nZeilen"})
        .row(4, {{}, formula(QStringLiteral("=\"be\"&\"rechnet\""), QStringLiteral("berechnet"))})
        .row(10, {{}, {}, num(7)});
    EXPECT_EQ(book.save(file), QString());
    return file;
}

TEST(Registry, LifeCycle)
{
    quitAllInstances();
    EXPECT_FALSE(Registry::IsObjectActive(kProgId));
    EXPECT_THROW(Registry::attach(kProgId), platform::ESpreadsheetError);
    // A ProgId the registry does not start fails, and it is not active afterwards.
    EXPECT_THROW(Registry::start(QStringLiteral("Word.Application")), platform::ESpreadsheetError);
    EXPECT_FALSE(Registry::IsObjectActive(QStringLiteral("Word.Application")));

    std::weak_ptr<Application> weak;
    {
        std::shared_ptr<Application> started = Registry::start(kProgId);
        weak = started;
        EXPECT_TRUE(Registry::IsObjectActive(kProgId));
        // attach matches the name regardless of case and returns the very instance that start
        // created.
        EXPECT_EQ(Registry::attach(QStringLiteral("excel.application")), started);
    }
    // Released by us, still running in the registry.
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(Registry::IsObjectActive(kProgId));

    // attach hands back the running instance. After Quit a new attach fails, and calls on the quit
    // instance throw.
    std::shared_ptr<Application> attached = Registry::attach(kProgId);
    attached->SetDisplayAlerts(false);
    attached->Quit();
    EXPECT_FALSE(Registry::IsObjectActive(kProgId));
    EXPECT_THROW(Registry::attach(kProgId), platform::ESpreadsheetError);
    EXPECT_THROW(attached->ActiveWorkbook(), platform::ESpreadsheetError);
    attached.reset();
    // Once the last shared_ptr held here is reset the instance is freed, so while running it was
    // kept alive by the registry alone.
    EXPECT_TRUE(weak.expired());
}

using Engine = EngineFixture;

// The count runs from the first used row, not from row 1, and an empty sheet reports 1.
TEST_F(Engine, UsedRangeCountsFromTheFirstToTheLastUsedRow)
{
    auto sheet = openActive(writeSmallWorkbook(path(QStringLiteral("lv.xlsx"))));
    EXPECT_EQ(sheet->UsedRangeRowCount(), 8); // rows 3 to 10

    XlsxPackage empty;
    empty.sheets.push_back({"Leer", ""});
    auto blank = openActive(writeXlsx(path(QStringLiteral("leer.xlsx")), empty));
    EXPECT_EQ(blank->UsedRangeRowCount(), 1);
    // A single cell in row 5 still gives 1. Adding row 2 widens the range to rows 2 to 5, which is
    // 4, and emptying row 5 leaves only row 2.
    blank->SetCellText(5, 2, QStringLiteral("x"));
    EXPECT_EQ(blank->UsedRangeRowCount(), 1);
    blank->SetCellText(2, 1, QStringLiteral("y"));
    EXPECT_EQ(blank->UsedRangeRowCount(), 4);
    blank->SetCellText(5, 2, QString()); // writing an empty text empties the cell
    EXPECT_EQ(blank->UsedRangeRowCount(), 1);
}

// Follows an export's order: alerts off, line breaks in column B replaced, the sheet copied into a
// new workbook, saved as CSV, closed unsaved, then alerts back on.
TEST_F(Engine, ExportSequenceLeavesTheUsersWorkbookActiveAndTheFileUnchanged)
{
    const QString source = writeSmallWorkbook(path(QStringLiteral("lv.xlsx")));
    const QByteArray before = readBytes(source);
    auto users = app->WorkbooksOpen(source);
    EXPECT_EQ(users->FullName(), source);

    app->SetDisplayAlerts(false);
    auto sheet = app->ActiveSheet();
    // Writing back through SetCellText replaces the formula in row 4 with its computed text.
    for (int row = 1; row <= sheet->UsedRangeRowCount(); ++row)
        sheet->SetCellText(row, 2, sheet->CellText(row, 2).replace(u'\n', u' '));
    EXPECT_EQ(sheet->CellText(3, 2), QStringLiteral("zwei Zeilen"));
    EXPECT_EQ(sheet->CellText(4, 2), QStringLiteral("berechnet")); // the formula is now its text

    // Copy makes the new workbook the active one.
    sheet->Copy();
    auto copy = app->ActiveWorkbook();
    EXPECT_NE(copy, users);
    EXPECT_EQ(copy->ActiveSheet()->Name(), QStringLiteral("LV"));
    // The copy and the original are independent from here on.
    copy->ActiveSheet()->SetCellText(3, 1, QStringLiteral("nur in der Kopie"));
    EXPECT_EQ(sheet->CellText(3, 1), QStringLiteral("Kopf"));

    const QString csv = path(QStringLiteral("tmp.csv"));
    copy->SaveAs(csv, xlCSV, false, true);
    // After SaveAs the copy's FullName is the CSV file, so closing it unsaved leaves lv.xlsx
    // untouched.
    EXPECT_EQ(copy->FullName(), csv);
    copy->Close(false);
    app->SetDisplayAlerts(true);

    // Closing the copy makes the user's workbook and the very same sheet object active again.
    EXPECT_EQ(app->ActiveWorkbook(), users);
    EXPECT_EQ(app->ActiveSheet(), sheet);
    EXPECT_THROW(copy->ActiveSheet(), platform::ESpreadsheetError);
    EXPECT_EQ(readBytes(source), before);
    // Rows without cells are empty lines.
    EXPECT_EQ(readBytes(csv), QByteArray("\r\n\r\nnur in der Kopie;zwei Zeilen;\r\n;berechnet;\r\n\r\n\r\n"
                                         "\r\n\r\n\r\n;;7\r\n"));
}

// Opening an already open file returns the open workbook, unsaved change and all, and makes it
// active; the file is not read again.
TEST_F(Engine, OpeningAnOpenWorkbookAgainActivatesIt)
{
    const QString first = writeSmallWorkbook(path(QStringLiteral("a.xlsx")));
    const QString second = writeSmallWorkbook(path(QStringLiteral("b.xlsx")));
    auto a = app->WorkbooksOpen(first);
    a->ActiveSheet()->SetCellText(1, 1, QStringLiteral("geändert"));
    auto b = app->WorkbooksOpen(second);
    EXPECT_EQ(app->ActiveWorkbook(), b);
    EXPECT_EQ(app->WorkbooksOpen(first), a);
    EXPECT_EQ(app->ActiveWorkbook(), a);
    EXPECT_EQ(a->ActiveSheet()->CellText(1, 1), QStringLiteral("geändert"));
    // Closing the active workbook activates the one still open.
    a->Close(false);
    EXPECT_EQ(app->ActiveWorkbook(), b);
}

TEST_F(Engine, SheetsOfAClosedWorkbookOrAQuitApplicationFail)
{
    auto workbook = app->WorkbooksOpen(writeSmallWorkbook(path(QStringLiteral("lv.xlsx"))));
    auto sheet = workbook->ActiveSheet();
    EXPECT_THROW(workbook->Sheets(QStringLiteral("gibt es nicht")), platform::ESpreadsheetError);
    // Rows count from 1 and columns end at 16384, so row 0 and column 16385 are out of range.
    EXPECT_THROW(sheet->CellText(0, 1), platform::ESpreadsheetError);
    EXPECT_THROW(sheet->SetCellText(1, 16385, QStringLiteral("x")), platform::ESpreadsheetError);
    // Unsaved changes of a read workbook cannot be written back to its file.
    sheet->SetCellText(1, 1, QStringLiteral("x"));
    EXPECT_THROW(workbook->Close(true), platform::ESpreadsheetError);
    // After Quit, every object taken from the application throws, including the sheet and workbook
    // still held here.
    app->Quit();
    EXPECT_THROW(sheet->CellText(1, 1), platform::ESpreadsheetError);
    EXPECT_THROW(workbook->FullName(), platform::ESpreadsheetError);
    EXPECT_THROW(app->WorkbooksOpen(path(QStringLiteral("lv.xlsx"))), platform::ESpreadsheetError);
}

TEST_F(Engine, SettingsAreRecordedAndTheViewHookHearsOfThem)
{
    std::vector<ViewState> seen;
    // The hook is handed the Application after a change of settings, and each call records a
    // viewState snapshot.
    setVisibilityHook([&](Application& a) { seen.push_back(viewState(a)); });
    auto sheet = openActive(writeSmallWorkbook(path(QStringLiteral("lv.xlsx"))));
    app->SetSheetsInNewWorkbook(1);
    // A new workbook must have at least one sheet, so zero is refused.
    EXPECT_THROW(app->SetSheetsInNewWorkbook(0), platform::ESpreadsheetError);
    app->SetWindowState(xlMaximized);
    app->SetVisible(true);
    sheet->SelectCell(8, 1);
    app->Quit();
    // The hook is cleared so that later tests record nothing.
    setVisibilityHook({});

    // The second-to-last snapshot follows SelectCell. The last one comes from Quit and shows the
    // engine hidden with no sheet.
    ASSERT_GE(seen.size(), 4u);
    const ViewState& selected = seen[seen.size() - 2];
    EXPECT_TRUE(selected.visible);
    EXPECT_EQ(selected.windowState, xlMaximized);
    EXPECT_EQ(selected.workbookName, QStringLiteral("lv.xlsx"));
    EXPECT_EQ(selected.sheet, sheet);
    // lastRow and lastColumn are the last used cell, row 10 and column 3 of the small workbook.
    EXPECT_EQ(selected.lastRow, 10);
    EXPECT_EQ(selected.lastColumn, 3);
    EXPECT_EQ(selected.selectedRow, 8);
    EXPECT_EQ(selected.selectedColumn, 1);
    EXPECT_FALSE(seen.back().visible);
    EXPECT_EQ(seen.back().sheet, nullptr);
}

} // namespace
} // namespace excel::test
