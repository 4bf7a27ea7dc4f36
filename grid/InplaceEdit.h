#pragma once
// The single-line edit that a string grid places over its current cell while
// the user edits it. It loads the cell's text and edit mask, writes every
// change the user types straight back to the cell, and hands navigation keys
// to the grid.

#include "grid/GridTypes.h"

#include <QLineEdit>

class TStringGrid;

class TInplaceEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TInplaceEdit(TStringGrid* Grid);

    TStringGrid* Grid() const { return grid_; }

    // Loads text and edit mask of the grid's current cell.
    virtual void UpdateContents();
    // Places the edit over a cell rectangle (viewport coordinates).
    void Move(const QRect& cellRect);
    // Puts back the text the cell had when the edit was loaded.
    void Reset();

    bool Modified() const { return isModified(); }
    void setModified(bool on) { QLineEdit::setModified(on); }

protected:
    friend class TStringGrid;

    // The edit's geometry changed; sets the text margins.
    virtual void BoundsChanged();
    // Key-down and character handling; a handler consumes a key by setting it to 0.
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    // The grid's edit-text setter for the current cell.
    void SetGridEditText(const QString& text);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TStringGrid* grid_;
    QString loadedText_;
};
