// The Preisspiegel workbook written from a comparison and read back cell by
// cell with our own reader; the formulas, print setup, highlights, notes
// and chart from the package's parts.
#include "SheetReading.h"
#include "TenderBuilder.h"

#include "TestSupport.h"
#include "compare/Comparison.h"
#include "compare/PriceWorkbook.h"
#include "platform/Errors.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace comparetest;

namespace {

// Alpha Bau: the plain prices with 3 % discount. Net 5,910.00 (see
// ComparisonTest), discount 177.30, 5,732.70, VAT 19 % 1,089.213 ->
// 1,089.21, gross 6,821.91.
// Beta Bau: 01.0010 100 x 11.00 = 1,100.00; 01.0020 50.5 x 21.00 = 1,060.50
// (stated 1,000.00: miscalculated); level 01 2,160.50. 02.0010 10 x 140.00
// = 1,400.00; 02.0020 10 x 150.00 = 1,500.00 and 02.0030 20 x 40.00 =
// 800.00 listed only; 02.0040 1,900.00; 02.0050 not priced (0, incomplete);
// level 02 3,300.00. Net 5,460.50, VAT 19 % 1,037.495 -> 1,037.50, gross
// 6,498.00: rank 1, Alpha Bau rank 2, 6,821.91 / 6,498.00 - 1 = 0.049848.
compare::Comparison twoOffers()
{
    // The seven prices follow the request's items in the order 01.0010, 01.0020 and 02.0010 to
    // 02.0050, matching the figures above; Alpha Bau prices every one of them.
    compare::OfferInput alpha{
        QStringLiteral("/daten/alpha.x84"),
        pricedOffer(smallRequest(), QStringLiteral("Alpha Bau"), {"12.50", "20.00", "150.00", "160.00", "45.00", "2000.00", "30.00"})};
    // The 3 % discount gives 5,910.00 × 0.03 = 177.30. The sheet shows it on the Nachlass row, and
    // H23 recomputes it as ROUND(H22*G23,2).
    alpha.tender.offer.discountPercent = dec("3");
    // Only Alpha Bau gets a bid date, so the Bieter sheet shows "date:2026-12-10" for it and an
    // empty cell for Beta Bau.
    alpha.tender.header.bidDate = QDate(2026, 12, 10);
    // The nullptr leaves 02.0050 unpriced. That makes Beta Bau incomplete: "nicht ausgepreist"
    // with total 0 on the bill, and "unvollständig" on its rank row.
    compare::OfferInput beta{
        QStringLiteral("/daten/beta.d84"),
        pricedOffer(smallRequest(), QStringLiteral("Beta Bau"), {"11.00", "21.00", "140.00", "150.00", "40.00", "1900.00", nullptr})};
    // The stated total is overwritten so it disagrees with 50.5 × 21.00 = 1,060.50. The bill uses
    // 1,060.50, while the finding and the note quote the stated 1,000,00.
    itemAt(beta.tender, "01.0020").total = dec("1000.00");
    // The offers' paths appear on the Bieter sheet only as file names, alpha.x84 and beta.d84.
    return compare::compareOffers({QStringLiteral("/daten/anfrage.x83"), smallRequest()}, {alpha, beta});
}

// The comparison date, written to the header as "date:2026-12-17" and shared by every test that
// saves a workbook.
const QDate kDay(2026, 12, 17);

// Before each test body runs, every test gets a fresh temporary directory holding a workbook saved
// from twoOffers.
class PriceWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test reads from an
        // unusable directory.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Preisspiegel.xlsx"));
        // Saving once here means each test reads the same file, and a throw from the save fails
        // the test.
        compare::savePriceWorkbook(twoOffers(), kDay, path);
    }

    // QTemporaryDir removes its directory when the fixture is destroyed, so the saved workbook
    // lives only for one test.
    QTemporaryDir dir;
    QString path;
};

// Row counts must match exactly. Each actual row is then compared after its trailing empty cells
// are dropped, so an expected row lists cells only up to its last non-empty one, and {} matches a
// blank row.
void expectSheet(const SheetText& actual, const SheetText& expected)
{
    // ASSERT_EQ returns from the function on a mismatch, so the loop below never indexes past the
    // end of actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        // A copy, so trimming leaves actual untouched.
        QStringList row = actual[r];
        while (!row.isEmpty() && row.back().isEmpty())
            row.removeLast();
        // The row is reported 1-based, matching the sheet's own row numbers.
        EXPECT_EQ(row, expected[r]) << "row " << r + 1;
    }
}

} // namespace

