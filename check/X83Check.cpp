#include "check/X83Check.h"

#include "check/RequestCheck.h"
#include "check/RuleIds.h"
#include "check/X83Document.h"
#include "check/X83Rules.h"

#include <QFileInfo>

#include <algorithm>

namespace check {
namespace {

tender::Findings checkDocument(const X83Document& document, const std::vector<ExpectedItem>* expected)
{
    const std::vector<int> sheetRows = expected ? expectedSheetRows(document, *expected) : std::vector<int>(document.entries.size(), 0);
    tender::Findings findings;
    checkX83Header(document, findings);
    checkX83Ordinals(document, sheetRows, findings);
    checkX83Items(document, sheetRows, findings);
    tender::Findings missing;
    if (expected) {
        checkX83AgainstRun(document, *expected, findings);
        // The items the document lacks have no line; they follow in the
        // order the run wrote them.
        const auto noLine = std::stable_partition(findings.begin(), findings.end(), [](const tender::Finding& f) { return f.fileLine > 0; });
        missing.assign(noLine, findings.end());
        findings.erase(noLine, findings.end());
    }
    std::stable_sort(findings.begin(), findings.end(), [](const tender::Finding& a, const tender::Finding& b) { return a.fileLine < b.fileLine; });
    findings.insert(findings.end(), missing.begin(), missing.end());
    return capPerRule(findings);
}

} // namespace

bool isX83Document(const QByteArray& bytes)
{
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < bytes.size() && bytes[at] == '<';
}

tender::Findings checkX83Bytes(const QByteArray& bytes, const std::vector<ExpectedItem>* expected)
{
    if ((bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes).trimmed().isEmpty()) {
        tender::Finding empty;
        empty.severity = tender::Severity::Error;
        empty.text = QStringLiteral("Die Datei ist leer");
        empty.rule = QLatin1String(rule::kEmptyFile);
        return {empty};
    }
    const auto read = readX83Document(bytes);
    if (const tender::Finding* broken = std::get_if<tender::Finding>(&read))
        return {*broken};
    return checkDocument(std::get<X83Document>(read), expected);
}

tender::Findings checkX83File(const QString& path, const std::vector<ExpectedItem>* expected)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() > kX83MostBytes)
        return {x83TooLarge(info.size())};
    return checkX83Bytes(requestFileBytes(path), expected);
}

} // namespace check
