#include "check/CheckScope.h"

#include "check/RecordFile.h"
#include "check/RequestCheck.h"
#include "check/RuleIds.h"
#include "platform/Errors.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <new>
#include <optional>

namespace check {
namespace {

// A GAEB file says what it is near its beginning; the rest is not needed.
constexpr qsizetype kHeadBytes = 64 * 1024;

// The head of an XML document as text, whatever its encoding.
QString xmlHead(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(kHeadBytes);
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (head.startsWith("\xFF\xFE") || head.startsWith(QByteArrayView("<\0?\0", 4)))
        encoding = QStringConverter::Utf16LE;
    else if (head.startsWith("\xFE\xFF") || head.startsWith(QByteArrayView("\0<\0?", 4)))
        encoding = QStringConverter::Utf16BE;
    QStringDecoder decoder(encoding);
    return decoder.decode(head);
}

// An XML document in UTF-8 (with or without a byte-order mark) or in
// UTF-16, told by its byte-order mark or by "<?" in two bytes per
// character.
bool isXml(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("<\0?\0", 4)) ||
        bytes.startsWith(QByteArrayView("\0<\0?", 4)))
        return true;
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < bytes.size() && bytes[at] == '<';
}

gaeb::FileType xmlKind(const QByteArray& bytes)
{
    gaeb::FileType kind;
    kind.family = gaeb::Family::GaebXml;
    const QString head = xmlHead(bytes);
    // The namespace names phase and version; where it does not, the
    // document's own GAEBInfo/Version and Award/DP do.
    static const QRegularExpression space(QStringLiteral("http://www\\.gaeb\\.de/GAEB_DA_XML/DA(\\d\\d)/(\\d+\\.\\d+)"));
    static const QRegularExpression version(QStringLiteral("<(?:[\\w.-]+:)?Version>\\s*([^<\\s]+)\\s*</"));
    static const QRegularExpression phase(QStringLiteral("<(?:[\\w.-]+:)?DP>\\s*(\\d+)\\s*</"));
    if (const auto match = space.match(head); match.hasMatch()) {
        kind.phase = match.captured(1).toInt();
        kind.version = match.captured(2);
        return kind;
    }
    if (const auto match = version.match(head); match.hasMatch())
        kind.version = match.captured(1);
    if (const auto match = phase.match(head); match.hasMatch())
        kind.phase = match.captured(1).toInt();
    return kind;
}

// The line (from 1) of the head where `pattern` first matches; 0 when it
// does not.
int lineOf(const QString& head, const QRegularExpression& pattern)
{
    const QRegularExpressionMatch match = pattern.match(head);
    return match.hasMatch() ? int(head.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1 : 0;
}

// Programs that choose their reader by the file's name read a file named
// for another phase than its content states as that phase.
std::optional<tender::Finding> nameDisagrees(const QByteArray& bytes, const gaeb::FileType& kind, const QString& fileName)
{
    const int named = gaeb::phaseOfName(fileName, kind.family == gaeb::Family::Gaeb90 ? QLatin1Char('d') : QLatin1Char('x'));
    if (named == 0 || kind.phase == 0 || named == kind.phase)
        return std::nullopt;
    tender::Finding finding;
    finding.severity = tender::Severity::Warning;
    finding.rule = QLatin1String(rule::kPhaseName);
    const QString suffix = QFileInfo(fileName).suffix();
    if (kind.family == gaeb::Family::Gaeb90) {
        // Record 00 opens the file: its head is enough to find it.
        const RecordFile file = splitLines(bytes.left(kHeadBytes));
        for (const RecordLine* line : file.records()) {
            if (line->type() == "00") {
                finding.fileLine = line->number;
                break;
            }
        }
        finding.recordType = QStringLiteral("00");
        finding.fromColumn = 11;
        finding.toColumn = 12;
        finding.text = QStringLiteral("Die Datei heißt auf .%1 (Austauschphase %2), Satz 00 nennt Austauschphase %3")
                           .arg(suffix)
                           .arg(named)
                           .arg(kind.phase);
    } else {
        static const QRegularExpression root(QStringLiteral("<(?:[\\w.-]+:)?GAEB[\\s>]"));
        finding.fileLine = lineOf(xmlHead(bytes), root);
        finding.recordType = QStringLiteral("GAEB");
        finding.text = QStringLiteral("Die Datei heißt auf .%1 (Austauschphase %2), das Dokument ist eines der Austauschphase %3")
                           .arg(suffix)
                           .arg(named)
                           .arg(kind.phase);
    }
    return finding;
}

} // namespace

gaeb::FileType detectKind(const QByteArray& bytes, const QString& fileName)
{
    const gaeb::FileType type = gaeb::detect(bytes.left(kHeadBytes), fileName);
    if (!isXml(bytes))
        return type;
    gaeb::FileType own = xmlKind(bytes);
    if (own.phase == 0)
        own.phase = type.phase;
    return own;
}

bool isChecked(const gaeb::FileType& kind)
{
    if (kind.family == gaeb::Family::Unknown)
        return true;
    return std::any_of(std::begin(kCheckedKinds), std::end(kCheckedKinds), [&kind](const CheckedKind& checked) {
        return checked.family == kind.family && (kind.version.isEmpty() || kind.version == QLatin1String(checked.version)) &&
               (kind.phase == 0 || kind.phase == checked.phase);
    });
}

ScopedCheck checkInScope(const QByteArray& bytes, const QString& fileName, const RequestItems* request)
{
    ScopedCheck result;
    const gaeb::FileType kind = detectKind(bytes, fileName);
    if (!isChecked(kind)) {
        result.checked = false;
        result.notChecked = gaeb::describe(kind) + QStringLiteral(": wird nicht geprüft");
        return result;
    }
    // A file that names no phase, or a damaged one, is measured against the
    // rules of a request.
    const int phase = kind.phase == 0 ? 83 : kind.phase;
    result.findings = checkRequestBytes(bytes, phase, phase == 84 ? request : nullptr);
    if (const std::optional<tender::Finding> name = nameDisagrees(bytes, kind, fileName)) {
        const auto after = std::find_if(result.findings.begin(), result.findings.end(),
                                        [&name](const tender::Finding& f) { return f.fileLine > name->fileLine; });
        result.findings.insert(after, *name);
    }
    return result;
}

ScopedCheck checkFileInScope(const QString& path, const RequestItems* request)
{
    // A file within the size the check reads may still need more memory
    // than the machine has; the check then ends with one message, and the
    // memory it held is free again.
    try {
        return checkInScope(requestFileBytes(path), path, request);
    } catch (const std::bad_alloc&) {
        throw platform::EInOutError(QStringLiteral("%1 kann nicht geprüft werden: Der Arbeitsspeicher reicht für diese Datei (%2 MB) nicht "
                                                   "aus.")
                                        .arg(path)
                                        .arg(QFileInfo(path).size() / (1024 * 1024)));
    }
}

} // namespace check
