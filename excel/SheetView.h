#pragma once
// The window in which the user sees the workbook that the spreadsheet host
// holds: the active sheet, read-only, in a grid with the column letters in
// the title row and the row numbers in the title column, the selected cell
// current. It follows the application's Visible and WindowState.

#include "excel/ViewHook.h"

#include <QWidget>

#include <functional>
#include <memory>

class QMimeData;

class TFullGrid;

namespace excel {

// What becomes of files dropped onto the sheet view: `workbookOf` names the
// workbook a drop would open (empty: the drop is refused), `open` opens it.
struct ViewDrop {
    std::function<QString(const QMimeData*)> workbookOf;
    std::function<void(const QString&)> open;
};

class SheetView : public QWidget {
    Q_OBJECT

public:
    explicit SheetView(QWidget* parent = nullptr);

    // Shows, fills or hides the window as `state` says.
    void showState(const ViewState& state);
    TFullGrid* grid() const { return grid_; }

    // "A" for 1, "Z" for 26, "AA" for 27; empty for 0 and below.
    static QString columnLetters(int column);

    // The whole text of the cell under `point` (in the grid's viewport)
    // when its column cuts it; empty otherwise.
    QString cutTextAt(const QPoint& point) const;
    // The last used cell of the shown sheet (row, column); the first cell
    // of an empty sheet.
    QPoint lastUsedCell() const { return QPoint(lastUsedColumn_, lastUsedRow_); }
    // How drops are taken; without it every drop is refused.
    void setDrop(ViewDrop drop) { drop_ = std::move(drop); }

protected:
    // Tooltips of cut cells; Ctrl+Home and Ctrl+End as in a spreadsheet.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString droppedWorkbook(const QMimeData* data) const;

    void load(const Worksheet& sheet, int lastRow, int lastColumn);
    bool showCutText(const QPoint& point, const QPoint& globalPoint);
    // Ctrl+Home: the first cell; Ctrl+End: the last used cell.
    bool jumpTo(int key);

    TFullGrid* grid_ = nullptr;
    // The sheet whose cells the grid holds.
    std::weak_ptr<Worksheet> loadedSheet_;
    int lastUsedRow_ = 1;
    int lastUsedColumn_ = 1;
    ViewDrop drop_;
};

// Owns the sheet view and keeps it bound to the spreadsheet host while it
// lives; the window is made when an application first asks to be seen.
class SheetViewHost {
public:
    SheetViewHost();
    ~SheetViewHost();
    SheetViewHost(const SheetViewHost&) = delete;
    SheetViewHost& operator=(const SheetViewHost&) = delete;

    // The window; null until it was first needed.
    SheetView* view() const { return view_.get(); }
    // Puts the shown window in front of the others and activates it, as a
    // user's click on it would; false when no window is shown.
    bool bringForward();
    // How drops onto the window are taken, now and once it is made.
    void setDrop(ViewDrop drop);

private:
    std::unique_ptr<SheetView> view_;
    ViewDrop drop_;
};

} // namespace excel
