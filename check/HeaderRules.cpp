#include "check/HeaderRules.h"

#include "check/FieldMarks.h"
#include "check/OzMask.h"
#include "check/RuleIds.h"

#include <QRegularExpression>

namespace check {
namespace {

void requireFixed(const RecordLine& line, int from, int to, const char* wanted, const QString& what, const char* rule,
                  tender::Findings& findings)
{
    const QByteArray field = line.field(from, to);
    if (field == wanted)
        return;
    findings.push_back(errorAt(line, from, to,
                               QStringLiteral("%1 \"%2\" statt \"%3\"").arg(what, shownText(field), QString::fromLatin1(wanted)),
                               QLatin1String(rule)));
}

void requireDate(const RecordLine& line, int from, const char* rule, tender::Findings& findings)
{
    const QByteArray date = line.field(from, from + 7);
    if (isBlank(date))
        return;
    if (const auto problem = dateProblem(date))
        findings.push_back(errorAt(line, from, from + 7, *problem, QLatin1String(rule)));
}

} // namespace

// Record 00: filler (3-10), the phase (11-12), K or L for short texts only
// or short and long texts (13), the client's award number (14-28) and
// data-processing number (29-36), the bidder's number (37-39), the
// contractor's award number (40-54) and data-processing number (55-62),
// the OZ mask (63-71), the version "90" (72-73) and the lot mark "X" (74).
void checkRecord00(const RecordLine& line, int phase, tender::Findings& findings)
{
    requireBlank(line, 3, 10, findings);
    requireFixed(line, 11, 12, QByteArray::number(phase).constData(), QStringLiteral("Austauschphase"), rule::kPhase, findings);
    const QByteArray texts = line.field(13, 13);
    if (texts == " ")
        findings.push_back(
            warningAt(line, 13, 13, QStringLiteral("Kennung Kurz-/Langtext (K oder L) fehlt"), QLatin1String(rule::kLvMark)));
    else if (texts != "K" && texts != "L")
        findings.push_back(errorAt(line, 13, 13, QStringLiteral("Kennung Kurz-/Langtext \"%1\" ist weder K noch L").arg(shownText(texts)),
                                   QLatin1String(rule::kLvMark)));
    const QByteArray mask = line.field(63, 71);
    if (!OzMask::parse(mask)) {
        findings.push_back(
            errorAt(line, 63, 71, QStringLiteral("OZ-Maske \"%1\" hat nicht die Form 1…2…3…4…P…I…0… aus neun Zeichen").arg(shownText(mask)),
                    QLatin1String(rule::kOzMask)));
    } else if (mask.contains(' ')) {
        findings.push_back(warningAt(line, 63, 71,
                                     QStringLiteral("OZ-Maske \"%1\" ist mit Leerzeichen statt \"0\" aufgefüllt").arg(shownText(mask)),
                                     QLatin1String(rule::kOzMask)));
    }
    const QByteArray version = line.field(72, 73);
    if (version != "90" && version != "  ")
        findings.push_back(
            errorAt(line, 72, 73, QStringLiteral("Version \"%1\" statt \"90\"").arg(shownText(version)), QLatin1String(rule::kVersion)));
    requireMark(line, 74, "X", QStringLiteral("Loskennung"), tender::Severity::Error, findings);
}

void checkRecord00(const RecordLine& line, tender::Findings& findings)
{
    checkRecord00(line, 83, findings);
}

// Record 01: the name of the bill (3-42), its date (43-50), the date and
// time of the bid opening (51-58, 59-63), the end of the award period
// (64-71), the price mark (72), the wage mark (73), filler (74).
void checkRecord01(const RecordLine& line, tender::Findings& findings)
{
    const QByteArray lvDate = line.field(43, 50);
    if (isBlank(lvDate))
        findings.push_back(errorAt(line, 43, 50, QStringLiteral("Datum des Leistungsverzeichnisses (TT.MM.JJ) fehlt"),
                                   QLatin1String(rule::kLvDateMissing)));
    else if (const auto problem = dateProblem(lvDate))
        findings.push_back(errorAt(line, 43, 50, *problem, QLatin1String(rule::kLvDateForm)));
    requireDate(line, 51, rule::kOpeningDateForm, findings);
    const QByteArray time = line.field(59, 63);
    static const QRegularExpression timeForm(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    if (!isBlank(time) && !timeForm.match(QString::fromLatin1(time)).hasMatch())
        findings.push_back(errorAt(line, 59, 63, QStringLiteral("Uhrzeit \"%1\" hat nicht die Form HH:MM").arg(shownText(time)),
                                   QLatin1String(rule::kTimeForm)));
    requireDate(line, 64, rule::kLvDateForm, findings);
    requireMark(line, 72, "X", QStringLiteral("Preiskennung"), tender::Severity::Warning, findings);
    requireBlank(line, 74, 74, findings);
}

// Records 02 (project), 03 (client) and 04 (bidder): a text in columns
// 3-62, filler up to column 74.
void checkRecord02Or03(const RecordLine& line, tender::Findings& findings)
{
    requireBlank(line, 63, 74, findings);
}

} // namespace check
