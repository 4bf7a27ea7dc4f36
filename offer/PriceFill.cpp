/*
 * Enters an offer file's unit prices and totals into a copy of a workbook in its own layout,
 * changing only the cells written. The offer is read and the bill sheet found. Then the raw
 * package, the workbook part and that sheet's XML are read, and scanSheet records where each
 * cell's element stands in the XML text. Sheet items are matched to offer items by ordinal number,
 * and each cell to write becomes a text edit. The edits are applied back to front, calcPr is set
 * to recompute on load, and libzip swaps the changed parts into the package. Any Error finding
 * stops before anything is written.
 */
#include "offer/PriceFill.h"

#include "excel/LoadFailure.h"
#include "excel/OoxmlPackage.h"
#include "excel/WorkbookLoader.h"
#include "excel/ZipArchive.h"
#include "gaeb/GaebFile.h"
#include "offer/RequestFile.h"
#include "platform/Errors.h"
#include "platform/FileWriting.h"
#include "sheet/ColumnLetters.h"
#include "tender/Money.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace offer {
namespace {

using tender::Decimal;
using tender::Severity;

// The most a sheet part may inflate to.
constexpr qint64 kMaxPartBytes = qint64(1) << 31;

QString quoted(const QString& name)
{
    return QStringLiteral("„%1“").arg(name);
}

tender::Finding finding(Severity severity, int row, const QString& text)
{
    tender::Finding f;
    f.severity = severity;
    f.sheetRow = row;
    f.text = text;
    return f;
}

// "F12" of row 12, column 6 and back.
QString cellName(int row, int column)
{
    return sheet::columnLetters(column) + QString::number(row);
}

// Leading letters give the column and the rest the row, so "F12" gives row 12, column 6; false
// unless both come out above zero, as for "12" or "F0".
bool splitCellName(QStringView name, int& row, int& column)
{
    qsizetype i = 0;
    while (i < name.size() && name[i].isLetter())
        ++i;
    column = sheet::columnFromLetters(name.left(i).toString());
    bool ok = false;
    row = name.mid(i).toInt(&ok);
    return column > 0 && ok && row > 0;
}

// The workbook part of the package.
QString workbookPartOf(const excel::ZipArchive& zip)
{
    // Falls back to xl/workbook.xml when the package relationships name no officeDocument part.
    const std::vector<excel::Relationship> packageRels = excel::readRelationships(zip, QString());
    const excel::Relationship* office = excel::findRelationship(packageRels, u"officeDocument");
    return office ? office->part : QStringLiteral("xl/workbook.xml");
}

// The part of the workbook's sheet number `index` (in workbook order).
QString sheetPart(const excel::ZipArchive& zip, const QString& workbookPart, int index)
{
    // Counts the sheet elements as the workbook part lists them, hidden ones included, and looks
    // up the matching one's relationship id; empty when the index is past the last sheet or the id
    // has no relationship.
    const std::vector<excel::Relationship> rels = excel::readRelationships(zip, workbookPart);
    const QByteArray bytes = zip.read(workbookPart, kMaxPartBytes);
    QXmlStreamReader xml(bytes);
    int seen = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"sheet")
            continue;
        if (seen++ != index)
            continue;
        const QStringView id = excel::namespacedAttribute(xml.attributes(), u"id");
        for (const excel::Relationship& rel : rels) {
            if (rel.id == id)
                return rel.part;
        }
        break;
    }
    return {};
}

// One cell of the sheet XML: where its element stands in the text.
struct CellSpan {
    // Offset of the '<' of the cell's start tag.
    qsizetype begin = 0;
    // Offset just past the cell's end tag, or past "/>" for an empty element.
    qsizetype end = 0;
    QString qualifiedName; // "c" or "x:c"
    QString style;         // the s attribute, empty where none
    // Set when an f element appears anywhere inside the cell.
    bool formula = false;
};

struct RowSpan {
    // Where a cell not yet in the row goes last: before the row's end tag;
    // -1 for a row written as an empty element.
    qsizetype endTag = -1;
    QString cellName; // the qualified name the row's cells use
    // Keyed by column number, so upper_bound finds the next cell to the right.
    std::map<int, CellSpan> cells;
};

