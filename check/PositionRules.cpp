#include "check/PositionRules.h"

#include "check/RuleIds.h"

namespace check {
namespace {

// The letters each column of the position kind may hold: column 12
// normal, alternative or base position; column 13 normal or one of the two
// contingent kinds; column 14 normal or "L".
struct KindColumn {
    int column;
    const char* letters;
    const char* named;
};
constexpr KindColumn kKindColumns[] = {{12, "NAG", "N, A oder G"}, {13, "NEM", "N, E oder M"}, {14, "NL", "N oder L"}};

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

} // namespace

void checkRecord21(const RecordLine& line, tender::Findings& findings)
{
    checkKind(line, findings);
    const QByteArray reference = line.field(15, 18);
    if (!isBlank(reference) && !isDigits(reference))
        findings.push_back(errorAt(line, 15, 18,
                                   QStringLiteral("Spalten 15-18 \"%1\" sind weder vier Ziffern noch leer").arg(shownText(reference)),
                                   QLatin1String(rule::kColumns15To18)));
    requireBlank(line, 19, 23, findings);
    const QByteArray quantity = line.field(24, 34);
    if (!isDigits(quantity))
        findings.push_back(errorAt(
            line, 24, 34,
            QStringLiteral("Menge \"%1\" besteht nicht aus elf Ziffern (acht vor und drei nach dem Komma)").arg(shownText(quantity)),
            QLatin1String(rule::kQuantity)));
    if (isBlank(line.field(35, 38)))
        findings.push_back(warningAt(line, 35, 38, QStringLiteral("Einheit fehlt"), QLatin1String(rule::kUnitMissing)));
    requireBlank(line, 39, 74, findings);
}

} // namespace check
