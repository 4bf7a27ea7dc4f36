/*
 * Formats counts with German thousands grouping whatever the system locale, and joins a count to
 * its noun, singular only for exactly 1.
 */
#include "platform/CountText.h"

#include <QLocale>

namespace platform {

QString countText(std::int64_t count)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(qlonglong(count));
}

QString countOf(std::int64_t count, const QString& one, const QString& many)
{
    return countText(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

} // namespace platform
