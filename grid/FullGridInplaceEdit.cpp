/*
 * Extends the grid's cell editor with a button at its right edge, a drop-down pick list and a
 * format check of the cell text. UpdateContents takes the edit style from the current column.
 * SetEditStyle creates the TPopupListbox on first need, sets read-only and reserves margin room
 * for the button. Keys and mouse presses open and close the list through DropDown and CloseUp, and
 * while it is open they forward keys and a held drag to it. CheckCellText runs on navigation keys
 * and on focus loss: it rewrites numbers and dates by the column's format or restores the last
 * text, then fires OnUserChanged.
 */
#include "grid/FullGridInplaceEdit.h"

#include "grid/Column.h"
#include "grid/FullGrid.h"
#include "grid/GridConvert.h"
#include "grid/GridKeys.h"
#include "grid/PopupListbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

namespace {

QChar foldAscii(QChar c)
{
    // Folds only ASCII a-z to upper case, e.g. 'd' to 'D'; any other character comes back
    // unchanged.
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - ('a' - 'A')) : c;
}

} // namespace

TFullGridInplaceEdit::TFullGridInplaceEdit(TFullGrid* Grid)
    : TInplaceEdit(Grid), FButtonWidth(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent))
{
    // Mouse tracking delivers MouseMove without a pressed button, so the cursor can change over
    // the button.
    setMouseTracking(true);
}

TFullGrid* TFullGridInplaceEdit::grid() const
{
    // The editor is created by TFullGrid::CreateEditor, which passes a TFullGrid.
    return static_cast<TFullGrid*>(Grid());
}

TColumn* TFullGridInplaceEdit::currentColumn() const
{
    TFullGridColumns* columns = grid()->Columns();
    // Items gives nullptr for a grid column without an item, so every caller checks the result.
    return columns != nullptr ? columns->Items(grid()->Col()) : nullptr;
}

QRect TFullGridInplaceEdit::ButtonRect() const
{
    // The empty rectangle contains no point, so hit tests on esSimple fail.
    if (FEditStyle == esSimple)
        return {};
    return QRect(width() - FButtonWidth, 0, FButtonWidth, height());
}

// --- loading for a cell ---------------------------------------------------------------

void TFullGridInplaceEdit::UpdateContents()
{
    TEditStyle style = esSimple;
    TColumn* column = currentColumn();
    if (column != nullptr) {
        switch (column->ButtonStyle()) {
        case cbsEllipsis:
            style = esEllipsis;
            break;
        case cbsNone:
            style = esSimple;
            break;
        case cbsAuto:
            // cbsAuto gives a drop-down only for an editable column with a non-empty pick list;
            // otherwise the style stays esSimple.
            if (column->HasPickList() && !column->PickList().isEmpty() && !column->ReadOnly())
                style = esPickList;
            break;
        }
    }
    // The style is set before the base class loads the text, so read-only and the margins are
    // already in place.
    SetEditStyle(style);
    TInplaceEdit::UpdateContents();
    if (column != nullptr)
        setMaxLength(column->MaxLength() > 0 ? column->MaxLength() : 32767);
    // FLastText is what CheckCellText restores when it rejects a value.
    FLastText = text();
}

void TFullGridInplaceEdit::SetEditStyle(TEditStyle Style)
{
    FEditStyle = Style;
    if (Style == esPickList) {
        // The list is made once, with this edit as parent, and kept when the style changes; other
        // styles only clear FActiveList.
        if (FPickList == nullptr)
            FPickList = new TPopupListbox(this);
        FActiveList = FPickList;
    } else {
        FActiveList = nullptr;
    }
    TColumn* column = currentColumn();
    // A limit-to-list pick list makes the edit read-only, so entries come only from the list or
    // from the letter lookup in KeyPress.
    setReadOnly(column != nullptr && (column->ReadOnly() || (Style == esPickList && column->LimitToList())));
    BoundsChanged();
    update();
}

