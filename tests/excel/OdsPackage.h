#pragma once
// Small .ods packages assembled from literal XML for the reader's tests.
// The usual namespace prefixes (office, table, text, style, number, fo,
// config, manifest) are declared on every part's root element.

#include "TestFiles.h"

#include <QString>

#include <optional>
#include <string>

namespace excel::test {

struct OdsPackage {
    // The <table:table> elements inside <office:spreadsheet>.
    std::string tables;
    // Inside <office:automatic-styles> of content.xml.
    std::string automaticStyles;
    // Inside <office:styles> of styles.xml; no styles part when empty.
    std::string commonStyles;
    // The ActiveTable of settings.xml; no settings part when empty.
    std::string activeTable;
    // The "mimetype" entry; none when empty.
    std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    // Inside the manifest's entry for content.xml (<manifest:encryption-data>).
    std::string contentEntryInside;
    // Replaces the whole content part; without it, content.xml is built from
    // the fields above. An empty text leaves the part out.
    std::optional<std::string> content;
    // Further parts, or parts that replace the ones built (same name: later wins).
    Parts extraParts;
};

// Writes `package` as an .ods file at `path` and returns `path`.
QString writeOds(const QString& path, const OdsPackage& package);

// The opening of a content.xml with every namespace declared, up to and
// including <office:body><office:spreadsheet>; and its closing.
std::string odsContentHead();
std::string odsContentTail();

} // namespace excel::test
