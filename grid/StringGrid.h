#pragma once
// The string grid the grid component builds on: a scroll area over a
// rectangle of cells with a sparse text store, leading fixed (title) rows
// and columns, a current cell, column widths and row heights, and a paint
// loop that hands every visible cell to the virtual DrawCell. It works
// without ever being shown: a hidden grid is a plain row store.

#include "grid/Canvas.h"
#include "grid/GridCells.h"
#include "grid/GridTypes.h"

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

class TInplaceEdit;

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    // How far from the cell's left and top edge its text is drawn.
    static constexpr int kCellTextIndent = 2;

    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // Cell text. Any non-negative cell may be read or written, also outside
    // the counts; writing never changes the counts.
    QString Cells(int ACol, int ARow) const;
    void setCells(int ACol, int ARow, const QString& text);
    // The cells 0 .. ColCount - 1 of one row.
    QStringList Rows(int ARow) const;
    void setRows(int ARow, const QStringList& cells);

    // A count of 0 or less is taken as 1; fixed counts that would not leave
    // one ordinary row or column are lowered to count - 1; growing adds
    // empty rows or columns, shrinking removes (and empties) the last ones.
    int ColCount() const { return colCount_; }
    void setColCount(int count);
    int RowCount() const { return rowCount_; }
    void setRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int count);

    int DefaultColWidth() const { return defaultColWidth_; }
    void setDefaultColWidth(int width);
    // Also gives every row this height.
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int height);
    int ColWidths(int ACol) const;
    void setColWidths(int ACol, int width);
    int RowHeights(int ARow) const;
    void setRowHeights(int ARow, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void setGridLineWidth(int width);

    TGridOptions Options() const { return options_; }
    void setOptions(TGridOptions options);

    // The current cell.
    int Col() const { return col_; }
    void setCol(int ACol);
    int Row() const { return row_; }
    void setRow(int ARow);
    // First scrolling row and column shown.
    int TopRow() const { return topRow_; }
    void setTopRow(int ARow);
    int LeftCol() const { return leftCol_; }
    void setLeftCol(int ACol);

    TColor Color() const { return color_; }
    void setColor(const TColor& color);
    TColor FixedColor() const { return fixedColor_; }
    void setFixedColor(const TColor& color);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void setFont(const TFont& font) { font_.Assign(font); }
    bool DefaultDrawing() const { return defaultDrawing_; }
    void setDefaultDrawing(bool on);

    // Rectangle of a cell in viewport coordinates, without its grid lines;
    // empty when the cell is not in view.
    QRect CellRect(int ACol, int ARow) const;
    // The cell under a viewport point; -1, -1 when there is none.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    // Moves a row (its cells and height) or a column (cells and width); the
    // rows or columns between shift by one. The current cell stays with its row.
    void MoveRow(int FromIndex, int ToIndex);
    void MoveColumn(int FromIndex, int ToIndex);

    void InvalidateCell(int ACol, int ARow);
    void InvalidateRow(int ARow);
    void InvalidateCol(int ACol);
    void InvalidateGrid();

    // The in-place editor: shown over the current cell while the user edits it.
    bool EditorMode() const;
    void setEditorMode(bool on);
    void ShowEditor();
    void HideEditor();
    // Reloads the shown editor from the current cell.
    void InvalidateEditor();
    TInplaceEdit* InplaceEditor() const { return editor_; }

    // The canvas that DrawCell paints on; valid while painting.
    TCanvas& Canvas() { return canvas_; }

    std::function<void(TStringGrid* Sender, int ACol, int ARow, const QRect& Rect, TGridDrawState State)> OnDrawCell;
    // May refuse a cell as the current cell by setting CanSelect to false.
    std::function<void(TStringGrid* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;

protected:
    friend class TInplaceEdit;

    enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
    TGridState FGridState = gsNormal;

    // After ColCount or RowCount changed, with the counts before the change.
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    // Paints one cell. The canvas holds the grid's font and the cell's
    // background colour, and the background is filled when DefaultDrawing is on.
    virtual void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    // Paints the whole visible grid into the viewport.
    virtual void Paint();
    // Whether (ACol, ARow) may become the current cell.
    virtual bool SelectCell(int ACol, int ARow);
    // Makes (ACol, ARow) current; Show scrolls it into view.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    virtual void TopLeftChanged() {}

    // Cell-only row operations (heights and the current cell stay): moves
    // row From to To with the rows between shifting by one, or empties a row
    // from column FirstCol to the column count.
    void MoveRowCells(int From, int To);
    void ClearRowCells(int ARow, int FirstCol);

    // Deletes the in-place editor for good: from then on no editor is shown.
    // The destructors call it while the grid is still whole.
    void ReleaseEditor();

    // Editor hooks.
    virtual TInplaceEdit* CreateEditor();
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& Value);
    virtual QString GetEditMask(int ACol, int ARow);
    virtual bool CanEditModify() const;
    virtual bool CanEditAcceptKey(QChar Key) const;
    virtual bool CanEditShow() const;

    // Input, in the grid's terms (viewport coordinates). A key handler consumes
    // a key by setting it to 0.
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DoEnter();
    virtual void DoExit();
    // Moves the cells of a column; MoveColumn calls it after the widths moved.
    virtual void ColumnMoved(int FromIndex, int ToIndex);

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The draw state of a cell (fixed, selected, focused).
    TGridDrawState CellState(int ACol, int ARow) const;
    // Pixel sizes of what is shown, for painting outside the cells.
    int VisibleColCount() const;
    int VisibleRowCount() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void applyCounts(int cols, int rows);
    void updateScrollBars();
    int maxTopRow() const;
    int maxLeftCol() const;
    int fixedWidth() const;
    int fixedHeight() const;
    int colLeft(int ACol) const; // -1 when not in view
    int rowTop(int ARow) const;  // -1 when not in view
    void scrollIntoView(int ACol, int ARow);
    void placeEditor();
    void followEditor();
    int columnBorderAt(int X, int Y) const; // column whose right edge is under the point, or -1

    gridstore::GridCells store_;
    int colCount_ = 0;
    int rowCount_ = 0;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    int col_ = 1;
    int row_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    TColor color_ = clWindow;
    TColor fixedColor_ = clBtnFace;
    TFont font_;
    bool defaultDrawing_ = true;
    bool updatingScrollBars_ = false;
    TCanvas canvas_;
    TInplaceEdit* editor_ = nullptr; // owned by the viewport
    bool editorReleased_ = false;
    bool forwardingKey_ = false;
    int sizingCol_ = -1;
    int sizingStartX_ = 0;
    int sizingStartWidth_ = 0;
    int moveFrom_ = -1;
    QPoint pressPos_;
};
