/*
 * Builds workbook files for the reader tests without a spreadsheet writer. writeXlsx assembles a
 * minimal .xlsx package from the literal XML of an XlsxPackage and keeps sheet ids, relationship
 * ids and part names in step; it then hands the parts to writeZip, which stores them with libzip.
 * compoundFile lays out a whole compound file in memory: header, allocation table, list sectors
 * and a directory of empty streams. The gtest assertions in these void helpers end only the helper
 * and mark the current test failed.
 */
#include "TestFiles.h"

#include <QFile>

#include <clocale>
#include <gtest/gtest.h>
#include <zip.h>

namespace excel::test {

// ZIP_CREATE with ZIP_TRUNCATE creates the file or empties an existing one. Entries are added in
// the order of parts, and ZIP_FL_OVERWRITE lets a later entry of the same name replace an earlier
// one instead of failing.
void writeZip(const QString& path, const Parts& parts)
{
    // Receives libzip's error code if zip_open fails; the code goes into the assertion message.
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << "zip_open " << error;
    for (const auto& [name, content] : parts) {
        // With a last argument of 0, libzip does not take ownership of the buffer and reads it
        // only when the archive is closed. Each content string must therefore live until
        // zip_close, which the caller's parts do.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0) << zip_strerror(archive);
    }
    // libzip writes the archive to disk in zip_close, so a nonzero result means the file is
    // unusable.
    ASSERT_EQ(zip_close(archive), 0);
}

// Worksheet i (counting from 0) becomes sheetId i+1, relationship rId(i+1) and part
// xl/worksheets/sheet(i+1).xml, so the three stay matched. Names and XML from the package are
// pasted in unescaped, so the test must pass them already well formed.
QString writeXlsx(const QString& path, const XlsxPackage& package)
{
    const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const std::string rns = R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    const std::string relNs = R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships")";
    const std::string relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Relative targets resolve against the xl folder, where workbook.xml and its _rels lie;
    // absolute ones start at the package root. base prefixes every target in workbook.xml.rels.
    const std::string base = package.absoluteTargets ? "/xl/" : "";

    Parts parts;
    parts.push_back(
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"});
    parts.push_back({"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships " + relNs +
                                        "><Relationship Id=\"rId1\" Type=\"" + relType + "officeDocument\" Target=\"" +
                                        (package.absoluteTargets ? "/xl/workbook.xml" : "xl/workbook.xml") + "\"/></Relationships>"});
    std::string workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns + " " + rns + ">" + package.workbookHead + "<sheets>";
    std::string rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships " + relNs + ">";
    for (std::size_t i = 0; i < package.sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        workbook += "<sheet name=\"" + package.sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels +=
            "<Relationship Id=\"rId" + n + "\" Type=\"" + relType + "worksheet\" Target=\"" + base + "worksheets/sheet" + n + ".xml\"/>";
        parts.push_back({"xl/worksheets/sheet" + n + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns + "><sheetData>" +
                                                                 package.sheets[i].second + "</sheetData></worksheet>"});
    }
    // Other sheets continue the numbering after the worksheets and use their type plus s as
    // folder. With two worksheets and {"Diagramm", "chartsheet"}, the third sheet points to
    // chartsheets/sheet3.xml, whose root is an empty chartsheet element.
    for (std::size_t i = 0; i < package.otherSheets.size(); ++i) {
        const auto& [name, type] = package.otherSheets[i];
        const std::string n = std::to_string(package.sheets.size() + i + 1);
        const std::string folder = type + "s";
        workbook += "<sheet name=\"" + name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + relType + type + "\" Target=\"" + base + folder + "/sheet" + n + ".xml\"/>";
        parts.push_back({"xl/" + folder + "/sheet" + n + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + type + " " + ns + "/>"});
    }
    workbook += "</sheets></workbook>";
    // The fixed ids rIdS and rIdT cannot clash with the numbered rIdN of the sheets.
    if (!package.sharedStrings.empty()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + relType + "sharedStrings\" Target=\"" + base + "sharedStrings.xml\"/>";
        parts.push_back(
            {"xl/sharedStrings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + ">" + package.sharedStrings + "</sst>"});
    }
    if (!package.styles.empty()) {
        rels += "<Relationship Id=\"rIdT\" Type=\"" + relType + "styles\" Target=\"" + base + "styles.xml\"/>";
        parts.push_back(
            {"xl/styles.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet " + ns + ">" + package.styles + "</styleSheet>"});
    }
    rels += "</Relationships>";
    // The workbook and its relationships are added last because both are complete only after the
    // sheet loops.
    parts.push_back({"xl/workbook.xml", workbook});
    parts.push_back({"xl/_rels/workbook.xml.rels", rels});
    writeZip(path, parts);
    return path;
}

namespace {

// Writes value as four little-endian bytes over bytes already present, so at+3 must lie inside the
// array; 0x11223344 becomes 44 33 22 11.
void putLe32(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The low byte goes first: 0x0102 is stored as 02 01.
void putLe16(QByteArray& bytes, qsizetype at, std::uint16_t value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

// Marks for entries of the allocation table, named by what they flag: a free sector, the end of a
// chain, a table sector and a list sector.
constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD, kListSector = 0xFFFFFFFC;

} // namespace

// Sector n starts at byte (n+1)*size, because the header fills the first sector's worth of bytes.
// Each directory sector holds size/128 entries of 128 bytes; the root is entry 0 and the streams
// follow in the order given.
QByteArray compoundFile(const QStringList& streams, std::uint32_t firstDirectorySector, int sectorShift)
{
    const std::uint32_t size = 1u << sectorShift;
    const std::uint32_t fatPerSector = size / 4;
    QStringList entries = streams;
    entries.prepend(QStringLiteral("Root Entry"));
    // Ceiling division: with 512-byte sectors four entries fit in a sector, so the root plus five
    // streams need two directory sectors.
    const std::uint32_t directoryCount = (std::uint32_t(entries.size()) + size / 128 - 1) / (size / 128);
    // Directory sectors sit at firstDirectorySector, +2, +4 and so on, and base is the sector
    // right after the last of them, where the table sectors start. With the defaults and one
    // stream there is one directory sector, at 1, and base is 2.
    const std::uint32_t base = firstDirectorySector + 2 * (directoryCount - 1) + 1;
    // Table and list sectors follow the directory; their number depends on the total.
    std::uint32_t fatCount = 1, listCount = 0;
    // Fixed point: table sectors are sectors themselves, and beyond 109 table sectors list sectors
    // are needed as well, each holding fatPerSector-1 entries plus a link. With 512-byte sectors
    // and firstDirectorySector 14000, base is 14001 and fat/list counts go 1/0, then 110/1, then
    // 111/1. There a total of 14113 fits in 111*128 sectors and the loop stops.
    for (;;) {
        const std::uint32_t total = base + fatCount + listCount;
        const std::uint32_t needFat = (total + fatPerSector - 1) / fatPerSector;
        const std::uint32_t needList = needFat > 109 ? (needFat - 109 + fatPerSector - 2) / (fatPerSector - 1) : 0;
        if (needFat == fatCount && needList == listCount)
            break;
        fatCount = needFat;
        listCount = needList;
    }
    const std::uint32_t total = base + fatCount + listCount;
    // The extra sector holds the header; every byte starts at zero, so stream sizes and unset
    // fields stay 0.
    QByteArray file((qsizetype(total) + 1) * size, '\0');
    auto sectorOffset = [&](std::uint32_t sector) { return (qsizetype(sector) + 1) * size; };

    // Sectors before the directory and the gaps between directory sectors keep the free mark.
    std::vector<std::uint32_t> fat(std::size_t(fatCount) * fatPerSector, kFree);
    // Chains the directory: each directory sector points to the one two sectors on, and the last
    // ends the chain.
    for (std::uint32_t i = 0; i < directoryCount; ++i)
        fat[firstDirectorySector + 2 * i] = i + 1 < directoryCount ? firstDirectorySector + 2 * (i + 1) : kEnd;
    for (std::uint32_t i = 0; i < fatCount; ++i)
        fat[base + i] = kFatSector;
    for (std::uint32_t i = 0; i < listCount; ++i)
        fat[base + fatCount + i] = kListSector;
    // Entry k of table sector i describes sector i*fatPerSector+k.
    for (std::uint32_t i = 0; i < fatCount; ++i)
        for (std::uint32_t k = 0; k < fatPerSector; ++k)
            putLe32(file, sectorOffset(base + i) + k * 4, fat[std::size_t(i) * fatPerSector + k]);

    file.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    putLe16(file, 0x18, 0x3E);
    putLe16(file, 0x1A, sectorShift == 9 ? 3 : 4);
    putLe16(file, 0x1C, 0xFFFE);
    putLe16(file, 0x1E, std::uint16_t(sectorShift));
    putLe16(file, 0x20, 6);
    // These header fields take the values computed above: table sector count, first directory
    // sector, first list sector (or end of chain when there is none) and list sector count.
    putLe32(file, 0x2C, fatCount);
    putLe32(file, 0x30, firstDirectorySector);
    putLe32(file, 0x38, 0x1000);
    putLe32(file, 0x3C, kEnd);
    putLe32(file, 0x44, listCount ? base + fatCount : kEnd);
    putLe32(file, 0x48, listCount);
    // The header itself lists the first 109 table sectors; the slots left over are marked free.
    for (std::uint32_t i = 0; i < 109; ++i)
        putLe32(file, 0x4C + i * 4, i < fatCount ? base + i : kFree);
    // Each list sector carries on the header's list from table sector 109, with fatPerSector-1
    // entries per sector. Its last slot links to the next list sector or ends the chain; with
    // 512-byte sectors, list sector 0 covers table sectors 109 to 235.
    for (std::uint32_t l = 0; l < listCount; ++l) {
        const qsizetype at = sectorOffset(base + fatCount + l);
        for (std::uint32_t k = 0; k + 1 < fatPerSector; ++k) {
            const std::uint32_t index = 109 + l * (fatPerSector - 1) + k;
            putLe32(file, at + k * 4, index < fatCount ? base + index : kFree);
        }
        putLe32(file, at + (fatPerSector - 1) * 4, l + 1 < listCount ? base + fatCount + l + 1 : kEnd);
    }

    for (qsizetype e = 0; e < entries.size(); ++e) {
        // Entry e lies in the e/(size/128)-th directory sector, counted in steps of two from
        // firstDirectorySector, at slot e%(size/128).
        const std::uint32_t sector = firstDirectorySector + 2 * std::uint32_t(e / (size / 128));
        const qsizetype at = sectorOffset(sector) + (e % (size / 128)) * 128;
        const QString& name = entries[e];
        // Names are UTF-16 code units, little-endian. The length field counts bytes including the
        // zero terminator, which the zeroed buffer already holds: "Root Entry" gives 22.
        for (qsizetype i = 0; i < name.size(); ++i)
            putLe16(file, at + i * 2, name[i].unicode());
        putLe16(file, at + 0x40, std::uint16_t((name.size() + 1) * 2));
        file[at + 0x42] = char(e == 0 ? 5 : 2); // root storage, stream
        file[at + 0x43] = 1;
        // Sibling fields are free for every entry. The root names entry 1 as its child when any
        // stream exists; streams have no child.
        putLe32(file, at + 0x44, kFree);
        putLe32(file, at + 0x48, kFree);
        putLe32(file, at + 0x4C, e == 0 && entries.size() > 1 ? 1 : kFree);
        // A start sector of kEnd together with the zero size makes each stream empty.
        putLe32(file, at + 0x74, kEnd);
    }
    return file;
}

QByteArray readBytes(const QString& path)
{
    return testsupport::readFile(path);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // ASSERT in a void helper: a failed write ends it here and fails the calling test.
    ASSERT_TRUE(testsupport::writeFile(path, bytes));
}

} // namespace excel::test
