#pragma once
// The spreadsheet host: the operations the program performs on the
// spreadsheet application that holds the tender workbook. Rows and columns
// count from 1. Every operation may fail with platform::ESpreadsheetError
// (or another platform::Error), whose kind and text the caller reports.

#include <QString>

#include <functional>
#include <memory>

namespace excel {

inline const QString kProgId = QStringLiteral("Excel.Application");
inline constexpr int xlMaximized = -4137;
inline constexpr int xlNormal = -4143;
inline constexpr int xlCSV = 6;

// Why a cell's value cannot be taken as it reads.
enum class CellFault {
    None,
    // A formula stored without its result (workbooks written by scripts):
    // it reads as empty although it may stand for anything.
    FormulaWithoutResult,
    // An error value such as #REF! or #DIV/0!; CellText gives its code.
    ErrorValue,
};

class Worksheet {
public:
    virtual ~Worksheet() = default;
    virtual QString Name() const = 0;
    // UsedRange.Rows.Count: rows from the first to the last used row.
    virtual int UsedRangeRowCount() const = 0;
    // UsedRange.Row: the first used row; 1 for an empty sheet.
    virtual int UsedRangeRow() const = 0;
    // UsedRange.Column + UsedRange.Columns.Count - 1: the last used column;
    // 1 for an empty sheet.
    virtual int UsedRangeLastColumn() const = 0;
    // Cells.Item(row, column).Value read as text in the user's regional
    // format; an empty cell gives an empty text.
    virtual QString CellText(int row, int column) const = 0;
    // Whether the cell's value can be trusted (see CellFault).
    virtual CellFault CellFaultAt(int row, int column) const = 0;
    // Calls `visit(row, column)` for every used cell of rows `firstRow` to
    // `lastRow` and columns 1 to `lastColumn`, row by row and left to right,
    // until it returns false. Empty cells are not visited, so the time
    // follows the cells a sheet holds, not its used rectangle (one cell at
    // XFD1048576 makes a rectangle of 17 billion cells). The sheet must not
    // be changed during the visit.
    virtual void VisitUsedCells(int firstRow, int lastRow, int lastColumn, const std::function<bool(int row, int column)>& visit) const = 0;
    // Cells.Item(row, column).Value written with a text; a formula there is replaced.
    virtual void SetCellText(int row, int column, const QString& text) = 0;
    // Copies the sheet alone into a new workbook, which becomes the active workbook.
    virtual void Copy() = 0;
    // Makes this the active sheet of its workbook.
    virtual void Select() = 0;
    // Selects one cell of this sheet (Cells(row, column).Select).
    virtual void SelectCell(int row, int column) = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;
    virtual QString FullName() const = 0;
    virtual std::shared_ptr<Worksheet> ActiveSheet() = 0;
    // Sheets(name); fails when there is no such sheet.
    virtual std::shared_ptr<Worksheet> Sheets(const QString& name) = 0;
    // SaveAs(Filename, FileFormat, CreateBackup, local). FileFormat 6 is CSV;
    // local selects the user's regional list separator and number format.
    virtual void SaveAs(const QString& filename, int fileFormat, bool createBackup, bool local) = 0;
    // Close(SaveChanges); the workbook leaves the application.
    virtual void Close(bool saveChanges) = 0;
    // Why the active sheet is another than the one the file names as
    // active (that one is hidden or missing), naming the sheet taken; empty
    // when it is the one named.
    virtual QString ActiveSheetNote() const { return QString(); }
};

class Application {
public:
    virtual ~Application() = default;
    virtual void SetSheetsInNewWorkbook(int count) = 0;
    // Workbooks.Open: opens the file read-only into the application and
    // makes it the active workbook. The file on disk is never written.
    virtual std::shared_ptr<Workbook> WorkbooksOpen(const QString& path) = 0;
    virtual std::shared_ptr<Workbook> ActiveWorkbook() = 0;
    virtual std::shared_ptr<Worksheet> ActiveSheet() = 0;
    virtual bool DisplayAlerts() const = 0;
    virtual void SetDisplayAlerts(bool on) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool on) = 0;
    virtual int WindowState() const = 0;
    virtual void SetWindowState(int state) = 0;
    // Closes every workbook and ends the application; the registry forgets it.
    virtual void Quit() = 0;
};

// The running instances, keyed by program identifier. Releasing an
// application object means dropping our shared_ptr: the instance keeps
// running while the registry holds it, until Quit.
class Registry {
public:
    // True if `progId` names a known class with a running instance.
    static bool IsObjectActive(const QString& progId);
    // The running instance; fails with ESpreadsheetError when none runs.
    static std::shared_ptr<Application> attach(const QString& progId);
    // Starts a new instance and registers it as the running one.
    static std::shared_ptr<Application> start(const QString& progId);
    // Forgets the instance (called by Quit).
    static void unregister(const Application* app);
};

} // namespace excel
