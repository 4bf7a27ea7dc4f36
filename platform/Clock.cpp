#include "platform/Clock.h"

#include <QDateTime>

namespace platform {
namespace {

// The local date; where SOURCE_DATE_EPOCH is set (the common convention
// for reproducible output), the UTC date of that moment instead.
class SystemClock : public Clock {
public:
    QDate today() const override
    {
        bool ok = false;
        const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
        if (ok && epoch >= 0)
            return QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).date();
        return QDate::currentDate();
    }
};

} // namespace

const Clock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

} // namespace platform
