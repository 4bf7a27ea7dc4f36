/*
 * Checks single fields of a record line: one-column mark letters, digit fields that may be
 * right-aligned, and TT.MM.JJ dates. The first two push their findings themselves; dateProblem
 * only returns the message, so its callers pick the columns and the rule.
 */
#include "check/FieldMarks.h"

#include "check/RuleIds.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace check {

// The finding lists every allowed letter quoted and joined by "oder", so letters "KL" give "\"K\"
// oder \"L\"". A null ruleId falls back to rule::kMark.
void requireMark(const RecordLine& line, int column, const char* letters, const QString& what, tender::Severity severity,
                 tender::Findings& findings, const char* ruleId)
{
    const char mark = line.field(column, column)[0];
    if (mark == ' ' || QByteArray(letters).contains(mark))
        return;
    QStringList allowed;
    for (const char* c = letters; *c; ++c)
        allowed << QStringLiteral("\"%1\"").arg(QLatin1Char(*c));
    findings.push_back(makeFinding(severity, line, column, column,
                                   QStringLiteral("%1 \"%2\" ist weder leer noch %3")
                                       .arg(what, line.fieldText(column, column), allowed.join(QStringLiteral(" oder "))),
                                   QLatin1String(ruleId ? ruleId : rule::kMark)));
}

void requireNumber(const RecordLine& line, int from, int to, const QString& what, tender::Findings& findings)
{
    const QByteArray field = line.field(from, to);
    qsizetype first = 0;
    while (first < field.size() && field[first] == ' ')
        ++first;
    // The field passes when it is all blanks (first reaches the end) or when what follows the
    // leading blanks passes isDigits.
    if (first == field.size() || isDigits(field.mid(first)))
        return;
    findings.push_back(errorAt(line, from, to, QStringLiteral("%1 \"%2\" ist keine Zahl").arg(what, shownText(field).trimmed()),
                               QLatin1String(rule::kNumberField)));
}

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
    // Two-digit years are tried in both centuries, and a date passes when it exists in either:
    // 29.02.00 exists in 2000, while 29.02.01 exists in neither 1901 nor 2001 and is reported.
    if (!QDate(2000 + year, month, day).isValid() && !QDate(1900 + year, month, day).isValid())
        return QStringLiteral("Datum \"%1\" gibt es nicht").arg(text);
    return std::nullopt;
}

} // namespace check
