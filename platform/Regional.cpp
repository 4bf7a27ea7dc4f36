/*
 * Derives the separators and a four-digit short date format from a locale; regional() computes
 * them once from the system locale.
 */
#include "platform/Regional.h"

namespace platform {

RegionalSettings RegionalSettings::fromLocale(const QLocale& locale)
{
    RegionalSettings s;
    s.locale = locale;
    const QString dec = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Empty separators fall back to '.' and ','.
    s.decimalSeparator = dec.isEmpty() ? QChar(u'.') : dec.front();
    s.groupSeparator = group.isEmpty() ? QChar(u',') : group.front();
    s.listSeparator = s.decimalSeparator == u',' ? QChar(u';') : QChar(u',');
    s.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    // Four-digit years, as desktop spreadsheets show them ("dd.MM.yyyy").
    if (!s.shortDateFormat.contains(QLatin1String("yyyy")))
        s.shortDateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return s;
}

const RegionalSettings& regional()
{
    static const RegionalSettings settings = RegionalSettings::fromLocale(QLocale::system());
    return settings;
}

} // namespace platform
