/*
 * Decides which GAEB exchange format a file or byte buffer holds and hands it to the matching
 * reader. readFile checks the path and reads at most one byte past the size limit. readBytes then
 * checks the size, lets detect classify the first 64 KiB and dispatches: GAEB 90 goes to
 * readGaeb90 unchanged, GAEB DA XML is first turned from UTF-16 into UTF-8 by xmlAsUtf8, and GAEB
 * 2000 or unrecognised bytes end in a platform::EConvertError with a German message. detect tries
 * UTF-16 XML, then XML after a byte order mark and blanks, then the "#begin[" head of GAEB 2000,
 * and last GAEB 90 records. The phase comes from the content where it is written, else from a
 * suffix such as ".x84".
 */
#include "gaeb/GaebFile.h"

#include "gaeb/Limits.h"
#include "gaeb/Readers.h"
#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace gaeb {
namespace {

// The phase of a name for the phases the readers know (81 to 86).
int phaseFromName(const QString& fileName, QChar letter)
{
    // For example "lv.d84" with 'd' gives 84 and is kept, while "lv.d89" gives 89, which lies
    // outside 81 to 86 and becomes 0.
    const int phase = phaseOfName(fileName, letter);
    return phase >= 81 && phase <= 86 ? phase : 0;
}

// The bytes after a byte order mark and leading white space.
QByteArrayView content(const QByteArray& head)
{
    QByteArrayView view(head);
    // The UTF-8 byte order mark is dropped first so that an XML head such as BOM, newline, "<?xml"
    // is still seen as starting with "<".
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Only space, tab, CR and LF are skipped; an empty or all-blank buffer yields an empty view,
    // which readBytes uses to tell an empty file from a foreign one.
    qsizetype i = 0;
    while (i < view.size() && (view[i] == ' ' || view[i] == '\t' || view[i] == '\r' || view[i] == '\n'))
        ++i;
    return view.sliced(i);
}

// Two ASCII digits as their value, e.g. "84" gives 84; any other length or a non-digit gives 0,
// which callers treat as "no phase".
int twoDigits(QByteArrayView bytes)
{
    if (bytes.size() != 2 || bytes[0] < '0' || bytes[0] > '9' || bytes[1] < '0' || bytes[1] > '9')
        return 0;
    return (bytes[0] - '0') * 10 + (bytes[1] - '0');
}

// A GAEB 90 line starts with its record type: two digits such as "00" or "21", or "T" and a digit
// for contract terms.
bool isRecordType(QByteArrayView line)
{
    if (line.size() < 2)
        return false;
    const char a = line[0];
    const char b = line[1];
    const bool digits = a >= '0' && a <= '9' && b >= '0' && b <= '9';
    const bool contract = a == 'T' && b >= '0' && b <= '9';
    return digits || contract;
}

// The head counts as GAEB 90 only if every non-empty line up to the first "00" record starts with
// a record type; one other line rejects the whole head.
FileType detectGaeb90(QByteArrayView bytes, const QString& fileName)
{
    // The first record is 00 or a block of contract terms (T0); the
    // phase stands in columns 11-12 of record 00.
    if (!(bytes.startsWith("00") || bytes.startsWith("T0") || bytes.startsWith("T1")))
        return {};
    FileType type;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        // A line ends at CR or LF, so "\r\n" produces an empty line between the two, which the
        // isEmpty test lets pass.
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (!line.isEmpty() && !isRecordType(line))
            return {};
        if (line.startsWith("00")) {
            type.family = Family::Gaeb90;
            // Columns 11-12 are indices 10 and 11; a record 00 shorter than 12 bytes, or with
            // non-digits there, leaves the phase 0 and the file name decides.
            const int phase = line.size() >= 12 ? twoDigits(line.sliced(10, 2)) : 0;
            type.phase = phase;
            // The scan stops at the first record 00, so lines after it are never checked.
            break;
        }
        start = end + 1;
    }
    if (type.family == Family::Unknown) {
        // Contract terms only so far: GAEB 90 as well.
        type.family = Family::Gaeb90;
    }
    // The 'd' suffix is consulted only when record 00 gave no phase or was not reached.
    if (type.phase == 0)
        type.phase = phaseFromName(fileName, QLatin1Char('d'));
    return type;
}

