/*
 * Classifies the invisible C1 and writing-direction characters and turns one into a German name
 * and finding text that names its U+FFFD replacement.
 */
#include "gaeb/HiddenControls.h"

namespace gaeb {

bool isHiddenControl(char16_t c)
{
    return (c >= 0x0080 && c <= 0x009F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

QString hiddenControlName(char16_t c)
{
    const QString code = QStringLiteral("U+%1").arg(unsigned(c), 4, 16, QLatin1Char('0')).toUpper();
    // A code at or below U+009F counts as a C1 control and anything above as a direction
    // character, so 0x202E gives "U+202E (Steuerzeichen der Schreibrichtung)".
    const QString kind = c <= 0x009F ? QStringLiteral("Steuerzeichen") : QStringLiteral("Steuerzeichen der Schreibrichtung");
    return QStringLiteral("%1 (%2)").arg(code, kind);
}

QString hiddenControlText(char16_t c)
{
    return QStringLiteral("Das unsichtbare Zeichen %1 in einem Text wird nicht übernommen; an seiner Stelle steht „%2“.")
        .arg(hiddenControlName(c), QString(QChar(kReplacementCharacter)));
}

} // namespace gaeb
