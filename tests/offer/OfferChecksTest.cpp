// The checks of a filled workbook before anything is written: each case
// changes the workbook of the bidder Albers the way a bidder might and
// names the finding it must give (severity, row, words of the text).

#include "OfferFixture.h"

#include "TestSupport.h"
#include "offer/Offer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace {

using namespace offertest;
using tender::Severity;

// Fixture that shares one parsed request and one filled workbook across every test in the suite.
// Each test copies the workbook before changing it, so the shared one stays as it was read.
class OfferChecksTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The order matters: the filled workbook is built
    // from the parsed request and saved into the temporary folder, so both must exist before it.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        request_ = new offer::RequestFile(offer::readRequest(fixture(QStringLiteral("kita.x83"))));
        albers_ = new offer::FilledWorkbook(filledWorkbook(*request_, albers(*request_), dir_->path()));
    }
    // Deletes in reverse order of creation. The temporary folder goes last, and deleting it
    // removes the workbook file saved in it.
    static void TearDownTestSuite()
    {
        delete albers_;
        delete request_;
        delete dir_;
    }

    // Static because gtest makes a new fixture object for each test but calls the suite hooks only
    // once. These pointers are null until SetUpTestSuite has run.
    static QTemporaryDir* dir_;
    static offer::RequestFile* request_;
    static offer::FilledWorkbook* albers_;
};

QTemporaryDir* OfferChecksTest::dir_ = nullptr;
offer::RequestFile* OfferChecksTest::request_ = nullptr;
offer::FilledWorkbook* OfferChecksTest::albers_ = nullptr;

// Builds a cell as if the bidder typed text into it, so the checks see a string rather than a
// number. The value is read as UTF-8, so typographic quotes and umlauts survive.
offer::FilledCell text(const char* value)
{
    offer::FilledCell cell;
    cell.kind = offer::FilledCell::Kind::Text;
    cell.text = QString::fromUtf8(value);
    return cell;
}

// Builds a numeric cell whose value is kept as its text with a decimal point. For example, "-2.5"
// must come back in a finding in the German form "-2,50".
offer::FilledCell number(const char* value)
{
    offer::FilledCell cell;
    cell.kind = offer::FilledCell::Kind::Number;
    cell.text = QString::fromLatin1(value);
    return cell;
}

// Markers for CheckCase::row that stand for places other than an item's row. They must stay
// negative and distinct, because the test takes any value of zero or above as an index into the
// workbook rows.
constexpr int kBidderBlock = -1;
constexpr int kNoRow = -2;
constexpr int kAddedRow = -3;
constexpr int kDiscountBlock = -4;
constexpr int kStreetBlock = -5;

// One parameter of the check cases. It holds a name that becomes the test's name, a change applied
// to a copy of the shared workbook, and the finding that change must produce.
struct CheckCase {
    const char* name;
    std::function<void(offer::FilledWorkbook&)> change;
    Severity severity;
    // The index of the workbook row the finding names (in the unchanged
    // workbook's order), or one of the places below.
    int row;
    // A part of the expected finding's text, matched with contains. A case therefore needs only
    // the distinctive words, not the whole sentence with its final full stop.
    const char* words;
};

// Gives each generated test its case's name. gtest accepts only letters, digits and underscores
// here, so the case names are kept alphanumeric.
std::string nameOf(const ::testing::TestParamInfo<CheckCase>& info)
{
    return info.param.name;
}