// Expected cells carry "#" before numbers and "date:" before dates, the form in which
// readWorkbookText reports them here.
TEST_F(PriceWorkbookTest, PriceSheetCellByCell)
{
    const WorkbookText book = readWorkbookText(path);
    // Later tests rely on this order: they address sheets by index 0 to 2, and readFormulas by
    // number 1 to 3.
    ASSERT_EQ(book.sheetNames, (QStringList{"Preisspiegel", "Bieter", "Befunde"}));
    // Bidders appear by rank: Beta Bau (6,498.00, rank 1) in E/F, Alpha Bau in G/H. The unit price
    // is averaged over both bidders, e.g. (11 + 12.5) / 2 = 11.75 for 01.0010. For 02.0050 only
    // Alpha's 30 counts, so min, mean and max are all 30. Beta's level 02 is 1,400 + 1,900 =
    // 3,300, without the alternative and contingency rows. Alpha's level 02 is 1,500 + 2,000 + 150
    // = 3,650.
    const SheetText expected = {
        {"Preisspiegel"},
        {"LV", "Rohbau Kita"},
        {"Projekt", "Neubau Kita Sonnenschein"},
        {"Auftraggeber", "Gemeinde Musterstadt"},
        {"Datum des Vergleichs", "date:2026-12-17"},
        {"Anzahl der Angebote", "#2"},
        {"Hinweis", "Kursiv: Wahlpositionen und Bedarfspositionen ohne Gesamtbetrag; ihre Preise sind aufgeführt, aber in keiner "
                    "Summe enthalten. Grün: niedrigster, rot: höchster Einheitspreis; umrandet: Abweichung vom Mittel über 30 %."},
        {},
        {"OZ", "Kurztext", "Menge", "Einheit", "EP Beta Bau", "GP Beta Bau", "EP Alpha Bau", "GP Alpha Bau", "EP min", "EP Mittel",
         "EP max"},
        {"01", "Erdarbeiten"},
        {"01.0010", "Oberboden abtragen", "#100", "m2", "#11", "#1100", "#12.5", "#1250", "#11", "#11.75", "#12.5"},
        {"01.0020", "Baugrube ausheben", "#50.5", "m3", "#21", "#1060.5", "#20", "#1010", "#20", "#20.5", "#21"},
        {"", "Summe 01 Erdarbeiten", "", "", "", "#2160.5", "", "#2260"},
        {"02", "Beton"},
        {"02.0010", "Fundament", "#10", "m3", "#140", "#1400", "#150", "#1500", "#140", "#145", "#150"},
        {"02.0020", "Fundament C30/37", "#10", "m3", "#150", "#1500", "#160", "#1600", "#150", "#155", "#160"},
        {"02.0030", "Stundenlohn", "#20", "h", "#40", "#800", "#45", "#900", "#40", "#42.5", "#45"},
        {"02.0040", "Baustelleneinrichtung", "#1", "psch", "#1900", "#1900", "#2000", "#2000", "#1900", "#1950", "#2000"},
        {"02.0050", "Wasserhaltung", "#5", "St", "nicht ausgepreist", "#0", "#30", "#150", "#30", "#30", "#30"},
        {"", "Summe 02 Beton", "", "", "", "#3300", "", "#3650"},
        {},
        {"", "Summe netto", "", "", "", "#5460.5", "", "#5910"},
        {"", "Nachlass", "", "", "", "#0", "#0.03", "#177.3"},
        {"", "Summe netto nach Nachlass", "", "", "", "#5460.5", "", "#5732.7"},
        {"", "USt 19 %", "", "", "#0.19", "#1037.5", "#0.19", "#1089.21"},
        {"", "Summe brutto", "", "", "", "#6498", "", "#6821.91"},
        {"", "Rang", "", "", "unvollständig", "#1", "", "#2"},
    };
    // The expected block ends with the rank row, row 27, so the sheet must have exactly 27 rows.
    expectSheet(book.sheets[0], expected);
}

