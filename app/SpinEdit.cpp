#include "app/SpinEdit.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace wizard {

TSpinEdit::TSpinEdit(int minValue, int maxValue, int value, QWidget* parent) : QSpinBox(parent), minValue_(minValue), maxValue_(maxValue)
{
    // The box itself accepts every whole number; the range is applied by
    // the arrows and when the focus leaves.
    setRange(std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2);
    setValue(clamped(value));
    reportedText_ = text();
    // Typing reaches the editor's signal; a value set by the box itself (the
    // arrows, the keys, the range applied on leaving) is only announced by
    // the box, because the box blocks its editor's signals while it sets it.
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::reportTextChange);
    connect(this, &QSpinBox::textChanged, this, &TSpinEdit::reportTextChange);
}

void TSpinEdit::reportTextChange()
{
    if (text() == reportedText_)
        return;
    reportedText_ = text();
    emit Changed();
}

int TSpinEdit::Value() const
{
    bool ok = false;
    const int typed = cleanText().trimmed().toInt(&ok);
    return ok ? typed : minValue_;
}

int TSpinEdit::clamped(int value) const
{
    return std::clamp(value, minValue_, maxValue_);
}

void TSpinEdit::stepBy(int steps)
{
    // Both values lie in the range, so their sum cannot overflow.
    const long long target = static_cast<long long>(clamped(Value())) + steps;
    setValue(static_cast<int>(std::clamp<long long>(target, minValue_, maxValue_)));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    const int value = Value();
    if (value < maxValue_)
        enabled |= StepUpEnabled;
    if (value > minValue_)
        enabled |= StepDownEnabled;
    return enabled;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    const int value = clamped(Value());
    if (cleanText().trimmed() != QString::number(value))
        setValue(value);
    QSpinBox::focusOutEvent(event);
}

} // namespace wizard
