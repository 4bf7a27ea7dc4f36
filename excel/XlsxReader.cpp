#include "excel/XlsxReader.h"

#include "excel/LoadFailure.h"
#include "excel/OoxmlPackage.h"
#include "excel/XlsxSheetReader.h"
#include "excel/XlsxStyles.h"
#include "excel/ZipArchive.h"

#include <QXmlStreamReader>

namespace excel {
namespace {

constexpr qint64 kMaxWorkbookBytes = 64 << 20;
// Bounds that keep a hostile file from taking all memory, far above any
// real bill of quantities: about 16 bytes a cell, 24 bytes and the text a
// shared string. A run holds every cell several times over (the store,
// the exported sheet, the rows loaded from it: about 80 bytes a cell at its
// peak), so the cells are bounded by what a run can hold, not the store;
// a small package that expands to more is too large to open.
constexpr qint64 kMaxSharedStringsBytes = qint64(256) << 20;
constexpr qint64 kMaxCells = 4'000'000;
constexpr qsizetype kMaxSharedStrings = 16'000'000;
constexpr std::size_t kMaxSheets = 4096;

struct SheetEntry {
    QString name;
    QString relationshipId;
};

struct WorkbookPart {
    std::vector<SheetEntry> sheets;
    bool date1904 = false;
    int activeTab = 0;
};

bool isTrue(QStringView value)
{
    return value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0;
}

WorkbookPart readWorkbookPart(const ZipArchive& zip, const QString& part)
{
    WorkbookPart wb;
    bool sawView = false;
    auto device = zip.open(part, kMaxWorkbookBytes);
    QXmlStreamReader reader(device.get());
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        const QXmlStreamAttributes a = reader.attributes();
        if (name == u"workbookPr") {
            wb.date1904 = isTrue(a.value(QLatin1String("date1904")));
        } else if (name == u"workbookView" && !sawView) {
            sawView = true; // the first window's active sheet is the saved one
            const QStringView tab = a.value(QLatin1String("activeTab"));
            if (!tab.isEmpty())
                wb.activeTab = tab.toInt();
        } else if (name == u"sheet") {
            wb.sheets.push_back({a.value(QLatin1String("name")).toString(), namespacedAttribute(a, u"id").toString()});
        }
    }
    checkXml(reader, *device, part);
    return wb;
}

QList<QString> readSharedStrings(const ZipArchive& zip, const QString& part)
{
    QList<QString> strings;
    auto device = zip.open(part, kMaxSharedStringsBytes);
    XmlScanner scanner(*device, part);
    for (auto token = scanner.next(); token != XmlScanner::Token::EndOfDocument; token = scanner.next()) {
        if (token != XmlScanner::Token::StartElement || scanner.name() != "si")
            continue;
        if (strings.size() >= kMaxSharedStrings)
            throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Sie enthält zu viele Texte."));
        strings.append(readStringItem(scanner));
    }
    return strings;
}

const Relationship* sheetRelationship(const std::vector<Relationship>& rels, const SheetEntry& entry)
{
    for (const Relationship& r : rels)
        if (r.id == entry.relationshipId)
            return &r;
    return nullptr;
}

// The program reads the active sheet; one without cells cannot be it, and
// reading it as an empty sheet would hide why nothing is found there.
void checkActiveSheet(const SheetEntry& entry, const Relationship& rel)
{
    if (hasType(rel, u"worksheet"))
        return;
    if (hasType(rel, u"chartsheet"))
        throw LoadFailure(LoadFailure::Reason::ActiveChart, entry.name);
    throw LoadFailure(LoadFailure::Reason::ActiveNotTable, entry.name);
}

QString findWorkbookPart(const ZipArchive& zip)
{
    const std::vector<Relationship> packageRels = readRelationships(zip, QString());
    if (const Relationship* r = findRelationship(packageRels, u"officeDocument"))
        return r->part;
    const QString fallback = QStringLiteral("xl/workbook.xml");
    if (zip.contains(fallback))
        return fallback;
    throw LoadFailure(LoadFailure::Reason::NotWorkbook);
}

} // namespace

LoadedWorkbook readXlsx(const QString& path)
{
    const ZipArchive zip(path);
    // Encrypted Office files are compound files, not zips; a zip whose
    // entries carry a password fails when a part is opened.
    const QString workbookPart = findWorkbookPart(zip);
    if (!zip.contains(workbookPart))
        throw damaged(QStringLiteral("Der Teil \"%1\" fehlt.").arg(workbookPart));
    const std::vector<Relationship> rels = readRelationships(zip, workbookPart);
    const WorkbookPart wb = readWorkbookPart(zip, workbookPart);
    if (wb.sheets.empty())
        throw damaged(QStringLiteral("Sie enthält kein Tabellenblatt."));
    if (wb.sheets.size() > kMaxSheets)
        throw LoadFailure(LoadFailure::Reason::TooLarge, QStringLiteral("Sie enthält zu viele Blätter."));

    QList<QString> sharedStrings;
    if (const Relationship* r = findRelationship(rels, u"sharedStrings"); r && zip.contains(r->part))
        sharedStrings = readSharedStrings(zip, r->part);
    std::vector<NumberFormatKind> formats;
    if (const Relationship* r = findRelationship(rels, u"styles"); r && zip.contains(r->part))
        formats = readCellFormats(zip, r->part);

    std::vector<const Relationship*> sheetRels;
    for (const SheetEntry& entry : wb.sheets) {
        sheetRels.push_back(sheetRelationship(rels, entry));
        if (!sheetRels.back())
            throw damaged(QStringLiteral("Zum Blatt \"%1\" gibt es keinen Teil.").arg(entry.name));
    }
    const int count = int(wb.sheets.size());
    LoadedWorkbook result;
    result.activeSheet = wb.activeTab >= 0 && wb.activeTab < count ? wb.activeTab : 0;
    checkActiveSheet(wb.sheets[std::size_t(result.activeSheet)], *sheetRels[std::size_t(result.activeSheet)]);

    qint64 budget = kMaxCells;
    const SheetContext context{sharedStrings, formats, wb.date1904, &budget};
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        LoadedSheet sheet{wb.sheets[i].name, {}};
        // Chart and dialog sheets hold no cells but keep their place in
        // the order of sheets, which the saved active sheet counts in.
        if (hasType(*sheetRels[i], u"worksheet"))
            sheet.cells = readWorksheet(zip, sheetRels[i]->part, sheet.name, context);
        else
            sheet.cells.setDate1904(wb.date1904);
        result.sheets.push_back(std::move(sheet));
    }
    return result;
}

} // namespace excel
