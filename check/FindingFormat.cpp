/*
 * Turns a finding into one console line: recordPlace says where in the record or XML document it
 * lies, and fileFindingLine puts the file name and file line in front of that place and the
 * finding's text behind it.
 */
#include "check/FindingFormat.h"

#include <QStringList>

namespace check {

namespace {

// GAEB 90 record types are two digits; XML element names never start with
// a digit.
bool isElementName(const QString& recordType)
{
    return !recordType.isEmpty() && !recordType.front().isDigit();
}

} // namespace

QString recordPlace(const tender::Finding& finding)
{
    // A finding about an XML element names only the element and its file line; its columns are not
    // shown.
    if (isElementName(finding.recordType))
        return finding.fileLine > 0 ? QStringLiteral("Element %1 in Zeile %2 der Datei").arg(finding.recordType).arg(finding.fileLine)
                                    : QStringLiteral("Element %1").arg(finding.recordType);
    QStringList parts;
    if (!finding.recordType.isEmpty())
        parts << QStringLiteral("Satz %1").arg(finding.recordType);
    // A range needs toColumn above fromColumn: 15 and 18 give "Spalten 15-18", 12 and 12 give
    // "Spalte 12"; a fromColumn of 0 leaves the columns out.
    if (finding.fromColumn > 0 && finding.toColumn > finding.fromColumn)
        parts << QStringLiteral("Spalten %1-%2").arg(finding.fromColumn).arg(finding.toColumn);
    else if (finding.fromColumn > 0)
        parts << QStringLiteral("Spalte %1").arg(finding.fromColumn);
    return parts.join(QStringLiteral(", "));
}

QString fileFindingLine(const QString& file, const tender::Finding& finding)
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
