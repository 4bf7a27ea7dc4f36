// The workbook to fill in, read back with our own reader: the bidder block,
// the item rows with their formulas, the marks of items outside the sums,
// the sums, the protection and the hidden request identity.

#include "OfferFixture.h"

#include "TestSupport.h"
#include "excel/XlsxReader.h"
#include "excel/ZipArchive.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace offertest;

// Gives a cell as the sheet shows it: empty for a missing or empty cell, the shared string for
// text, and numbers with up to 15 significant digits, so 156.25 reads "156.25" and 135 reads
// "135". Any other kind gives "?" so that it fails as a mismatch.
QString textAt(const excel::SheetCells& cells, int row, int column)
{
    const excel::Cell* cell = cells.find(row, column);
    if (!cell || cell->kind == excel::CellKind::Empty)
        return QString();
    if (cell->kind == excel::CellKind::Text)
        return cells.string(cell->text);
    if (cell->kind == excel::CellKind::Number)
        return QString::number(cell->number, 'g', 15);
    return QStringLiteral("?");
}

const excel::LoadedSheet& sheetNamed(const excel::LoadedWorkbook& book, const char* name)
{
    for (const excel::LoadedSheet& sheet : book.sheets) {
        if (sheet.name == QLatin1String(name))
            return sheet;
    }
    // Throwing with the sheet's name lets a missing sheet end the test with that name instead of
    // returning a dangling reference.
    throw std::runtime_error(name);
}

class OfferWorkbookTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    // Each test reads the X83 request afresh and writes into its own temporary folder.
    const offer::RequestFile request_ = offer::readRequest(fixture(QStringLiteral("kita.x83")));
    QString path(const char* name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }
};

TEST_F(OfferWorkbookTest, LaysOutTheRequestWithTheCellsToFill)
{
    const offer::WorkbookPlan plan = offer::writeOfferWorkbook(request_, path("leer.xlsx"));
    const excel::LoadedWorkbook book = excel::readXlsx(path("leer.xlsx"));
    const excel::LoadedSheet& lv = sheetNamed(book, "LV");
    const excel::SheetCells& c = lv.cells;

    // The bidder block: labels in column A of rows 1 to 6, column B left empty for the bidder to
    // fill.
    const char* block[] = {"Bieter", "Straße", "PLZ", "Ort", "Angebotsdatum", "Nachlass %"};
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(textAt(c, row, 1), QString::fromUtf8(block[row - 1]));
        EXPECT_EQ(textAt(c, row, 2), QString());
    }
    EXPECT_EQ(textAt(c, offer::kVatRow, 2), QStringLiteral("19"));
    EXPECT_EQ(textAt(c, offer::kHeadlineRow, 1), QStringLiteral("Position-Nr."));
    EXPECT_EQ(textAt(c, offer::kHeadlineRow, 6), QStringLiteral("EP"));
    EXPECT_EQ(textAt(c, offer::kHeadlineRow, 7), QStringLiteral("GP"));

    // Row by row: A to H as the sheet shows them (G the formula's value).
    const QStringList expected = {
        "01.|Erdarbeiten|||||||",
        "01.0010|Oberboden abtragen|12.5|m3|||0||",
        "01.0020|Handschachtung NEN|3|h|||0|nicht in der Summe|",
        "01.0030|Aushub entsorgen||t|||0||",
        "|Summe 01 Erdarbeiten|||||0||",
        "02.|Mauerarbeiten|||||||",
        "02.0010|Baustelleneinrichtung NNL|1|psch|||0||",
        "02.0020|Mauerwerk Kalksandstein GNN|40|m2|1||0||",
        "02.0030|Mauerwerk Ziegel ANN|40|m2|1||0|nicht in der Summe|",
        "|Summe 02 Mauerarbeiten|||||0||",
        "||||||||",
        "|Summe netto|||||0||",
        "|Nachlass|||||0||",
        "|Summe netto nach Nachlass|||||0||",
        "|USt 19 %|||||0||",
        "|Summe brutto|||||0||",
    };
    // Each expected row is columns A to H plus an empty ninth entry, so every joined row ends in
    // '|'. Item 01.0030 has no quantity, the bidder enters it; both "nicht in der Summe" rows are
    // outside the sums, and G shows 0 because no price is set.
    for (int i = 0; i < expected.size(); ++i) {
        QStringList cells;
        for (int column = 1; column <= 8; ++column)
            cells << textAt(c, offer::kFirstBodyRow + i, column);
        cells << QString();
        EXPECT_EQ(cells.join(QLatin1Char('|')), expected[i]) << "row " << offer::kFirstBodyRow + i;
    }
    // The gross total is the sixteenth body row, the last one of the expected list.
    EXPECT_EQ(plan.grossRow, offer::kFirstBodyRow + 15);

    // The hidden sheet carries the request's identity: file name, the hex hash of the request
    // file, the phase and the format, then one row per item from row 8 on.
    const excel::SheetCells& a = sheetNamed(book, "Anfrage").cells;
    EXPECT_EQ(textAt(a, 1, 2), QStringLiteral("kita.x83"));
    EXPECT_EQ(textAt(a, 2, 2), QString::fromLatin1(testsupport::fileHash(fixture(QStringLiteral("kita.x83"))).toHex()));
    EXPECT_EQ(textAt(a, 3, 2), QStringLiteral("83"));
    EXPECT_EQ(textAt(a, 4, 2), QStringLiteral("GAEB DA XML 3.3"));
    EXPECT_EQ(textAt(a, 8, 1) + ' ' + textAt(a, 8, 2) + ' ' + textAt(a, 8, 3), QStringLiteral("01.0010 P_0110 16"));
    EXPECT_EQ(textAt(a, 10, 1) + ' ' + textAt(a, 10, 2) + ' ' + textAt(a, 10, 4), QStringLiteral("01.0030 P_0130 ja"));
}

