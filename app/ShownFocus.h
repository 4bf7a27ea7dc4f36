#pragma once
// Where the keyboard is when a step window shows: on the button that goes on
// (or, while that is disabled, on the step's first control), with the focus
// frame visible from the start, so that Enter moves forward without a first
// Tab.

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace wizard {

class ShownFocus : public QObject {
public:
    // Each time `window` shows, the first enabled widget of `candidates`
    // takes the focus. The watch belongs to the window.
    ShownFocus(QWidget& window, const QList<QWidget*>& candidates);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusFirstEnabled();

    QList<QPointer<QWidget>> candidates_;
};

// Gives `widget` the focus and shows the focus frame as keyboard use would;
// styles draw the frame only in windows where the keyboard has moved the
// focus.
void giveVisibleFocus(QWidget* widget);

} // namespace wizard
