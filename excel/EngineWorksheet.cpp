/*
 * Implements the worksheet interface over a SheetCells store and holds its workbook only through a
 * weak pointer. Every public call first runs openWorkbook, which throws ESpreadsheetError once the
 * workbook has been released or detached. A sheet that outlives its workbook therefore fails
 * instead of acting. Calls that address a cell then run checkCell. Writes mark the workbook as
 * modified. Copy passes this sheet's cells to the application as a new workbook. Select makes the
 * workbook switch its active sheet, and SelectCell stores the selection on the sheet and asks the
 * application to refresh its view.
 */
#include "excel/EngineWorksheet.h"

#include "excel/EngineApplication.h"
#include "excel/EngineWorkbook.h"
#include "excel/SheetCellText.h"

#include "platform/Errors.h"

#include <algorithm>

namespace excel {

EngineWorksheet::EngineWorksheet(std::weak_ptr<EngineWorkbook> workbook, QString name, SheetCells cells)
    : workbook_(std::move(workbook)), name_(std::move(name)), cells_(std::move(cells))
{
}

std::shared_ptr<EngineWorkbook> EngineWorksheet::openWorkbook() const
{
    // Locking fails once every owner has released the workbook; isOpen turns false when detach
    // clears its application, as Close and Quit do.
    std::shared_ptr<EngineWorkbook> workbook = workbook_.lock();
    if (!workbook || !workbook->isOpen())
        throw platform::ESpreadsheetError(
            QStringLiteral("Das Tabellenblatt \"%1\" gehört zu keiner geöffneten Arbeitsmappe mehr.").arg(name_));
    return workbook;
}

void EngineWorksheet::checkCell(int row, int column)
{
    // Rows and columns are 1-based; row 0, or column kMaxColumns + 1, throws before any lookup is
    // made.
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        throw platform::ESpreadsheetError(
            QStringLiteral("Die Zelle in Zeile %1, Spalte %2 liegt außerhalb des Tabellenblatts.").arg(row).arg(column));
}

QString EngineWorksheet::Name() const
{
    // Called only for its check, so even asking for the name of a sheet of a closed workbook
    // throws.
    openWorkbook();
    return name_;
}

// Counts from the first stored row to the last, gaps included: cells only in rows 3 and 7 give 7 -
// 3 + 1 = 5.
int EngineWorksheet::UsedRangeRowCount() const
{
    openWorkbook();
    // An empty sheet's used range is the single cell A1.
    return cells_.isEmpty() ? 1 : cells_.lastRow() - cells_.firstRow() + 1;
}

int EngineWorksheet::UsedRangeRow() const
{
    openWorkbook();
    return cells_.isEmpty() ? 1 : cells_.firstRow();
}

int EngineWorksheet::UsedRangeLastColumn() const
{
    openWorkbook();
    return cells_.isEmpty() ? 1 : cells_.lastColumn();
}

CellFault EngineWorksheet::CellFaultAt(int row, int column) const
{
    openWorkbook();
    checkCell(row, column);
    // A cell missing from the store is blank and so reports no fault.
    const Cell* cell = cells_.find(row, column);
    if (!cell)
        return CellFault::None;
    switch (cell->kind) {
    case CellKind::Error:
        return CellFault::ErrorValue;
    case CellKind::FormulaWithoutResult:
        return CellFault::FormulaWithoutResult;
    default:
        return CellFault::None;
    }
}

void EngineWorksheet::VisitUsedCells(int firstRow, int lastRow, int lastColumn, const std::function<bool(int row, int column)>& visit) const
{
    openWorkbook();
    const auto& rows = cells_.rows();
    // Binary search for the first stored row at or after firstRow; it and the break below rely on
    // rows sorted by number and cells sorted by column. A false from visit ends the whole walk,
    // not just the row.
    auto row = std::lower_bound(rows.begin(), rows.end(), firstRow, [](const Row& r, int n) { return r.number < n; });
    for (; row != rows.end() && row->number <= lastRow; ++row) {
        for (const Cell& cell : row->cells) {
            if (cell.column > lastColumn)
                break;
            if (!visit(row->number, cell.column))
                return;
        }
    }
}

QString EngineWorksheet::CellText(int row, int column) const
{
    openWorkbook();
    checkCell(row, column);
    // Built on the first call and reused by every sheet and every later call.
    static const TextStyle style = TextStyle::regional();
    return sheetCellText(cells_, cells_.find(row, column), style);
}

void EngineWorksheet::SetCellText(int row, int column, const QString& text)
{
    const auto workbook = openWorkbook();
    checkCell(row, column);
    // Marked before the unchanged-text check, so a write that changes nothing still counts as a
    // modification.
    workbook->markModified();
    // Writing back the text a cell holds changes nothing; skipping it keeps
    // the string pool from growing and a shared store from being copied.
    if (const Cell* old = cells_.find(row, column); old && old->kind == CellKind::Text && cells_.string(old->text) == text)
        return;
    Cell cell;
    cell.column = std::uint16_t(column);
    // An empty text adds nothing to the string pool and leaves the cell with Cell's default kind.
    if (!text.isEmpty()) {
        cell.kind = CellKind::Text;
        cell.text = cells_.addString(text);
    }
    cells_.put(row, cell);
}

void EngineWorksheet::Copy()
{
    const auto workbook = openWorkbook();
    std::vector<LoadedSheet> sheets;
    sheets.push_back({name_, cells_}); // shares the cells until one side changes
    // The new workbook holds one sheet under the same name, and this workbook stays as it was.
    workbook->application().addNewWorkbook(std::move(sheets));
}

void EngineWorksheet::Select()
{
    openWorkbook()->activateSheet(this);
}

void EngineWorksheet::SelectCell(int row, int column)
{
    const auto workbook = openWorkbook();
    checkCell(row, column);
    // The selection is kept per sheet; notifyView lets the application show it.
    selectedRow_ = row;
    selectedColumn_ = column;
    workbook->application().notifyView();
}

} // namespace excel
