#include "check/TextRules.h"

#include "check/RuleIds.h"

namespace check {

void checkRecord20(const RecordLine& line, tender::Findings& findings)
{
    requireBlank(line, 3, 74, findings);
}

void checkRecord25(const RecordLine& line, tender::Findings& findings)
{
    if (isBlank(line.field(3, 72)))
        findings.push_back(errorAt(line, 3, 72, QStringLiteral("Kurztext ist leer"), QLatin1String(rule::kShortTextMissing)));
    requireBlank(line, 73, 74, findings);
}

void checkRecord26(const RecordLine& line, tender::Findings& findings)
{
    // An empty line of text is allowed: long texts have paragraphs.
    requireBlank(line, 3, 5, findings);
    requireBlank(line, 61, 74, findings);
}

} // namespace check