TEST_F(PriceWorkbookTest, BidderAndFindingSheetsCellByCell)
{
    const WorkbookText book = readWorkbookText(path);
    // The size check keeps the indexing of sheets 1 and 2 below in range.
    ASSERT_EQ(book.sheets.size(), 3u);
    // Beta's distance is 0. Alpha's is 6,821.91 / 6,498.00 − 1 = 0.049848. Beta has 2 findings
    // (the miscalculation and the unpriced item). Alpha has no note, so its row ends at the
    // findings count.
    expectSheet(
        book.sheets[1],
        {
            {"Rang", "Bieter", "Datei", "Angebotsdatum", "Summe netto", "Nachlass", "Summe netto nach Nachlass", "USt", "Summe brutto",
             "Abstand zum günstigsten Angebot %", "Befunde", "Hinweis"},
            {"#1", "Beta Bau", "beta.d84", "", "#5460.5", "#0", "#5460.5", "#1037.5", "#6498", "#0", "#2", "unvollständig"},
            {"#2", "Alpha Bau", "alpha.x84", "date:2026-12-10", "#5910", "#177.3", "#5732.7", "#1089.21", "#6821.91", "#0.049848", "#0"},
        });
    // Beta Bau has two findings and Alpha Bau none, so two rows follow the header. The amounts in
    // the text use German grouping, as in 1.000,00.
    expectSheet(book.sheets[2], {
                                    {"Bieter", "OZ", "Befund"},
                                    {"Beta Bau", "01.0020",
                                     "Rechenfehler: Gesamtbetrag im Angebot 1.000,00, Menge × Einheitspreis 1.060,50; es gilt der "
                                     "Einheitspreis"},
                                    {"Beta Bau", "02.0050", "nicht ausgepreist"},
                                });
}

// The expected cells fix the row layout: 11–12 hold level 01 and 13 its sum; 15–19 hold level 02
// and 20 its sum; then come 22 net, 23 discount, 24 net after discount, 25 VAT, 26 gross and 27
// rank.
TEST_F(PriceWorkbookTest, EverySumIsAFormula)
{
    const QHash<QString, QString> prices = readFormulas(path, 1);
    // J19 averages only G19 because Beta's 02.0050 is unpriced. F20 leaves out rows 16 and 17.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"F11", "ROUND(C11*E11,2)"},
        {"H12", "ROUND(C12*G12,2)"},
        {"I11", "MIN(E11,G11)"},
        {"J11", "ROUND(AVERAGE(E11,G11),2)"},
        {"K11", "MAX(E11,G11)"},
        {"J19", "ROUND(AVERAGE(G19),2)"},
        // The lump sum's total is its price.
        {"F18", "ROUND(E18,2)"},
        {"F13", "SUM(F11:F12)"},
        // The alternative (row 16) and the contingency without total (17) are not added.
        {"F20", "SUM(F15,F18:F19)"},
        {"H20", "SUM(H15,H18:H19)"},
        {"F22", "SUM(F13,F20)"},
        {"H23", "ROUND(H22*G23,2)"},
        {"F24", "F22-F23"},
        {"F25", "ROUND(F24*E25,2)"},
        {"H26", "H24+H25"},
        // The rank over the gross totals: one more for each lower one.
        {"F27", "1+(H26<F26)"},
        {"H27", "1+(F26<H26)"},
    };
    // value() yields an empty string for a cell without a formula, so a missing formula fails with
    // the cell name printed.
    for (const auto& [name, formula] : expected)
        EXPECT_EQ(prices.value(QString::fromLatin1(name)), QString::fromUtf8(formula)) << name;
    // A missing price and an amount discount are values, not formulas.
    EXPECT_FALSE(prices.contains(QStringLiteral("F19")));
    // F19 is Beta's unpriced total and F23 its discount amount of 0. Both are plain values, yet
    // F24 = F22-F23 still subtracts F23.
    EXPECT_FALSE(prices.contains(QStringLiteral("F23")));

    // Bieter's cells refer back to Preisspiegel, so the two sheets stay consistent when prices on
    // the bill are edited.
    const QHash<QString, QString> bidders = readFormulas(path, 2);
    // Rows follow rank and columns follow the bill: Beta in row 2 reads column F, Alpha in row 3
    // reads column H.
    EXPECT_EQ(bidders.value(QStringLiteral("A2")), QStringLiteral("Preisspiegel!F27"));
    EXPECT_EQ(bidders.value(QStringLiteral("A3")), QStringLiteral("Preisspiegel!H27"));
    EXPECT_EQ(bidders.value(QStringLiteral("E2")), QStringLiteral("Preisspiegel!F22"));
    EXPECT_EQ(bidders.value(QStringLiteral("F3")), QStringLiteral("Preisspiegel!H23"));
    EXPECT_EQ(bidders.value(QStringLiteral("I3")), QStringLiteral("Preisspiegel!H26"));
    // Alpha: 6,821.91 / 6,498.00 − 1 = 0.049848. The absolute range $I$2:$I$3 covers exactly the
    // two bidder rows.
    EXPECT_EQ(bidders.value(QStringLiteral("J3")), QStringLiteral("I3/MIN($I$2:$I$3)-1"));
}