class OfferCheckCases : public OfferChecksTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(OfferCheckCases, NamesTheRowAndTheItem)
{
    const CheckCase& c = GetParam();
    offer::FilledWorkbook workbook = *albers_;
    // Copied before the change, because some cases remove, insert or reorder rows. The expected
    // sheet row is looked up in this unchanged order, so index 3 still means the fourth item even
    // after RowAdded has inserted a row.
    const std::vector<offer::FilledRow> rows = workbook.rows;
    c.change(workbook);
    const offer::Offer offer = offer::buildOffer(*request_, workbook);
    int row = 0;
    // Turns the case's row into the sheet row the finding must carry. A marker gives a fixed block
    // row of the workbook, or 0 for a finding tied to no row. An inserted row gives the row just
    // below the third item. Any other value gives that item's own row.
    switch (c.row) {
    case kBidderBlock:
        row = offer::kBidderRow;
        break;
    case kNoRow:
        break;
    case kAddedRow:
        // Mirrors the RowAdded case, which puts its extra row on the sheet row directly after
        // rows[2].
        row = rows[2].sheetRow + 1;
        break;
    case kDiscountBlock:
        row = offer::kDiscountRow;
        break;
    case kStreetBlock:
        row = offer::kStreetRow;
        break;
    default:
        row = rows[size_t(c.row)].sheetRow;
    }
    // Collects every finding as "E" or "W", its row and its text, so that a failed expectation
    // prints all the findings at once.
    bool found = false;
    QStringList all;
    for (const tender::Finding& f : offer.findings) {
        all << QStringLiteral("%1 %2 %3").arg(f.severity == Severity::Error ? "E" : "W").arg(f.sheetRow).arg(f.text);
        // A finding counts only if its severity, sheet row and words all match. The right text on
        // another row, or at the other severity, does not count.
        found = found || (f.severity == c.severity && f.sheetRow == row && f.text.contains(QString::fromUtf8(c.words)));
    }
    EXPECT_TRUE(found) << all.join(QLatin1Char('\n')).toStdString();
    // A second check on the whole outcome. An error case must make hasError true. A warning case
    // must raise no error at all, so it fails if its change also triggers an unrelated error.
    EXPECT_EQ(offer::hasError(offer.findings), c.severity == Severity::Error) << all.join(QLatin1Char('\n')).toStdString();
}

