#include "check/PositionRules.h"

#include "check/FieldMarks.h"
#include "check/RuleIds.h"

#include <QSet>

namespace check {
namespace {

// Column 12: normal, alternative, base position or hourly work; column 13:
// normal or one of the two contingent kinds; column 14: normal or "L", a
// lead description without quantity.
struct KindColumn {
    int column;
    const char* letters;
    const char* named;
};
constexpr KindColumn kKindColumns[] = {{12, "NAGS", "N, A, G oder S"}, {13, "NEM", "N, E oder M"}, {14, "NL", "N oder L"}};

void checkKind(const RecordLine& line, tender::Findings& findings)
{
    for (const KindColumn& kind : kKindColumns) {
        const char letter = line.field(kind.column, kind.column)[0];
        if (letter != ' ' && QByteArray(kind.letters).contains(letter))
            continue;
        findings.push_back(errorAt(line, kind.column, kind.column,
                                   QStringLiteral("Positionsart \"%1\" in Spalte %2 ist nicht %3")
                                       .arg(line.fieldText(kind.column, kind.column))
                                       .arg(kind.column)
                                       .arg(QString::fromUtf8(kind.named)),
                                   QLatin1String(rule::kPositionKind)));
    }
}

void checkQuantity(const RecordLine& line, tender::Findings& findings)
{
    const QByteArray quantity = line.field(24, 34);
    if (isBlank(quantity)) {
        // A lead description (kind "L") and a quantity the bidder states
        // (column 22 "X") have none; any other position needs one.
        if (line.field(14, 14) != "L" && line.field(22, 22) != "X")
            findings.push_back(warningAt(line, 24, 34, QStringLiteral("Menge fehlt"), QLatin1String(rule::kQuantity)));
        return;
    }
    qsizetype first = 0;
    while (quantity[first] == ' ')
        ++first;
    if (!isDigits(quantity.mid(first)))
        findings.push_back(errorAt(
            line, 24, 34,
            QStringLiteral("Menge \"%1\" besteht nicht aus elf Ziffern (acht vor und drei nach dem Komma)").arg(shownText(quantity)),
            QLatin1String(rule::kQuantity)));
    const QByteArray sign = line.field(23, 23);
    if (sign != " " && sign != "-")
        findings.push_back(errorAt(line, 23, 23,
                                   QStringLiteral("Vorzeichen der Menge \"%1\" ist weder leer noch \"-\"").arg(shownText(sign)),
                                   QLatin1String(rule::kQuantity)));
}

} // namespace

// Record 21: OZ (3-11), kind (12-14), assignment number (15-18), marks for
// the unit-price breakdown (19), surcharge (20), "as before" (21), a
// quantity the bidder states (22), the quantity's sign (23), the quantity
// (24-34), the unit (35-38), the change-order mark (39-41), text additions
// of the client and of the bidder (42, 43), text system and standard-text
// number (44, 45-61), status (62), the document mark (63), filler (64-74).
void checkRecord21(const RecordLine& line, tender::Findings& findings)
{
    checkKind(line, findings);
    const QByteArray reference = line.field(15, 18);
    if (!isBlank(reference) && !isDigits(reference))
        findings.push_back(errorAt(line, 15, 18,
                                   QStringLiteral("Spalten 15-18 \"%1\" sind weder vier Ziffern noch leer").arg(shownText(reference)),
                                   QLatin1String(rule::kColumns15To18)));
    requireMark(line, 19, "X", QStringLiteral("Kennung EP-Aufgliederung"), tender::Severity::Warning, findings);
    requireMark(line, 20, "EZ", QStringLiteral("Zuschlagskennung"), tender::Severity::Error, findings);
    requireMark(line, 21, "BWA", QStringLiteral("Kennung \"wie vor\""), tender::Severity::Warning, findings);
    requireMark(line, 22, "X", QStringLiteral("Kennung freie Menge"), tender::Severity::Warning, findings);
    checkQuantity(line, findings);
    if (isBlank(line.field(35, 38)) && line.field(14, 14) != "L")
        findings.push_back(warningAt(line, 35, 38, QStringLiteral("Einheit fehlt"), QLatin1String(rule::kUnitMissing)));
    requireMark(line, 42, "X", QStringLiteral("Kennung Textergänzung des Auftraggebers"), tender::Severity::Warning, findings);
    requireMark(line, 43, "X", QStringLiteral("Kennung Textergänzung des Bieters"), tender::Severity::Warning, findings);
    requireMark(line, 62, "R", QStringLiteral("Positionsstatus"), tender::Severity::Warning, findings);
    requireBlank(line, 64, 74, findings);
}

} // namespace check