void TFullGridInplaceEdit::BoundsChanged()
{
    // Text from 2 pixels in, clear of the button.
    setTextMargins(2, 2, 2 + (FEditStyle != esSimple ? FButtonWidth : 0), 0);
}

// --- checking a changed cell ------------------------------------------------------------

void TFullGridInplaceEdit::CheckCellText()
{
    // An unmodified cell is neither checked nor reported to OnUserChanged.
    if (!Modified())
        return;
    TFullGrid* g = grid();
    TColumn* column = currentColumn();
    if (column != nullptr) {
        const int col = g->Col();
        const int row = g->Row();
        // The value is read from the grid's cell, not from the editor text.
        QString value = g->Cells(col, row);
        bool ok = true;
        // An empty cell is accepted as it is.
        if (!value.isEmpty()) {
            switch (column->Format()) {
            case cfString:
                break;
            case cfNumber: {
                double number = 0;
                ok = gridconvert::tryStrToFloat(value, number);
                if (ok)
                    value = gridconvert::floatToStr(number);
                break;
            }
            case cfDate: {
                QDate date;
                // A value whose first character, folded to upper case, is one of these letters
                // becomes today's date by the grid's clock, whatever follows it; any other value
                // is parsed.
                if (QStringLiteral("NTHJD").contains(foldAscii(value[0])))
                    date = g->clock().today();
                else
                    ok = gridconvert::tryStrToDate(value, date, g->clock());
                if (ok)
                    value = gridconvert::dateToStr(date);
                break;
            }
            }
            if (ok) {
                g->setCells(col, row, value);
                // The editor text is set only when it differs from the normalised value.
                if (text() != value)
                    setText(value);
            } else {
                // A rejected value beeps, and FLastText is restored in the grid's edit text, the
                // editor and the cell. Modified is then cleared, so the same text is not checked
                // again.
                QApplication::beep();
                SetGridEditText(FLastText);
                setText(FLastText);
                g->setCells(col, row, FLastText);
                setModified(false);
            }
        }
    }
    // Fires for every modified cell, whether accepted or rejected, and also when the column has no
    // item or the cell is empty.
    if (g->OnUserChanged)
        g->OnUserChanged(this);
}

// --- keys -----------------------------------------------------------------------------

