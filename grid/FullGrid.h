#pragma once
// TFullGrid: the string grid component of the program. On top of the plain
// string grid it loads and saves delimited text (CSV) and a native line
// format, fills whole lines, appends, inserts and deletes rows (also by
// key), sorts by a column with one level of undo, keeps a settings item per
// column (colours, fonts, alignment, editor mask and pick list, display
// format, title, hidden columns), and brings its own in-place editor and
// cell painting.

#include "grid/Canvas.h"
#include "grid/FullGridColumns.h"
#include "grid/SortTypes.h"
#include "grid/SortedList.h"
#include "grid/StringGrid.h"
#include "platform/Clock.h"

#include <QStringList>

#include <functional>
#include <memory>

class TFullGrid;
class TFullGridInplaceEdit;

// Progress of a file operation: Progression of Total (bytes or cells).
using TProgress = std::function<void(TFullGrid* Sender, int Progression, int Total)>;
// A click on a title cell, before the sort; may change the options.
using TClickSortEvent = std::function<void(QObject* Sender, int Col, int Row, TSortOptions& SortOptions)>;
// Before every sort; may change the options.
using TBeginSortEvent = std::function<void(QObject* Sender, int Col, TSortOptions& SortOptions)>;
using TEndSortEvent = std::function<void(QObject* Sender, int Col)>;
// The edit mask of a cell; may change Value.
using TGetEditEvent = std::function<void(QObject* Sender, int ACol, int ARow, QString& Value)>;
// The colours of a cell before it is drawn; changes ABrush and AFont in place.
using TColorEvent = std::function<void(QObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush& ABrush, TFont& AFont)>;

// Row keys that can be switched on.
enum TFullGridOption { dgoAppendRow, dgoInsertRow, dgoDeleteRow };
using TFullGridOptions = TSet<TFullGridOption>;

class TFullGrid : public TStringGrid {
    Q_OBJECT

public:
    explicit TFullGrid(QWidget* parent = nullptr);
    ~TFullGrid() override;

    // --- store and CSV loading ---

    // Removes every row from max(FixedRows + 1, RowCountMin) on and empties
    // the data rows that stay (from column FixedCols on); BeforeDelete fires
    // for each row from the last down to the first data row.
    virtual void Clear();
    // Clears the grid and loads a CSV file, one row per line and one column
    // per field, the file's text in code page 1252. A missing file changes
    // nothing; a file that cannot be opened leaves the grid cleared; a read
    // error raises platform::EInOutError and keeps the rows read so far.
    void LoadFromCSV(const QString& FileName, QChar Separator);

    // --- lines and files ---

    // Every cell of the row (all columns) is empty.
    bool LineEmpty(int Row) const;
    // No cell below row 0 holds text.
    bool IsClear() const;
    // Writes the values into the row from column 0 on (values beyond the last column are dropped).
    void ValsToCells(int ARow, const QStringList& Vals);
    void ReplaceLine(int ARow, const QStringList& Vals);
    // Fills the first data row while it is entirely empty, else appends a row.
    void AddLine(const QStringList& Vals);
    // Writes all cells as CSV to FileName with its extension replaced by ".csv",
    // in code page 1252 with CR LF; a failure raises platform::EInOutError.
    void SaveToCSV(const QString& FileName, QChar Separator);
    // Clears the grid and loads the native line format (fields ended by BEL),
    // each line into a row of its own; never changes ColCount.
    virtual void LoadFromFile(const QString& FileName);
    // Writes rows 1 to RowCount - 1 in the native line format.
    virtual void SaveToFile(const QString& FileName);

    // --- rows and sorting ---

    void AppendRow();
    // Inserts an empty row at ARow; the rows from ARow on move down.
    void InsertRow(int ARow);
    // Removes row ARow (the rows below move up), or empties it from column
    // FixedCols on when no row may be removed.
    void DeleteRow(int ARow);
    virtual void SwapRows(int ARow1, int ARow2);
    // Makes (ACol, ARow) current, at least the first data cell, when it may be selected.
    virtual void MoveTo(int ACol, int ARow);
    // Sorts the data rows by a column, with the sort events and style detection.
    virtual void SortByColumn(int ACol, TSortOptions SortOptions);
    // The sort itself.
    virtual void DoSort(int ACol, TSortOptions SortOptions);
    virtual TSortStyle DetectSortStyle(int ACol);
    virtual bool CanUndoSort();
    virtual void UndoSort();
    // Whether a key press triggers a row operation (append, insert, delete).
    bool IsRowKey(int Key, TShiftState Shift) const;

