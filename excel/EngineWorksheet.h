#pragma once
// A worksheet of the embedded engine. It keeps its workbook only weakly:
// once the workbook is closed every operation fails, as a sheet of a
// closed workbook can no longer be reached.

#include "excel/SheetCells.h"
#include "excel/SpreadsheetHost.h"

#include <QString>

#include <memory>

namespace excel {

class EngineWorkbook;

class EngineWorksheet final : public Worksheet {
public:
    EngineWorksheet(std::weak_ptr<EngineWorkbook> workbook, QString name, SheetCells cells);

    QString Name() const override;
    int UsedRangeRowCount() const override;
    int UsedRangeRow() const override;
    int UsedRangeLastColumn() const override;
    QString CellText(int row, int column) const override;
    CellFault CellFaultAt(int row, int column) const override;
    void VisitUsedCells(int firstRow, int lastRow, int lastColumn, const std::function<bool(int row, int column)>& visit) const override;
    void SetCellText(int row, int column, const QString& text) override;
    void Copy() override;
    void Select() override;
    void SelectCell(int row, int column) override;

    const QString& name() const { return name_; }
    const SheetCells& cells() const { return cells_; }
    int selectedRow() const { return selectedRow_; }
    int selectedColumn() const { return selectedColumn_; }

private:
    std::shared_ptr<EngineWorkbook> openWorkbook() const;
    static void checkCell(int row, int column);

    std::weak_ptr<EngineWorkbook> workbook_;
    QString name_;
    SheetCells cells_;
    int selectedRow_ = 1;
    int selectedColumn_ = 1;
};

} // namespace excel