// UTF-16, told by the byte-order mark or by "<?" in two bytes a
// character.
std::optional<QStringConverter::Encoding> utf16Encoding(QByteArrayView bytes)
{
    // "<?" as two UTF-16 code units without a mark: little endian puts the zero byte after each
    // character, big endian before it.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArrayView("<\0?\0", 4)))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("\0<\0?", 4)))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// The version and phase of a GAEB DA XML document from its head: from the
// namespace where it names them, else from GAEBInfo/Version and Award/DP,
// else the phase from the name.
FileType detectXml(const QString& head, const QString& fileName)
{
    FileType type;
    type.family = Family::GaebXml;
    static const QRegularExpression ns(QStringLiteral("http://www\\.gaeb\\.de/GAEB_DA_XML/DA(\\d\\d)/(\\d\\.\\d)"));
    // The element may carry a namespace prefix, e.g. "<g:Version> 3.1 </" yields "3.1"; the first
    // Version element in the head is taken.
    static const QRegularExpression version(QStringLiteral("<(?:[\\w.-]+:)?Version>\\s*([^<\\s]+)\\s*</"));
    static const QRegularExpression dp(QStringLiteral("<(?:[\\w.-]+:)?DP>\\s*(\\d\\d)\\s*</"));
    if (const QRegularExpressionMatch match = ns.match(head); match.hasMatch()) {
        type.phase = match.captured(1).toInt();
        type.version = match.captured(2);
        type.xmlNamespace = match.captured(0);
    } else if (head.contains(QLatin1String(kGaebXml2004Namespace))) {
        type.xmlNamespace = QLatin1String(kGaebXml2004Namespace);
        if (const QRegularExpressionMatch match = version.match(head); match.hasMatch())
            type.version = match.captured(1);
        if (const QRegularExpressionMatch match = dp.match(head); match.hasMatch())
            type.phase = match.captured(1).toInt();
    } else if (!head.contains(QLatin1String("GAEB"))) {
        // An empty FileType has family Unknown, so readBytes reports "keine GAEB-Datei".
        return {};
    }
    if (type.phase == 0)
        type.phase = phaseFromName(fileName, QLatin1Char('x'));
    return type;
}

} // namespace

// The suffix is lowered before the test, so "angebot.X84" with 'x' gives 84, whereas a capital
// letter passed as `letter` never matches.
int phaseOfName(const QString& fileName, QChar letter)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Only suffixes of exactly three characters count: "x84" gives 84, "x8" and "xml" give 0.
    if (suffix.size() != 3 || suffix[0] != letter || suffix[1] != QLatin1Char('8') || !suffix[2].isDigit())
        return 0;
    return 80 + suffix[2].digitValue();
}

FileType detect(const QByteArray& head, const QString& fileName)
{
    // UTF-16 is tested before anything else because the byte tests below would see zero bytes
    // between the characters.
    if (const std::optional<QStringConverter::Encoding> encoding = utf16Encoding(head)) {
        // Enough of the head as UTF-8 to tell version and phase; a
        // character cut at the end does not matter here.
        QStringDecoder decoder(*encoding);
        return detectXml(QString(decoder.decode(head)), fileName);
    }
    const QByteArrayView bytes = content(head);
    // Only the first 64 KiB are decoded, so namespace, Version and DP written later in a large
    // head are not found.
    if (bytes.startsWith("<"))
        return detectXml(QString::fromUtf8(head.left(65536)), fileName);
    // GAEB 2000 is recognised only so that it can be refused with its own message; its phase is
    // looked up as "[DP] 84" in the text, else from a 'p' suffix.
    if (bytes.startsWith("#begin[")) {
        FileType type;
        type.family = Family::Gaeb2000;
        static const QRegularExpression dp(QStringLiteral("\\[DP\\]\\s*(\\d\\d)"));
        const QRegularExpressionMatch match = dp.match(QString::fromLatin1(head.left(65536)));
        type.phase = match.hasMatch() ? match.captured(1).toInt() : phaseFromName(fileName, QLatin1Char('p'));
        return type;
    }
    // Everything that is neither XML nor GAEB 2000 is tried as GAEB 90, which returns Unknown when
    // the records do not fit.
    return detectGaeb90(bytes, fileName);
}

// For example version "3.1" is accepted in either namespace, "3.0" only in the 2004 namespace and
// "3.2" only outside it; a non-XML family is never accepted.
bool isReadXmlVersion(const FileType& type)
{
    if (type.family != Family::GaebXml)
        return false;
    if (type.xmlNamespace == QLatin1String(kGaebXml2004Namespace))
        return type.version == QLatin1String("3.0") || type.version == QLatin1String("3.1");
    return type.version == QLatin1String("3.1") || type.version == QLatin1String("3.2") || type.version == QLatin1String("3.3");
}

// Bytes that are not UTF-16 are returned unchanged and left to the XML reader as they are.
QByteArray xmlAsUtf8(const QByteArray& bytes, const QString& fileName)
{
    const std::optional<QStringConverter::Encoding> encoding = utf16Encoding(bytes);
    if (!encoding)
        return bytes;
    QStringDecoder decoder(*encoding);
    QString text = decoder.decode(bytes);
    // A surrogate without its partner is no character either.
    if (decoder.hasError() || !text.isValidUtf16())
        throw platform::EConvertError(
            QStringLiteral("%1: Die Datei ist als UTF-16 geschrieben, enthält aber ungültige UTF-16-Zeichen.").arg(quotedName(fileName)));
    // The mark is removed so that the text starts with "<?xml" and the anchored pattern below can
    // match.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Rewrites only a declaration at the very start, e.g. <?xml version="1.0" encoding='UTF-16'?>
    // becomes <?xml version="1.0" encoding="UTF-8"?>, so the declared encoding matches the UTF-8
    // bytes returned.
    static const QRegularExpression declared(QStringLiteral("^(<\\?xml[^>]*?encoding\\s*=\\s*)([\"'])[^\"']*\\2"));
    text.replace(declared, QStringLiteral("\\1\"UTF-8\""));
    return text.toUtf8();
}

