#include "check/FindingFormat.h"

#include <QStringList>

namespace check {

QString recordPlace(const Finding& finding)
{
    QStringList parts;
    if (!finding.recordType.isEmpty())
        parts << QStringLiteral("Satz %1").arg(finding.recordType);
    if (finding.fromColumn > 0 && finding.toColumn > finding.fromColumn)
        parts << QStringLiteral("Spalten %1-%2").arg(finding.fromColumn).arg(finding.toColumn);
    else if (finding.fromColumn > 0)
        parts << QStringLiteral("Spalte %1").arg(finding.fromColumn);
    return parts.join(QStringLiteral(", "));
}

QString fileFindingLine(const QString& file, const Finding& finding)
{
    QString line = file;
    if (finding.fileLine > 0)
        line += QStringLiteral(":%1").arg(finding.fileLine);
    line += QStringLiteral(": ");
    const QString place = recordPlace(finding);
    if (!place.isEmpty())
        line += place + QStringLiteral(": ");
    return line + finding.text;
}

} // namespace check
