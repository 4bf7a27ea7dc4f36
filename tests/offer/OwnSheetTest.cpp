// Workbooks in their own layout on the bidder's side: an offer made from
// the bidder's own sheet (columns found by their headings or given), and an
// offer's prices written back into a copy of a planner's sheet, every other
// cell and package part left as it was.

#include "OfferFixture.h"

#include "excel/LoadedWorkbook.h"
#include "excel/SheetCellText.h"
#include "excel/WorkbookLoader.h"
#include "gaeb/GaebFile.h"
#include "offer/Offer.h"
#include "offer/PriceFill.h"
#include "platform/Errors.h"
#include "support/TestWorkbook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <map>

namespace {

using namespace offertest;
using tender::Decimal;
using tender::Severity;
using testsupport::formula;
using testsupport::num;
using testsupport::TestWorkbook;

// As in the fixture: only texts that parse may be passed, the result is dereferenced unchecked.
Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// True when one finding has the severity and sheet row asked for and its text contains the part;
// the tests look for findings about the whole sheet under row 0.
bool hasFinding(const tender::Findings& findings, Severity severity, int row, const QString& part)
{
    for (const tender::Finding& f : findings) {
        if (f.severity == severity && f.sheetRow == row && f.text.contains(part))
            return true;
    }
    return false;
}

// All findings as "E" or "W", row and text, one per line, to print with a failed expectation.
QString allFindings(const tender::Findings& findings)
{
    QStringList lines;
    for (const tender::Finding& f : findings)
        lines << QStringLiteral("%1 %2: %3").arg(f.severity == Severity::Error ? "E" : "W").arg(f.sheetRow).arg(f.text);
    return lines.join(QLatin1Char('\n'));
}

// The bidder's own calculation of the kita bill with Albers' prices: a
// merged letterhead, the headings in row 3 in an order of its own, short
// ordinal numbers, a sum row, the total as a formula.
void writeBiddersSheet(const QString& path, bool withExtraRow)
{
    TestWorkbook book;
    auto& sheet = book.addSheet(QStringLiteral("Kalkulation"));
    // The headings stand in row 3 with EP before Menge, unlike the prepared workbook, so the
    // reader must find the columns by their headings. The sum row 8 adds F5 and F7 only, leaving
    // out the contingency 1.20, and 2.30 has a text instead of a price.
    sheet.row(3, {"Pos.", "Bezeichnung", "EP", "Menge", "ME", "GP"})
        .row(4, {"1", "Erdarbeiten"})
        .row(5, {"1.10", "Oberboden abtragen", num(12.5), num(12.5), "m3", formula("=C5*D5", 156.25)})
        .row(6, {"1.20", "Handschachtung", num(45), num(3), "h", formula("=C6*D6", 135.0)})
        .row(7, {"1.30", "Aushub entsorgen", num(80), num(7.25), "t", formula("=C7*D7", 580.0)})
        .row(8, {"", "Zwischensumme", "", "", "", formula("=F5+F7", 736.25)})
        .row(9, {"2", "Mauerarbeiten"})
        .row(10, {"2.10", "Baustelleneinrichtung", num(1500), num(1), "psch", formula("=C10*D10", 1500.0)})
        .row(11, {"2.20", "Mauerwerk Kalksandstein", num(55.55), num(40), "m2", formula("=C11*D11", 2222.0)})
        .row(12, {"2.30", "Mauerwerk Ziegel", "nicht angeboten", num(40), "m2"})
        .merge(1, 1, 1, 6, QStringLiteral("Bau Albers GmbH – Kalkulation Kita"));
    // Row 13 adds 2.40, an item the kita request does not have.
    if (withExtraRow)
        sheet.row(13, {"2.40", "Gerüst", num(10), num(1), "St", formula("=C13*D13", 10.0)});
    // An ASSERT here returns only from this function, so the calling test goes on even after a
    // failed save.
    ASSERT_EQ(book.save(path), QString());
}

class OwnSheetTest : public ::testing::Test {
protected:
    // The request is read in SetUp rather than in the member initialiser, so a read error fails
    // the test in set-up.
    void SetUp() override { request_ = offer::readRequest(fixture(QStringLiteral("kita.x83"))); }
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    QTemporaryDir dir_;
    offer::RequestFile request_;
};

TEST_F(OwnSheetTest, TheBiddersOwnSheetGivesTheOfferOfThePreparedWorkbook)
{
    const QString book = path(QStringLiteral("kalkulation.xlsx"));
    writeBiddersSheet(book, false);
    offer::OfferOptions options;
    options.bidderName = QStringLiteral("Bau Albers GmbH");
    struct Case {
        offer::SheetLayout layout;
        const char* mapping;
    };
    // The same sheet read twice: once with the columns detected from their headings, once with the
    // mapping and heading row given; the finding names which way was used.
    const Case cases[] = {
        {{}, "Spalten: OZ = A, Kurztext = B, Menge = D, Einheit = E, EP = C, GP = F (erkannt), Überschriften in Zeile 3"},
        {{QStringLiteral("oz=A,kurztext=B,ep=C,menge=D,einheit=E,gp=F"), 3},
         "Spalten: OZ = A, Kurztext = B, Menge = D, Einheit = E, EP = C, GP = F (angegeben), Überschriften in Zeile 3"},
    };
    for (const Case& c : cases) {
        const offer::FilledWorkbook filled = offer::readFilledWorkbook(book, c.layout);
        EXPECT_TRUE(filled.ownLayout);
        const offer::Offer made = offer::buildOffer(request_, filled, options);
        EXPECT_FALSE(offer::hasError(made.findings)) << allFindings(made.findings).toStdString();
        EXPECT_TRUE(hasFinding(made.findings, Severity::Warning, 0, QString::fromUtf8(c.mapping)))
            << allFindings(made.findings).toStdString();
        // Row 8 has no ordinal number but a total, so it is reported as a skipped sum row with a
        // warning on that row.
        EXPECT_TRUE(hasFinding(made.findings, Severity::Warning, 8, QStringLiteral("1 Summenzeilen übergangen (Zeilen 8)")));
        // Albers' prices: 156,25 + 580,00 + 1.500,00 + 2.222,00; the
        // provision without total counts nothing, the alternative is not offered.
        EXPECT_EQ(made.net, d("4458.25"));
        EXPECT_EQ(made.tender.header.bidder.name, QStringLiteral("Bau Albers GmbH"));
        const std::vector<offer::FilledRow>& rows = filled.rows;
        // Six item rows, from sheet rows 5 to 12: the group rows 4 and 9 and the sum row 8 are not
        // items.
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0].sheetRow, 5);
        EXPECT_EQ(rows[5].sheetRow, 12);
        // The text "nicht angeboten" in the price column marks the sixth item, 2.30, not offered.
        EXPECT_TRUE(made.notOffered[5]);
        // The quantity 7.25 of the to-be-determined item comes from the bidder's sheet.
        EXPECT_EQ(made.tender.boq.levels[0].items[2].quantity, d("7.25"));
    }

    // Written and read back as any offer file: the unit prices of the sheet.
    const QString output = path(QStringLiteral("albers.x84"));
    // No layout is given here, so the columns are detected, as in the first case above.
    const offer::MadeOffer written = offer::makeOfferFile(request_, offer::readFilledWorkbook(book), output, options, fixedTime());
    ASSERT_TRUE(written.written) << allFindings(written.offer.findings).toStdString();
    // The offer file is read back with the GAEB reader, so the check covers what was written, not
    // what was built.
    const gaeb::ReadResult back = gaeb::readFile(output);
    const auto& erd = back.tender.boq.levels[0].items;
    const auto& mauer = back.tender.boq.levels[1].items;
    EXPECT_EQ(erd[0].unitPrice, d("12.5"));
    EXPECT_EQ(erd[2].unitPrice, d("80"));
    EXPECT_EQ(mauer[1].total, d("2222"));
    // An item not offered gets no unit price in the file.
    EXPECT_FALSE(mauer[2].unitPrice.has_value());

    // The command: without a bidder's name nothing, with --bieter the offer
    // (1: the findings name how the sheet was read).
    const QString command = path(QStringLiteral("befehl.x84"));
    QProcess process;
    process.start(QStringLiteral(VARNELO_OFFER), {QStringLiteral("make"), fixture(QStringLiteral("kita.x83")), book, command});
    process.waitForFinished(60000);
    // Without a bidder block and without --bieter the command exits with 2 and leaves no file
    // behind.
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("keinen Bieterblock")));
    EXPECT_FALSE(QFile::exists(command));
    process.start(QStringLiteral(VARNELO_OFFER), {QStringLiteral("make"), QStringLiteral("--bieter"), QStringLiteral("Bau Albers GmbH"),
                                                  fixture(QStringLiteral("kita.x83")), book, command});
    process.waitForFinished(60000);
    // With a bidder's name the file is written; exit 1 because the warnings about how the sheet
    // was read are findings.
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("Blatt „Kalkulation“ in eigener Anordnung gelesen")));
    EXPECT_TRUE(QFile::exists(command));
}

