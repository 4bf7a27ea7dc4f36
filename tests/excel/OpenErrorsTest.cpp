// Files the engine cannot open fail with a spreadsheet error whose text
// names the file and the problem, and leave nothing open.

#include "EngineFixture.h"
#include "TestFiles.h"

#include "excel/CompoundFile.h"

#include "platform/Errors.h"

#include <QBuffer>

#include <functional>

namespace excel::test {
namespace {

using OpenErrors = EngineFixture;

const QByteArray kCompoundFileHead = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(4088, '\0');
const QStringList kOldWorkbookStreams = {QStringLiteral("Workbook"), QStringLiteral("\u0005SummaryInformation")};
const QStringList kEncryptedStreams = {QStringLiteral("\u0006DataSpaces"), QStringLiteral("EncryptionInfo"),
                                       QStringLiteral("EncryptedPackage")};

std::string simpleSheet()
{
    return "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
}

std::function<void(const QString&)> compound(const QStringList& streams, std::uint32_t directoryAt = 1, int shift = 9)
{
    return [=](const QString& p) { writeBytes(p, compoundFile(streams, directoryAt, shift)); };
}

// A workbook of a worksheet and a sheet without cells, the latter active.
std::function<void(const QString&)> activeSheetWithoutCells(const std::string& type)
{
    return [=](const QString& p) {
        XlsxPackage package;
        package.workbookHead = "<bookViews><workbookView activeTab=\"1\"/></bookViews>";
        package.sheets.push_back({"LV", simpleSheet()});
        package.otherSheets.push_back({"Blatt2", type});
        writeXlsx(p, package);
    };
}

// Flips bytes inside the compressed data of one entry of a zip file.
void corruptEntryData(const QString& file, const QByteArray& entryName)
{
    QByteArray bytes = readBytes(file);
    const qsizetype name = bytes.indexOf(entryName); // first hit: the local header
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
        // Compound files: old workbooks and encrypted packages, whatever their name.
        {"alt.xls", "alten Excel-Format .xls", compound(kOldWorkbookStreams)},
        {"alt.xlsx", "alten Excel-Format .xls", compound(kOldWorkbookStreams)},
        {"biff5.xlsm", "alten Excel-Format .xls", compound({QStringLiteral("Book")})},
        {"unlesbar.xlsx", "alten Excel-Format .xls", [](const QString& p) { writeBytes(p, kCompoundFileHead); }},
        {"geheim.xlsx", "verschlüsselt", compound(kEncryptedStreams)},
        {"geheim.xls", "verschlüsselt", compound(kEncryptedStreams)},
        {"weit.xlsx", "verschlüsselt", compound(kEncryptedStreams, 14000)}, // table sectors beyond the header's list
        {"v4.xlsx", "verschlüsselt", compound(kEncryptedStreams, 3, 12)},
        {"kopf.xlsx", "verschlüsselt",
         [](const QString& p) {
             QByteArray bytes = compoundFile(kEncryptedStreams);
             bytes[0x1E] = 7; // a sector size no reader knows: the names are searched for
             writeBytes(p, bytes);
         }},
        {"brief.xls", "keine Excel-Arbeitsmappe", compound({QStringLiteral("WordDocument")})},
        // The active sheet holds no cells.
        {"diagramm.xlsx", "Das aktive Blatt \"Blatt2\" der Arbeitsmappe \"diagramm.xlsx\" ist ein Diagramm",
         activeSheetWithoutCells("chartsheet")},
        {"dialog.xlsx", "ist kein Tabellenblatt", activeSheetWithoutCells("dialogsheet")},
        {"binär.xlsb", "ist eine Tabelle im Format .xlsb",
         [](const QString& p) {
             writeZip(p, {{"xl/workbook.bin", "x"}});
         }},
        {"notiz.xlsx", "keine Excel-Arbeitsmappe", [](const QString& p) { writeBytes(p, "kein Zip, nur Text"); }},
        {"leer.xlsx", "keine Excel-Arbeitsmappe", [](const QString& p) { writeBytes(p, {}); }},
        {"ohneMappe.xlsx", "keine Excel-Arbeitsmappe",
         [](const QString& p) {
             writeZip(p, {{"docProps/app.xml", "<a/>"}});
         }},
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
                 rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r * 7) +
                         "</v></c></row>";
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
        c.make(path(QString::fromUtf8(c.name)));
        if (HasFatalFailure())
            return;
        expectRefused(c.name, c.problem);
    }
}

TEST(CompoundFile, DirectoryChainsAndDamage)
{
    const QStringList five = {QStringLiteral("A"), QStringLiteral("Bb"), QStringLiteral("Workbook"),
                              QStringLiteral("\u0005SummaryInformation"), QStringLiteral("E")};
    QByteArray bytes = compoundFile(five); // directory in sectors 1 and 3, the table in sector 4
    auto entries = [](QByteArray data) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        return compoundFileEntries(buffer);
    };
    EXPECT_EQ(entries(bytes), QStringList{QStringLiteral("Root Entry")} + five);
    EXPECT_EQ(entries(compoundFile(five, 20000)), QStringList{QStringLiteral("Root Entry")} + five);

    QByteArray loop = bytes;
    loop.replace(5 * 512 + 3 * 4, 4, QByteArray("\x01\0\0\0", 4)); // sector 3 links back to sector 1
    EXPECT_FALSE(entries(loop));
    EXPECT_FALSE(entries(bytes.left(4 * 512))); // cut before the second directory sector
    EXPECT_FALSE(entries(kCompoundFileHead));
}

TEST_F(OpenErrors, AChartSheetThatIsNotActiveStaysInTheWorkbook)
{
    XlsxPackage package;
    package.sheets.push_back({"LV", simpleSheet()});
    package.otherSheets.push_back({"Diagramm1", "chartsheet"});
    auto workbook = app->WorkbooksOpen(writeXlsx(path(QStringLiteral("mitDiagramm.xlsx")), package));
    EXPECT_EQ(workbook->ActiveSheet()->CellText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(workbook->Sheets(QStringLiteral("Diagramm1"))->UsedRangeRowCount(), 1);
}

TEST_F(OpenErrors, AnEmptyNameIsRefused)
{
    EXPECT_THROW(app->WorkbooksOpen(QString()), platform::ESpreadsheetError);
}

} // namespace
} // namespace excel::test
