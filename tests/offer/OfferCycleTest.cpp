// The tender cycle on the bidder's desk: request → workbook → filled by
// three bidders → offers → price comparison of the request with the three
// offers, whose totals must be those the workbooks show, cent for cent.
// Also the other versions of GAEB DA XML and the official schema.

#include "OfferFixture.h"

#include "TestSupport.h"
#include "compare/Comparison.h"
#include "compare/OfferFiles.h"
#include "excel/XlsxReader.h"
#include "offer/Offer.h"
#include "support/SchemaValidation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace offertest;
using tender::Decimal;

// Parses a decimal literal for expectations. It dereferences the optional result, so the text must
// be well formed.
Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// The value of column G in `row` of the sheet "LV" as the workbook shows it.
Decimal shownTotal(const QString& workbook, int row)
{
    // Reads the workbook back as saved and looks up column 7, which is G, in the first sheet. A
    // missing cell gives a default Decimal.
    const excel::LoadedWorkbook book = excel::readXlsx(workbook);
    const excel::Cell* cell = book.sheets.front().cells.find(row, 7);
    // Formats the stored double with two decimals before parsing it. This way the test compares
    // the cents the sheet displays, not the binary value stored in the cell.
    return cell ? *Decimal::parse(QString::number(cell->number, 'f', 2)) : Decimal();
}

// One request file, the extension of the offer written from it, and the three expected gross
// totals.
struct CycleCase {
    const char* request;
    const char* extension;
    // Gross totals of Albers, Berger and Cramer, derived by hand.
    const char* gross[3];
};

class OfferCycleTest : public ::testing::TestWithParam<CycleCase> {};

// For each of the three bidders, the test writes a workbook, notes its displayed gross total,
// makes the offer file, and reads it back the way the comparison does. Then it checks all three
// totals against each other.
TEST_P(OfferCycleTest, TheComparisonShowsTheWorkbooksTotals)
{
    const CycleCase& c = GetParam();
    QTemporaryDir dir;
    const QString requestPath = fixture(QString::fromLatin1(c.request));
    const offer::RequestFile request = offer::readRequest(requestPath);
    const offer::WorkbookValues bidders[] = {albers(request), berger(request), cramer(request)};
    std::vector<compare::OfferInput> offers;
    std::vector<Decimal> shown;
    for (int i = 0; i < 3; ++i) {
        const QString workbookPath = QDir(dir.path()).filePath(QStringLiteral("bieter%1.xlsx").arg(i));
        // The returned plan says which row holds the gross total, so the test can read that row
        // without knowing the sheet's layout.
        const offer::WorkbookPlan plan = offer::writeOfferWorkbook(request, workbookPath, &bidders[i]);
        shown.push_back(shownTotal(workbookPath, plan.grossRow));
        const QString output = QDir(dir.path()).filePath(QStringLiteral("bieter%1%2").arg(i).arg(QString::fromLatin1(c.extension)));
        // The offer is made from the workbook read back from disk, not from the values in memory,
        // so it sees what a bidder's saved file holds.
        const offer::MadeOffer made = offer::makeOfferFile(request, offer::readFilledWorkbook(workbookPath), output, {}, fixedTime());
        ASSERT_TRUE(made.written) << i;
        EXPECT_EQ(made.offer.gross, d(c.gross[i])) << i;
        offers.push_back(compare::readOffer(output));
    }
    // The comparison reads the request and the three offers again from their files, through its
    // own reader.
    const compare::Comparison comparison = compare::compareOffers(compare::readRequest(requestPath), offers);
    ASSERT_EQ(comparison.offers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(comparison.offers[i].gross, d(c.gross[i])) << i;
        // Ties the offer file's gross total to the total the workbook displays, cent for cent.
        EXPECT_EQ(comparison.offers[i].gross, shown[i]) << i;
        EXPECT_EQ(comparison.offers[i].bidder, bidders[i].bidder);
    }
}

// The third bidder's expected gross is 4450.31 for kita.x83 but 4450.28 for the other two
// requests. Every other total agrees across all three requests.
INSTANTIATE_TEST_SUITE_P(Requests, OfferCycleTest,
                         ::testing::Values(CycleCase{"kita.x83", ".x84", {"5146.16", "5161.63", "4450.31"}},
                                           CycleCase{"kita.d83", ".d84", {"5146.16", "5161.63", "4450.28"}},
                                           CycleCase{"fremd32.x83", ".x84", {"5146.16", "5161.63", "4450.28"}}));

// A request from another program keeps its GAEB version, its element IDs and its number of unit
// price places in the written offer.
TEST(OfferOtherProgramTest, AnX84KeepsTheRequestsVersionIdsAndPlaces)
{
    QTemporaryDir dir;
    const offer::RequestFile request = offer::readRequest(fixture(QStringLiteral("fremd32.x83")));
    // This request allows 2 places for the unit price, which is why the item below shows UP 55.55
    // with two decimals.
    EXPECT_EQ(request.unitPricePlaces, 2);
    const QString output = QDir(dir.path()).filePath(QStringLiteral("albers.x84"));
    ASSERT_TRUE(offer::makeOfferFile(request, filledWorkbook(request, albers(request), dir.path()), output, {}, fixedTime()).written);
    const QByteArray bytes = testsupport::readFile(output);
    EXPECT_TRUE(bytes.contains("<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA84/3.2\">"));
    EXPECT_TRUE(bytes.contains("<BoQ ID=\"_0f9e8d7c-lv\">"));
    EXPECT_TRUE(bytes.contains("<BoQCtgy ID=\"_0f9e8d7c-02\" RNoPart=\"02\">"));
    // The item carries a quantity with three decimals and a price and total with two, in this
    // fixed order and indentation. The total checks out: 40.000 × 55.55 = 2222.00.
    EXPECT_TRUE(
        bytes.contains("<Item ID=\"_a1b2c3d4-0005\" RNoPart=\"0020\">\n                <Qty>40.000</Qty>\n                <UP>55.55</UP>\n"
                       "                <IT>2222.00</IT>"));
}