TEST_F(OwnSheetTest, RowsTheRequestDoesNotHaveAndItemsTheSheetLacksAreFindingsWithTheirRows)
{
    const QString book = path(QStringLiteral("kalkulation.xlsx"));
    writeBiddersSheet(book, true);
    offer::OfferOptions options;
    options.bidderName = QStringLiteral("Bau Albers GmbH");
    // Row 12 (02.0030) taken out by a hand that renumbered it.
    {
        // This sheet lacks 2.30 and writes 1.20 and 1.30 as "1.020" and "01.0030"; those must
        // still match their request items.
        TestWorkbook other;
        other.addSheet(QStringLiteral("Kalkulation"))
            .row(3, {"OZ", "Kurztext", "Menge", "Einheit", "EP"})
            .row(5, {"1.10", "Oberboden abtragen", num(12.5), "m3", num(12.5)})
            .row(6, {"1.020", "Handschachtung", num(3), "h", num(45)})
            .row(7, {"01.0030", "Aushub entsorgen", num(7.25), "t", num(80)})
            .row(10, {"2.10", "Baustelleneinrichtung", num(1), "psch", num(1500)})
            .row(11, {"2.20", "Mauerwerk Kalksandstein", num(40), "m2", num(55.55)});
        ASSERT_EQ(other.save(path(QStringLiteral("ohne.xlsx"))), QString());
    }
    // The extra row 13 is an error on its own sheet row, naming the ordinal number as the sheet
    // writes it.
    const offer::Offer extra = offer::buildOffer(request_, offer::readFilledWorkbook(book), options);
    EXPECT_TRUE(hasFinding(extra.findings, Severity::Error, 13, QStringLiteral("Position 2.40: die Anfrage hat keine Position")))
        << allFindings(extra.findings).toStdString();
    // An item of the request missing from the sheet has no row, so its error is on row 0.
    const offer::Offer missing = offer::buildOffer(request_, offer::readFilledWorkbook(path(QStringLiteral("ohne.xlsx"))), options);
    // "1.020" is 01.0020 by its parts' values, "1.10" is 01.0010.
    EXPECT_TRUE(hasFinding(missing.findings, Severity::Error, 0, QStringLiteral("Position 02.0030 der Anfrage fehlt in der Arbeitsmappe")))
        << allFindings(missing.findings).toStdString();
    // Exactly one error: the renumbered 1.020 and 01.0030 match and are not reported as extra
    // rows.
    EXPECT_EQ(std::count_if(missing.findings.begin(), missing.findings.end(),
                            [](const tender::Finding& f) { return f.severity == Severity::Error; }),
              1)
        << allFindings(missing.findings).toStdString();
}

