/*
 * Builds the XML parts of an .ods package from an OdsPackage and writes them as a zip through
 * writeZip. The content part is the shared head, the automatic styles, the tables and the tail,
 * unless the package gives its own content text. The manifest, styles and settings parts are
 * literal templates with the package's fields spliced in unescaped. Parts go into the zip in a
 * fixed order: the mimetype first, the extra parts last.
 */
#include "OdsPackage.h"

namespace excel::test {
namespace {

// The declaration shared by every generated part; tests that need another one cut the text up to
// the first "?>" off odsContentHead.
const std::string kXml = R"(<?xml version="1.0" encoding="UTF-8"?>)";
const std::string kNamespaces = R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                                R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
                                R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
                                R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
                                R"( xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")"
                                R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
                                R"( xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0")"
                                R"( xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.3")";

// The automatic styles go in just before <office:body>, so content.xml always has that element,
// empty when the package sets none.
std::string content(const OdsPackage& p)
{
    std::string text = odsContentHead();
    text.insert(text.find("<office:body>"), "<office:automatic-styles>" + p.automaticStyles + "</office:automatic-styles>");
    return text + p.tables + odsContentTail();
}

// The root entry's media type is the package mimetype even when that is empty and no mimetype
// entry is written.
std::string manifest(const OdsPackage& p)
{
    return kXml + R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">)" +
           R"(<manifest:file-entry manifest:full-path="/" manifest:media-type=")" + p.mimetype + R"("/>)" +
           R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml">)" + p.contentEntryInside +
           "</manifest:file-entry></manifest:manifest>";
}

// A single view whose ActiveTable is spliced in as is, so a name containing "&" must arrive
// already escaped.
std::string settings(const OdsPackage& p)
{
    return kXml + "<office:document-settings" + kNamespaces +
           R"(><office:settings><config:config-item-set config:name="ooo:view-settings">)"
           R"(<config:config-item-map-indexed config:name="Views"><config:config-item-map-entry>)"
           R"(<config:config-item config:name="ViewId" config:type="string">view1</config:config-item>)"
           R"(<config:config-item config:name="ActiveTable" config:type="string">)" +
           p.activeTable + "</config:config-item></config:config-item-map-entry></config:config-item-map-indexed>" +
           "</config:config-item-set></office:settings></office:document-settings>";
}

} // namespace

std::string odsContentHead()
{
    return kXml + "<office:document-content" + kNamespaces + "><office:body><office:spreadsheet>";
}

std::string odsContentTail()
{
    return "</office:spreadsheet></office:body></office:document-content>";
}

QString writeOds(const QString& path, const OdsPackage& package)
{
    Parts parts;
    // ODF expects the mimetype entry to be the first in the zip, which is why it leads the parts.
    if (!package.mimetype.empty())
        parts.push_back({"mimetype", package.mimetype});
    parts.push_back({"META-INF/manifest.xml", manifest(package)});
    // value_or's argument is evaluated before the choice, so the built content is assembled even
    // when the package carries its own, and is then dropped.
    const std::string body = package.content.value_or(content(package));
    if (!body.empty())
        parts.push_back({"content.xml", body});
    if (!package.commonStyles.empty())
        parts.push_back({"styles.xml", kXml + "<office:document-styles" + kNamespaces + "><office:styles>" + package.commonStyles +
                                           "</office:styles></office:document-styles>"});
    if (!package.activeTable.empty())
        parts.push_back({"settings.xml", settings(package)});
    // Extra parts follow the built ones, so an extra part with a built part's name comes after it
    // in the zip.
    for (const auto& extra : package.extraParts)
        parts.push_back(extra);
    writeZip(path, parts);
    return path;
}

} // namespace excel::test
