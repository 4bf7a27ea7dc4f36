/*
 * Checks a request or an offer and returns its findings. requestFileBytes loads the file within a
 * size limit. checkRequestBytes sends an XML document to the X83 check; otherwise it splits the
 * bytes into lines and runs the rule families in a fixed order, all into one list. That list is
 * sorted by line and column, capPerRule keeps the first findings of each rule and puts one count
 * finding in place of the rest, and a final sort by line files the count findings under their
 * lines. hasError tells a caller whether any finding is an error.
 */
#include "check/RequestCheck.h"

#include "check/CurrencyRules.h"
#include "check/GroupRules.h"
#include "check/HeaderRules.h"
#include "check/LineRules.h"
#include "check/NumberingRules.h"
#include "check/OfferRules.h"
#include "check/OrderRules.h"
#include "check/OzRules.h"
#include "check/PositionRules.h"
#include "check/RecordFile.h"
#include "check/TextRules.h"
#include "check/TrailerRules.h"
#include "check/X83Check.h"
#include "platform/Errors.h"
#include "platform/FileWriting.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace check {
namespace {

// Sends each record to the field rules of its type; a type with no case here gets no field check.
// The number of records 21 is counted first because checkRecord99 takes it.
void checkFields(const RecordFile& file, int phase, tender::Findings& findings)
{
    const auto records = file.records();
    const auto positionRecords =
        static_cast<int>(std::count_if(records.begin(), records.end(), [](const RecordLine* l) { return l->type() == "21"; }));
    for (const RecordLine* line : records) {
        const QByteArray type = line->type();
        if (type == "00")
            checkRecord00(*line, phase, findings);
        else if (type == "01")
            checkRecord01(*line, findings);
        else if (type == "02" || type == "03")
            checkRecord02Or03(*line, findings);
        else if (type == "08")
            checkRecord08(*line, findings);
        else if (type == "11")
            checkRecord11(*line, findings);
        else if (type == "12")
            checkRecord12(*line, findings);
        else if (type == "31")
            checkRecord31(*line, findings);
        else if (type == "21")
            checkRecord21(*line, findings);
        else if (type == "20")
            checkRecord20(*line, findings);
        else if (type == "25")
            checkRecord25(*line, findings);
        else if (type == "26")
            checkRecord26(*line, findings);
        else if (type == "99")
            checkRecord99(*line, positionRecords, findings);
    }
}

} // namespace

// After the loop, counts holds each rule's total, and the finding at count kMostPerRule + 1
// carries the count finding. For example, 25 findings of one rule with leftOut 3 give 20 kept
// findings and one saying 8 more, at the line of the 21st. A rule with no more than kMostPerRule
// findings here gets no count finding, whatever leftOut holds for it.
tender::Findings capPerRule(const tender::Findings& findings, const QHash<QString, int>& leftOut)
{
    tender::Findings kept;
    QHash<QString, int> counts;
    QHash<QString, tender::Finding> firstLeftOut;
    for (const tender::Finding& finding : findings) {
        const int count = ++counts[finding.rule];
        if (count <= kMostPerRule)
            kept.push_back(finding);
        else if (count == kMostPerRule + 1)
            firstLeftOut.insert(finding.rule, finding);
    }
    // The count findings are appended after every kept one, in the hash's unspecified order, so
    // the caller has to sort again.
    for (auto it = firstLeftOut.begin(); it != firstLeftOut.end(); ++it) {
        tender::Finding more = it.value();
        more.text = QStringLiteral("Ab hier %1 weitere Stellen wie oben (%2)")
                        .arg(counts.value(it.key()) + leftOut.value(it.key()) - kMostPerRule)
                        .arg(it.key());
        more.fromColumn = more.toColumn = 0;
        kept.push_back(more);
    }
    return kept;
}

