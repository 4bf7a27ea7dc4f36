#include "check/TextRules.h"

#include "check/FieldMarks.h"
#include "check/RuleIds.h"

namespace check {
namespace {

// The mark of a text addition: a number of two digits (KNR) and, in a
// record 26, "A" for an addition of the client or "B" for one of the
// bidder (TEKZ); both or neither.
void checkTextMark(const RecordLine& line, int from, int to, int kindColumn, tender::Findings& findings)
{
    const QByteArray number = line.field(from, to);
    const QByteArray kind = kindColumn > 0 ? line.field(kindColumn, kindColumn) : QByteArray();
    const int last = kindColumn > 0 ? kindColumn : to;
    if (isBlank(number) && (kind.isEmpty() || kind == " "))
        return;
    const bool numberFits = isDigits(number);
    const bool kindFits = kind.isEmpty() || kind == "A" || kind == "B";
    if (numberFits && kindFits)
        return;
    findings.push_back(warningAt(line, from, last,
                                 QStringLiteral("Kennzeichen der Textergänzung \"%1\" ist keine zweistellige Nummer%2; "
                                                "die Zeile wird als gewöhnlicher Text gelesen")
                                     .arg(line.fieldText(from, last), kindColumn > 0 ? QStringLiteral(" mit A oder B") : QString()),
                                 QLatin1String(rule::kTextMark)));
}

} // namespace

// Record 20, start of a note: the marks of text additions of client and
// bidder (3, 4), text system and standard-text number (5, 6-22), filler.
void checkRecord20(const RecordLine& line, tender::Findings& findings)
{
    requireMark(line, 3, "X", QStringLiteral("Kennung Textergänzung des Auftraggebers"), tender::Severity::Warning, findings);
    requireMark(line, 4, "X", QStringLiteral("Kennung Textergänzung des Bieters"), tender::Severity::Warning, findings);
    requireBlank(line, 23, 74, findings);
}

// Record 25: a line of short text (3-72) and the mark of a text addition
// (73-74). A short text of empty lines only is a rule of the record order.
void checkRecord25(const RecordLine& line, tender::Findings& findings)
{
    checkTextMark(line, 73, 74, 0, findings);
}

// Record 26: the mark of a text addition (3-4 number, 5 "A" or "B"), a
// line of text (6-60), filler. An empty line of text is allowed: long
// texts have paragraphs.
void checkRecord26(const RecordLine& line, tender::Findings& findings)
{
    checkTextMark(line, 3, 4, 5, findings);
    requireBlank(line, 61, 74, findings);
}

} // namespace check