// The parts are checked as raw XML text, so the attribute order and escaping written by the
// workbook must match these strings exactly.
TEST_F(PriceWorkbookTest, PrintReadyWithHighlightsNotesAndChart)
{
    // Landscape A4 with page numbers. With two bidders the bill and the
    // sheet "Bieter" are too wide to stay legible on one page (the size of
    // the print is measured in PrintedPreisspiegelTest): at 75 %, across
    // first, columns A and B on every page, a page break before the range
    // of prices (I) and before the distance to the cheapest (J); the
    // findings fit the page's width.
    const char* const setups[] = {
        "<pageSetup paperSize=\"9\" scale=\"75\" pageOrder=\"overThenDown\" orientation=\"landscape\"/>",
        "<pageSetup paperSize=\"9\" scale=\"75\" pageOrder=\"overThenDown\" orientation=\"landscape\"/>",
        "<pageSetup paperSize=\"9\" fitToHeight=\"0\" orientation=\"landscape\"/>",
    };
    // One manual column break for each wide sheet. Befunde's nullptr skips the check for it.
    const char* const breaks[] = {"<brk id=\"8\" max=\"1048575\" man=\"1\"/>", "<brk id=\"9\" max=\"1048575\" man=\"1\"/>", nullptr};
    // Sheets are numbered from 1, as in the part names sheet1.xml to sheet3.xml; the arrays are
    // indexed with sheet − 1.
    for (int sheet = 1; sheet <= 3; ++sheet) {
        const QString xml = readPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
        EXPECT_TRUE(xml.contains(QString::fromUtf8(setups[sheet - 1]))) << sheet;
        // fitToPage must be set on Befunde and must be absent on the other two, which print at a
        // fixed 75 % instead.
        EXPECT_EQ(xml.contains(QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>")), sheet == 3) << sheet;
        if (breaks[sheet - 1])
            EXPECT_TRUE(xml.contains(
                QStringLiteral("<colBreaks count=\"1\" manualBreakCount=\"1\">%1</colBreaks>").arg(QString::fromUtf8(breaks[sheet - 1]))))
                << sheet;
        // &P and &N are the footer codes for page number and page count, escaped as &amp; inside
        // the XML.
        EXPECT_TRUE(xml.contains(QStringLiteral("<oddFooter>&amp;CSeite &amp;P von &amp;N</oddFooter>"))) << sheet;
    }
    // Print titles are workbook-level defined names keyed by a sheet index from 0. Preisspiegel
    // repeats columns A:B and its header row 9.
    const QString workbook = readPart(path, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains(
        QStringLiteral("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">Preisspiegel!$A:$B,Preisspiegel!$9:$9</definedName>")));
    EXPECT_TRUE(workbook.contains(
        QStringLiteral("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">Bieter!$A:$B,Bieter!$1:$1</definedName>")));
    EXPECT_TRUE(
        workbook.contains(QStringLiteral("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"2\">Befunde!$1:$1</definedName>")));

    // Lowest green, highest red, deviations beyond 30 % from the mean framed,
    // over both unit-price columns of the bill.
    const QString prices = readPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Both unit-price columns, from the level-01 heading row 10 down to the level-02 sum row 20.
    EXPECT_TRUE(prices.contains(QStringLiteral("<conditionalFormatting sqref=\"E10:E20 G10:G20\">")));
    // The test $I<>$K skips rows whose lowest and highest prices are equal, so 02.0050 (min = max
    // = 30) is neither green nor red.
    EXPECT_TRUE(prices.contains(QStringLiteral("<formula>AND(ISNUMBER(E10),$I10&lt;&gt;$K10,E10=$I10)</formula>")));
    EXPECT_TRUE(prices.contains(QStringLiteral("<formula>AND(ISNUMBER(E10),$I10&lt;&gt;$K10,E10=$K10)</formula>")));
    // ISNUMBER and $J10<>0 keep text cells and a zero mean out of the division.
    EXPECT_TRUE(
        prices.contains(QStringLiteral("<formula>AND(ISNUMBER(E10),ISNUMBER($J10),$J10&lt;&gt;0,ABS(E10/$J10-1)&gt;0.3)</formula>")));

    // The items listed only carry their note; the miscalculation its stated total.
    const QString notes = readPart(path, QStringLiteral("xl/comments1.xml"));
    // comments1.xml holds the notes of the bill: one for each listed-only item and one for the
    // miscalculation.
    EXPECT_TRUE(notes.contains(QStringLiteral("Wahlposition: mit Preisen aufgeführt, in keiner Summe enthalten.")));
    EXPECT_TRUE(notes.contains(QStringLiteral("Bedarfsposition ohne Gesamtbetrag: mit Preisen aufgeführt, in keiner Summe enthalten.")));
    EXPECT_TRUE(notes.contains(QStringLiteral("Rechenfehler: im Angebot 1.000,00; es gilt der Einheitspreis.")));

    // A horizontal bar chart of Bieter's gross totals I2:I3, labelled with the bidder names B2:B3.
    const QString chart = readPart(path, QStringLiteral("xl/charts/chart1.xml"));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:barDir val=\"bar\"/>")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>Bieter!$I$2:$I$3</c:f>")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>Bieter!$B$2:$B$3</c:f>")));
    // The value axis in euros, grouped.
    const qsizetype valueAxis = chart.indexOf(QStringLiteral("<c:valAx>"));
    ASSERT_GE(valueAxis, 0);
    // The search starts at <c:valAx>, so a matching format earlier in the chart does not count as
    // the value axis's.
    EXPECT_TRUE(chart.indexOf(QStringLiteral("<c:numFmt formatCode=\"#,##0 &quot;€&quot;\" sourceLinked=\"0\"/>"), valueAxis) > valueAxis);
}

// The notes of the sheet by the cell they stand at ("A16").
QHash<QString, QString> notesByCell(const QString& path)
{
    QHash<QString, QString> notes;
    // The lazy .*? takes only the first <t> run after each ref, and [^<]* returns its text still
    // XML-escaped.
    static const QRegularExpression comment(QStringLiteral("<comment ref=\"([A-Z]+[0-9]+)\"[^>]*>.*?<t[^>]*>([^<]*)</t>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QString xml = readPart(path, QStringLiteral("xl/comments1.xml"));
    for (auto match = comment.globalMatch(xml); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // If a ref appeared twice, the later note would replace the earlier one.
        notes.insert(m.captured(1), m.captured(2));
    }
    return notes;
}

// The number format of a cell of the n-th sheet: its code, or "builtin N".
QString numberFormatOf(const QString& path, int sheet, const QString& cell)
{
    const QString xml = readPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
    // The cell must carry its s attribute directly after r. A cell without a style returns an
    // empty string.
    const QRegularExpressionMatch style = QRegularExpression(QStringLiteral("<c r=\"%1\" s=\"([0-9]+)\"").arg(cell)).match(xml);
    if (!style.hasMatch())
        return QString();
    const QString styles = readPart(path, QStringLiteral("xl/styles.xml"));
    // The pattern requires numFmtId to be the first attribute of each <xf>.
    static const QRegularExpression xf(QStringLiteral("<xf numFmtId=\"([0-9]+)\""));
    // The search starts at <cellXfs, so any <xf> entries earlier in the part are not counted.
    auto formats = xf.globalMatch(styles.mid(styles.indexOf(QStringLiteral("<cellXfs"))));
    QString id;
    for (int index = 0; formats.hasNext(); ++index) {
        const QRegularExpressionMatch m = formats.next();
        // The style index s is a 0-based position in cellXfs, so the s-th <xf> gives the cell's
        // numFmtId.
        if (index == style.captured(1).toInt())
            id = m.captured(1);
    }
    const QRegularExpressionMatch code =
        QRegularExpression(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(id)).match(styles);
    // Only custom formats have a <numFmt> entry, so an id without one is reported as "builtin N".
    return code.hasMatch() ? code.captured(1) : QStringLiteral("builtin ") + id;
}

// Here both listed-only items are left without a price. They show as "nicht angeboten", while the
// unpriced 02.0050 of twoOffers showed "nicht ausgepreist" and made the offer incomplete.
TEST(PriceWorkbookListedOnly, LeftWithoutAPriceTheyAreNotOfferedAndTheOfferStaysComplete)
{
    // 02.0020 is an alternative and a lump sum, 02.0030 a contingency without
    // total; the bidder prices neither. Net 1,250.00 + 1,010.00 + 1,500.00 +
    // 2,000.00 + 150.00 = 5,910.00 as in ComparisonTest.
    tender::Tender request = smallRequest();
    // The lump-sum flag changes the note on row 16 to name it "Wahlposition als Pauschalposition".
    itemAt(request, "02.0020").lumpSum = true;
    compare::OfferInput offer{QStringLiteral("a.x84"), pricedOffer(request, QStringLiteral("A"),
                                                                   {"12.50", "20.00", "150.00", nullptr, nullptr, "2000.00", "30.00"})};
    const compare::Comparison c = compare::compareOffers({QStringLiteral("r.x83"), request}, {offer});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xlsx"));
    compare::savePriceWorkbook(c, kDay, path);
    const WorkbookText book = readWorkbookText(path);
    const SheetText& prices = book.sheets[0];
    ASSERT_GE(prices.size(), 24u);
    // The same trailing-empty trimming as expectSheet, for a single row by its 1-based number.
    const auto row = [&](size_t number) {
        QStringList cells = prices[number - 1];
        while (!cells.isEmpty() && cells.back().isEmpty())
            cells.removeLast();
        return cells;
    };
    EXPECT_EQ(row(16), (QStringList{"02.0020", "Fundament C30/37", "#10", "m3", "nicht angeboten", "#0"}));
    EXPECT_EQ(row(17), (QStringList{"02.0030", "Stundenlohn", "#20", "h", "nicht angeboten", "#0"}));
    // With no discount the net stays 5,910. The 19 % VAT is 1,122.90, giving a gross of 7,032.90
    // on Bieter.
    EXPECT_EQ(row(22), (QStringList{"", "Summe netto", "", "", "", "#5910"}));
    // The rank cell in column E stays empty: the unoffered listed-only items do not mark the offer
    // "unvollständig".
    EXPECT_EQ(row(27), (QStringList{"", "Rang", "", "", "", "#1"}));

    const QHash<QString, QString> notes = notesByCell(path);
    EXPECT_EQ(notes.value(QStringLiteral("A16")),
              QStringLiteral("Wahlposition als Pauschalposition: mit Preisen aufgeführt, in keiner Summe enthalten."));
    EXPECT_EQ(notes.value(QStringLiteral("A17")),
              QStringLiteral("Bedarfsposition ohne Gesamtbetrag: mit Preisen aufgeführt, in keiner Summe enthalten."));

    // The findings count is 2, and the row has no note.
    expectSheet(book.sheets[1], {
                                    {"Rang", "Bieter", "Datei", "Angebotsdatum", "Summe netto", "Nachlass", "Summe netto nach Nachlass",
                                     "USt", "Summe brutto", "Abstand zum günstigsten Angebot %", "Befunde", "Hinweis"},
                                    {"#1", "A", "a.x84", "", "#5910", "#0", "#5910", "#1122.9", "#7032.9", "#0", "#2"},
                                });
    expectSheet(book.sheets[2], {
                                    {"Bieter", "OZ", "Befund"},
                                    {"A", "02.0020", "nicht angeboten"},
                                    {"A", "02.0030", "nicht angeboten"},
                                });
    // Counts grouped by thousands, as every other number.
    EXPECT_EQ(numberFormatOf(path, 2, QStringLiteral("K2")), QStringLiteral("#,##0"));
    // K2 is Bieter's findings count, and B6 is the number of offers in the bill's header.
    EXPECT_EQ(numberFormatOf(path, 1, QStringLiteral("B6")), QStringLiteral("#,##0"));
}

TEST(PriceWorkbookRates, AnOfferAtAnotherRateShowsItsOwnFiguresBelowTheComparedOnes)
{
    // Both offers are priced alike and differ only in Sieben's VAT rate.
    compare::OfferInput seven{QStringLiteral("a.x84"), pricedOffer(smallRequest(), QStringLiteral("Sieben"),
                                                                   {"12.50", "20.00", "150.00", "160.00", "45.00", "2000.00", "30.00"})};
    // 5,910.00 × 0.075 = 443.25, and 5,910.00 + 443.25 = 6,353.25.
    seven.tender.header.vatPercent = dec("7.5");
    compare::OfferInput nineteen{QStringLiteral("b.x84"), pricedOffer(smallRequest(), QStringLiteral("Neunzehn"),
                                                                      {"12.50", "20.00", "150.00", "160.00", "45.00", "2000.00", "30.00"})};
    const compare::Comparison c = compare::compareOffers({QStringLiteral("r.x83"), smallRequest()}, {seven, nineteen});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xlsx"));
    compare::savePriceWorkbook(c, kDay, path);
    const WorkbookText book = readWorkbookText(path);
    const SheetText& sheet = book.sheets[0];
    // The layout supplies the row numbers, because the two rows for the offer's own rate shift the
    // rank row down.
    const compare::PriceSheetLayout layout = compare::priceSheetLayout(c);
    // Both at the request's 19 %: 1,122.90, gross 7,032.90, rank 1 both.
    // Sieben's own 7.5 %: 443.25, gross 6,353.25, below, ranking nothing.
    ASSERT_EQ(layout.ownVatRow, layout.grossRow + 1);
    // The own-rate rows sit between gross and rank, so the ranking still comes from the compared
    // gross totals at 19 %.
    ASSERT_EQ(layout.ownGrossRow, layout.grossRow + 2);
    ASSERT_EQ(layout.rankRow, layout.grossRow + 3);
    const SheetText expected = {
        {"", "USt 19 %", "", "", "#0.19", "#1122.9", "#0.19", "#1122.9"},
        {"", "Summe brutto", "", "", "", "#7032.9", "", "#7032.9"},
        {"", "USt laut Angebot", "", "", "#0.075", "#443.25"},
        {"", "Summe brutto laut Angebot", "", "", "", "#6353.25"},
        {"", "Rang", "", "", "", "#1", "", "#1"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        // Layout rows are 1-based sheet rows, hence the − 1 for the 0-based SheetText index.
        QStringList row = sheet[size_t(layout.vatRow - 1) + i];
        while (!row.isEmpty() && row.back().isEmpty())
            row.removeLast();
        EXPECT_EQ(row, expected[i]) << i;
    }
    const QHash<QString, QString> formulas = readFormulas(path, 1);
    // Column E of that row holds Sieben's own 0.075, which the formula multiplies with the net
    // after discount.
    EXPECT_EQ(formulas.value(QStringLiteral("F%1").arg(layout.ownVatRow)),
              QStringLiteral("ROUND(F%1*E%2,2)").arg(layout.netAfterDiscountRow).arg(layout.ownVatRow));
    EXPECT_EQ(formulas.value(QStringLiteral("F%1").arg(layout.ownGrossRow)),
              QStringLiteral("F%1+F%2").arg(layout.netAfterDiscountRow).arg(layout.ownVatRow));
    // Column index 11 is Bieter's Hinweis. It repeats Sieben's own rate and gross in German number
    // format.
    EXPECT_EQ(book.sheets[1][1].value(11), QStringLiteral("laut Angebot USt 7,5 %, Summe brutto 6.353,25"));
    // Neunzehn, at the request's rate, gets no note.
    EXPECT_EQ(book.sheets[1][2].value(11), QString());
}

TEST(PriceWorkbookSaving, AFailedSaveLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preisspiegel.xlsx"));
    // The old content is hashed so that any change to its bytes can be detected afterwards.
    ASSERT_TRUE(testsupport::writeFile(path, "old content"));
    const QByteArray before = testsupport::fileHash(path);
    {
        // The limit stays in force only within this block, so the checks below read the file
        // without it.
        testsupport::FileSizeLimit limit(4096);
        // The save must fail with EInOutError under the 4096 limit.
        EXPECT_THROW(compare::savePriceWorkbook(twoOffers(), kDay, path), platform::EInOutError);
    }
    // An unchanged hash shows that the failed save left the old bytes untouched.
    EXPECT_EQ(testsupport::fileHash(path), before);
    // The listing shows that the failed save left no other file in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Preisspiegel.xlsx"});
}
