#include "check/TrailerRules.h"

#include "check/FieldMarks.h"
#include "check/RuleIds.h"

namespace check {

// Record 99: the total of the bill (3-14), a discount factor (15-21), the
// VAT rate (22-25, two decimals), the total of the bid (26-37), a discount
// amount with its sign (38, 39-50), a lump sum with its sign (51, 52-63),
// the cash discount and its days (64-67, 68-69) and the number of
// positions (70-74). A request leaves the sums blank.
void checkRecord99(const RecordLine& line, int positionRecords, tender::Findings& findings)
{
    requireNumber(line, 3, 14, QStringLiteral("LV-Summe"), findings);
    requireNumber(line, 15, 21, QStringLiteral("Auf-/Abschlagsfaktor"), findings);
    const QByteArray vat = line.field(22, 25);
    if (!isBlank(vat) && !isDigits(vat))
        findings.push_back(errorAt(line, 22, 25,
                                   QStringLiteral("Mehrwertsteuersatz \"%1\" besteht nicht aus vier Ziffern").arg(shownText(vat)),
                                   QLatin1String(rule::kVatRate)));
    requireNumber(line, 26, 37, QStringLiteral("Angebotssumme"), findings);
    requireNumber(line, 39, 50, QStringLiteral("Auf-/Abschlagsbetrag"), findings);
    requireNumber(line, 52, 63, QStringLiteral("Pauschalsumme"), findings);
    requireNumber(line, 64, 67, QStringLiteral("Skonto"), findings);
    requireNumber(line, 68, 69, QStringLiteral("Zahlungsfrist"), findings);
    const QByteArray count = line.field(70, 74);
    if (!isDigits(count))
        findings.push_back(errorAt(line, 70, 74,
                                   QStringLiteral("Anzahl der Positionen \"%1\" besteht nicht aus fünf Ziffern").arg(shownText(count)),
                                   QLatin1String(rule::kPositionCount)));
    else if (count.toInt() != positionRecords)
        findings.push_back(errorAt(
            line, 70, 74, QStringLiteral("Anzahl der Positionen %1, die Datei hat %2 Sätze 21").arg(count.toInt()).arg(positionRecords),
            QLatin1String(rule::kPositionCount)));
}

} // namespace check
