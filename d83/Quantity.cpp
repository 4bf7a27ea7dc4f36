/*
 * Reads a quantity cell as digit text and writes record 21's 11-digit field. integerDigits checks
 * the grouping of the integer part. FormatMenge splits at the single decimal separator, checks the
 * digit counts and rounds on the fourth decimal digit by hand. No sign is accepted, so a quantity
 * is never negative.
 */
#include "d83/Quantity.h"

#include "d83/Fields.h"

namespace d83 {
namespace {

bool allDigits(QStringView s)
{
    for (QChar c : s) {
        // An empty view counts as all digits, so an empty integer or fraction part passes this
        // check.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The integer part's digits, or nothing when the grouping is not the
// regional one (groups of three after the first group of one to three).
std::optional<QString> integerDigits(QStringView part, QChar group)
{
    // With '.' as group separator, "1.234.567" gives 1234567, while "12.34" and ".123" give
    // nothing.
    if (allDigits(part))
        return part.toString();
    const auto groups = part.split(group);
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        const bool sizeOk = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
        if (!sizeOk || !allDigits(g))
            return std::nullopt;
        digits += g;
    }
    return digits;
}

} // namespace

EInvalidQuantity::EInvalidQuantity(const QString& quantity)
    : EConvertError(QStringLiteral("EInvalidQuantity"), QStringLiteral("Ungültige Menge \"%1\"").arg(quantity)), quantity_(quantity)
{
}

QByteArray FormatMenge(const QString& mengestr, const platform::RegionalSettings& settings)
{
    const QString text = trimControls(mengestr);
    const qsizetype decimal = text.indexOf(settings.decimalSeparator);
    if (decimal >= 0 && text.indexOf(settings.decimalSeparator, decimal + 1) >= 0)
        throw EInvalidQuantity(mengestr);
    const QStringView whole = decimal >= 0 ? QStringView(text).left(decimal) : QStringView(text);
    const QStringView fraction = decimal >= 0 ? QStringView(text).mid(decimal + 1) : QStringView();
    const auto intDigits = integerDigits(whole, settings.groupSeparator);
    // Both parts empty, as in "," or a blank cell, is no quantity; ",5" is read as 0.5.
    if (!intDigits || !allDigits(fraction) || (intDigits->isEmpty() && fraction.isEmpty()))
        throw EInvalidQuantity(mengestr);

    // Work on the digits as text: no binary rounding can creep in.
    QString integer = *intDigits;
    // Leading zeros do not count towards the 8 digits.
    while (integer.size() > 1 && integer.front() == u'0')
        integer.remove(0, 1);
    if (integer.size() > 8)
        throw EInvalidQuantity(mengestr);
    const QString decimals = fraction.left(3).toString().leftJustified(3, QLatin1Char('0'));
    long long thousandths = integer.toLongLong() * 1000 + decimals.toLongLong();
    // Only the fourth decimal decides. With ',' as decimal mark, "1.234,5678" gives 1234567 + 1 =
    // 1234568, written 00001234568.
    if (fraction.size() > 3 && fraction[3] >= u'5')
        ++thousandths;
    // Rounding can carry "99999999,9995" to 100000000000, one digit too many.
    if (thousandths > 99'999'999'999LL)
        throw EInvalidQuantity(mengestr);
    return numberField(thousandths, 11);
}

} // namespace d83