tender::Findings checkRequestBytes(const QByteArray& bytes, int phase, const RequestItems* request)
{
    if (isX83Document(bytes))
        return checkX83Bytes(bytes, nullptr, phase, request);
    const RecordFile file = splitLines(bytes);
    tender::Findings findings;
    checkLines(file, findings);
    checkRecordNumbers(file, findings);
    checkRecordOrder(file, findings, phase);
    checkFields(file, phase, findings);
    checkOrdinalNumbers(file, findings);
    // Price sums are checked only as phase 84, and request is passed on as given, null included.
    if (phase == 84)
        checkOfferPrices(file, request, findings);
    // In the order of the lines; within a line, columns from left to right
    // and findings about the whole line first.
    std::stable_sort(findings.begin(), findings.end(), [](const tender::Finding& a, const tender::Finding& b) {
        // Sorting before capping decides which findings stay: the first kMostPerRule of each rule
        // in line order. The stable sort keeps findings of the same line and column in the order
        // the rules pushed them.
        return std::tie(a.fileLine, a.fromColumn) < std::tie(b.fileLine, b.fromColumn);
    });
    tender::Findings result = capPerRule(findings);
    // This sort is by line alone, so each count finding moves to its line, after the findings kept
    // there, without reordering the rest.
    std::stable_sort(result.begin(), result.end(),
                     [](const tender::Finding& a, const tender::Finding& b) { return a.fileLine < b.fileLine; });
    return result;
}

QByteArray requestFileBytes(const QString& path)
{
    const auto refused = [&path](const QString& reason) {
        return platform::EInOutError(QStringLiteral("%1 kann nicht gelesen werden: %2").arg(path, reason));
    };
    const QFileInfo info(path);
    if (!info.exists())
        throw refused(QStringLiteral("Die Datei existiert nicht."));
    if (info.isDir())
        throw refused(QStringLiteral("Der Name bezeichnet einen Ordner, keine Datei."));
    // Opened without waiting (a pipe without a writer would block for
    // ever), then asked what it is: only a regular file is read, and of it
    // no more than the check reads.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw refused(platform::systemReason(errno));
    QFile file;
    // Once open succeeds, the QFile owns the descriptor and closes it, also when a throw below
    // leaves this function; before that, the descriptor is closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw refused(file.errorString());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw refused(platform::systemReason(errno));
    if (!S_ISREG(st.st_mode))
        throw refused(QStringLiteral("Der Name bezeichnet keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder einen Socket."));
    // The size from fstat refuses a large file before any byte is read; the loop below still
    // guards against a file that grows.
    if (st.st_size > kRequestMostBytes)
        throw refused(QStringLiteral("Die Datei ist mit %1 Bytes größer als die %2 Bytes, die die Prüfung liest.")
                          .arg(qint64(st.st_size))
                          .arg(kRequestMostBytes));
    // In pieces, so that a file that grows while it is read stops at the limit.
    QByteArray bytes;
    // The loop reads pieces of 1 << 20 bytes while it holds no more than the limit, so it stops at
    // most one piece past it, and the test after the loop refuses that. An empty piece with no
    // error means the end of the file.
    while (bytes.size() <= kRequestMostBytes) {
        const QByteArray piece = file.read(1 << 20);
        if (file.error() != QFileDevice::NoError)
            throw refused(file.errorString());
        if (piece.isEmpty())
            break;
        bytes.append(piece);
    }
    if (bytes.size() > kRequestMostBytes)
        throw refused(QStringLiteral("Die Datei ist größer als die %1 Bytes, die die Prüfung liest.").arg(kRequestMostBytes));
    return bytes;
}

tender::Findings checkRequestFile(const QString& path)
{
    // Checks the file as phase 83 with no request items, the defaults of checkRequestBytes.
    return checkRequestBytes(requestFileBytes(path));
}

bool hasError(const tender::Findings& findings)
{
    // An empty list holds no error.
    return std::any_of(findings.begin(), findings.end(), [](const tender::Finding& f) { return f.severity == tender::Severity::Error; });
}

} // namespace check
