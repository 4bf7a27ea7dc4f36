/*
 * Forms the per-type rule names and picks out the findings the classic layout always causes.
 */
#include "check/RuleIds.h"

namespace check {

QString rule::missingRecord(const QString& recordType)
{
    return QStringLiteral("satz-%1-fehlt").arg(recordType);
}

QString rule::tooManyRecords(const QString& recordType)
{
    return QStringLiteral("satz-%1-anzahl").arg(recordType);
}

bool isClassicLayoutDifference(const tender::Finding& finding)
{
    // missingRecord("08") yields the same name as kMissing08, so either naming matches.
    for (const char* id : {rule::kMissing08, rule::kMissing25, rule::kLvDateMissing, rule::kOpeningDateForm}) {
        if (finding.rule == QLatin1String(id))
            return true;
    }
    return false;
}

} // namespace check
