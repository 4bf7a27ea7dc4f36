#include "check/HeaderRules.h"

#include "check/OzMask.h"
#include "check/RuleIds.h"

#include <QDate>
#include <QRegularExpression>

namespace check {
namespace {

void requireFixed(const RecordLine& line, int from, int to, const char* wanted, const QString& what, const char* rule, tender::Findings& findings)
{
    const QByteArray field = line.field(from, to);
    if (field == wanted)
        return;
    findings.push_back(errorAt(line, from, to,
                               QStringLiteral("%1 \"%2\" statt \"%3\"").arg(what, shownText(field), QString::fromLatin1(wanted)),
                               QLatin1String(rule)));
}

// A date TT.MM.JJ that exists (in this century or the last).
std::optional<QString> dateProblem(const QByteArray& field)
{
    static const QRegularExpression form(QStringLiteral("^(\\d\\d)\\.(\\d\\d)\\.(\\d\\d)$"));
    const QString text = QString::fromLatin1(field);
    const auto match = form.match(text);
    if (!match.hasMatch())
        return QStringLiteral("Datum \"%1\" hat nicht die Form TT.MM.JJ").arg(shownText(field));
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int year = match.captured(3).toInt();
    if (!QDate(2000 + year, month, day).isValid() && !QDate(1900 + year, month, day).isValid())
        return QStringLiteral("Datum \"%1\" gibt es nicht").arg(text);
    return std::nullopt;
}

} // namespace

void checkRecord00(const RecordLine& line, tender::Findings& findings)
{
    requireBlank(line, 3, 10, findings);
    requireFixed(line, 11, 12, "83", QStringLiteral("Austauschphase"), rule::kPhase, findings);
    requireFixed(line, 13, 13, "L", QStringLiteral("Kennung"), rule::kLvMark, findings);
    requireBlank(line, 14, 62, findings);
    const QByteArray mask = line.field(63, 71);
    if (!OzMask::parse(mask))
        findings.push_back(errorAt(line, 63, 71,
                                   QStringLiteral("OZ-Maske \"%1\" hat nicht die Form 1…2…3…P…I0… aus neun Zeichen").arg(shownText(mask)),
                                   QLatin1String(rule::kOzMask)));
    requireFixed(line, 72, 73, "90", QStringLiteral("Version"), rule::kVersion, findings);
    requireBlank(line, 74, 74, findings);
}

void checkRecord01(const RecordLine& line, tender::Findings& findings)
{
    const QByteArray lvDate = line.field(43, 50);
    if (isBlank(lvDate))
        findings.push_back(errorAt(line, 43, 50, QStringLiteral("Datum des Leistungsverzeichnisses (TT.MM.JJ) fehlt"),
                                   QLatin1String(rule::kLvDateMissing)));
    else if (const auto problem = dateProblem(lvDate))
        findings.push_back(errorAt(line, 43, 50, *problem, QLatin1String(rule::kLvDateForm)));
    const QByteArray openingDate = line.field(51, 58);
    if (!isBlank(openingDate)) {
        if (const auto problem = dateProblem(openingDate))
            findings.push_back(errorAt(line, 51, 58, *problem, QLatin1String(rule::kOpeningDateForm)));
    }
    requireBlank(line, 59, 74, findings);
}

void checkRecord02Or03(const RecordLine& line, tender::Findings& findings)
{
    requireBlank(line, 63, 74, findings);
}

} // namespace check
