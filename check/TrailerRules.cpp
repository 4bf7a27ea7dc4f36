#include "check/TrailerRules.h"

#include "check/RuleIds.h"

namespace check {

void checkRecord99(const RecordLine& line, int positionRecords, tender::Findings& findings)
{
    requireBlank(line, 3, 21, findings);
    const QByteArray vat = line.field(22, 25);
    if (!isDigits(vat))
        findings.push_back(errorAt(line, 22, 25,
                                   QStringLiteral("Mehrwertsteuersatz \"%1\" besteht nicht aus vier Ziffern").arg(shownText(vat)),
                                   QLatin1String(rule::kVatRate)));
    requireBlank(line, 26, 69, findings);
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