QString describe(const FileType& type)
{
    QString name;
    switch (type.family) {
    case Family::Unknown:
        return QStringLiteral("keine GAEB-Datei");
    case Family::Gaeb90:
        name = QStringLiteral("GAEB 90");
        break;
    case Family::GaebXml:
        name = type.version.isEmpty() ? QStringLiteral("GAEB DA XML") : QStringLiteral("GAEB DA XML %1").arg(type.version);
        break;
    case Family::Gaeb2000:
        name = QStringLiteral("GAEB 2000");
        break;
    }
    // Unknown has already returned, so the phase is added only to a named family, e.g. "GAEB 90,
    // Phase 83".
    if (type.phase != 0)
        name += QStringLiteral(", Phase %1").arg(type.phase);
    return name;
}

QString quotedName(const QString& fileName)
{
    return QStringLiteral("„%1“").arg(fileName);
}

ReadResult readBytes(const QByteArray& bytes, const QString& fileName)
{
    // The limit is checked before detection so that no part of an oversized buffer is decoded.
    if (bytes.size() > kMostFileBytes)
        throw platform::EConvertError(QStringLiteral("%1: Die Datei ist größer als %2 MiB und wird nicht gelesen.")
                                          .arg(quotedName(fileName))
                                          .arg(kMostFileBytes / (1024 * 1024)));
    // Detection sees only the first 64 KiB; the reader chosen then gets all of the bytes.
    const FileType type = detect(bytes.left(65536), fileName);
    switch (type.family) {
    case Family::Gaeb2000:
        throw platform::EConvertError(
            QStringLiteral("GAEB 2000 wird nicht gelesen: %1 ist eine Datei im GAEB-2000-Format (%2). Bitte die Datei im "
                           "sendenden Programm als GAEB DA XML oder GAEB 90 ausgeben lassen.")
                .arg(quotedName(fileName), describe(type)));
    case Family::Gaeb90:
        return readGaeb90(bytes, fileName, type);
    case Family::GaebXml:
        return readGaebXml(xmlAsUtf8(bytes, fileName), fileName, type);
    case Family::Unknown:
        break;
    }
    // Reached only for Unknown: a buffer that is empty after BOM and blanks gets its own message.
    if (content(bytes).isEmpty())
        throw platform::EConvertError(QStringLiteral("%1: Die Datei ist leer.").arg(quotedName(fileName)));
    throw platform::EConvertError(
        QStringLiteral("%1: Die Datei ist keine GAEB-Datei (weder GAEB 90 noch GAEB DA XML noch GAEB 2000).").arg(quotedName(fileName)));
}

// Input and output failures throw platform::EInOutError naming the full path; format failures name
// only the file name, which is also what readBytes puts in its messages.
ReadResult readFile(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The folder test comes before the existence test because a folder also exists.
    if (info.isDir())
        throw platform::EInOutError(
            QStringLiteral("%1 kann nicht gelesen werden: der Name bezeichnet einen Ordner, keine Datei.").arg(quotedName(path)));
    if (!info.exists())
        throw platform::EInOutError(QStringLiteral("%1 kann nicht gelesen werden: die Datei gibt es nicht.").arg(quotedName(path)));
    QFile file(path);
    // When opening fails, the readability check only chooses the German wording of the reason.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EInOutError(QStringLiteral("%1 kann nicht gelesen werden: %2")
                                        .arg(quotedName(path), info.isReadable() ? QStringLiteral("die Datei lässt sich nicht öffnen.")
                                                                                 : QStringLiteral("keine Leseberechtigung.")));
    // The size on disk is checked first so that an oversized file is refused without being read.
    if (file.size() > kMostFileBytes)
        throw platform::EConvertError(QStringLiteral("%1: Die Datei ist größer als %2 MiB und wird nicht gelesen.")
                                          .arg(quotedName(name))
                                          .arg(kMostFileBytes / (1024 * 1024)));
    // One byte more than allowed shows a file that grew while it was read.
    const QByteArray bytes = file.read(kMostFileBytes + 1);
    // A read error is checked explicitly; a short read alone is not an error.
    if (file.error() != QFileDevice::NoError)
        throw platform::EInOutError(
            QStringLiteral("%1 kann nicht gelesen werden: ein Lesefehler mitten in der Datei.").arg(quotedName(path)));
    // A file that grew past the limit arrives here with kMostFileBytes + 1 bytes and is refused by
    // readBytes's size check.
    return readBytes(bytes, name);
}

} // namespace gaeb
