/*
 * Shows the in-place editor's choices in a tool window that never takes the focus, selects entries
 * by a typed prefix, and on a mouse release picks the entry under the pointer and tells the editor
 * to close up. The search keeps FSearchText and the tick of the last typed key, read through the
 * replaceable TickCount.
 */
#include "grid/PopupListbox.h"

#include "grid/EventGuard.h"
#include "grid/FullGridInplaceEdit.h"
#include "grid/GridKeys.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

qint64 systemTicks()
{
    // A single timer is started on first use and shared by every list, so ticks are milliseconds
    // since that moment.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// Both constants are used only by KeyPress: the pause in milliseconds and the cap in characters.
constexpr qint64 kSearchPause = 2000;
constexpr int kMaxSearchText = 32;

} // namespace

TPopupListbox::TPopupListbox(TFullGridInplaceEdit* editor) : QListWidget(editor), TickCount(systemTicks), editor_(editor)
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list never takes the focus, yet shows its selection as if it had it.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    hide();
}

int TPopupListbox::ItemHeight() const
{
    // With uniform item sizes the first row stands for all of them; an empty list or a
    // non-positive hint falls back to the font height plus 2 pixels.
    const int hint = count() > 0 ? sizeHintForRow(0) : -1;
    return hint > 0 ? hint : fontMetrics().height() + 2;
}

bool TPopupListbox::KeyPress(QChar Key)
{
    const ushort k = Key.unicode();
    if (k == 8 || k == 27) {
        FSearchText.clear();
        // Backspace and Esc are left unconsumed, so the default handling still runs after they
        // clear the search.
        return false;
    }
    if (k < 32)
        return false;
    const qint64 now = TickCount();
    // For example, keys at 1000 and 2500 ms build "ab", while a key at 5000 ms starts over; a gap
    // of exactly 2000 ms still continues the search, because the test is strict.
    if (now - FSearchTickCount > kSearchPause)
        FSearchText.clear();
    FSearchTickCount = now;
    // Past 32 characters, further keys are dropped, but the search still runs and the key still
    // counts as consumed.
    if (FSearchText.size() < kMaxSearchText)
        FSearchText.append(Key);
    // A case-insensitive match is taken from the top, and when nothing matches the current row
    // stays as it was.
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().startsWith(FSearchText, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            break;
        }
    }
    return true;
}

bool TPopupListbox::event(QEvent* event)
{
    return gridevents::guarded(event, [&] { return QListWidget::event(event); });
}

bool TPopupListbox::viewportEvent(QEvent* event)
{
    return gridevents::guarded(event, [&] { return QListWidget::viewportEvent(event); });
}

void TPopupListbox::keyPressEvent(QKeyEvent* event)
{
    const QChar ch = gridkeys::character(event);
    if (!ch.isNull() && KeyPress(ch))
        return;
    QListWidget::keyPressEvent(event);
}

void TPopupListbox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    const bool inside = viewport()->rect().contains(p);
    // The entry under the release is the one taken, wherever the press was.
    if (QListWidgetItem* under = inside ? itemAt(p) : nullptr; under != nullptr)
        setCurrentItem(under);
    // The list closes on any release, and `inside` tells the editor whether the release fell
    // within the list's viewport.
    editor_->CloseUp(inside);
}
