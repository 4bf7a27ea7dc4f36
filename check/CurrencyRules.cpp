/*
 * Checks a record 08, the currency line: columns 3 to 8 hold left-aligned capitals, ideally three,
 * columns 9 to 58 a name, and the rest is blank.
 */
#include "check/CurrencyRules.h"

#include "check/RuleIds.h"

namespace check {

void checkRecord08(const RecordLine& line, tender::Findings& findings)
{
    const QByteArray code = line.field(3, 8);
    qsizetype letters = 0;
    // Counts leading capitals: "EUR   " gives 3 and a blank rest, "eur" gives 0 and an error, and
    // "EU R" leaves "R" after the blank, also an error.
    while (letters < code.size() && code[letters] >= 'A' && code[letters] <= 'Z')
        ++letters;
    if (letters == 0 || !isBlank(code.mid(letters))) {
        findings.push_back(errorAt(
            line, 3, 8, QStringLiteral("Währungskennzeichen \"%1\" besteht nicht aus linksbündigen Großbuchstaben").arg(shownText(code)),
            QLatin1String(rule::kCurrencyCode)));
    } else if (letters != 3) {
        findings.push_back(warningAt(
            line, 3, 8, QStringLiteral("Währungskennzeichen \"%1\" ist kein Code aus drei Buchstaben nach ISO 4217").arg(shownText(code)),
            QLatin1String(rule::kCurrencyIso)));
    }
    if (isBlank(line.field(9, 58)))
        findings.push_back(errorAt(line, 9, 58, QStringLiteral("Bezeichnung der Währung fehlt"), QLatin1String(rule::kCurrencyName)));
    requireBlank(line, 59, 74, findings);
}

} // namespace check