// Row indices follow the six-item layout tested below: 0, 1 and 2 are 01.0010 to 01.0030, and 3
// and 4 are 02.0010 and 02.0020. Moved swaps the ordinals of rows 0 and 2, so 01.0010 is reported
// where it now stands, on row 2. RowRemoved names no row, because the missing item no longer has
// one.
INSTANTIATE_TEST_SUITE_P(
    Workbook, OfferCheckCases,
    ::testing::Values(CheckCase{"PriceMissing", [](offer::FilledWorkbook& w) { w.rows[0].unitPrice = {}; }, Severity::Error, 0,
                                "Position 01.0010 hat keinen Einheitspreis"},
                      CheckCase{"PriceZero", [](offer::FilledWorkbook& w) { w.rows[0].unitPrice = number("0"); }, Severity::Warning, 0,
                                "01.0010: der Einheitspreis ist 0,00"},
                      CheckCase{"PriceNegative", [](offer::FilledWorkbook& w) { w.rows[0].unitPrice = number("-2.5"); }, Severity::Warning,
                                0, "01.0010: der Einheitspreis -2,50 ist negativ"},
                      CheckCase{"TooManyPlaces", [](offer::FilledWorkbook& w) { w.rows[3].unitPrice = number("1500.0001"); },
                                Severity::Error, 3, "02.0010: der Einheitspreis 1500,0001 hat mehr als 3 Nachkommastellen"},
                      CheckCase{"PriceNoNumber", [](offer::FilledWorkbook& w) { w.rows[1].unitPrice = text("auf Anfrage"); },
                                Severity::Error, 1, "01.0020: „auf Anfrage“ in Spalte F ist kein Einheitspreis"},
                      CheckCase{"RowRemoved", [](offer::FilledWorkbook& w) { w.rows.erase(w.rows.begin() + 1); }, Severity::Error, kNoRow,
                                "Position 01.0020 der Anfrage fehlt in der Arbeitsmappe"},
                      CheckCase{"RowAdded",
                                [](offer::FilledWorkbook& w) {
                                    // Copies the third item and gives it an ordinal the request
                                    // lacks. It is placed on the sheet row right after that item,
                                    // so the finding's row can be predicted.
                                    offer::FilledRow extra = w.rows[2];
                                    extra.ordinal = QStringLiteral("01.0040");
                                    extra.sheetRow = w.rows[2].sheetRow + 1;
                                    // Inserted at index 3, directly after the row it copies, which
                                    // keeps the rows in sheet order.
                                    w.rows.insert(w.rows.begin() + 3, extra);
                                },
                                Severity::Error, kAddedRow, "01.0040: die Anfrage hat keine Position dieser Ordnungszahl"},
                      CheckCase{"Renumbered", [](offer::FilledWorkbook& w) { w.rows[0].ordinal = QStringLiteral("01.0015"); },
                                Severity::Error, 0, "01.0015: die Anfrage hat keine Position dieser Ordnungszahl"},
                      CheckCase{"Moved", [](offer::FilledWorkbook& w) { std::swap(w.rows[0].ordinal, w.rows[2].ordinal); }, Severity::Error,
                                2, "Position 01.0010 steht nicht an ihrem Platz"},
                      CheckCase{"QuantityChanged", [](offer::FilledWorkbook& w) { w.rows[0].quantity = number("13"); }, Severity::Error, 0,
                                "01.0010: die Menge wurde geändert (13 statt 12,5)"},
                      CheckCase{"LumpSumQuantityChanged", [](offer::FilledWorkbook& w) { w.rows[3].quantity = number("2"); },
                                Severity::Error, 3, "02.0010: die Menge wurde geändert (2 statt 1)"},
                      CheckCase{"OpenQuantityMissing", [](offer::FilledWorkbook& w) { w.rows[2].quantity = {}; }, Severity::Error, 2,
                                "01.0030: die Menge, die die Anfrage dem Bieter überlässt, fehlt"},
                      CheckCase{"TextChanged",
                                [](offer::FilledWorkbook& w) { w.rows[0].text = QStringLiteral("Oberboden abtragen, 30 cm"); },
                                Severity::Warning, 0, "01.0010: der Kurztext wurde geändert"},
                      CheckCase{"TotalCellChanged", [](offer::FilledWorkbook& w) { w.rows[4].total = number("2000"); }, Severity::Warning,
                                4, "02.0020: der Gesamtbetrag in Spalte G (2000) ist nicht Menge × Einheitspreis; es gilt 2222,00"},
                      CheckCase{"DiscountAbove100", [](offer::FilledWorkbook& w) { w.discountPercent = number("120"); }, Severity::Error,
                                kDiscountBlock, "Der Nachlass „120“ ist keine Prozentzahl von 0 bis 100"},
                      CheckCase{"StreetTooLong", [](offer::FilledWorkbook& w) { w.street = QString(41, QLatin1Char('x')); },
                                Severity::Error, kStreetBlock, "Die Straße ist länger als 40 Zeichen"},
                      CheckCase{"BidderMissing", [](offer::FilledWorkbook& w) { w.bidder.clear(); }, Severity::Error, kBidderBlock,
                                "Der Name des Bieters fehlt (Zelle B1)"}),
    nameOf);

// The layout the cases rely on: six items, the first below its heading.
TEST_F(OfferChecksTest, TheWorkbookHoldsEveryItemBelowItsHeading)
{
    // Guards the indices 0 to 4 that the cases use. If the fixture gains or loses items, this
    // assertion fails before the cases report misleading rows.
    ASSERT_EQ(albers_->rows.size(), 6u);
    // The first item sits one row below the first body row, which holds its heading.
    EXPECT_EQ(albers_->rows[0].sheetRow, offer::kFirstBodyRow + 1);
}

TEST_F(OfferChecksTest, AnUnchangedWorkbookHasNoFinding)
{
    // The baseline for every case. An unchanged workbook gives no finding, not even a warning, so
    // each finding in a case comes from that case's change.
    const offer::Offer offer = offer::buildOffer(*request_, *albers_);
    EXPECT_TRUE(offer.findings.empty());
    EXPECT_EQ(offer.gross, *tender::Decimal::parse(QStringLiteral("5146.16")));
}

TEST_F(OfferChecksTest, OrdinalNumbersCompareByTheirPartsValues)
{
    // The ordinals are rewritten with shorter parts and must still match the request. "1.10"
    // equals "01.0010" because each part compares by its number, 1 and 10, not by its text.
    offer::FilledWorkbook workbook = *albers_;
    workbook.rows[0].ordinal = QStringLiteral("1.10");
    workbook.rows[3].ordinal = QStringLiteral("2.0010");
    EXPECT_TRUE(offer::buildOffer(*request_, workbook).findings.empty());
}

