// Step 2 opens a GAEB request file like a workbook: the file becomes a
// workbook shown in the sheet view, and step 3 starts with the entries and
// the first position's row taken from the file.

#include "WizardFixture.h"
#include "app/DroppedWorkbook.h"
#include "app/SpinEdit.h"
#include "excel/Session.h"

#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace wizard::testing {
namespace {

using GaebWizard = WizardFixture;

// A small request of our own: one group, one position with long text; the
// short name of the bill is the first 20 characters of its label, so the
// workbook holds everything.
const char kRequest[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<GAEB xmlns="http://www.gaeb.de/GAEB_DA_XML/DA83/3.3">
  <GAEBInfo><Version>3.3</Version><VersDate>2021-05</VersDate><Date>2026-03-01</Date><ProgSystem>Test</ProgSystem></GAEBInfo>
  <PrjInfo><LblPrj>Sporthalle Nord</LblPrj><Cur>EUR</Cur><CurLbl>Euro</CurLbl></PrjInfo>
  <Award>
    <DP>83</DP>
    <AwardInfo><Cur>EUR</Cur><CurLbl>Euro</CurLbl></AwardInfo>
    <OWN><AddText><OutlineAddText><p><span>Auftraggeber</span></p></OutlineAddText><DetailAddText><p><span>Landkreis Süd</span></p></DetailAddText></AddText></OWN>
    <BoQ ID="B1">
      <BoQInfo>
        <Name>Dachabdichtung</Name>
        <LblBoQ>Dachabdichtung</LblBoQ>
        <BoQBkdn><Type>BoQLevel</Type><Length>2</Length><Num>Yes</Num></BoQBkdn>
        <BoQBkdn><Type>Item</Type><Length>4</Length><Num>Yes</Num></BoQBkdn>
      </BoQInfo>
      <BoQBody>
        <BoQCtgy ID="C1" RNoPart="01">
          <LblTx><p><span>Abdichtung</span></p></LblTx>
          <BoQBody>
            <Itemlist>
              <Item ID="I1" RNoPart="0010">
                <Qty>320.000</Qty><QU>m2</QU><VAT>7.00</VAT>
                <Description>
                  <CompleteText>
                    <DetailTxt><Text><p><span>Bitumenbahn zweilagig.</span></p></Text></DetailTxt>
                    <OutlineText><OutlTxt><TextOutlTxt><p><span>Dachabdichtung</span></p></TextOutlTxt></OutlTxt></OutlineText>
                  </CompleteText>
                </Description>
              </Item>
            </Itemlist>
          </BoQBody>
        </BoQCtgy>
      </BoQBody>
    </BoQ>
  </Award>
</GAEB>
)";

QString writeRequest(const QString& file)
{
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(kRequest);
    return file;
}

TEST_F(GaebWizard, RequestFileOpensAsWorkbookWithTheEntriesFilled)
{
    const QString file = writeRequest(path(QStringLiteral("dach.x83")));
    startAtStep2();
    openWorkbook(file);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.fileRequests[0].filter.contains(QStringLiteral("GAEB-Dateien (*.d8? *.x8?)")))
        << dialogs.fileRequests[0].filter.toStdString();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form2().Edit1->text(), file);
    ASSERT_TRUE(form2().Button2->isEnabled());
    // The sheet in the view is the file's workbook.
    const excel::Session& opened = spreadsheet();
    ASSERT_TRUE(opened.excel_sheet);
    EXPECT_EQ(opened.excel_sheet->CellText(7, 1), QStringLiteral("Position-Nr."));
    EXPECT_EQ(opened.excel_sheet->CellText(8, 2), QStringLiteral("LV-Gruppe Abdichtung"));
    EXPECT_EQ(opened.excel_sheet->CellText(9, 1), QStringLiteral("01.0010"));

    toStep3();
    EXPECT_EQ(form3().Edit1->text(), QStringLiteral("Dachabdichtung"));
    EXPECT_EQ(form3().Edit2->text(), QStringLiteral("Sporthalle Nord"));
    EXPECT_EQ(form3().Edit3->text(), QStringLiteral("Landkreis Süd"));
    EXPECT_EQ(form3().Edit6->text(), QStringLiteral("EUR"));
    EXPECT_EQ(form3().SpinEdit1->Value(), 7);
    EXPECT_EQ(form3().SpinEdit2->Value(), 9);
    waitForCheck();
    EXPECT_TRUE(form3().Button2->isEnabled());
    // The file is only read.
    EXPECT_EQ(readFile(file), QByteArray(kRequest));
}

// A GAEB file is taken when dropped, by its name's ending.
TEST_F(GaebWizard, DroppedGaebFileIsTaken)
{
    const QString file = writeRequest(path(QStringLiteral("dach.X83")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    EXPECT_EQ(droppedWorkbook(&data), file);
}

} // namespace
} // namespace wizard::testing
