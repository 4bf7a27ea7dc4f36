#pragma once
// Workbook files for the tests: small .xlsx packages assembled from literal
// XML (readable here, for what libxlsxwriter cannot write), raw zips, and
// byte-level helpers.

#include "TestSupport.h"

#include <QByteArray>
#include <QString>

#include <QStringList>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace excel::test {

using Parts = std::vector<std::pair<std::string, std::string>>;

// Writes a zip archive with the given entries (name, content).
void writeZip(const QString& path, const Parts& parts);

struct XlsxPackage {
    // Sheet name and the rows inside <sheetData>.
    std::vector<std::pair<std::string, std::string>> sheets;
    // Placed in <workbook> before <sheets>: <workbookPr>, <bookViews>.
    std::string workbookHead;
    // Items inside <sst>; no shared strings part when empty.
    std::string sharedStrings;
    // Content of <styleSheet>; no styles part when empty.
    std::string styles;
    // Relationship targets as "/xl/worksheets/sheet1.xml" instead of "worksheets/sheet1.xml".
    bool absoluteTargets = false;
    // Sheets without cells after the worksheets: name and relationship
    // type ("chartsheet", "dialogsheet").
    std::vector<std::pair<std::string, std::string>> otherSheets;
};

// Writes `package` as an .xlsx file at `path` and returns `path`.
QString writeXlsx(const QString& path, const XlsxPackage& package);

// A compound file whose directory holds a root entry and an empty stream
// of each name. The directory's sectors lie in every other sector from
// `firstDirectorySector` on; beyond sector 13951 (with 512-byte sectors)
// the allocation table needs more sectors than the header lists.
QByteArray compoundFile(const QStringList& streams, std::uint32_t firstDirectorySector = 1, int sectorShift = 9);

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace excel::test