// Our own classic D83 (record 21 with texts in 26 only, a contingency with
// total, one without, an alternative, an item after the last group): 10,
// 20, 30, 40 and 50 per unit give 120,5 × 10 + 85,25 × 20 + 1 × 50 =
// 2.960,00 net (the contingency without total and the alternative stay out),
// 562,40 VAT, 3.522,40 gross.
TEST(OfferClassicTest, OurClassicD83GivesAD84TheComparisonReads)
{
    QTemporaryDir dir;
    const QString requestPath = QStringLiteral(VARNELO_FIXTURES_DIR "/d83/rohbau.d83");
    const offer::RequestFile request = offer::readRequest(requestPath);
    ASSERT_EQ(request.items.size(), 5u);
    offer::WorkbookValues values;
    values.bidder = QStringLiteral("Dorn Bau");
    for (int price : {10, 20, 30, 40, 50})
        values.items.push_back({Decimal::fromInt(price), false, std::nullopt});
    const QString workbookPath = QDir(dir.path()).filePath(QStringLiteral("dorn.xlsx"));
    const offer::WorkbookPlan plan = offer::writeOfferWorkbook(request, workbookPath, &values);
    // The total shown in the workbook must already equal the hand-derived 3522.40 before any offer
    // file is made.
    EXPECT_EQ(shownTotal(workbookPath, plan.grossRow), d("3522.40"));
    const QString output = QDir(dir.path()).filePath(QStringLiteral("dorn.d84"));
    const offer::MadeOffer made = offer::makeOfferFile(request, offer::readFilledWorkbook(workbookPath), output, {}, fixedTime());
    ASSERT_TRUE(made.written);
    const compare::Comparison comparison = compare::compareOffers(compare::readRequest(requestPath), {compare::readOffer(output)});
    // The comparison reads the .d84 back and must arrive at the same net total of 2960.00.
    EXPECT_EQ(comparison.offers.front().net, d("2960.00"));
    EXPECT_EQ(comparison.offers.front().gross, d("3522.40"));
}

// One GAEB DA XML version and the exact root element line expected in the offer for it.
struct VersionCase {
    const char* version;
    const char* rootLine;
};

class OfferVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(OfferVersionTest, WritesTheVersionsOwnNamespace)
{
    QTemporaryDir dir;
    const offer::RequestFile request = offer::readRequest(fixture(QStringLiteral("kita.x83")));
    // Starts from the fixed-time options, so each run differs only in the chosen version.
    offer::OfferFileOptions options = fixedTime();
    options.version = QString::fromLatin1(GetParam().version);
    const QString output = QDir(dir.path()).filePath(QStringLiteral("albers.x84"));
    const offer::MadeOffer made = offer::makeOfferFile(request, filledWorkbook(request, albers(request), dir.path()), output, {}, options);
    ASSERT_TRUE(made.written);
    const QList<QByteArray> lines = testsupport::readFile(output).split('\n');
    ASSERT_GT(lines.size(), 3);
    // The root element with its namespace must be the second line, right after the XML
    // declaration. Version 3.1 uses a namespace without the DA84 path part.
    EXPECT_EQ(lines[1].toStdString(), GetParam().rootLine);
    EXPECT_EQ(lines[3].trimmed().toStdString(), std::string("<Version>") + GetParam().version + "</Version>");
}

INSTANTIATE_TEST_SUITE_P(Versions, OfferVersionTest,
                         ::testing::Values(VersionCase{"3.1", "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/200407\">"},
                                           VersionCase{"3.2", "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA84/3.2\">"},
                                           VersionCase{"3.3", "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA84/3.3\">"}));

TEST(OfferSchemaTest, TheX84ValidatesAgainstTheOfficialPhase84Schema)
{
    const QString folder = schematest::schemaFolder();
    // The test is skipped rather than failed when no schema folder is configured or the phase-84
    // file is missing from it.
    if (folder.isEmpty())
        GTEST_SKIP() << "VARNELO_GAEB_SCHEMA_DIR names no folder of the official GAEB DA XML 3.3 schemas";
    const QString schema = QDir(folder).filePath(QStringLiteral("GAEB_DA_XML_84_3.3_2021-05.xsd"));
    if (!QFile::exists(schema))
        GTEST_SKIP() << "the phase-84 schema is not in " << folder.toStdString();
    QTemporaryDir dir;
    // Covers both request forms, with the XML output forced for each, and two bidders per request.
    // Each run overwrites the same output file before it is validated.
    for (const char* name : {"kita.x83", "kita.d83"}) {
        const offer::RequestFile request = offer::readRequest(fixture(QString::fromLatin1(name)));
        offer::OfferFileOptions options = fixedTime();
        options.format = offer::OfferFormat::X84;
        for (const offer::WorkbookValues& values : {albers(request), berger(request)}) {
            const QString output = QDir(dir.path()).filePath(QStringLiteral("angebot.x84"));
            const offer::MadeOffer made = offer::makeOfferFile(request, filledWorkbook(request, values, dir.path()), output, {}, options);
            ASSERT_TRUE(made.written);
            // An empty problem text means the file validated. The request's name is printed on
            // failure.
            EXPECT_EQ(schematest::validationProblems(schema, testsupport::readFile(output)).toStdString(), "") << name;
        }
    }
}

} // namespace
