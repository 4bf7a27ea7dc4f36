/*
 * Turns the bytes of an XML tender document into an ordered list of findings. checkX83File refuses
 * an oversized regular file before reading it, then passes the bytes on as a request (phase 83)
 * with no request items. checkX83Bytes turns an empty file into one finding and converts UTF-16 to
 * UTF-8 before checking it again. It then parses with readX83Document, which returns either one
 * finding that ends the check or the model that checkDocument runs the rules on. checkDocument
 * sorts the findings by document line and puts those without a line last.
 */
#include "check/X83Check.h"

#include "check/RequestCheck.h"
#include "check/RuleIds.h"
#include "check/X83Document.h"
#include "check/X83Rules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace check {
namespace {

// Rule id of the finding that a bill of quantities holds no item at all.
constexpr char kNoItem[] = "keine-position";

// A request for quotation asks for prices of items: a bill of quantities
// without a single one is no request at all.
void requireItems(const X83Document& document, int phase, tender::Findings& findings)
{
    if (!document.hasBoQ)
        return; // that finding is made already
    const bool anyItem = std::any_of(document.entries.begin(), document.entries.end(),
                                     [](const X83Entry& entry) { return entry.kind == X83Entry::Kind::Item; });
    if (!anyItem)
        findings.push_back(x83Finding(tender::Severity::Error, document.boqLine, QStringLiteral("BoQ"), 0,
                                      QStringLiteral("Das Leistungsverzeichnis enthält keine Position (Item); %1 "
                                                     "(Austauschphase %2) verlangt mindestens eine")
                                          .arg(phase == 84 ? QStringLiteral("ein Angebot") : QStringLiteral("eine Angebotsaufforderung"))
                                          .arg(phase),
                                      kNoItem));
}

// UTF-16, told by its byte-order mark or by "<?" in two bytes per
// character; nullopt for anything else.
std::optional<QStringConverter::Encoding> utf16Encoding(const QByteArray& bytes)
{
    // Little-endian when the byte-order mark comes first, or when each character of "<?" is
    // followed by its zero byte; the big-endian test below is the mirror image.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArrayView("<\0?\0", 4)))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("\0<\0?", 4)))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// A UTF-16 document as UTF-8, its declaration saying so; lines stay where
// they were. nullopt when the bytes are no valid UTF-16.
std::optional<QByteArray> utf16AsUtf8(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    QString text = decoder.decode(bytes);
    // Any malformed sequence makes the whole document unreadable as UTF-16, so it yields one
    // finding rather than a partial text.
    if (decoder.hasError())
        return std::nullopt;
    // The byte-order mark survives decoding as U+FEFF; removing it lets the regular expression,
    // anchored at the start, find the XML declaration.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Keeps the declaration up to "encoding=" and replaces the quoted value, in either quote
    // style, so that the parser does not read UTF-8 bytes as UTF-16; e.g. encoding='UTF-16'
    // becomes encoding="UTF-8".
    static const QRegularExpression declared(QStringLiteral("^(<\\?xml[^>]*?encoding\\s*=\\s*)([\"'])[^\"']*\\2"));
    text.replace(declared, QStringLiteral("\\1\"UTF-8\""));
    return text.toUtf8();
}

tender::Findings checkDocument(const X83Document& document, const std::vector<ExpectedItem>* expected, int phase,
                               const RequestItems* request)
{
    // One sheet row per entry; without a run's items every entry gets 0, the row being unknown.
    const std::vector<int> sheetRows = expected ? expectedSheetRows(document, *expected) : std::vector<int>(document.entries.size(), 0);
    tender::Findings findings;
    checkX83Header(document, phase, findings);
    requireItems(document, phase, findings);
    checkX83Ordinals(document, sheetRows, findings);
    checkX83Items(document, sheetRows, phase, findings);
    // Prices are checked only for an offer; `request` may be null there.
    if (phase == 84)
        checkX83Prices(document, request, findings);
    tender::Findings missing;
    if (expected) {
        checkX83AgainstRun(document, *expected, findings);
        // The items the document lacks have no line; they follow in the
        // order the run wrote them.
        const auto noLine =
            std::stable_partition(findings.begin(), findings.end(), [](const tender::Finding& f) { return f.fileLine > 0; });
        missing.assign(noLine, findings.end());
        findings.erase(noLine, findings.end());
    }
    // A stable sort keeps the rule order among findings on the same line.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const tender::Finding& a, const tender::Finding& b) { return a.fileLine < b.fileLine; });
    findings.insert(findings.end(), missing.begin(), missing.end());
    return capPerRule(findings);
}

} // namespace

bool isX83Document(const QByteArray& bytes)
{
    // UTF-16 is accepted before the scan below, since its zero bytes would stop the scan at the
    // first character.
    if (utf16Encoding(bytes))
        return true;
    // Skips a UTF-8 byte-order mark and then blanks and line ends; e.g. the mark, two spaces and
    // "\n<GAEB" give "<", so true. Empty bytes or bytes of blanks only give false.
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < bytes.size() && bytes[at] == '<';
}

tender::Findings checkX83Bytes(const QByteArray& bytes, const std::vector<ExpectedItem>* expected, int phase, const RequestItems* request)
{
    // A file holding only a UTF-8 byte-order mark and whitespace also counts as empty.
    if ((bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes).trimmed().isEmpty()) {
        tender::Finding empty;
        empty.severity = tender::Severity::Error;
        empty.text = QStringLiteral("Die Datei ist leer");
        empty.rule = QLatin1String(rule::kEmptyFile);
        return {empty};
    }
    if (const auto encoding = utf16Encoding(bytes)) {
        const std::optional<QByteArray> utf8 = utf16AsUtf8(bytes, *encoding);
        if (!utf8)
            return {x83Finding(tender::Severity::Error, 0, QString(), 0,
                               QStringLiteral("Das Dokument ist als UTF-16 gekennzeichnet, enthält aber ungültige UTF-16-Zeichen"),
                               rule::kXmlForm)};
        // The converted bytes are checked again as UTF-8, with the same arguments.
        return checkX83Bytes(*utf8, expected, phase, request);
    }
    const auto read = readX83Document(bytes);
    // Reading failed: its one finding is the whole result.
    if (const tender::Finding* broken = std::get_if<tender::Finding>(&read))
        return {*broken};
    return checkDocument(std::get<X83Document>(read), expected, phase, request);
}

tender::Findings checkX83File(const QString& path, const std::vector<ExpectedItem>* expected)
{
    const QFileInfo info(path);
    // The size is tested only when the path names a regular file, and before its bytes are read;
    // anything else goes to the reader as it is.
    if (info.isFile() && info.size() > kX83MostBytes)
        return {x83TooLarge(info.size())};
    return checkX83Bytes(requestFileBytes(path), expected);
}

} // namespace check
