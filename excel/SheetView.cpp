/*
 * Shows a worksheet read-only in a grid window. showState is called from the visibility hook that
 * SheetViewHost installs, and it decides whether to hide the window, reload the grid or only move
 * the selection. load copies every cell text into the grid, with column letters and row numbers as
 * fixed titles. Event filters on the grid and its viewport add tooltips for texts cut off by their
 * column, and Ctrl+Home and Ctrl+End jumps. Drops are handed to the ViewDrop callbacks, which
 * decide whether a file is taken.
 */
#include "excel/SheetView.h"

#include "grid/FullGrid.h"

#include <QDropEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace excel {

namespace {

// Room around the used cells, so the sheet reads as a sheet and the
// selected cell always lies inside the grid.
constexpr int kMinColumns = 10;
constexpr int kMinRows = 40;
constexpr int kRowTitleWidth = 40;
// Measured columns stay between these widths, so a long text cannot widen its column past 320
// pixels.
constexpr int kMinColumnWidth = 64;
constexpr int kMaxColumnWidth = 320;
// Column widths follow the texts of the first rows, as a sheet opened in a
// spreadsheet shows its columns as they were laid out.
constexpr int kRowsMeasured = 200;

} // namespace

SheetView::SheetView(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Showing the window does not take focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The user works in the wizard beside it: the whole text of a cut cell
    // shows on hover while another window is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAcceptDrops(true);
    resize(800, 600);
    grid_ = new TFullGrid(this);
    grid_->setOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing});
    // A view of the workbook: a click on a column letter must not reorder the rows.
    grid_->setClickSorting(false);
    // The selected cell stands out also while the window has no focus.
    grid_->OnGetCellColor = [](QObject*, int, int, TGridDrawState state, TBrush& brush, TFont& font) {
        if (state.contains(gdSelected)) {
            brush.Color = clHighlight;
            font.setColor(clHighlightText);
        }
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    // Tooltip events come to the viewport and key presses to the grid; eventFilter tells them
    // apart by the watched object.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
}

QString SheetView::cutTextAt(const QPoint& point) const
{
    int column = -1;
    int row = -1;
    grid_->MouseToCell(point.x(), point.y(), column, row);
    // The title row and column hold letters and numbers, not cell texts, and give no tooltip.
    if (column < grid_->FixedCols() || row < grid_->FixedRows())
        return {};
    const QString text = grid_->Cells(column, row);
    if (text.isEmpty())
        return {};
    const QFontMetrics metrics(grid_->Font().qfont());
    // A text counts as cut only when its advance is wider than the column less the grid's text
    // indent.
    const int room = grid_->ColWidths(column) - TStringGrid::kCellTextIndent;
    return metrics.horizontalAdvance(text) > room ? text : QString();
}

bool SheetView::showCutText(const QPoint& point, const QPoint& globalPoint)
{
    const QString text = cutTextAt(point);
    if (text.isEmpty()) {
        QToolTip::hideText();
        // Returning true even when nothing is shown stops the grid from handling the tooltip event
        // itself.
        return true;
    }
    // The cell is looked up again to give the tooltip its rectangle, so Qt hides it once the mouse
    // leaves that cell.
    int column = -1;
    int row = -1;
    grid_->MouseToCell(point.x(), point.y(), column, row);
    QToolTip::showText(globalPoint, text, grid_->viewport(), grid_->CellRect(column, row));
    return true;
}

bool SheetView::jumpTo(int key)
{
    if (key == Qt::Key_Home) {
        grid_->setCol(grid_->FixedCols());
        grid_->setRow(grid_->FixedRows());
    } else {
        // The last used cell stored by showState always lies inside the grid, since the grid spans
        // at least to the used row and column.
        grid_->setCol(lastUsedColumn_);
        grid_->setRow(lastUsedRow_);
    }
    // Returning true consumes the key, so the grid does not move as well.
    return true;
}

bool SheetView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        return showCutText(help->pos(), help->globalPos());
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked so the number pad's Home and End count too; any other
        // modifier, such as Shift, leaves the key to the grid.
        const bool ctrlOnly = (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (ctrlOnly && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End))
            return jumpTo(key->key());
    }
    return QWidget::eventFilter(watched, event);
}

QString SheetView::droppedWorkbook(const QMimeData* data) const
{
    return drop_.workbookOf ? drop_.workbookOf(data) : QString();
}