TEST_F(OwnSheetTest, AWorkbookWithoutOrdinalOrPriceColumnIsRefusedNamingWhatWasLookedFor)
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV")).row(1, {"OZ", "Kurztext", "Menge", "Einheit"}).row(2, {"1.10", "Oberboden", num(1), "m3"});
    ASSERT_EQ(book.save(path(QStringLiteral("ohne-ep.xlsx"))), QString());
    try {
        // A sheet with no unit price column cannot give an offer, so reading throws, naming the
        // key and the headings looked for.
        offer::readFilledWorkbook(path(QStringLiteral("ohne-ep.xlsx")));
        FAIL() << "read";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("keine Spalte für den Einheitspreis (ep; gesucht: EP, Einheitspreis")))
            << e.text().toStdString();
    }
    // A given mapping without ep is refused as well, so giving columns does not skip the check.
    EXPECT_THROW(offer::readFilledWorkbook(path(QStringLiteral("ohne-ep.xlsx")), {QStringLiteral("oz=A,kurztext=B"), 0}), platform::Error);
}

// ---- fill ----

// Every part of a package by name, inflated.
std::map<QString, QByteArray> packageParts(const QString& file)
{
    // An archive that cannot be opened gives an empty map, which the tests' size and part checks
    // then report.
    std::map<QString, QByteArray> parts;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        // st.size is the entry's uncompressed size, so each part is read whole into a buffer of
        // that length.
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        parts[QString::fromUtf8(st.name)] = bytes;
    }
    zip_close(archive);
    return parts;
}

