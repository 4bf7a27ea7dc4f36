#pragma once
// An integer spin box with the behaviour the entry fields of step 3 rely on:
// while it has the focus, any whole number may be typed (also beyond its
// range) and is its value as typed; text that is not a whole number gives
// the minimum; on leaving the box a value outside the range is brought back
// into it. The arrows stay within the range.

#include <QSpinBox>

namespace wizard {

class TSpinEdit : public QSpinBox {
    Q_OBJECT

public:
    TSpinEdit(int minValue, int maxValue, int value, QWidget* parent = nullptr);

    // The value as the text stands now.
    int Value() const;

signals:
    // Every change of the text, also to one that is not a whole number:
    // typed, by the arrows or the Up and Down keys, or brought back into the
    // range when the box loses the focus.
    void Changed();

protected:
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int clamped(int value) const;
    // Emits Changed once for each new text, whichever way it came.
    void reportTextChange();

    int minValue_;
    int maxValue_;
    QString reportedText_;
};

} // namespace wizard
