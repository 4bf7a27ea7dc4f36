#include "check/CheckScope.h"

#include "check/RequestCheck.h"
#include "check/X83Check.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace check {
namespace {

// A GAEB file says what it is near its beginning; the rest is not needed.
constexpr qsizetype kHeadBytes = 64 * 1024;

QByteArray withoutByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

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

GaebKind xmlKind(const QByteArray& bytes)
{
    GaebKind kind;
    kind.family = GaebFamily::GaebXml;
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

GaebKind gaeb2000Kind(const QByteArray& bytes)
{
    GaebKind kind;
    kind.family = GaebFamily::Gaeb2000;
    static const QRegularExpression phase(QStringLiteral("\\bDP\\s*\\[\\s*(\\d+)\\s*\\]"));
    if (const auto match = phase.match(QString::fromLatin1(bytes.left(kHeadBytes))); match.hasMatch())
        kind.phase = match.captured(1).toInt();
    return kind;
}

// The phase stands in columns 11-12 of record 00, which may follow a block
// of contract terms (T0 … T9).
GaebKind gaeb90Kind(const QByteArray& bytes)
{
    GaebKind kind;
    qsizetype start = 0;
    while (start < bytes.size() && start < kHeadBytes) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype carriage = bytes.indexOf('\r', start);
        if (end < 0 || (carriage >= 0 && carriage < end))
            end = carriage;
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.mid(start, end - start);
        if (line.startsWith("00")) {
            kind.family = GaebFamily::Gaeb90;
            const QByteArray phase = line.mid(10, 2);
            if (phase.size() == 2 && std::all_of(phase.begin(), phase.end(), [](char c) { return c >= '0' && c <= '9'; }))
                kind.phase = phase.toInt();
            return kind;
        }
        start = end + 1;
    }
    return kind;
}

} // namespace

GaebKind detectKind(const QByteArray& bytes)
{
    if (isX83Document(bytes))
        return xmlKind(bytes);
    const QByteArray text = withoutByteOrderMark(bytes);
    if (text.trimmed().startsWith("#begin[GAEB]"))
        return gaeb2000Kind(text);
    return gaeb90Kind(text);
}

QString describeKind(const GaebKind& kind)
{
    QString text;
    switch (kind.family) {
    case GaebFamily::Gaeb90:
        text = QStringLiteral("GAEB 90");
        break;
    case GaebFamily::GaebXml:
        text = QStringLiteral("GAEB DA XML");
        break;
    case GaebFamily::Gaeb2000:
        text = QStringLiteral("GAEB 2000");
        break;
    case GaebFamily::Unknown:
        return QStringLiteral("Unbekanntes Format");
    }
    if (!kind.version.isEmpty())
        text += QLatin1Char(' ') + kind.version;
    if (kind.phase > 0)
        text += QStringLiteral(", Phase %1").arg(kind.phase);
    return text;
}

bool isChecked(const GaebKind& kind)
{
    if (kind.family == GaebFamily::Unknown)
        return true;
    return std::any_of(std::begin(kCheckedKinds), std::end(kCheckedKinds), [&kind](const CheckedKind& checked) {
        return checked.family == kind.family && (kind.version.isEmpty() || kind.version == QLatin1String(checked.version)) &&
               (kind.phase == 0 || kind.phase == checked.phase);
    });
}

ScopedCheck checkInScope(const QByteArray& bytes)
{
    ScopedCheck result;
    const GaebKind kind = detectKind(bytes);
    if (!isChecked(kind)) {
        result.checked = false;
        result.notChecked = describeKind(kind) + QStringLiteral(": wird nicht geprüft");
        return result;
    }
    result.findings = checkRequestBytes(bytes);
    return result;
}

ScopedCheck checkFileInScope(const QString& path)
{
    return checkInScope(requestFileBytes(path));
}

} // namespace check
