/*
 * Reads a phase 83 request into a RequestFile in two passes over the same bytes. The GAEB readers
 * first build the tender. A second pass then recovers what the tender model drops: for GAEB DA
 * XML, scanXml collects the BoQ, category and item IDs, the QtyTBD marks and UPFracDig; for GAEB
 * 90, scanGaeb90 reads the bidder-quantity mark of each record 21. Both passes are paired with the
 * model's items purely by position in forEachItem order. ordinalKey and ordinalOf supply the
 * ordinal numbers by which items are matched.
 */
#include "offer/RequestFile.h"

#include "platform/Errors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace offer {
namespace {

// This is 256 MiB, that is 268,435,456 bytes; readRequest checks the file's size against it before
// reading anything into memory.
constexpr qint64 kMostRequestBytes = qint64(256) * 1024 * 1024;

QString quoted(const QString& name)
{
    // Wraps a name in German low-high quotation marks for the error texts.
    return QStringLiteral("„%1“").arg(name);
}

// Filled by scanXml; itemIds and quantityToBeDetermined grow together, with one entry per
// outermost Item.
struct XmlMarks {
    QString boqId;
    QStringList categoryIds;
    QStringList itemIds;
    std::vector<bool> quantityToBeDetermined;
    // Stays 0 when the first BoQ has no usable UPFracDig; readRequestBytes then falls back to 3.
    int unitPricePlaces = 0;
};

// The IDs, the QtyTBD marks and UPFracDig, which the tender model does not
// keep. The readers have read the file already, so a broken document is
// not expected here; whatever this pass cannot read leaves its marks out.
XmlMarks scanXml(const QByteArray& bytes)
{
    XmlMarks marks;
    QXmlStreamReader xml(bytes);
    int boqs = 0;
    // Depth of the Item being read, or -1 outside any; an Item nested inside another is therefore
    // not counted as an item of its own.
    int itemDepth = -1;
    int depth = 0;
    // Names of the open elements, so UPFracDig can be checked to sit directly inside BoQInfo.
    QStringList stack;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            ++depth;
            stack.append(name.toString());
            // Only the first BoQ gives the bill's ID; boqs climbs past 1 at any later BoQ, after
            // which no category, item or UPFracDig is recorded.
            if (name == QLatin1String("BoQ") && boqs++ == 0) {
                marks.boqId = xml.attributes().value(QLatin1String("ID")).toString();
            } else if (boqs == 1 && name == QLatin1String("BoQCtgy")) {
                marks.categoryIds.append(xml.attributes().value(QLatin1String("ID")).toString());
            } else if (boqs == 1 && name == QLatin1String("Item") && itemDepth < 0) {
                marks.itemIds.append(xml.attributes().value(QLatin1String("ID")).toString());
                marks.quantityToBeDetermined.push_back(false);
                itemDepth = depth;
            } else if (itemDepth > 0 && depth == itemDepth + 1 && name == QLatin1String("QtyTBD")) {
                // Only the text Yes, ignoring surrounding space, marks the quantity as the
                // bidder's; readElementText also swallows the end tag, so depth and stack are
                // wound back by hand below.
                marks.quantityToBeDetermined.back() = xml.readElementText().trimmed() == QLatin1String("Yes");
                --depth;
                stack.removeLast();
            } else if (boqs == 1 && name == QLatin1String("UPFracDig") && stack.size() >= 2 &&
                       stack[stack.size() - 2] == QLatin1String("BoQInfo")) {
                bool ok = false;
                const int places = xml.readElementText().trimmed().toInt(&ok);
                // Values that don't parse or lie outside 0 to 3 leave the mark untouched.
                if (ok && places >= 0 && places <= 3)
                    marks.unitPricePlaces = places;
                --depth;
                stack.removeLast();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Leaving the element that opened the current item ends it, so the next Item can be
            // counted again.
            if (depth == itemDepth)
                itemDepth = -1;
            --depth;
            if (!stack.isEmpty())
                stack.removeLast();
        }
    }
    return marks;
}

// GAEB 90: column 22 of each record 21 marks a quantity the bidder states.
std::vector<bool> scanGaeb90(const QByteArray& bytes)
{
    // Lines end at CR or LF; a CRLF pair yields an empty line in between, which never starts with
    // 21 and is passed over. A record 21 shorter than 22 characters counts as unmarked; any
    // non-blank character at index 21 marks it.
    std::vector<bool> marks;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        if (line.startsWith("21"))
            marks.push_back(line.size() >= 22 && line[21] != ' ');
        start = end + 1;
    }
    return marks;
}

} // namespace

QString RequestFile::formatText() const
{
    // Gives, for example, "GAEB DA XML 3.2" for version 3.2; GAEB 90 carries no version.
    return format == RequestFormat::Gaeb90 ? QStringLiteral("GAEB 90") : QStringLiteral("GAEB DA XML %1").arg(version);
}

QString ordinalOf(const tender::Item& item)
{
    // The written ordinal wins; only when it is blank are the parts joined, so {"01","0010"} gives
    // "01.0010".
    const QString ordinal = item.ordinal.trimmed();
    return ordinal.isEmpty() ? item.ordinalParts.join(QLatin1Char('.')) : ordinal;
}