void SheetView::dragEnterEvent(QDragEnterEvent* event)
{
    // Without workbookOf, or with an empty name, the drag is not accepted and the drop is refused.
    if (!droppedWorkbook(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SheetView::dropEvent(QDropEvent* event)
{
    const QString workbook = droppedWorkbook(event->mimeData());
    // Checked again at drop time, and open must be set as well.
    if (workbook.isEmpty() || !drop_.open)
        return;
    event->acceptProposedAction();
    drop_.open(workbook);
}

QString SheetView::columnLetters(int column)
{
    QString letters;
    while (column > 0) {
        // Base 26 without a zero digit: 28 gives (27 % 26) = 1, 'B', then 27 / 26 = 1 gives 'A',
        // making "AB"; 26 gives 'Z' and then 0 stops the loop.
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(QLatin1Char('A').unicode() + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

void SheetView::load(const Worksheet& sheet, int lastRow, int lastColumn)
{
    grid_->Clear();
    // Column and row 0 hold the titles, so the grid has one more of each than the last shown;
    // every cell of the rectangle is read.
    grid_->setColCount(lastColumn + 1);
    grid_->setRowCount(lastRow + 1);
    grid_->setFixedCols(1);
    grid_->setFixedRows(1);
    grid_->setColWidths(0, kRowTitleWidth);
    for (int column = 1; column <= lastColumn; ++column)
        grid_->setCells(column, 0, columnLetters(column));
    // Widths start at the minimum and grow to the widest text of the first kRowsMeasured rows plus
    // 8 pixels, capped at the maximum: a 100-pixel text makes its column 108.
    std::vector<int> widths(std::size_t(lastColumn) + 1, kMinColumnWidth);
    const QFontMetrics metrics(grid_->Font().qfont());
    for (int row = 1; row <= lastRow; ++row) {
        grid_->setCells(0, row, QString::number(row));
        for (int column = 1; column <= lastColumn; ++column) {
            const QString text = sheet.CellText(row, column);
            grid_->setCells(column, row, text);
            if (row <= kRowsMeasured && !text.isEmpty()) {
                int& width = widths[std::size_t(column)];
                width = std::max(width, std::min(metrics.horizontalAdvance(text) + 8, kMaxColumnWidth));
            }
        }
    }
    for (int column = 1; column <= lastColumn; ++column)
        grid_->setColWidths(column, widths[std::size_t(column)]);
}

void SheetView::showState(const ViewState& state)
{
    if (!state.visible || !state.sheet) {
        hide();
        return;
    }
    // The grid reaches past the used cells to the minimum size and to the selected cell: a sheet
    // used to row 5 with row 60 selected shows 60 rows.
    const int lastRow = std::max({state.lastRow, state.selectedRow, kMinRows});
    const int lastColumn = std::max({state.lastColumn, state.selectedColumn, kMinColumns});
    // An empty sheet reports 0; using 1 keeps Ctrl+End on the first cell.
    lastUsedRow_ = std::max(state.lastRow, 1);
    lastUsedColumn_ = std::max(state.lastColumn, 1);
    // The grid is reloaded only for another sheet or a changed size; an expired weak pointer locks
    // to null and forces a reload, and cell texts of the same sheet at the same size are not read
    // again.
    if (loadedSheet_.lock() != state.sheet || grid_->RowCount() != lastRow + 1 || grid_->ColCount() != lastColumn + 1) {
        load(*state.sheet, lastRow, lastColumn);
        loadedSheet_ = state.sheet;
    }
    setWindowTitle(state.workbookName.isEmpty() ? state.sheet->Name() : state.workbookName + QStringLiteral(" - ") + state.sheet->Name());
    grid_->setCol(std::max(state.selectedColumn, 1));
    grid_->setRow(std::max(state.selectedRow, 1));
    if (state.windowState == xlMaximized)
        showMaximized();
    else
        showNormal();
}

SheetViewHost::SheetViewHost()
{
    // The window is made only once the application first asks to be visible; after that it
    // receives every state, hiding included.
    setVisibilityHook([this](Application& app) {
        const ViewState state = viewState(app);
        if (!view_) {
            if (!state.visible)
                return;
            view_ = std::make_unique<SheetView>();
            // A drop set before the window existed is passed on when the window is made.
            view_->setDrop(drop_);
        }
        view_->showState(state);
    });
}

SheetViewHost::~SheetViewHost()
{
    // The hook captures this, so it is removed before the host goes away.
    setVisibilityHook({});
}

void SheetViewHost::setDrop(ViewDrop drop)
{
    drop_ = std::move(drop);
    if (view_)
        view_->setDrop(drop_);
}

bool SheetViewHost::bringForward()
{
    if (!view_ || !view_->isVisible())
        return false;
    view_->raise();
    view_->activateWindow();
    return true;
}

} // namespace excel
