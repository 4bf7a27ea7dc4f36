// GAEB files of other programs as the input of varnelo-convert: a request
// without a client (no Award/OWN) becomes a workbook without one, and a
// request file from it needs --client, asked for by the file's name; a
// UTF-16 document and a file of 3.1 in the namespace of 2004 import as any
// other.

#include "ConvertProcess.h"
#include "excel/SheetCellText.h"
#include "excel/WorkbookLoader.h"

#include <QFile>
#include <QStringEncoder>

namespace clitest {
namespace {

// A request of 3.1 as most programs write it, without a client.
const QByteArray kWithoutClient = R"(<?xml version="1.0" encoding="UTF-8"?>
<GAEB xmlns="http://www.gaeb.de/GAEB_DA_XML/200407">
  <GAEBInfo><Version>3.1</Version><VersDate>2009-12</VersDate><Date>2026-04-22</Date><ProgSystem>Bauplan AVA</ProgSystem></GAEBInfo>
  <PrjInfo><LblPrj>Neubau Kita</LblPrj><Cur>EUR</Cur><CurLbl>Euro</CurLbl></PrjInfo>
  <Award><DP>83</DP>
    <BoQ ID="B1"><BoQInfo><LblBoQ>Rohbauarbeiten</LblBoQ>
      <BoQBkdn><Type>BoQLevel</Type><Length>2</Length><Num>Yes</Num></BoQBkdn><BoQBkdn><Type>Item</Type><Length>4</Length><Num>Yes</Num></BoQBkdn></BoQInfo>
    <BoQBody><BoQCtgy ID="C1" RNoPart="01"><LblTx><p>Erdarbeiten</p></LblTx><BoQBody><Itemlist>
      <Item ID="I1" RNoPart="0010"><Qty>120.500</Qty><QU>m3</QU><VAT>19</VAT>
        <Description><OutlineText><OutlTxt><TextOutlTxt><p>Boden lösen</p></TextOutlTxt></OutlTxt></OutlineText></Description></Item>
    </Itemlist></BoQBody></BoQCtgy></BoQBody></BoQ>
  </Award>
</GAEB>
)";

class GaebInputFile : public ConvertTest {
protected:
    QString cell(const QString& workbook, int row, int column)
    {
        const excel::LoadedWorkbook book = excel::loadWorkbook(workbook);
        const excel::SheetCells& cells = book.sheets.front().cells;
        return excel::sheetCellText(cells, cells.find(row, column), excel::TextStyle::regional());
    }
};

TEST_F(GaebInputFile, RequestWithoutClient)
{
    const QString input = path(QStringLiteral("ohne-ag.x83"));
    ASSERT_TRUE(writeFile(input, kWithoutClient));
    // The workbook needs no client.
    const QString workbook = path(QStringLiteral("lv.xlsx"));
    const ConvertResult toWorkbook = convert({input, workbook});
    ASSERT_TRUE(toWorkbook.finished) << describe(toWorkbook);
    EXPECT_EQ(toWorkbook.exitCode, 0) << describe(toWorkbook);
    EXPECT_EQ(cell(workbook, 1, 2), QStringLiteral("Rohbauarbeiten"));
    EXPECT_EQ(cell(workbook, 3, 1), QStringLiteral("Auftraggeber"));
    EXPECT_EQ(cell(workbook, 3, 2), QString());
    EXPECT_EQ(cell(workbook, 9, 1), QStringLiteral("01.0010"));
    EXPECT_FALSE(toWorkbook.standardError.contains(QStringLiteral("keine Position"))) << describe(toWorkbook);

    // A request needs one: the message names the file and the option.
    const QString request = path(QStringLiteral("neu.d83"));
    const ConvertResult refused = convert({input, request});
    ASSERT_TRUE(refused.finished) << describe(refused);
    EXPECT_EQ(refused.exitCode, 2) << describe(refused);
    EXPECT_TRUE(refused.standardError.contains(QStringLiteral("ohne-ag.x83: die Datei nennt keinen Auftraggeber; bitte --client angeben")))
        << describe(refused);
    EXPECT_FALSE(refused.standardError.contains(QStringLiteral("lv.xlsx"))) << describe(refused);
    EXPECT_FALSE(QFile::exists(request));

    const ConvertResult given = convert({QStringLiteral("--client"), QStringLiteral("Gemeinde Nordheim"), input, request});
    ASSERT_TRUE(given.finished) << describe(given);
    EXPECT_EQ(given.exitCode, 0) << describe(given);
    EXPECT_TRUE(readFile(request).contains("03Gemeinde Nordheim")) << readFile(request).toStdString();
}

// The same request in UTF-16 gives the same workbook.
TEST_F(GaebInputFile, Utf16RequestImports)
{
    const QString utf8 = path(QStringLiteral("utf8.x83"));
    ASSERT_TRUE(writeFile(utf8, kWithoutClient));
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QString utf16 = path(QStringLiteral("utf16.x83"));
    ASSERT_TRUE(
        writeFile(utf16, encoder.encode(QString::fromUtf8(kWithoutClient).replace(QLatin1String("UTF-8"), QLatin1String("UTF-16")))));
    for (const QString& input : {utf8, utf16}) {
        const QString workbook = input + QStringLiteral(".xlsx");
        const ConvertResult result = convert({input, workbook});
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 0) << describe(result);
        EXPECT_EQ(cell(workbook, 9, 2), QStringLiteral("Boden lösen"));
        EXPECT_EQ(cell(workbook, 9, 3), QStringLiteral("120,5"));
    }
}

} // namespace
} // namespace clitest
