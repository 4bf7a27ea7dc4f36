#include "check/CheckScope.h"

#include "check/RequestCheck.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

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

ScopedCheck checkInScope(const QByteArray& bytes, const QString& fileName)
{
    ScopedCheck result;
    const gaeb::FileType kind = detectKind(bytes, fileName);
    if (!isChecked(kind)) {
        result.checked = false;
        result.notChecked = gaeb::describe(kind) + QStringLiteral(": wird nicht geprüft");
        return result;
    }
    result.findings = checkRequestBytes(bytes);
    return result;
}

ScopedCheck checkFileInScope(const QString& path)
{
    return checkInScope(requestFileBytes(path), path);
}

} // namespace check
