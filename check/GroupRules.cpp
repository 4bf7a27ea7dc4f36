#include "check/GroupRules.h"

#include "check/RuleIds.h"

namespace check {

void checkRecord11(const RecordLine& line, tender::Findings& findings)
{
    // The group kind takes the letters of the position kind's first
    // column: N normal, A alternative, G base.
    const QByteArray kind = line.field(12, 12);
    if (kind != "N" && kind != "A" && kind != "G")
        findings.push_back(errorAt(line, 12, 12, QStringLiteral("Gruppenart \"%1\" ist nicht N, A oder G").arg(shownText(kind)),
                                   QLatin1String(rule::kGroupKind)));
    requireBlank(line, 13, 74, findings);
}

void checkRecord12(const RecordLine& line, tender::Findings& findings)
{
    if (isBlank(line.field(3, 42)))
        findings.push_back(warningAt(line, 3, 42, QStringLiteral("Titel der Gruppe ist leer"), QLatin1String(rule::kTitleMissing)));
    const QByteArray beyond = line.field(43, 74);
    if (!isBlank(beyond)) {
        const QString text = QStringLiteral("Titel reicht über Spalte 42 hinaus; Leser nehmen nur Spalten 3-42, \"%1\" geht verloren")
                                 .arg(shownText(beyond).trimmed());
        findings.push_back(errorAt(line, 43, 74, text, QLatin1String(rule::kTitleColumns)));
    }
}

void checkRecord31(const RecordLine& line, tender::Findings& findings)
{
    requireBlank(line, 12, 74, findings);
}

} // namespace check
