/*
 * Splits a request file's bytes into numbered lines without copying them, and provides the column
 * readers, byte tests and finding builders the rule families share. splitLines comes first, and
 * the RecordFile it returns must outlive its lines, because each line's bytes point into its data.
 * field pads short lines with blanks, so a rule can read any column range without testing the
 * line's length. shownText, makeFinding and requireBlank word what a rule finds as code page 850
 * text.
 */
#include "check/RecordFile.h"

#include "check/RuleIds.h"
#include "platform/CodePage.h"

#include <QSet>

namespace check {

QString RecordLine::typeText() const
{
    return platform::decode(platform::CodePage::Cp850, type());
}

// mid starts at from - 1 because columns count from 1, and blanks fill whatever the line lacks:
// field(3, 6) of "21AB" gives "AB" and two blanks, and a range wholly past the end gives only
// blanks.
QByteArray RecordLine::field(int from, int to) const
{
    QByteArray part = bytes.mid(from - 1, to - from + 1);
    part.append(to - from + 1 - part.size(), ' ');
    return part;
}

QString RecordLine::fieldText(int from, int to) const
{
    return shownText(field(from, to));
}

std::vector<const RecordLine*> RecordFile::records() const
{
    std::vector<const RecordLine*> result;
    for (const RecordLine& line : lines) {
        if (line.isRecord())
            result.push_back(&line);
    }
    return result;
}

RecordFile splitLines(const QByteArray& bytes)
{
    RecordFile file;
    // The lines look into the file's bytes, which the record file keeps.
    file.data = bytes;
    // fromRawData copies nothing, so these slices stay valid only while file.data keeps the same
    // buffer.
    const auto part = [&file](qsizetype from, qsizetype length) { return QByteArray::fromRawData(file.data.constData() + from, length); };
    qsizetype start = 0;
    int number = 0;
    // A file that ends with a line end gets no empty line after it, and an empty file gets no
    // lines at all.
    while (start < bytes.size()) {
        RecordLine line;
        line.number = ++number;
        // Lines end with CR LF, LF or a CR alone: GAEB 90 counts records,
        // not line ends.
        qsizetype feed = bytes.indexOf('\n', start);
        const qsizetype carriage = bytes.indexOf('\r', start);
        // A CR ends a line on its own only when an LF does not follow it directly: in "A\rB\n" the
        // CR at 1 comes before the LF at 3, so "A" ends with "\r"; in "A\r\n" the LF branch takes
        // the pair.
        if (carriage >= 0 && (feed < 0 || carriage + 1 < feed)) {
            line.bytes = part(start, carriage - start);
            line.ending = QByteArrayLiteral("\r");
            start = carriage + 1;
        } else if (feed < 0) {
            // No line end is left, so the rest is the last line and its ending stays empty.
            line.bytes = part(start, bytes.size() - start);
            start = bytes.size();
        } else {
            // The test feed > start keeps bytes[feed - 1] inside the current line; for an LF at
            // the first byte of the file it would read before the data.
            const bool withReturn = feed > start && bytes[feed - 1] == '\r';
            const qsizetype end = withReturn ? feed - 1 : feed;
            line.bytes = part(start, end - start);
            line.ending = withReturn ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
            start = feed + 1;
        }
        file.lines.push_back(std::move(line));
    }
    return file;
}

bool isKnownRecordType(const QByteArray& type)
{
    // Every record type GAEB 90 defines: contract terms (T0, T1, T9), the
    // head (00 to 08), lots, groups, notes, positions with their prices,
    // texts and references, totals, execution descriptions, wage changes,
    // the standard-text key (79) and the end (99).
    static const QSet<QByteArray> types = {"T0", "T1", "T9", "00", "01", "02", "03", "04", "06", "07", "08", "10",
                                           "11", "12", "20", "21", "22", "23", "24", "25", "26", "27", "28", "30",
                                           "31", "32", "33", "34", "35", "41", "42", "45", "46", "47", "79", "99"};
    return types.contains(type);
}

bool isFreeRecordType(const QByteArray& type)
{
    // The size test keeps out longer digit runs such as "075", whose toInt would fall in the
    // range: "75" is free, "79" is known and so not free, and "7A" fails the digit test.
    if (!isDigits(type) || type.size() != 2 || isKnownRecordType(type))
        return false;
    const int number = type.toInt();
    return number >= 70 && number <= 89;
}

bool isBlank(const QByteArray& field)
{
    for (char c : field) {
        if (c != ' ')
            return false;
    }
    return true;
}

bool isDigits(const QByteArray& field)
{
    // An empty field is no number, although isBlank counts it as blank.
    if (field.isEmpty())
        return false;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

QString shownText(const QByteArray& bytes)
{
    qsizetype end = bytes.size();
    // Only trailing blanks go; leading ones stay, so a right-aligned value is shown as it stands.
    while (end > 0 && bytes[end - 1] == ' ')
        --end;
    return platform::decode(platform::CodePage::Cp850, bytes.left(end));
}

tender::Finding makeFinding(tender::Severity severity, const RecordLine& line, int from, int to, const QString& text, const QString& rule)
{
    tender::Finding finding;
    finding.severity = severity;
    finding.fileLine = line.number;
    finding.recordType = line.typeText();
    finding.fromColumn = from;
    finding.toColumn = to;
    finding.text = text;
    finding.rule = rule;
    return finding;
}

// The finding marks only the columns from the first to the last non-blank byte, while its text
// names the whole filler: for a filler of 64-74 holding "AB" in 67-68, the finding spans 67 to 68.
void requireBlank(const RecordLine& line, int from, int to, tender::Findings& findings)
{
    const QByteArray field = line.field(from, to);
    qsizetype first = 0;
    while (first < field.size() && field[first] == ' ')
        ++first;
    if (first == field.size())
        return;
    qsizetype last = field.size() - 1;
    // No bound is needed here, because the first loop stopped at a non-blank byte, so this one
    // stops there or later.
    while (field[last] == ' ')
        --last;
    const int usedFrom = from + static_cast<int>(first);
    const int usedTo = from + static_cast<int>(last);
    // A filler holds nothing a reader takes: what stands there is not read.
    const QString text = QStringLiteral("Spalten %1-%2 sind nach dem Satzaufbau ein Füllfeld, hier steht \"%3\"; es wird nicht gelesen")
                             .arg(from)
                             .arg(to)
                             .arg(shownText(field.mid(first, last - first + 1)));
    findings.push_back(warningAt(line, usedFrom, usedTo, text, QLatin1String(rule::kBlankColumns)));
}

} // namespace check