void TFullGridInplaceEdit::KeyDown(int& Key, TShiftState Shift)
{
    // Only Ctrl with Return, and only on an ellipsis column, acts like the button.
    if (FEditStyle == esEllipsis && Key == VK_RETURN && Shift == TShiftState{ssCtrl}) {
        grid()->EditButtonClick();
        Key = 0; // the key types nothing
        return;
    }
    // Tab and the keys from VK_PRIOR through VK_DOWN check the cell before the grid handles them.
    if (Key == VK_TAB || (Key >= VK_PRIOR && Key <= VK_DOWN))
        CheckCellText();
    // Row keys go to the grid and are consumed, so the editor does not act on them as well.
    if (grid()->IsRowKey(Key, Shift)) {
        grid()->KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TFullGridInplaceEdit::KeyPress(QChar& Key)
{
    TFullGrid* g = grid();
    // The grid sees the character first and may clear it, which ends the handling here.
    g->KeyPress(Key);
    const ushort k = Key.unicode();
    if (Key.isNull())
        return;
    // A printable character the grid rejects for this cell beeps and is dropped.
    if (k >= 32 && !g->CanEditAcceptKey(Key)) {
        Key = QChar();
        QApplication::beep();
        return;
    }
    // When the cell may not be modified, these control codes and every printable character are
    // dropped without a beep.
    if ((k == 8 || k == 22 || k == 24 || k >= 32) && !g->CanEditModify()) {
        Key = QChar();
        return;
    }
    // Tab (9) and Escape (27) never reach the edit as characters.
    if (k == 9 || k == 27) {
        Key = QChar();
        return;
    }
    // Return (13) toggles the selection: with all text selected it deselects, otherwise it selects
    // all.
    if (k == 13) {
        if (hasSelectedText() && selectedText() == text())
            deselect();
        else
            selectAll();
        Key = QChar();
        return;
    }
    // In a read-only pick list a printable character looks up an entry; other characters fall
    // through.
    if (FEditStyle == esPickList && isReadOnly() && k >= 32) {
        // Only list entries may be entered: the first entry starting with the letter.
        TColumn* column = currentColumn();
        // The list is refilled from the column only while it is closed, so an open list keeps its
        // rows.
        if (FPickList != nullptr && !FPickList->isVisible() && column != nullptr) {
            FPickList->clear();
            FPickList->addItems(column->PickList());
        }
        const QChar typed = foldAscii(Key);
        // Both sides are folded, e.g. typing 'b' picks the first entry starting with 'b' or 'B'.
        // With no match the key goes on to the base class.
        for (int i = 0; FPickList != nullptr && i < FPickList->count(); ++i) {
            const QString entry = FPickList->item(i)->text();
            if (!entry.isEmpty() && foldAscii(entry[0]) == typed) {
                setText(entry);
                SetGridEditText(entry);
                setModified(true);
                Key = QChar();
                return;
            }
        }
    }
    TInplaceEdit::KeyPress(Key);
}

bool TFullGridInplaceEdit::HandleListKeys(int Key, TShiftState Shift)
{
    const bool alt = Shift.contains(ssAlt);
    // On an open list, Return accepts and Escape cancels; with Alt held both fall through.
    if ((Key == VK_RETURN || Key == VK_ESCAPE) && FListVisible && !alt) {
        CloseUp(Key == VK_RETURN);
        return true;
    }
    // Alt+Up or Alt+Down toggles the list and accepts the current entry when it closes.
    if (alt && (Key == VK_UP || Key == VK_DOWN)) {
        if (FListVisible)
            CloseUp(true);
        else
            DropDown();
        return true;
    }
    return false;
}

void TFullGridInplaceEdit::keyPressEvent(QKeyEvent* event)
{
    if (FEditStyle == esPickList || FEditStyle == esDataList) {
        const int key = gridkeys::keyCode(event);
        if (HandleListKeys(key, gridkeys::shiftState(event->modifiers())))
            return;
        if (FListVisible && FPickList != nullptr) {
            // While the list is open, keys are the list's.
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            QApplication::sendEvent(FPickList, &copy);
            return;
        }
    }
    TInplaceEdit::keyPressEvent(event);
}

// --- button and mouse ---------------------------------------------------------------------

void TFullGridInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // On a read-only button style, a double click anywhere counts as a click on the button.
    const bool onButton = FEditStyle != esSimple && ButtonRect().contains(X, Y);
    const bool readOnlyDouble = Shift.contains(ssDouble) && isReadOnly() && FEditStyle != esSimple;
    if (Button == mbLeft && (onButton || readOnlyDouble)) {
        if (FEditStyle == esEllipsis) {
            grid()->EditButtonClick();
        } else if (FListVisible) {
            CloseUp(false);
        } else {
            // Qt keeps delivering the mouse to this edit until the button is released.
            FTracking = true;
            // While the pointer stays over the button, the button is drawn sunken.
            TrackButton(X, Y);
            if (FActiveList != nullptr)
                DropDown();
        }
    }
    // The base class gets every press, including those that acted on the button.
    TInplaceEdit::MouseDown(Button, Shift, X, Y);
}

void TFullGridInplaceEdit::MouseMove(TShiftState Shift, int X, int Y)
{
    // The cursor is an arrow over the button and an I-beam over the text.
    setCursor(FEditStyle != esSimple && ButtonRect().contains(X, Y) ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (FListTracking && FListVisible) {
        // The toolkit keeps sending the held mouse to this edit; the list follows it.
        passToList(QEvent::MouseMove, X, Y, Qt::NoButton, Qt::LeftButton);
        return;
    }
    if (FTracking) {
        TrackButton(X, Y);
        if (FListVisible && FPickList != nullptr) {
            // The point is compared in the list viewport's coordinates, through screen
            // coordinates, because the list is placed on the screen.
            const QPoint inList = FPickList->viewport()->mapFromGlobal(mapToGlobal(QPoint(X, Y)));
            if (FPickList->viewport()->rect().contains(inList)) {
                StopTracking();
                // Dragging from the arrow into the list picks an entry.
                FListTracking = true;
                // A synthetic press starts the list's own selection, as if the drag had begun
                // inside the list.
                passToList(QEvent::MouseButtonPress, X, Y, Qt::LeftButton, Qt::LeftButton);
                return;
            }
        }
    }
    TInplaceEdit::MouseMove(Shift, X, Y);
}

void TFullGridInplaceEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Every release ends button tracking and draws the button raised again.
    StopTracking();
    if (FListTracking) {
        FListTracking = false;
        // Released over an entry: the list accepts it and closes; elsewhere it closes.
        if (FListVisible && Button == mbLeft)
            passToList(QEvent::MouseButtonRelease, X, Y, Qt::LeftButton, Qt::NoButton);
    }
    TInplaceEdit::MouseUp(Button, Shift, X, Y);
}

void TFullGridInplaceEdit::passToList(QEvent::Type type, int X, int Y, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (FPickList == nullptr)
        return;
    QWidget* target = FPickList->viewport();
    const QPoint global = mapToGlobal(QPoint(X, Y));
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void TFullGridInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (FEditStyle != esSimple && ButtonRect().contains(p)) {
        // The first click of the pair has already acted on the button; the
        // second neither fires the ellipsis again nor closes the list it opened.
        event->accept();
        return;
    }
    TInplaceEdit::mouseDoubleClickEvent(event);
}

void TFullGridInplaceEdit::TrackButton(int X, int Y)
{
    // Same rectangle as ButtonRect but without its esSimple check. StopTracking passes (-1, -1),
    // which lies above the top row 0, so the button comes up.
    const bool pressed = QRect(width() - FButtonWidth, 0, FButtonWidth, height()).contains(X, Y);
    // Repaints only when the pressed state changes.
    if (pressed != FPressed) {
        FPressed = pressed;
        update();
    }
}

void TFullGridInplaceEdit::StopTracking()
{
    if (!FTracking)
        return;
    TrackButton(-1, -1);
    FTracking = false;
}

// --- the list ---------------------------------------------------------------------------

void TFullGridInplaceEdit::DropDown()
{
    // Opening needs an active list style and the list widget; an open list is not opened again.
    if (FListVisible || FActiveList == nullptr || FPickList == nullptr)
        return;
    TColumn* column = currentColumn();
    const QStringList entries = column != nullptr ? column->PickList() : QStringList();
    FPickList->setFixedWidth(width());
    QPalette colours = FPickList->palette();
    colours.setColor(QPalette::Base, palette().color(QPalette::Base));
    colours.setColor(QPalette::Text, palette().color(QPalette::Text));
    FPickList->setPalette(colours);
    FPickList->setFont(font());
    FPickList->clear();
    FPickList->addItems(entries);

    // Shows DropDownRows rows when there are at least that many entries, else one row per entry,
    // e.g. 3 entries with DropDownRows 8 give 3 rows. The height is rows times the item height
    // plus 4.
    const int rows = column != nullptr && entries.size() >= static_cast<qsizetype>(column->DropDownRows())
                         ? static_cast<int>(column->DropDownRows())
                         : static_cast<int>(entries.size());
    const int height = FPickList->ItemHeight() * rows + 4;
    int width = this->width();
    // The list is at least as wide as the edit and grows to fit the widest entry plus 8 pixels.
    for (int i = 0; i < FPickList->count(); ++i)
        width = std::max(width, FPickList->fontMetrics().horizontalAdvance(FPickList->item(i)->text()) + 8);
    FPickList->setFixedSize(width, height);

    // The entry equal to the editor text is preselected, or the first entry when none matches.
    int selected = 0;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i] == text()) {
            selected = i;
            break;
        }
    if (!entries.isEmpty())
        FPickList->setCurrentRow(selected);

    // Shown first so that its frame is known, then placed below the editor,
    // or above it where the screen ends.
    FPickList->move(mapToGlobal(QPoint(0, this->height())));
    FPickList->show();
    const int outerHeight = FPickList->frameGeometry().height();
    QPoint topLeft = mapToGlobal(QPoint(0, this->height()));
    const QScreen* s = screen() != nullptr ? screen() : QApplication::primaryScreen();
    const int screenHeight = s != nullptr ? s->geometry().height() : 0;
    // Example: with the edit's bottom at screen y 700, a 200-pixel list and a 768-pixel screen,
    // 900 > 768, so the list goes above the edit, ending at its top.
    if (screenHeight > 0 && topLeft.y() + outerHeight > screenHeight)
        topLeft = mapToGlobal(QPoint(0, -outerHeight));
    FPickList->move(topLeft);
    FListVisible = true;
    update();
}

