#pragma once
// The user's regional settings, read from the environment the way Qt reads
// them (LC_ALL, LC_NUMERIC, LANG).

#include <QChar>
#include <QLocale>
#include <QString>

namespace platform {

struct RegionalSettings {
    QLocale locale;
    QChar decimalSeparator;
    QChar groupSeparator;
    // ";" where the decimal separator is a comma, "," otherwise.
    QChar listSeparator;
    // In QLocale/QDate notation, for example "dd.MM.yyyy".
    QString shortDateFormat;

    static RegionalSettings fromLocale(const QLocale& locale);
};

// The settings of this process, computed once from the environment.
const RegionalSettings& regional();

} // namespace platform