// Traced: "01.0010" splits into "01" and "0010", which lose their leading zeros and give "1.10".
// "0" and "00" both keep one zero, because the loop stops before the last character. "a1" becomes
// "A1", and empty parts are dropped, so "1..2" gives "1.2".
QString ordinalKey(const QStringList& parts)
{
    QStringList values;
    for (QString part : parts) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        bool numeric = true;
        for (const QChar c : part)
            numeric = numeric && c.isDigit();
        if (numeric) {
            qsizetype zeros = 0;
            while (zeros < part.size() - 1 && part[zeros] == QLatin1Char('0'))
                ++zeros;
            part = part.mid(zeros);
        } else {
            part = part.toUpper();
        }
        values.append(part);
    }
    return values.join(QLatin1Char('.'));
}

QString ordinalKey(const QString& ordinal)
{
    return ordinalKey(ordinal.split(QLatin1Char('.')));
}

RequestFile readRequestBytes(const QByteArray& bytes, const QString& fileName)
{
    gaeb::ReadResult read = gaeb::readBytes(bytes, fileName);
    // Only a request is accepted; the phase is checked before anything else of the result is used.
    if (read.type.phase != 83)
        throw platform::EConvertError(QStringLiteral("%1 ist keine Anfrage (Phase 83), sondern %2; ein Angebot wird nur zu einer "
                                                     "Anfrage abgegeben.")
                                          .arg(quoted(fileName), gaeb::describe(read.type)));
    RequestFile request;
    request.fileName = fileName;
    // toHex yields the 32-byte digest as 64 lower-case hex characters.
    request.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    request.phase = read.type.phase;
    request.format = read.type.family == gaeb::Family::Gaeb90 ? RequestFormat::Gaeb90 : RequestFormat::GaebXml;
    request.version = read.type.version;
    request.tender = std::move(read.tender);
    request.readerFindings = std::move(read.findings);
    // The items point into request.tender, so they are collected only after the tender has been
    // moved in.
    tender::forEachItem(request.tender.boq, [&](const tender::Item& item, const std::vector<const tender::Level*>& path) {
        RequestItem entry;
        entry.item = &item;
        entry.path = path;
        request.items.push_back(std::move(entry));
    });
    if (request.items.empty())
        throw platform::EConvertError(QStringLiteral("%1 enthält keine Position; es gibt nichts anzubieten.").arg(quoted(fileName)));

    if (request.format == RequestFormat::GaebXml) {
        XmlMarks marks = scanXml(bytes);
        // The XML marks are assigned by position, so a count mismatch would pair IDs with the
        // wrong items; such a file is refused instead.
        if (marks.itemIds.size() != qsizetype(request.items.size()))
            throw platform::EConvertError(
                QStringLiteral("%1: %2 Positionen (Item) im Dokument, %3 gelesen; die Positionen lassen sich nicht zuordnen.")
                    .arg(quoted(fileName))
                    .arg(marks.itemIds.size())
                    .arg(request.items.size()));
        for (size_t i = 0; i < request.items.size(); ++i) {
            request.items[i].id = marks.itemIds[qsizetype(i)];
            request.items[i].quantityToBeDetermined = marks.quantityToBeDetermined[i];
        }
        request.boqId = marks.boqId;
        request.categoryIds = marks.categoryIds;
        // XML without usable places gets 3.
        request.unitPricePlaces = marks.unitPricePlaces > 0 ? marks.unitPricePlaces : 3;
    } else {
        const std::vector<bool> marks = scanGaeb90(bytes);
        // Stops at the shorter of the two lists; items beyond the records found stay unmarked.
        for (size_t i = 0; i < request.items.size() && i < marks.size(); ++i)
            request.items[i].quantityToBeDetermined = marks[i];
        // GAEB 90 always gets 2 places here; nothing is read from the file for it.
        request.unitPricePlaces = 2;
    }
    return request;
}

RequestFile readRequest(const QString& path)
{
    const QFileInfo info(path);
    QFile file(path);
    // A path that exists but is no regular file, such as a folder, is reported as keine Datei.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw platform::EInOutError(
            QStringLiteral("Die Anfrage %1 kann nicht gelesen werden: %2")
                .arg(quoted(path), info.exists() && !info.isFile() ? QStringLiteral("keine Datei") : file.errorString()));
    // Checked before readAll, so an oversized file is never loaded.
    if (file.size() > kMostRequestBytes)
        throw platform::EConvertError(QStringLiteral("Die Anfrage %1 ist größer als 256 MiB und wird nicht gelesen.").arg(quoted(path)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::EInOutError(QStringLiteral("Die Anfrage %1 kann nicht gelesen werden: %2").arg(quoted(path), file.errorString()));
    // The error texts and fileName carry only the file's name, while path keeps the full path.
    RequestFile request = readRequestBytes(bytes, info.fileName());
    request.path = path;
    return request;
}

} // namespace offer