void TFullGridInplaceEdit::CloseUp(bool Accept)
{
    if (!FListVisible || FPickList == nullptr)
        return;
    QString value;
    bool taken = false;
    // The current row is read before hiding. With no current row nothing is taken, even when
    // accepting.
    if (FPickList->currentItem() != nullptr) {
        value = FPickList->currentItem()->text();
        taken = true;
    }
    FPickList->hide();
    FListVisible = false;
    FListTracking = false;
    update();
    // An accepted entry goes to the editor and the grid's edit text and is marked modified, so
    // CheckCellText checks it later.
    if (Accept && taken && (grid()->CanEditModify() || !isReadOnly())) {
        setText(value);
        SetGridEditText(value);
        setModified(true);
    }
}

// --- focus and painting -------------------------------------------------------------------

void TFullGridInplaceEdit::focusOutEvent(QFocusEvent* event)
{
    // The list closes without accepting before the check, so a highlighted row never reaches the
    // cell on focus loss.
    TInplaceEdit::focusOutEvent(event);
    CloseUp(false);
    CheckCellText();
}

bool TFullGridInplaceEdit::event(QEvent* event)
{
    // Hiding the editor closes its list without accepting.
    if (event->type() == QEvent::Hide)
        CloseUp(false);
    return TInplaceEdit::event(event);
}

void TFullGridInplaceEdit::paintEvent(QPaintEvent* event)
{
    TInplaceEdit::paintEvent(event);
    // The button is painted over the base drawing, in the right margin that BoundsChanged
    // reserved.
    paintButton();
}

void TFullGridInplaceEdit::paintButton()
{
    if (FEditStyle == esSimple)
        return;
    QPainter painter(this);
    const QRect r = ButtonRect();
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = r;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (FPressed)
        button.state = QStyle::State_Enabled | QStyle::State_Sunken;
    painter.fillRect(r, palette().button());
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
    if (FEditStyle == esEllipsis) {
        // Three black squares, the middle one at the centre less 1.
        const int side = std::max(1, height() / 8);
        const int x = r.left() + r.width() / 2 - 1;
        const int y = r.top() + (r.height() - side) / 2;
        for (int i = -1; i <= 1; ++i)
            painter.fillRect(QRect(x + i * 2 * side, y, side, side), Qt::black);
    } else {
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = r.adjusted(3, 3, -3, -3);
        // The arrow is drawn disabled when no list is active.
        arrow.state = FActiveList != nullptr ? QStyle::State_Enabled : QStyle::State_None;
        if (FPressed)
            arrow.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    }
}
