#include "excel/OdsReader.h"

#include "excel/LoadFailure.h"
#include "excel/OdsContent.h"
#include "excel/OdsStyles.h"
#include "excel/XmlScanner.h"
#include "excel/ZipArchive.h"

#include <algorithm>

namespace excel {
namespace {

constexpr qint64 kMaxContentBytes = qint64(1) << 30;
constexpr qint64 kMaxStylesBytes = 64 << 20;
constexpr qint64 kMaxSmallPartBytes = 16 << 20;
constexpr qint64 kMaxMimetypeBytes = 256;

const QString kContentPart = QStringLiteral("content.xml");
const QString kStylesPart = QStringLiteral("styles.xml");
const QString kSettingsPart = QStringLiteral("settings.xml");
const QString kManifestPart = QStringLiteral("META-INF/manifest.xml");
const QString kMimetypePart = QStringLiteral("mimetype");

bool isSpreadsheetType(const QByteArray& type)
{
    return type == "application/vnd.oasis.opendocument.spreadsheet" || type == "application/vnd.oasis.opendocument.spreadsheet-template";
}

void refuseOtherType(const QByteArray& type)
{
    if (!isSpreadsheetType(type))
        throw damaged(QStringLiteral("Sie ist keine OpenDocument-Tabelle, sondern vom Typ \"%1\".").arg(QString::fromUtf8(type.left(100))));
}

struct Manifest {
    bool encrypted = false;
    QByteArray rootType; // the media type of the package as a whole
};

Manifest readManifest(const ZipArchive& zip)
{
    Manifest manifest;
    if (!zip.contains(kManifestPart))
        return manifest;
    auto device = zip.open(kManifestPart, kMaxSmallPartBytes);
    XmlScanner scanner(*device, kManifestPart);
    for (auto token = scanner.next(); token != XmlScanner::Token::EndOfDocument; token = scanner.next()) {
        if (token != XmlScanner::Token::StartElement)
            continue;
        if (scanner.name() == "encryption-data")
            manifest.encrypted = true;
        else if (scanner.name() == "file-entry" && scanner.attribute("full-path") == "/")
            manifest.rootType = QByteArray(scanner.attribute("media-type").data(), qsizetype(scanner.attribute("media-type").size()));
    }
    return manifest;
}

// The package says what it holds in its first entry, "mimetype", and again
// in its manifest; a spreadsheet whose parts are encrypted is protected
// by a password.
void checkPackage(const ZipArchive& zip)
{
    const Manifest manifest = readManifest(zip);
    if (zip.contains(kMimetypePart))
        refuseOtherType(zip.read(kMimetypePart, kMaxMimetypeBytes).trimmed());
    else if (!manifest.rootType.isEmpty())
        refuseOtherType(manifest.rootType);
    if (manifest.encrypted)
        throw LoadFailure(LoadFailure::Reason::Encrypted);
}

// The name of the table that was active when the workbook was saved.
QString readActiveTable(const ZipArchive& zip)
{
    if (!zip.contains(kSettingsPart))
        return {};
    auto device = zip.open(kSettingsPart, kMaxSmallPartBytes);
    XmlScanner scanner(*device, kSettingsPart);
    for (auto token = scanner.next(); token != XmlScanner::Token::EndOfDocument; token = scanner.next()) {
        if (token == XmlScanner::Token::StartElement && scanner.name() == "config-item" && scanner.attribute("name") == "ActiveTable") {
            const std::string name = scanner.elementText();
            return QString::fromUtf8(name.data(), qsizetype(name.size()));
        }
    }
    return {};
}

// The table the run converts: the one the view settings name as active. A
// workbook that names none (no settings) starts on its first table, as the
// spreadsheet program opens it. Where the named one is hidden or missing,
// the first visible table is taken and the note says which and why, so
// that no other table is converted in silence.
void chooseActiveTable(LoadedWorkbook& workbook, const QString& active)
{
    const auto& sheets = workbook.sheets;
    const auto firstVisible = [&sheets] {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (!sheets[i].hidden)
                return int(i);
        return 0;
    }();
    workbook.activeSheet = firstVisible;
    if (active.isEmpty())
        return;
    const auto named = std::find_if(sheets.begin(), sheets.end(), [&active](const LoadedSheet& s) { return s.name == active; });
    const QString taken = sheets[std::size_t(firstVisible)].name;
    if (named == sheets.end()) {
        workbook.activeSheetNote = QStringLiteral("Das als aktiv gespeicherte Tabellenblatt \"%1\" fehlt in der Arbeitsmappe; "
                                                  "umgewandelt wird das erste sichtbare Tabellenblatt \"%2\".")
                                       .arg(active.left(100), taken);
        return;
    }
    if (named->hidden) {
        workbook.activeSheetNote = QStringLiteral("Das als aktiv gespeicherte Tabellenblatt \"%1\" ist ausgeblendet; "
                                                  "umgewandelt wird das erste sichtbare Tabellenblatt \"%2\".")
                                       .arg(active.left(100), taken);
        return;
    }
    workbook.activeSheet = int(named - sheets.begin());
}

void readCommonStyles(const ZipArchive& zip, OdsStyles& styles)
{
    if (!zip.contains(kStylesPart))
        return;
    auto device = zip.open(kStylesPart, kMaxStylesBytes);
    XmlScanner scanner(*device, kStylesPart);
    for (auto token = scanner.next(); token != XmlScanner::Token::EndOfDocument; token = scanner.next()) {
        if (token != XmlScanner::Token::StartElement)
            continue;
        const std::string_view name = scanner.name();
        if (name == "styles" || name == "automatic-styles")
            styles.readContainer(scanner);
        else if (name != "document-styles")
            scanner.skipElement(); // page layouts, master pages, fonts
    }
}

} // namespace

LoadedWorkbook readOds(const QString& path)
{
    const ZipArchive zip(path);
    checkPackage(zip);
    OdsStyles styles;
    readCommonStyles(zip, styles);
    LoadedWorkbook result;
    {
        auto device = zip.open(kContentPart, kMaxContentBytes);
        result.sheets = readOdsContent(*device, kContentPart, styles);
    }
    if (result.sheets.empty())
        throw damaged(QStringLiteral("Sie enthält kein Tabellenblatt."));
    chooseActiveTable(result, readActiveTable(zip));
    return result;
}

} // namespace excel
