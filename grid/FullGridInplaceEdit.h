#pragma once
// The grid's in-place editor: the plain cell editor with a button at its
// right edge (an ellipsis that raises the grid's OnEditButtonClick, or a
// drop-down arrow that opens the column's pick list), number and date
// checking by the column's format when the user leaves a changed cell, and
// the grid's OnUserChanged.

#include "grid/InplaceEdit.h"

#include <QEvent>

class TFullGrid;
class TPopupListbox;
class TColumn;

enum TEditStyle { esSimple, esEllipsis, esPickList, esDataList };

class TFullGridInplaceEdit : public TInplaceEdit {
    Q_OBJECT

public:
    explicit TFullGridInplaceEdit(TFullGrid* Grid);

    void UpdateContents() override;

    TEditStyle EditStyle() const { return FEditStyle; }
    bool ListVisible() const { return FListVisible; }
    int ButtonWidth() const { return FButtonWidth; }
    // The drop-down list, once a pick-list style was set; else nullptr.
    TPopupListbox* PickList() const { return FPickList; }
    // The button's rectangle (empty for esSimple).
    QRect ButtonRect() const;

    void DropDown();
    void CloseUp(bool Accept);
    // Normalises a changed cell by its column's format and fires OnUserChanged.
    virtual void CheckCellText();

protected:
    void BoundsChanged() override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    TFullGrid* grid() const;
    TColumn* currentColumn() const;
    void SetEditStyle(TEditStyle Style);
    void TrackButton(int X, int Y);
    void StopTracking();
    // Hands a mouse event of this edit to the open list, at the same screen point.
    void passToList(QEvent::Type type, int X, int Y, Qt::MouseButton button, Qt::MouseButtons buttons);
    // List keys; true when the key was consumed.
    bool HandleListKeys(int Key, TShiftState Shift);
    void paintButton();

    int FButtonWidth;
    TPopupListbox* FPickList = nullptr; // owned through the widget tree
    QWidget* FActiveList = nullptr;
    TEditStyle FEditStyle = esSimple;
    bool FListVisible = false;
    bool FTracking = false;
    // A drag from the arrow went on into the list: the rest of it is the list's.
    bool FListTracking = false;
    bool FPressed = false;
    QString FLastText;
};