// The cells of the sheet XML by row and column, with their places.
std::map<int, RowSpan> scanSheet(const QString& text, const QString& part)
{
    std::map<int, RowSpan> rows;
    // Built from a QString, the reader's character offsets are indices into `text`, which is what
    // lets the edits splice the same string later.
    QXmlStreamReader xml(text);
    qsizetype tokenBegin = 0;
    RowSpan* row = nullptr;
    CellSpan* cell = nullptr;
    int rowNumber = 0;
    int column = 0;
    bool inData = false;
    while (!xml.atEnd()) {
        // Taken before readNext, so a start element's offset is its '<' and an end token's offset
        // is the '<' of its end tag.
        tokenBegin = xml.characterOffset();
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (name == u"sheetData") {
                inData = true;
            } else if (inData && name == u"row") {
                bool ok = false;
                const int number = xml.attributes().value(QStringLiteral("r")).toInt(&ok);
                // A row without a usable r attribute takes the number after the previous row; the
                // first such row gets 1.
                rowNumber = ok ? number : rowNumber + 1;
                // A repeated row number lands in the same span, its cells merged with the earlier
                // ones.
                row = &rows[rowNumber];
                column = 0;
            } else if (row && name == u"c") {
                int r = 0;
                int c = 0;
                const QStringView ref = xml.attributes().value(QStringLiteral("r"));
                // A cell without a readable r takes the column after the previous cell in the row;
                // the first gets 1.
                column = !ref.isEmpty() && splitCellName(ref, r, c) ? c : column + 1;
                cell = &row->cells[column];
                cell->begin = tokenBegin;
                cell->qualifiedName = xml.qualifiedName().toString();
                cell->style = xml.attributes().value(QStringLiteral("s")).toString();
                // Inserted cells reuse the prefix the row's cells carry, such as "x:c".
                row->cellName = cell->qualifiedName;
            } else if (cell && name == u"f") {
                cell->formula = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xml.name();
            if (cell && name == u"c") {
                cell->end = xml.characterOffset();
                cell = nullptr;
            } else if (row && name == u"row") {
                // An empty element ends where it begins.
                row->endTag = xml.characterOffset() == tokenBegin ? -1 : tokenBegin;
                row = nullptr;
            } else if (name == u"sheetData") {
                inData = false;
            }
        }
    }
    // Premature ends count as errors too, so a truncated part is refused rather than half scanned.
    if (xml.hasError())
        throw platform::EConvertError(
            QStringLiteral("Der Teil „%1“ der Arbeitsmappe ist kein wohlgeformtes XML (%2).").arg(part, xml.errorString()));
    return rows;
}

// The workbook part asking the spreadsheet program to compute every
// formula when it opens the copy, so that totals and sums over the prices
// written show their values and not those saved before; `text` itself
// where it asks that already. Only the calcPr element changes.
QString calculatedOnLoad(const QString& text)
{
    // Depth 1 is the root element; calcPr is looked for only among its children.
    QXmlStreamReader xml(text);
    int depth = 0;
    qsizetype after = -1; // where a missing calcPr goes
    QString prefix;
    while (!xml.atEnd()) {
        const qsizetype begin = xml.characterOffset();
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                const QString qualified = xml.qualifiedName().toString();
                const qsizetype colon = qualified.indexOf(QLatin1Char(':'));
                // The root's prefix, such as "x:" from "x:workbook", is reused for an inserted
                // calcPr.
                prefix = colon < 0 ? QString() : qualified.left(colon + 1);
            } else if (depth == 2 && xml.name() == u"calcPr") {
                const QStringView value = xml.attributes().value(QStringLiteral("fullCalcOnLoad"));
                if (value == u"1" || value == u"true")
                    return text;
                // For example `<calcPr calcId="1"/>` becomes `<calcPr calcId="1"
                // fullCalcOnLoad="1"/>`; an existing fullCalcOnLoad of another value is removed
                // first so the attribute never appears twice.
                QString tag = text.mid(begin, xml.characterOffset() - begin);
                static const QRegularExpression existing(QStringLiteral("\\sfullCalcOnLoad\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
                tag.remove(existing);
                const qsizetype close = tag.endsWith(QLatin1String("/>")) ? tag.size() - 2 : tag.size() - 1;
                tag.insert(close, QStringLiteral(" fullCalcOnLoad=\"1\""));
                return text.left(begin) + tag + text.mid(xml.characterOffset());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 2) {
                const QStringView name = xml.name();
                // calcPr follows these elements in the workbook schema's element order, so a new
                // one goes after the last of them found.
                if (name == u"sheets" || name == u"functionGroups" || name == u"externalReferences" || name == u"definedNames")
                    after = xml.characterOffset();
            }
            --depth;
        }
    }
    // On an XML error, or with none of those elements, the text stays as it was and the workbook
    // is not marked.
    if (xml.hasError() || after < 0)
        return text;
    return text.left(after) + QStringLiteral("<%1calcPr fullCalcOnLoad=\"1\"/>").arg(prefix) + text.mid(after);
}