// The calcPr libxlsxwriter writes.
constexpr char kWrittenCalc[] = "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>";

// One way the workbook part may ask, or not ask, for recalculation, and what the filled copy must
// have in its place.
struct CalcCase {
    const char* input;  // what the workbook part has instead of kWrittenCalc
    const char* output; // what the copy's workbook part has there
};

// Writes the package anew with `parts` (all of them).
void rewritePackage(const QString& file, const std::map<QString, QByteArray>& parts)
{
    // The file is removed and created anew so no old entry survives. zip_source_buffer is given 0
    // for freeing, so libzip does not own the bytes; the parts map outlives zip_close, where the
    // data is read.
    QFile::remove(file);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : parts) {
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// The planner's sheet: a merged title, headings in row 3, the unit price
// in column E (empty, a placeholder text, and once a formula), the total in
// F as a formula except in row 6, a sum row, and a second sheet.
void writePlannersSheet(const QString& path)
{
    TestWorkbook book;
    // The price column E holds every case fill must handle: empty in rows 5, 11, 12 and 13, the
    // text "offen" in row 7, a formula in row 10, and no cell at all in row 6, which also has no
    // total. 2.50 in row 13 is not in the offer.
    book.addSheet(QStringLiteral("Leistungsverzeichnis"))
        .row(3, {"OZ", "Kurztext", "Menge", "Einheit", "EP", "GP"})
        .row(4, {"1", "Erdarbeiten"})
        .row(5, {"1.10", "Oberboden abtragen", num(12.5), "m3", "", formula("=C5*E5", 0.0)})
        .row(6, {"1.20", "Handschachtung", num(3), "h"})
        .row(7, {"1.30", "Aushub entsorgen", num(7), "t", "offen", formula("=C7*E7", 0.0)})
        .row(8, {"", "Zwischensumme", "", "", "", formula("=SUM(F5:F7)", 0.0)})
        .row(9, {"2", "Mauerarbeiten"})
        .row(10, {"2.10", "Baustelleneinrichtung", num(1), "psch", formula("=1000+200", 1200.0), formula("=C10*E10", 1200.0)})
        .row(11, {"2.20", "Mauerwerk Kalksandstein", num(40), "m2", "", formula("=C11*E11", 0.0)})
        .row(12, {"2.30", "Mauerwerk Ziegel", num(40), "m2", "", formula("=C12*E12", 0.0)})
        .row(13, {"2.50", "Gerüst", num(1), "St", "", formula("=C13*E13", 0.0)})
        .merge(1, 1, 1, 6, QStringLiteral("Neubau Kita – Rohbau"));
    // A second sheet, which the copy must keep unchanged.
    book.addSheet(QStringLiteral("Notizen")).row(1, {"Stand", num(3)}).row(2, {"Preise aus dem Angebot eintragen"});
    ASSERT_EQ(book.save(path), QString());
}

// Numbers are printed with '.' as separator, so cells compare with the plain texts in the expected
// map.
QString cellText(const excel::SheetCells& cells, int row, int column)
{
    const excel::Cell* cell = cells.find(row, column);
    if (!cell)
        return {};
    if (cell->kind == excel::CellKind::Number)
        return excel::formatNumber(cell->number, QLatin1Char('.'));
    return cells.string(cell->text);
}

TEST_F(OwnSheetTest, FillWritesThePricesIntoACopyAndLeavesEverythingElseAsItWas)
{
    // The workbook part asks for computing on opening, as written, as a
    // spreadsheet program saves it, and without a calcPr at all: the copy
    // asks for it, so that the totals' formulas show the prices written.
    const CalcCase cases[] = {
        {kWrittenCalc, kWrittenCalc},
        {"<calcPr calcId=\"124519\"/>", kWrittenCalc},
        {"", "<calcPr fullCalcOnLoad=\"1\"/>"},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.input);
        const QString book = path(QStringLiteral("lv-planer.xlsx"));
        writePlannersSheet(book);
        std::map<QString, QByteArray> written = packageParts(book);
        const QByteArray writtenWorkbook = written[QStringLiteral("xl/workbook.xml")];
        ASSERT_TRUE(writtenWorkbook.contains(kWrittenCalc));
        // The package is rewritten with the workbook part changed for this case, so fill sees that
        // calcPr.
        written[QStringLiteral("xl/workbook.xml")] = QByteArray(writtenWorkbook).replace(kWrittenCalc, c.input);
        rewritePackage(book, written);
        // The given file's bytes before filling, to show afterwards that fill only wrote the copy.
        const QByteArray before = [&] {
            QFile f(book);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const QString copy = path(QStringLiteral("lv-albers.xlsx"));
        const offer::PriceFill filled = offer::fillPrices(fixture(QStringLiteral("kita-albers.x84")), book, copy);
        ASSERT_TRUE(filled.written) << allFindings(filled.findings).toStdString();
        // The four written prices go into E5, E6, E7 and E11; E10 keeps its formula, 2.30 has no
        // price in the offer, and 2.50 is not offered at all.
        EXPECT_EQ(filled.unitPrices, 4); // 1.10, 1.20, 1.30, 2.20
        // F6 is the only total cell without a formula, so it gets 3 × 45 = 135; totals with
        // formulas are left for recalculation.
        EXPECT_EQ(filled.totals, 1);     // F6, the one total without a formula
        EXPECT_TRUE(hasFinding(filled.findings, Severity::Warning, 10,
                               QStringLiteral("Position 2.10: Zelle E10 enthält eine Formel und wird nicht überschrieben")))
            << allFindings(filled.findings).toStdString();
        EXPECT_TRUE(
            hasFinding(filled.findings, Severity::Warning, 12, QStringLiteral("Position 2.30 hat im Angebot keinen Einheitspreis")));
        EXPECT_TRUE(hasFinding(filled.findings, Severity::Warning, 13, QStringLiteral("Position 2.50 steht nicht im Angebot")));
        // The quantity 7 in the sheet differs from 7.25 in the offer; that is a warning, and E7
        // still gets 80.
        EXPECT_TRUE(hasFinding(filled.findings, Severity::Warning, 7,
                               QStringLiteral("Position 1.30: die Menge der Arbeitsmappe (7) ist nicht die des Angebots (7,25).")));
        EXPECT_TRUE(hasFinding(filled.findings, Severity::Warning, 0, QStringLiteral("Spalten: OZ = A, Kurztext = B")));

        // The workbook given is never changed.
        QFile given(book);
        ASSERT_TRUE(given.open(QIODevice::ReadOnly));
        EXPECT_EQ(given.readAll(), before);

        // Cell by cell: the input's cells with the prices put in.
        const excel::LoadedWorkbook in = excel::loadWorkbook(book);
        const excel::LoadedWorkbook out = excel::loadWorkbook(copy);
        ASSERT_EQ(out.sheets.size(), 2u);
        // Expected is every input cell, then the five cells fill writes; any other changed, added
        // or lost cell makes the maps differ.
        std::map<std::pair<int, int>, QString> expected;
        for (const excel::Row& row : in.sheets[0].cells.rows()) {
            for (const excel::Cell& cell : row.cells)
                expected[{row.number, cell.column}] = cellText(in.sheets[0].cells, row.number, cell.column);
        }
        expected[{5, 5}] = QStringLiteral("12.5");
        expected[{6, 5}] = QStringLiteral("45");
        expected[{6, 6}] = QStringLiteral("135");
        expected[{7, 5}] = QStringLiteral("80");
        expected[{11, 5}] = QStringLiteral("55.55");
        std::map<std::pair<int, int>, QString> actual;
        for (const excel::Row& row : out.sheets[0].cells.rows()) {
            for (const excel::Cell& cell : row.cells)
                actual[{row.number, cell.column}] = cellText(out.sheets[0].cells, row.number, cell.column);
        }
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(cellText(out.sheets[1].cells, 2, 1), QStringLiteral("Preise aus dem Angebot eintragen"));

        // Every other part byte for byte; the sheet keeps its formulas and merge.
        const std::map<QString, QByteArray> inParts = packageParts(book);
        const std::map<QString, QByteArray> outParts = packageParts(copy);
        // The copy has the same parts; only the workbook part's calcPr and the first sheet may
        // differ from the input.
        ASSERT_EQ(inParts.size(), outParts.size());
        const QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
        for (const auto& [name, bytes] : inParts) {
            ASSERT_TRUE(outParts.count(name)) << name.toStdString();
            if (name == QLatin1String("xl/workbook.xml")) {
                EXPECT_EQ(outParts.at(name), QByteArray(writtenWorkbook).replace(kWrittenCalc, c.output));
            } else if (name != sheetPart) {
                EXPECT_EQ(outParts.at(name), bytes) << name.toStdString();
            }
        }
        const QByteArray sheetXml = outParts.at(sheetPart);
        for (const char* kept : {"<f>C5*E5</f>", "<f>1000+200</f>", "<f>SUM(F5:F7)</f>", "<f>C13*E13</f>", "<mergeCell ref=\"A1:F1\"/>"})
            EXPECT_TRUE(sheetXml.contains(kept)) << kept;
        // No formula added or lost: the count of <f> tags is the same as in the input.
        EXPECT_EQ(sheetXml.count("<f>"), inParts.at(sheetPart).count("<f>"));
        // Cells put in stand in column order: two new ones at the row's
        // end, one before a formula, a text replaced by the number.
        for (const char* cells :
             {"<c r=\"E6\"><v>45</v></c><c r=\"F6\"><v>135</v></c></row>", "<c r=\"E5\"><v>12.5</v></c><c r=\"F5\"><f>C5*E5</f>",
              "<c r=\"D7\" t=\"s\"><v>16</v></c><c r=\"E7\"><v>80</v></c><c r=\"F7\">"})
            EXPECT_TRUE(sheetXml.contains(cells)) << cells;
    }
}

TEST_F(OwnSheetTest, FillFromARequestSaysSoAndWritesNothing)
{
    const QString book = path(QStringLiteral("lv-planer.xlsx"));
    writePlannersSheet(book);
    const QString copy = path(QStringLiteral("kopie.xlsx"));
    // The request has no prices, so fill reports an error on row 0 and creates no copy.
    const offer::PriceFill filled = offer::fillPrices(fixture(QStringLiteral("kita.x83")), book, copy);
    EXPECT_FALSE(filled.written);
    EXPECT_TRUE(hasFinding(filled.findings, Severity::Error, 0, QStringLiteral("enthält keine Preise; sie ist eine Anfrage")));
    EXPECT_FALSE(QFile::exists(copy));

    // The same offer as GAEB 90 fills the same cells.
    const offer::PriceFill fromD84 = offer::fillPrices(fixture(QStringLiteral("kita-albers.d84")), book, copy);
    EXPECT_TRUE(fromD84.written) << allFindings(fromD84.findings).toStdString();
    EXPECT_EQ(fromD84.unitPrices, 4);
    EXPECT_EQ(fromD84.totals, 1);
    const excel::LoadedWorkbook d84Copy = excel::loadWorkbook(copy);
    EXPECT_EQ(cellText(d84Copy.sheets[0].cells, 11, 5), QStringLiteral("55.55"));
    EXPECT_EQ(cellText(d84Copy.sheets[0].cells, 6, 6), QStringLiteral("135"));
    // The copy is removed so that the command runs below start without it and its absence can be
    // checked.
    QFile::remove(copy);

    // The command: 2 and nothing for a request, 1 and the copy for an offer with findings.
    QProcess process;
    process.start(QStringLiteral(VARNELO_OFFER),
                  {QStringLiteral("fill"), fixture(QStringLiteral("kita.x83")), book, QStringLiteral("--output"), copy});
    process.waitForFinished(60000);
    // A request gives exit 2 and no copy.
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_FALSE(QFile::exists(copy));
    // With the columns given, the offer fills the copy; exit 1 because of the warnings, and
    // standard output counts 4 unit prices and 1 total.
    process.start(QStringLiteral(VARNELO_OFFER),
                  {QStringLiteral("fill"), QStringLiteral("--columns"), QStringLiteral("oz=A,kurztext=B,menge=C,einheit=D,ep=E,gp=F"),
                   fixture(QStringLiteral("kita-albers.x84")), book, QStringLiteral("--output"), copy});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("4 Einheitspreise, 1 Gesamtbeträge")));
    EXPECT_TRUE(QFile::exists(copy));
}

} // namespace