TEST_F(OfferWorkbookTest, TotalsAreFormulasTheRequestSheetIsHiddenAndOnlyTheCellsToFillAreOpen)
{
    offer::writeOfferWorkbook(request_, path("leer.xlsx"));
    const excel::ZipArchive zip(path("leer.xlsx"));
    const QString sheet = QString::fromUtf8(zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), 1 << 22));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<f>ROUND(C16*F16,2)</f>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<f>SUM(I16:I18)</f>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<f>-ROUND(G26*$B$6/100,2)</f>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<f>ROUND(G28*$B$12/100,2)</f>")));
    // The contingency without total (row 17) and the alternative (row 23)
    // have no counted amount in column I, so no sum adds them.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"I16\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<c r=\"I17\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<c r=\"I23\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<sheetProtection")));
    // The sheet is protected without a password, so the bidder can lift the protection.
    EXPECT_FALSE(sheet.contains(QStringLiteral("password")));
    const QString workbook = QString::fromUtf8(zip.read(QStringLiteral("xl/workbook.xml"), 1 << 22));
    EXPECT_TRUE(workbook.contains(QStringLiteral("<sheet name=\"Anfrage\" sheetId=\"2\" state=\"hidden\"")));
    const QString styles = QString::fromUtf8(zip.read(QStringLiteral("xl/styles.xml"), 1 << 22));
    // The unlocked style is what leaves the cells to fill open under the sheet's protection.
    EXPECT_TRUE(styles.contains(QStringLiteral("<protection locked=\"0\"/>")));
}

TEST_F(OfferWorkbookTest, AFilledWorkbookShowsTheTotalsOfTheOffer)
{
    // Albers: 12.5 × 12.50 = 156.25, 3 × 45 = 135 (outside the sum), 7.25 × 80 = 580, so the group
    // sum is 736.25. Net 736.25 + 1500 + 40 × 55.55 = 4458.25; 3 % of it is 133.7475, rounded
    // 133.75; 4324.50 after discount; 19 % VAT 821.655 rounded 821.66; gross 5146.16.
    const offer::WorkbookValues values = albers(request_);
    const offer::WorkbookPlan plan = offer::writeOfferWorkbook(request_, path("albers.xlsx"), &values);
    const excel::SheetCells c = sheetNamed(excel::readXlsx(path("albers.xlsx")), "LV").cells;
    EXPECT_EQ(textAt(c, plan.itemRows[0], 7), QStringLiteral("156.25"));
    EXPECT_EQ(textAt(c, plan.itemRows[1], 7), QStringLiteral("135"));
    EXPECT_EQ(textAt(c, plan.itemRows[2], 3), QStringLiteral("7.25"));
    EXPECT_EQ(textAt(c, plan.itemRows[5], 6), QStringLiteral("nicht angeboten"));
    // 01.0030 is the last item of its group, so the row after it is the group's sum row.
    EXPECT_EQ(textAt(c, plan.itemRows[2] + 1, 7), QStringLiteral("736.25"));
    EXPECT_EQ(textAt(c, plan.netRow, 7), QStringLiteral("4458.25"));
    EXPECT_EQ(textAt(c, plan.discountRow, 7), QStringLiteral("-133.75"));
    EXPECT_EQ(textAt(c, plan.afterDiscountRow, 7), QStringLiteral("4324.5"));
    EXPECT_EQ(textAt(c, plan.vatRow, 7), QStringLiteral("821.66"));
    EXPECT_EQ(textAt(c, plan.grossRow, 7), QStringLiteral("5146.16"));
}

TEST_F(OfferWorkbookTest, TheSameRequestGivesTheSameWorkbookApartFromItsCreationTime)
{
    // Both writes run back to back; only the sheets, styles and workbook parts are compared,
    // because the creation time lives in another part.
    offer::writeOfferWorkbook(request_, path("eins.xlsx"));
    offer::writeOfferWorkbook(request_, path("zwei.xlsx"));
    const excel::ZipArchive one(path("eins.xlsx"));
    const excel::ZipArchive two(path("zwei.xlsx"));
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/styles.xml", "xl/workbook.xml"}) {
        EXPECT_EQ(one.read(QString::fromLatin1(part), 1 << 22), two.read(QString::fromLatin1(part), 1 << 22)) << part;
    }
}

TEST_F(OfferWorkbookTest, AnOfferIsNoRequest)
{
    // A phase 84 file handed to the request reader must throw, naming the file and its phase.
    try {
        offer::readRequest(fixture(QStringLiteral("kita-albers.x84")));
        FAIL() << "read as a request";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("„kita-albers.x84“ ist keine Anfrage (Phase 83), sondern GAEB DA XML 3.3, Phase 84; ein Angebot "
                                           "wird nur zu einer Anfrage abgegeben."));
    }
}

} // namespace
