// Step 2 opens a GAEB request file like a workbook: the file becomes a
// workbook shown in the sheet view, and step 3 starts with the entries and
// the first position's row taken from the file.

#include "TestSupport.h"
#include "WizardFixture.h"
#include "app/DroppedWorkbook.h"
#include "app/SpinEdit.h"
#include "excel/Session.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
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

// A request whose first item stands below 40 paragraphs of preliminary
// remarks, in the item's group before it; ASCII only, so the request file
// made of it is plain to derive.
QByteArray longPreambleRequest()
{
    QByteArray remark;
    for (int n = 1; n <= 40; ++n)
        remark += "<p><span>Vorbemerkung " + QByteArray::number(n) + " zum Leistungsverzeichnis.</span></p>";
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<GAEB xmlns="http://www.gaeb.de/GAEB_DA_XML/DA83/3.3">
  <GAEBInfo><Version>3.3</Version><VersDate>2021-05</VersDate><Date>2026-03-01</Date><ProgSystem>Test</ProgSystem></GAEBInfo>
  <PrjInfo><LblPrj>Sporthalle Nord</LblPrj><Cur>EUR</Cur><CurLbl>Euro</CurLbl></PrjInfo>
  <Award>
    <DP>83</DP>
    <AwardInfo><Cur>EUR</Cur><CurLbl>Euro</CurLbl></AwardInfo>
    <OWN><AddText><OutlineAddText><p><span>Auftraggeber</span></p></OutlineAddText><DetailAddText><p><span>Landkreis Nord</span></p></DetailAddText></AddText></OWN>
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
              <Remark ID="R1"><Description><CompleteText><DetailTxt><Text>)" +
           remark + R"(</Text></DetailTxt></CompleteText></Description></Remark>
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
}

// One record line of 80 columns: the fields, blanks up to column 74, the
// record number, CR LF.
QByteArray record(const QByteArray& fields, int number)
{
    QByteArray line = fields.leftJustified(74, ' ', true);
    return line + QByteArray::number(number).rightJustified(6, '0') + "\r\n";
}

// The classic request file of the long preamble, from the record rules:
// the header, one record 20 and a record 26 per remark paragraph (the
// note block above the first position), the first group, the item with
// its long text, the group's end and the trailer.
QByteArray longPreambleRecords()
{
    QByteArray file;
    file += record("00        83L" + QByteArray(49, ' ') + "11PPPPI00" + "90", 1);
    file += record("01" + QByteArray("Dachabdichtung").leftJustified(40) + QByteArray(8, ' ') +
                       runDay().toString(QStringLiteral("ddMMyyyy")).toLatin1(),
                   2);
    file += record("02Sporthalle Nord", 3);
    file += record("03Landkreis Nord", 4);
    file += record("20", 5);
    for (int n = 1; n <= 40; ++n)
        file += record("26   Vorbemerkung " + QByteArray::number(n) + " zum Leistungsverzeichnis.", 5 + n);
    file += record("1101       N", 46);
    file += record("12Abdichtung", 47);
    file += record("21010010   NNN" + QByteArray(9, ' ') + "00000320000" + "m2", 48);
    file += record("26   Bitumenbahn zweilagig.", 49);
    file += record("3101", 50);
    // The VAT rate in hundredths of a percent, four places: 7 gives 0700.
    file += record("99" + QByteArray(19, ' ') + "0700" + QByteArray(44, ' ') + "00001", 51);
    return file;
}

// The row the file gives for the first item lies far below the rows a
// typed row used to reach: it stays as shown when the row box loses the
// focus, and the walk ends with the written file.
TEST_F(GaebWizard, LongPreambleWalksToAFinishedFile)
{
    const QString file = path(QStringLiteral("vorbemerkungen.x83"));
    ASSERT_TRUE(testsupport::writeFile(file, longPreambleRequest()));
    startAtStep2();
    openWorkbook(file);
    toStep3();
    const int row = form3().SpinEdit2->Value();
    EXPECT_EQ(row, 49);
    EXPECT_EQ(spreadsheet().excel_sheet->CellText(row, 1), QStringLiteral("01.0010"));
    EXPECT_EQ(spreadsheet().excel_sheet->CellText(row - 40, 1), QStringLiteral("H"));
    waitForCheck();
    ASSERT_TRUE(form3().Button2->isEnabled());

    // The focus leaves the row box, as on the way to "Weiter".
    QFocusEvent leaving(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(form3().SpinEdit2, &leaving);
    EXPECT_EQ(form3().SpinEdit2->Value(), row);
    EXPECT_EQ(form3().SpinEdit2->text(), QString::number(row));
    toStep4();
    ASSERT_EQ(visibleStep(), &form4());

    const QString output = path(QStringLiteral("vorbemerkungen.d83"));
    chooseOutput(output);
    toStep5();
    click(form5().Button1);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form5().Label1->text(), QStringLiteral("fertig"));
    expectSameRecords(readFile(output), longPreambleRecords());
    EXPECT_EQ(endRequests, 0);
}

// The sheet view names the GAEB file the user opened, not the workbook the
// program made of it.
TEST_F(GaebWizard, SheetViewIsTitledWithTheOpenedFile)
{
    const QString file = writeRequest(path(QStringLiteral("dach.x83")));
    startAtStep2();
    openWorkbook(file);
    ASSERT_NE(sheetView->view(), nullptr);
    EXPECT_TRUE(sheetView->view()->isVisible());
    EXPECT_TRUE(sheetView->view()->windowTitle().startsWith(QStringLiteral("dach.x83 - ")))
        << sheetView->view()->windowTitle().toStdString();
    // Moving in the sheet keeps the name.
    spreadsheet().excel_sheet->SelectCell(9, 1);
    EXPECT_TRUE(sheetView->view()->windowTitle().startsWith(QStringLiteral("dach.x83 - ")))
        << sheetView->view()->windowTitle().toStdString();
}

// Step 4 refuses the opened GAEB file as the request file at once, before
// any question, whichever way its name is reached; nothing is written.
TEST_F(GaebWizard, TheOpenedGaebFileIsNeverTheRequestFile)
{
    const QString file = writeRequest(path(QStringLiteral("dach.x83")));
    startAtStep2();
    openWorkbook(file);
    toStep3();
    waitForCheck();
    toStep4();
    struct Case {
        const char* how;
        QString typed;
        QString type;
    };
    const Case cases[] = {
        {"the name itself", file, QStringLiteral("GAEB DA XML (*.x83)")},
        {"the name without extension", path(QStringLiteral("dach")), QStringLiteral("GAEB DA XML (*.x83)")},
        // The other extension would be asked about; the GAEB file is refused first.
        {"the name with the other type", file, QStringLiteral("GAEB 90 klassisch (*.d83)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        dialogs.shown.clear();
        dialogs.filterAnswers.push_back(c.type);
        chooseOutput(c.typed);
        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogs.shown[0].kind, platform::BoxKind::Error);
        EXPECT_EQ(dialogs.shown[0].text,
                  c.typed +
                      QStringLiteral(" kann nicht erstellt werden!\n\nDas ist die geöffnete GAEB-Datei; sie wird nicht überschrieben."));
        EXPECT_TRUE(form4().Edit1->text().isEmpty());
        EXPECT_FALSE(form4().Button3->isEnabled());
    }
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
