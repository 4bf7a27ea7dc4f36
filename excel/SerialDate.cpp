/*
 * Turns ISO 8601 text into a QDateTime, and a QDateTime into a spreadsheet serial day with the
 * time of day as the fraction.
 */
#include "excel/SerialDate.h"

namespace excel {

QDateTime isoMoment(const QString& text)
{
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (moment.isValid())
        return moment;
    // A date without a time counts from midnight.
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
}

double serialDay(const QDateTime& moment, bool date1904)
{
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double days = double(epoch.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
    // For example, 1900-01-01 lies 2 days after 1899-12-30 and becomes serial 1, while 1900-03-01
    // is 61 and stays 61.
    if (!date1904 && days < 61)
        days -= 1;
    return days;
}

} // namespace excel
