/*
 * Reads the styles part with QXmlStreamReader and yields one NumberFormatKind per `<xf>` under
 * `<cellXfs>`, in document order, so a cell's style index selects its entry. Custom `<numFmt>`
 * codes are classified as they appear and looked up by id, with built-in ids as the fallback.
 */
#include "excel/XlsxStyles.h"

#include "excel/OoxmlPackage.h"

#include <QXmlStreamReader>

#include <unordered_map>

namespace excel {
namespace {
// Size cap for the styles part: 64 MiB.
constexpr qint64 kMaxStylesBytes = 64 << 20;
}

// The custom lookup needs `<numFmts>` before `<cellXfs>`, as the schema orders them. `<xf>`
// elements under `<cellStyleXfs>` are skipped because inCellXfs is false there.
std::vector<NumberFormatKind> readCellFormats(const ZipArchive& zip, const QString& part)
{
    std::unordered_map<int, NumberFormatKind> custom;
    std::vector<NumberFormatKind> formats;
    auto device = zip.open(part, kMaxStylesBytes);
    QXmlStreamReader reader(device.get());
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == u"cellXfs") {
            inCellXfs = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        if (name == u"numFmt") {
            const QXmlStreamAttributes a = reader.attributes();
            // A missing or non-numeric id becomes 0 through toInt. A repeated id keeps its last
            // format.
            custom[a.value(QLatin1String("numFmtId")).toInt()] = customFormatKind(a.value(QLatin1String("formatCode")));
        } else if (name == u"cellXfs") {
            inCellXfs = true;
        } else if (name == u"xf" && inCellXfs) {
            const int id = reader.attributes().value(QLatin1String("numFmtId")).toInt();
            const auto it = custom.find(id);
            formats.push_back(it != custom.end() ? it->second : builtInFormatKind(id));
            // Skipping the xf's children keeps nested elements from being read as formats.
            reader.skipCurrentElement();
        }
    }
    // Called once the loop reaches the end, so reader or device errors surface here instead of as
    // a short list.
    checkXml(reader, *device, part);
    return formats;
}

} // namespace excel
