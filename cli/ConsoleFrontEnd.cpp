/*
 * Routes the conversion run's messages and findings to standard error through printMessage,
 * prefixing each finding with its sheet row, its record and file line, or both, as in "Zeile 12
 * (Satz 21 in Zeile 5 der Datei): text".
 */
#include "cli/ConsoleFrontEnd.h"

namespace cli {

void ConsoleFrontEnd::RausNachFehler(const QString& msg)
{
    printMessage(msg);
}

QString findingLine(const tender::Finding& finding)
{
    QString place;
    if (finding.sheetRow > 0)
        place = QStringLiteral("Zeile %1").arg(finding.sheetRow);
    if (finding.fileLine > 0) {
        const QString record = QStringLiteral("Satz %1 in Zeile %2 der Datei").arg(finding.recordType).arg(finding.fileLine);
        place = place.isEmpty() ? record : QStringLiteral("%1 (%2)").arg(place, record);
    }
    if (place.isEmpty())
        return finding.text;
    return QStringLiteral("%1: %2").arg(place, finding.text);
}

void ConsoleFrontEnd::showFindings(const tender::Findings& findings)
{
    for (const tender::Finding& finding : findings)
        printMessage(findingLine(finding));
}

} // namespace cli
