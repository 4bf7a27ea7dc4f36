#include "check/NumberingRules.h"

#include "check/RuleIds.h"

namespace check {

void checkRecordNumbers(const RecordFile& file, tender::Findings& findings)
{
    const QString rule = QLatin1String(rule::kRecordNumber);
    int expected = 1;
    bool billStarted = false;
    for (const RecordLine* line : file.records()) {
        const QByteArray field = line->field(75, 80);
        // Contract terms (T0 to T9) are numbered by some programs with the
        // bill and by others on their own: their numbers are not held
        // against them, and the bill after them may count from 1 or go on.
        if (line->type().startsWith('T')) {
            if (isDigits(field))
                expected = field.toInt() + 1;
            continue;
        }
        if (!billStarted) {
            billStarted = true;
            if (isDigits(field) && field.toInt() == 1)
                expected = 1;
        }
        const QString wanted = QString::number(expected).rightJustified(6, QLatin1Char('0'));
        if (!isDigits(field)) {
            findings.push_back(errorAt(
                *line, 75, 80, QStringLiteral("Satznummer \"%1\" ist keine sechsstellige Zahl (erwartet %2)").arg(shownText(field), wanted),
                rule));
            ++expected;
            continue;
        }
        const int found = field.toInt();
        if (found != expected) {
            // After a gap the count goes on from the number found, so that
            // one missing line gives one finding, not one for every line after it.
            findings.push_back(
                errorAt(*line, 75, 80, QStringLiteral("Satznummer %1 statt %2").arg(QString::fromLatin1(field), wanted), rule));
        }
        expected = found + 1;
    }
}

} // namespace check