    // --- columns ---

    TFullGridColumns* Columns() const { return FColumns.get(); }
    // Copies the given collection.
    void setColumns(const TFullGridColumns& Value);
    void HideCol(int ACol);
    void ShowCol(int ACol);
    bool IsColHidden(int ACol) const;

    TColor FixedLineColor() const { return FFixedLineColor; }
    void setFixedLineColor(const TColor& Value);
    TColor GridLineColor() const { return FGridLineColor; }
    void setGridLineColor(const TColor& Value);
    // The background picture; a null image means none. Setting copies it.
    const TBitmap& BGImage() const { return *FBGImage; }
    void setBGImage(const TBitmap& Value);

    // --- properties ---

    int RowCountMin() const { return FRowCountMin; }
    void setRowCountMin(int value);
    TFullGridOptions FullGridOptions() const { return FDataGridOptions; }
    void setFullGridOptions(TFullGridOptions Value) { FDataGridOptions = Value; }
    int SelectedIndex() const { return Col(); }
    void setSelectedIndex(int Value) { setCol(Value); }
    bool ClickSorting() const { return fClickSorting; }
    void setClickSorting(bool Value) { fClickSorting = Value; }
    bool Sorting() const { return fSorting; }
    // Today for the date columns (the editor's "today" letters, a date
    // without a year, two-digit years): the system's unless another is
    // set. Not owned; nullptr restores the system's clock.
    const platform::Clock& clock() const { return *fClock; }
    void setClock(const platform::Clock* clock) { fClock = clock ? clock : &platform::systemClock(); }

    // The editor's button was pressed: fires OnEditButtonClick.
    virtual void EditButtonClick();

    // --- events (optional; an unset event is skipped) ---

    TNotifyEvent BeforeDelete;
    TNotifyEvent BeforeInsert;
    TClickSortEvent OnClickSort;
    TBeginSortEvent OnBeginSort;
    TEndSortEvent OnEndSort;
    TNotifyEvent OnEditButtonClick;
    TGetEditEvent OnGetEditMask;
    // The user changed a cell's text; Sender is the in-place editor.
    TNotifyEvent OnUserChanged;
    TColorEvent OnGetCellColor;
    TProgress OnLoadProgress;
    TProgress OnSaveProgress;

protected:
    friend class TFullGridColumns;
    friend class TColumn;
    friend class TFullGridInplaceEdit;

    // Makes a new, empty collection for this grid.
    virtual std::unique_ptr<TFullGridColumns> CreateColumns();

    void SizeChanged(int OldColCount, int OldRowCount) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    TInplaceEdit* CreateEditor() override;
    QString GetEditMask(int ACol, int ARow) override;
    void DoEnter() override;
    void DoExit() override;
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    void Paint() override;
    void TopLeftChanged() override;
    // Tiles the background picture into a rectangle (inverted for a selected cell).
    void DrawBackground(const QRect& ARect, TGridDrawState AState);

    // The per-column popup menu on a right-button release.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Entry of the hidden-column list: the column's index and its width before hiding.
    struct HiddenCol {
        QString index;
        int width;
    };

    void copyRow(const TStringGrid& from, int fromRow, TStringGrid& to, int toRow) const;
    int compareEntries(const TSortedListEntry& a, const TSortedListEntry& b, const TSortOptions& options) const;
    void popupColumnMenu(int X, int Y);

    // Own fields, in the order of their declaration in the component.
    std::unique_ptr<TSortedList> fSortedList;
    bool fClickSorting = true;
    bool fSorting = false;
    TColor FFixedLineColor = clBlack;
    TColor FGridLineColor = clSilver;
    std::unique_ptr<TFullGridColumns> FColumns;
    int FRowCountMin = 0;
    TFullGridOptions FDataGridOptions;
    int FLayoutFlag = 2;
    std::unique_ptr<TBitmap> FBGImage;
    std::unique_ptr<std::vector<HiddenCol>> FHiddenCols;
    std::unique_ptr<QStringList> FLockedCols;
    const platform::Clock* fClock = &platform::systemClock();
};