struct Edit {
    qsizetype begin = 0;
    qsizetype end = 0; // begin == end: an insertion
    QString text;
    size_t order = 0; // edits at one place keep the order they were made in
};

// Gives, for example, `<c r="F12" s="3"><v>12.5</v></c>`: no t attribute, so a number. The old
// content, a formula or a shared-string type included, is dropped and only the style kept; a
// prefixed name such as "x:c" also prefixes v.
QString numberCell(const QString& qualifiedName, const QString& ref, const QString& style, const QString& value)
{
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    const QString v = colon < 0 ? QStringLiteral("v") : qualifiedName.left(colon + 1) + QStringLiteral("v");
    const QString s = style.isEmpty() ? QString() : QStringLiteral(" s=\"%1\"").arg(style.toHtmlEscaped());
    return QStringLiteral("<%1 r=\"%2\"%3><%4>%5</%4></%1>").arg(qualifiedName, ref, s, v, value);
}

// The package with each of `parts` replaced by its content, every other
// entry copied as it is.
QByteArray replacedParts(const QByteArray& package, const std::map<QString, QByteArray>& parts, const QString& fileName)
{
    const auto fail = [&](const char* what) {
        return platform::EConvertError(QStringLiteral("Die Kopie der Arbeitsmappe %1 kann nicht zusammengestellt werden (%2).")
                                           .arg(quoted(fileName), QString::fromUtf8(what)));
    };
    zip_error_t error;
    zip_error_init(&error);
    // The buffer source owns its data: once the archive is written into
    // it, libzip frees the buffers it started from.
    void* data = std::malloc(size_t(std::max<qsizetype>(package.size(), 1)));
    if (!data)
        throw fail("kein Speicher");
    std::memcpy(data, package.constData(), size_t(package.size()));
    // Freeing flag 1: from here the source owns `data`.
    zip_source_t* source = zip_source_buffer_create(data, zip_uint64_t(package.size()), 1, &error);
    if (!source) {
        // The source was not created, so `data` is still ours to free.
        std::free(data);
        throw fail(zip_error_strerror(&error));
    }
    zip_t* archive = zip_open_from_source(source, 0, &error);
    if (!archive) {
        // A failed open leaves the source with the caller, hence the free.
        zip_source_free(source);
        throw fail(zip_error_strerror(&error));
    }
    // An extra reference keeps the source alive after zip_close, so the archive written into it
    // can be read back below.
    zip_source_keep(source);
    for (const auto& [part, content] : parts) {
        const QByteArray name = part.toUtf8();
        // The part name is found ignoring case; a part missing from the package fails the whole
        // copy, since parts are only replaced, never added.
        const zip_int64_t index = zip_name_locate(archive, name.constData(), ZIP_FL_NOCASE);
        // Freeing flag 0: libzip reads `content` in place, which the caller's map keeps alive
        // until zip_close below.
        zip_source_t* replacement = index < 0 ? nullptr : zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        if (!replacement || zip_file_replace(archive, zip_uint64_t(index), replacement, ZIP_FL_ENC_UTF_8) < 0) {
            if (replacement)
                zip_source_free(replacement);
            // Drops the pending changes; the free that follows releases the reference kept above.
            zip_discard(archive);
            zip_source_free(source);
            throw fail("Teil nicht ersetzt");
        }
    }
    if (zip_close(archive) < 0) {
        // The message is copied before zip_discard frees the archive it lives in.
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(source);
        throw fail(why.toUtf8().constData());
    }
    QByteArray out;
    // After the close the source holds the new archive, read out in 64 KiB chunks.
    if (zip_source_open(source) < 0) {
        zip_source_free(source);
        throw fail("Ergebnis nicht lesbar");
    }
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(source, buffer, sizeof buffer);
        if (n < 0) {
            zip_source_close(source);
            zip_source_free(source);
            throw fail("Ergebnis nicht lesbar");
        }
        if (n == 0)
            break;
        out.append(buffer, qsizetype(n));
    }
    zip_source_close(source);
    zip_source_free(source);
    return out;
}

