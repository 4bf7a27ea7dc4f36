#include "check/GroupRules.h"

#include "check/FieldMarks.h"
#include "check/RuleIds.h"

namespace check {

// Record 11: the group's OZ (3-11), its kind (12: N normal, A alternative,
// G base group), the assignment number of an alternative or base group
// (13-16: three digits of the group of alternatives, one of the
// alternative), the level's name ("Abschnitt", "Titel" … in 17-30).
void checkRecord11(const RecordLine& line, tender::Findings& findings)
{
    requireMark(line, 12, "NAG", QStringLiteral("Gruppenart"), tender::Severity::Error, findings, rule::kGroupKind);
    const char kind = line.field(12, 12)[0];
    const QByteArray assignment = line.field(13, 16);
    if ((kind == 'A' || kind == 'G') && !isBlank(assignment) && !isDigits(assignment.left(3)))
        findings.push_back(errorAt(
            line, 13, 16, QStringLiteral("Zuordnungszahl \"%1\" der Gruppe beginnt nicht mit drei Ziffern").arg(shownText(assignment)),
            QLatin1String(rule::kColumns15To18)));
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
