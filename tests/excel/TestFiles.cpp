#include "TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>
#include <clocale>
#include <zip.h>

namespace excel::test {

void writeZip(const QString& path, const Parts& parts)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << "zip_open " << error;
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0) << zip_strerror(archive);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

QString writeXlsx(const QString& path, const XlsxPackage& package)
{
    const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const std::string rns = R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    const std::string relNs = R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships")";
    const std::string relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::string base = package.absoluteTargets ? "/xl/" : "";

    Parts parts;
    parts.push_back({"[Content_Types].xml",
                     R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"});
    parts.push_back({"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships " + relNs +
                                        "><Relationship Id=\"rId1\" Type=\"" + relType + "officeDocument\" Target=\"" +
                                        (package.absoluteTargets ? "/xl/workbook.xml" : "xl/workbook.xml") +
                                        "\"/></Relationships>"});
    std::string workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns + " " + rns + ">" +
                           package.workbookHead + "<sheets>";
    std::string rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships " + relNs + ">";
    for (std::size_t i = 0; i < package.sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        workbook += "<sheet name=\"" + package.sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + relType + "worksheet\" Target=\"" + base +
                "worksheets/sheet" + n + ".xml\"/>";
        parts.push_back({"xl/worksheets/sheet" + n + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " +
                                                                 ns + "><sheetData>" + package.sheets[i].second +
                                                                 "</sheetData></worksheet>"});
    }
    workbook += "</sheets></workbook>";
    if (!package.sharedStrings.empty()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + relType + "sharedStrings\" Target=\"" + base + "sharedStrings.xml\"/>";
        parts.push_back({"xl/sharedStrings.xml",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + ">" + package.sharedStrings + "</sst>"});
    }
    if (!package.styles.empty()) {
        rels += "<Relationship Id=\"rIdT\" Type=\"" + relType + "styles\" Target=\"" + base + "styles.xml\"/>";
        parts.push_back({"xl/styles.xml",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet " + ns + ">" + package.styles + "</styleSheet>"});
    }
    rels += "</Relationships>";
    parts.push_back({"xl/workbook.xml", workbook});
    parts.push_back({"xl/_rels/workbook.xml.rels", rels});
    writeZip(path, parts);
    return path;
}

QByteArray readBytes(const QString& path)
{
    return testsupport::readFile(path);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(testsupport::writeFile(path, bytes));
}

}  // namespace excel::test