void collectItems(const tender::Level& level, std::vector<const tender::Item*>& items)
{
    // Depth first in each level's own order, so items come in bill order with nested levels in
    // place; entries of other types are passed over.
    for (const tender::Level::Entry& entry : level.order) {
        if (entry.type == tender::Level::EntryType::Item)
            items.push_back(&level.items[size_t(entry.index)]);
        else if (entry.type == tender::Level::EntryType::Level)
            collectItems(level.levels[size_t(entry.index)], items);
    }
}

QStringList partsOf(const tender::Item& item)
{
    // Falls back to splitting the ordinal text when the item stores no parts.
    return item.ordinalParts.isEmpty() ? sheet::splitOrdinal(ordinalOf(item)) : item.ordinalParts;
}

} // namespace

PriceFill fillPrices(const QString& offerPath, const QString& workbookPath, const QString& output, const SheetLayout& layout)
{
    PriceFill result;
    const QString offerName = QFileInfo(offerPath).fileName();
    const QString bookName = QFileInfo(workbookPath).fileName();
    const gaeb::ReadResult offer = gaeb::readFile(offerPath);
    std::vector<const tender::Item*> offered;
    collectItems(offer.tender.boq, offered);
    // A file without a single unit price is a request: an Error finding is returned before the
    // workbook is even opened.
    if (std::none_of(offered.begin(), offered.end(), [](const tender::Item* item) { return item->unitPrice.has_value(); })) {
        result.findings.push_back(
            finding(Severity::Error, 0,
                    QStringLiteral("Die Datei %1 (Phase %2) enthält keine Preise; sie ist eine Anfrage, kein Angebot. "
                                   "Es wird nichts eingetragen.")
                        .arg(quoted(offerName))
                        .arg(offer.tender.header.phase)));
        return result;
    }
    const QString suffix = QFileInfo(workbookPath).suffix().toLower();
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("xlsm"))
        throw platform::EConvertError(
            QStringLiteral("Preise werden nur in Arbeitsmappen .xlsx und .xlsm eingetragen, nicht in %1.").arg(quoted(bookName)));

    // A package with macros is no workbook under the other name: the
    // spreadsheet program refuses it.
    if (QFileInfo(output).suffix().toLower() != suffix)
        throw platform::EConvertError(
            QStringLiteral("Die Kopie %1 muss wie die Arbeitsmappe auf .%2 enden.").arg(quoted(QFileInfo(output).fileName()), suffix));

    const excel::LoadedWorkbook book = excel::loadWorkbook(workbookPath);
    const BillSheet bill = findBillSheet(book, layout, bookName, result.findings);
    // The total column may be 0, and then only unit prices are entered.
    const int priceColumn = bill.mapping.column(sheet::ColumnMeaning::UnitPrice);
    const int totalColumn = bill.mapping.column(sheet::ColumnMeaning::Total);

    QFile file(workbookPath);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EConvertError(
            QStringLiteral("Die Arbeitsmappe %1 kann nicht gelesen werden: %2").arg(quoted(bookName), file.errorString()));
    // The whole package is kept in memory; the copy is built from these bytes.
    const QByteArray package = file.readAll();
    file.close();

    QString part;
    QString xmlText;
    QString workbookPart;
    QString workbookText;
    try {
        const excel::ZipArchive zip(workbookPath);
        workbookPart = workbookPartOf(zip);
        workbookText = QString::fromUtf8(zip.read(workbookPart, kMaxPartBytes));
        part = sheetPart(zip, workbookPart, bill.sheet);
        if (part.isEmpty() || !zip.contains(part))
            throw platform::EConvertError(QStringLiteral("Zum Blatt %1 der Arbeitsmappe %2 gibt es keinen Teil.")
                                              .arg(quoted(book.sheets[size_t(bill.sheet)].name), quoted(bookName)));
        xmlText = QString::fromUtf8(zip.read(part, kMaxPartBytes));
    } catch (const excel::LoadFailure& failure) {
        // Zip read failures become conversion errors naming the workbook's path.
        throw platform::EConvertError(failure.message(workbookPath));
    }
    // Offsets in `rows` point into xmlText, which must not change until the sorted edits are
    // applied.
    const std::map<int, RowSpan> rows = scanSheet(xmlText, part);

    // The offer's items by the values of their ordinal numbers.
    QHash<QString, const tender::Item*> byKey;
    // On a repeated key the later item replaces the earlier one, which then is reported below as
    // missing from the workbook.
    for (const tender::Item* item : offered)
        byKey.insert(ordinalKey(partsOf(*item)), item);
    // Offer items matched to a sheet row, for the report of those left out.
    QHash<const tender::Item*, int> filledRow;

    std::vector<const tender::Item*> sheetItems;
    collectItems(bill.read.tender.boq, sheetItems);
    std::vector<Edit> edits;
    QStringList totalFormulas;
    // Replaces an existing cell whole; otherwise inserts before the next cell to the right, else
    // before </row>. For example, with A12, C12 and H12 present, F12 goes before H12. False when
    // the row is absent from the XML, or has no cell to the right and is an empty element.
    const auto place = [&](int row, int column, const QString& value) {
        const auto r = rows.find(row);
        if (r == rows.end())
            return false;
        const RowSpan& span = r->second;
        const QString ref = cellName(row, column);
        if (const auto c = span.cells.find(column); c != span.cells.end()) {
            edits.push_back(
                {c->second.begin, c->second.end, numberCell(c->second.qualifiedName, ref, c->second.style, value), edits.size()});
            return true;
        }
        const QString name = span.cellName.isEmpty() ? QStringLiteral("c") : span.cellName;
        const auto after = span.cells.upper_bound(column);
        const qsizetype at = after != span.cells.end() ? after->second.begin : span.endTag;
        if (at < 0)
            return false;
        edits.push_back({at, at, numberCell(name, ref, QString(), value), edits.size()});
        return true;
    };
    const auto formulaAt = [&](int row, int column) {
        const auto r = rows.find(row);
        if (r == rows.end())
            return false;
        const auto c = r->second.cells.find(column);
        return c != r->second.cells.end() && c->second.formula;
    };

    for (const tender::Item* sheetItem : sheetItems) {
        const int row = sheetItem->origin.sheetRow;
        const QString ordinal = sheetItem->ordinal;
        const tender::Item* item = byKey.value(ordinalKey(sheetItem->ordinalParts), nullptr);
        // A key match alone is not enough; sameOrdinal has to confirm it as well.
        if (!item || !sheet::sameOrdinal(sheetItem->ordinalParts, partsOf(*item))) {
            result.findings.push_back(finding(
                Severity::Warning, row,
                QStringLiteral("Position %1 steht nicht im Angebot %2; ihre Zeile bleibt, wie sie war.").arg(ordinal, quoted(offerName))));
            continue;
        }
        // Recorded before the price checks, so a matched item without a price is not reported
        // again as missing.
        filledRow.insert(item, row);
        // The sheet's total formulas multiply its own quantity.
        if (sheetItem->quantity && item->quantity && *sheetItem->quantity != *item->quantity)
            result.findings.push_back(finding(
                Severity::Warning, row,
                QStringLiteral("Position %1: die Menge der Arbeitsmappe (%2) ist nicht die des Angebots (%3).")
                    .arg(ordinal, sheetItem->quantity->toShortString(QLatin1Char(',')), item->quantity->toShortString(QLatin1Char(',')))));
        if (!item->unitPrice) {
            result.findings.push_back(
                finding(Severity::Warning, row,
                        QStringLiteral("Position %1 hat im Angebot keinen Einheitspreis (nicht angeboten); ihre Zeile "
                                       "bleibt, wie sie war.")
                            .arg(ordinal)));
            continue;
        }
        // A '.' decimal separator for the cell value; the messages use ','.
        const QString price = item->unitPrice->toShortString(QLatin1Char('.'));
        if (formulaAt(row, priceColumn)) {
            result.findings.push_back(
                finding(Severity::Warning, row,
                        QStringLiteral("Position %1: Zelle %2 enthält eine Formel und wird nicht überschrieben; der "
                                       "Einheitspreis %3 ist nicht eingetragen.")
                            .arg(ordinal, cellName(row, priceColumn), item->unitPrice->toShortString(QLatin1Char(',')))));
        } else if (place(row, priceColumn, price)) {
            ++result.unitPrices;
        } else {
            result.findings.push_back(finding(
                Severity::Warning, row,
                QStringLiteral("Position %1: in Zelle %2 kann nichts eingetragen werden.").arg(ordinal, cellName(row, priceColumn))));
        }
        if (totalColumn == 0)
            continue;
        // Total formulas are left alone and gathered into one finding below.
        if (formulaAt(row, totalColumn)) {
            totalFormulas << cellName(row, totalColumn);
            continue;
        }
        std::optional<Decimal> total;
        try {
            // The offer's own total is used, else one counted by countedTotal; an overflow becomes
            // an Error finding, which later keeps the copy from being written.
            total = item->total ? item->total : tender::countedTotal(*item);
        } catch (const tender::MoneyOverflow& overflow) {
            result.findings.push_back(finding(Severity::Error, row, overflow.text()));
            continue;
        }
        // Without a total the cell stays as it is and no finding is made.
        if (total && place(row, totalColumn, total->toShortString(QLatin1Char('.'))))
            ++result.totals;
    }
    // Offer items no sheet row matched.
    for (const tender::Item* item : offered) {
        if (!filledRow.contains(item))
            result.findings.push_back(
                finding(Severity::Warning, 0,
                        QStringLiteral("Position %1 des Angebots steht nicht in der Arbeitsmappe; ihr Preis ist nicht "
                                       "eingetragen.")
                            .arg(ordinalOf(*item))));
    }
    if (!totalFormulas.isEmpty())
        result.findings.push_back(
            finding(Severity::Warning, 0,
                    QStringLiteral("Die Gesamtbeträge in %1 sind Formeln und bleiben, wie sie sind; das Tabellenprogramm rechnet sie aus.")
                        .arg(totalFormulas.size() == 1 ? QStringLiteral("Zelle ") + totalFormulas.front()
                                                       : QStringLiteral("den Zellen ") + totalFormulas.join(QStringLiteral(", ")))));
    // Any Error finding in the result, the sheet reading's included, returns before any edit is
    // applied or any file written.
    if (std::any_of(result.findings.begin(), result.findings.end(), [](const tender::Finding& f) { return f.severity == Severity::Error; }))
        return result;

    // Back to front, so that every place stays where the scan found it. At
    // one place the cell replaced goes first, then the cells inserted
    // before it, the last made first, so that they end up in column order.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        // For example, insertions F then G made at one offset with orders 3 and 4: G goes in
        // first, then F lands before it, giving F, G. A cell replaced at that offset goes in
        // before both, so they end up ahead of it.
        if (a.begin != b.begin)
            return a.begin > b.begin;
        if ((a.end > a.begin) != (b.end > b.begin))
            return a.end > a.begin;
        return a.order > b.order;
    });
    // Each replacement shifts only text at or after its own begin, and every edit still to come
    // lies before it.
    for (const Edit& edit : edits)
        xmlText.replace(edit.begin, edit.end - edit.begin, edit.text);
    std::map<QString, QByteArray> parts{{part, xmlText.toUtf8()}};
    // calcPr is only touched when some cell changed.
    if (!edits.empty()) {
        const QString calculated = calculatedOnLoad(workbookText);
        if (calculated != workbookText)
            parts[workbookPart] = calculated.toUtf8();
    }
    const QByteArray copy = replacedParts(package, parts, bookName);
    // The file is written only once the whole copy has been built in memory.
    platform::replaceFileContent(output, copy);
    result.written = true;
    // Stable by sheet row: findings of the whole workbook (row 0) come first, and those of one row
    // keep the order they were made in.
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const tender::Finding& a, const tender::Finding& b) { return a.sheetRow < b.sheetRow; });
    return result;
}

} // namespace offer
