// Files the engine cannot open fail with a spreadsheet error whose text
// names the file and the problem, and leave nothing open.

#include "EngineFixture.h"
#include "TestFiles.h"

#include "platform/Errors.h"

#include <functional>

namespace excel::test {
namespace {

using OpenErrors = EngineFixture;

const QByteArray kCompoundFileHead = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0');

std::string simpleSheet()
{
    return "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
}

// Flips bytes inside the compressed data of one entry of a zip file.
void corruptEntryData(const QString& file, const QByteArray& entryName)
{
    QByteArray bytes = readBytes(file);
    const qsizetype name = bytes.indexOf(entryName);  // first hit: the local header
    ASSERT_GT(name, 30);
    const qsizetype header = name - 30;
    const int extraLength = uchar(bytes[header + 28]) | (uchar(bytes[header + 29]) << 8);
    const qsizetype data = name + entryName.size() + extraLength;
    for (qsizetype i = data + 2; i < data + 12 && i < bytes.size(); ++i)
        bytes[i] = char(~bytes[i]);
    writeBytes(file, bytes);
}

TEST_F(OpenErrors, EachNamesTheFileAndTheProblem)
{
    const struct {
        const char* name;
        const char* problem;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"alt.xls", "alten Excel-Format .xls", [](const QString& p) { writeBytes(p, kCompoundFileHead); }},
        {"geheim.xlsx", "verschlüsselt", [](const QString& p) { writeBytes(p, kCompoundFileHead); }},
        {"tabelle.ods", "keine Excel-Arbeitsmappe",
         [](const QString& p) { writeZip(p, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}); }},
        {"binär.xlsb", "keine Excel-Arbeitsmappe", [](const QString& p) { writeZip(p, {{"xl/workbook.bin", "x"}}); }},
        {"notiz.xlsx", "keine Excel-Arbeitsmappe", [](const QString& p) { writeBytes(p, "kein Zip, nur Text"); }},
        {"leer.xlsx", "keine Excel-Arbeitsmappe", [](const QString& p) { writeBytes(p, {}); }},
        {"ohneMappe.xlsx", "keine Excel-Arbeitsmappe", [](const QString& p) { writeZip(p, {{"docProps/app.xml", "<a/>"}}); }},
        {"abgeschnitten.xlsx", "beschädigt",
         [](const QString& p) {
             XlsxPackage package;
             package.sheets.push_back({"A", simpleSheet()});
             writeXlsx(p, package);
             const QByteArray bytes = readBytes(p);
             writeBytes(p, bytes.left(bytes.size() / 2));
         }},
        {"crc.xlsx", "beschädigt",
         [](const QString& p) {
             XlsxPackage package;
             std::string rows;
             for (int r = 1; r <= 200; ++r)
                 rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                         std::to_string(r * 7) + "</v></c></row>";
             package.sheets.push_back({"A", rows});
             writeXlsx(p, package);
             corruptEntryData(p, "xl/worksheets/sheet1.xml");
         }},
        {"xmlfehler.xlsx", "beschädigt",
         [](const QString& p) {
             XlsxPackage package;
             package.sheets.push_back({"A", "<row r=\"1\"><c r=\"A1\"><v>1</v></row>"});
             writeXlsx(p, package);
         }},
        {"textindex.xlsx", "beschädigt",
         [](const QString& p) {
             XlsxPackage package;
             package.sharedStrings = "<si><t>einziger</t></si>";
             package.sheets.push_back({"A", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4294967295</v></c></row>"});
             writeXlsx(p, package);
         }},
        {"spalte.xlsx", "beschädigt",
         [](const QString& p) {
             XlsxPackage package;
             package.sheets.push_back({"A", "<row r=\"1\"><c r=\"ZZZZZ1\"><v>1</v></c></row>"});
             writeXlsx(p, package);
         }},
        {"zeile.xlsx", "beschädigt",
         [](const QString& p) {
             XlsxPackage package;
             package.sheets.push_back({"A", "<row r=\"2000000000\"><c><v>1</v></c></row>"});
             writeXlsx(p, package);
         }},
        {"zahl.xlsx", "beschädigt",
         [](const QString& p) {
             XlsxPackage package;
             package.sheets.push_back({"A", "<row r=\"1\"><c r=\"A1\"><v>1e99999</v></c></row>"});
             writeXlsx(p, package);
         }},
        {"keinBlatt.xlsx", "beschädigt",
         [](const QString& p) {
             XlsxPackage package;
             writeXlsx(p, package);
         }},
        {"fehlt.xlsx", "nicht gefunden", [](const QString&) {}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const QString file = path(name);
        c.make(file);
        if (HasFatalFailure())
            return;
        try {
            app->WorkbooksOpen(file);
            ADD_FAILURE() << c.name << " opened";
        } catch (const platform::ESpreadsheetError& e) {
            EXPECT_TRUE(e.text().contains(name)) << c.name << ": " << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.problem))) << c.name << ": " << e.text().toStdString();
        }
        EXPECT_THROW(app->ActiveWorkbook(), platform::ESpreadsheetError) << c.name;
    }
}

TEST_F(OpenErrors, AnEmptyNameIsRefused)
{
    EXPECT_THROW(app->WorkbooksOpen(QString()), platform::ESpreadsheetError);
}

}  // namespace
}  // namespace excel::test