TEST_F(OfferChecksTest, PricesTypedAsGermanTextAreRead)
{
    // Prices entered as German text, with a point grouping thousands and a comma for decimals.
    // "1.500,00" must read as 1500 and "12,5" as 12.5, and neither may raise a finding.
    offer::FilledWorkbook workbook = *albers_;
    workbook.rows[3].unitPrice = text("1.500,00");
    workbook.rows[0].unitPrice = text("12,5");
    const offer::Offer offer = offer::buildOffer(*request_, workbook);
    EXPECT_TRUE(offer.findings.empty());
    // The net total reflects both typed values, which shows they were read as numbers and not
    // skipped as empty.
    EXPECT_EQ(offer.net, *tender::Decimal::parse(QStringLiteral("4458.25")));
}

TEST_F(OfferChecksTest, AnIncompleteOfferIsWrittenOnlyWhenAskedAndSaysSo)
{
    offer::FilledWorkbook workbook = *albers_;
    workbook.rows[4].unitPrice = {};
    const QString output = QDir(dir_->path()).filePath(QStringLiteral("teil.x84"));
    // Puts a file at the output path first, so the test can see that a refused run leaves it
    // untouched rather than replacing or deleting it.
    ASSERT_TRUE(testsupport::writeFile(output, "vorher"));
    // Empty options do not allow an incomplete offer, so one missing price is an error and nothing
    // is written.
    const offer::MadeOffer refused = offer::makeOfferFile(*request_, workbook, output, {}, fixedTime());
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(testsupport::readFile(output), QByteArray("vorher"));

    offer::OfferOptions options;
    // With allowIncomplete set, the missing price no longer counts as an error. It is still
    // reported, together with a summary that counts the positions without a price.
    options.allowIncomplete = true;
    const offer::MadeOffer made = offer::makeOfferFile(*request_, workbook, output, options, fixedTime());
    ASSERT_TRUE(made.written);
    EXPECT_FALSE(offer::hasError(made.offer.findings));
    QStringList texts;
    for (const tender::Finding& f : made.offer.findings)
        texts << f.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Das Angebot ist unvollständig: 1 Position ohne Einheitspreis.")))
        << texts.join('\n').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Position 02.0020 hat keinen Einheitspreis."))) << texts.join('\n').toStdString();
    // Without the base position 02.0020 the second category holds the lump sum alone.
    EXPECT_EQ(made.offer.net, *tender::Decimal::parse(QStringLiteral("2236.25")));
}

// A unit price too large for its fixed-width field in a GAEB 90 offer. The offer is refused and no
// file appears. The last finding names the position and how many digits the field holds.
TEST_F(OfferChecksTest, AValuePastItsGaeb90FieldWritesNothing)
{
    const offer::RequestFile request = offer::readRequest(fixture(QStringLiteral("kita.d83")));
    offer::WorkbookValues values = albers(request);
    // Index 3 is item 02.0010, the position the final finding names.
    values.items[3].unitPrice = *tender::Decimal::parse(QStringLiteral("123456789.00"));
    const offer::FilledWorkbook workbook = filledWorkbook(request, values, dir_->path(), QStringLiteral("gross.xlsx"));
    const QString output = QDir(dir_->path()).filePath(QStringLiteral("gross.d84"));
    const offer::MadeOffer made = offer::makeOfferFile(request, workbook, output, {}, fixedTime());
    EXPECT_FALSE(made.written);
    // Here no file existed at the output path beforehand, so a refusal must not create one.
    EXPECT_FALSE(QFile::exists(output));
    ASSERT_FALSE(made.offer.findings.empty());
    EXPECT_EQ(made.offer.findings.back().text.toStdString(),
              "Position 02.0010: der Einheitspreis 123456789 passt nicht in die 10 Stellen, die GAEB 90 dafür hat.");
}

} // namespace
