#pragma once
// Today's date, from the system or, in tests, from a clock they set.

#include <QDate>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

// The system's clock, in the local time zone; with SOURCE_DATE_EPOCH set
// (seconds since 1970), the UTC day of that moment, so that a run can be
// repeated byte for byte.
const Clock& systemClock();

// A clock that always shows the same day.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDate day) : day_(day) {}
    QDate today() const override { return day_; }

private:
    QDate day_;
};

} // namespace platform
