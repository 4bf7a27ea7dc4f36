/*
 * Maps the two sheet codes that carry a Provis value to the schema's terms.
 */
#include "x83/ItemKind.h"

namespace x83 {

QString ItemKind::provis() const
{
    if (code == QLatin1String("NEN"))
        return QStringLiteral("WithoutTotal");
    if (code == QLatin1String("NMN"))
        return QStringLiteral("WithTotal");
    return QString();
}

} // namespace x83
