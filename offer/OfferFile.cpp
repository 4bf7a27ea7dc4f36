/*
 * Turns a built offer into file bytes and writes them only after those bytes pass a read-back.
 * makeOfferFile runs the steps in order: buildOffer checks the workbook, renderOffer makes either
 * D84 records or an X84 document, readBackDifferences parses the bytes with the GAEB reader and
 * compares them with the offer, and only then is the output replaced. Each reason to stop after
 * building is added to the offer's findings as an error, and written stays false. findingLine
 * gives the one-line form of a finding.
 */
#include "offer/OfferFile.h"

#include "d83/OfferRecords.h"
#include "gaeb/GaebFile.h"
#include "platform/Errors.h"
#include "platform/FileWriting.h"
#include "x83/OfferWriter.h"

#include <QFileInfo>

namespace offer {

using tender::Decimal;

// An explicit format always wins; otherwise a GAEB 90 request gives D84 and every other request
// format gives X84.
OfferFormat resolvedFormat(const RequestFile& request, const OfferFileOptions& options)
{
    if (options.format != OfferFormat::FromRequest)
        return options.format;
    return request.format == RequestFormat::Gaeb90 ? OfferFormat::D84 : OfferFormat::X84;
}

// Order of precedence: the option, then the version of a GAEB XML request, else "3.3"; for
// example, a GAEB 90 request without the option gets "3.3".
QString resolvedVersion(const RequestFile& request, const OfferFileOptions& options)
{
    if (!options.version.isEmpty())
        return options.version;
    if (request.format == RequestFormat::GaebXml && !request.version.isEmpty())
        return request.version;
    return QStringLiteral("3.3");
}

QString extensionOf(OfferFormat format)
{
    return format == OfferFormat::D84 ? QStringLiteral(".d84") : QStringLiteral(".x84");
}

QByteArray renderOffer(const RequestFile& request, const Offer& offer, const OfferFileOptions& options)
{
    // The D84 records take only the not-offered and bidder-quantity marks; a field overflow is
    // rethrown as EConvertError, so makeOfferFile catches one type for both paths.
    if (resolvedFormat(request, options) == OfferFormat::D84) {
        d83::OfferRecordMarks marks;
        marks.notOffered = offer.notOffered;
        marks.quantityFromBidder = offer.quantityFromBidder;
        try {
            return d83::writeOfferRecords(offer.tender, marks);
        } catch (const d83::FieldOverflow& overflow) {
            throw platform::EConvertError(overflow.text());
        }
    }
    // The X84 document also carries the request's BoQ, category and item IDs, the resolved
    // version, the file date and time, and the unit price places.
    x83::OfferMarks marks;
    marks.version = resolvedVersion(request, options);
    marks.date = options.date;
    marks.time = options.time;
    marks.boqId = offer.boqId;
    marks.categoryIds = offer.categoryIds;
    marks.itemIds = offer.itemIds;
    marks.notOffered = offer.notOffered;
    marks.unitPricePlaces = offer.unitPricePlaces;
    return x83::writeOfferDocument(offer.tender, marks);
}

namespace {

// Amounts are shown with two places and a decimal comma; an absent value reads "keiner".
QString shown(const std::optional<Decimal>& value)
{
    return value ? value->toString(2, QLatin1Char(',')) : QStringLiteral("keiner");
}

} // namespace

QStringList readBackDifferences(const QByteArray& bytes, const Offer& offer, const QString& fileName)
{
    QStringList differences;
    gaeb::ReadResult read;
    try {
        // Bytes that cannot be read give one difference line, and nothing else is compared.
        read = gaeb::readBytes(bytes, fileName);
    } catch (const platform::Error& e) {
        return {QStringLiteral("Das geschriebene Angebot ist nicht lesbar: %1").arg(e.text())};
    }
    std::vector<const tender::Item*> back;
    tender::forEachItem(read.tender.boq,
                        [&](const tender::Item& item, const std::vector<const tender::Level*>&) { back.push_back(&item); });
    std::vector<const tender::Item*> expected;
    tender::forEachItem(offer.tender.boq,
                        [&](const tender::Item& item, const std::vector<const tender::Level*>&) { expected.push_back(&item); });
    // Items are paired by index in forEachItem order, so a different count ends the comparison
    // before any pairing.
    if (back.size() != expected.size())
        return {QStringLiteral("Das geschriebene Angebot hat %1 Positionen statt %2.").arg(back.size()).arg(expected.size())};
    for (size_t i = 0; i < back.size(); ++i) {
        const tender::Item& a = *expected[i];
        const tender::Item& b = *back[i];
        // The optionals are compared, so a price present on one side and missing on the other also
        // counts as a difference.
        if (a.unitPrice != b.unitPrice || a.total != b.total)
            differences << QStringLiteral("Position %1: Einheitspreis %2 und Gesamtbetrag %3 gelesen, %4 und %5 berechnet.")
                               .arg(a.ordinal, shown(b.unitPrice), shown(b.total), shown(a.unitPrice), shown(a.total));
    }
    const tender::OfferTotals& want = offer.tender.offer;
    const tender::OfferTotals& got = read.tender.offer;
    // Of the bill's sums, only net and gross are compared.
    if (want.net != got.net)
        differences << QStringLiteral("Summe netto: %1 gelesen, %2 berechnet.").arg(shown(got.net), shown(want.net));
    if (want.gross != got.gross)
        differences << QStringLiteral("Summe brutto: %1 gelesen, %2 berechnet.").arg(shown(got.gross), shown(want.gross));
    return differences;
}

MadeOffer makeOfferFile(const RequestFile& request, const FilledWorkbook& workbook, const QString& output, const OfferOptions& options,
                        const OfferFileOptions& fileOptions)
{
    MadeOffer made;
    made.offer = buildOffer(request, workbook, options);
    // Build errors return at once: nothing is rendered and written stays false.
    if (hasError(made.offer.findings))
        return made;
    // Each later failure becomes an error finding with text only.
    const auto fatal = [&](const QString& text) {
        tender::Finding finding;
        finding.severity = tender::Severity::Error;
        finding.text = text;
        made.offer.findings.push_back(finding);
    };
    QByteArray bytes;
    try {
        bytes = renderOffer(request, made.offer, fileOptions);
    } catch (const platform::EConvertError& e) {
        fatal(e.text());
        return made;
    }
    // The reader gets the output's file name; an empty name falls back to "angebot".
    const QString name = QFileInfo(output).fileName();
    const QStringList differences = readBackDifferences(bytes, made.offer, name.isEmpty() ? QStringLiteral("angebot") : name);
    if (!differences.isEmpty()) {
        for (const QString& difference : differences)
            fatal(QStringLiteral("Gelesen weicht das Angebot von der Arbeitsmappe ab: %1").arg(difference));
        return made;
    }
    // This line is reached only with no differences; it is not in a try block, so a write failure
    // goes to the caller.
    platform::replaceFileContent(output, bytes);
    made.written = true;
    return made;
}

QString findingLine(const QString& workbookName, const tender::Finding& finding)
{
    const QString kind = finding.severity == tender::Severity::Error ? QStringLiteral("Fehler") : QStringLiteral("Warnung");
    // The row appears only when it is positive, e.g. "Mappe.xlsx, Zeile 12: Fehler: text";
    // otherwise it is "Mappe.xlsx: Fehler: text".
    if (finding.sheetRow > 0)
        return QStringLiteral("%1, Zeile %2: %3: %4").arg(workbookName).arg(finding.sheetRow).arg(kind, finding.text);
    return QStringLiteral("%1: %2: %3").arg(workbookName, kind, finding.text);
}

} // namespace offer
