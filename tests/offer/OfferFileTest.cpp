// The offer files of the bidder Albers for the small request, X84 and D84,
// against files derived by hand from the prices and the record layout.

#include "OfferFixture.h"

#include "TestSupport.h"
#include "offer/Offer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace offertest;

// One parameter set: the request fixture to read, the offer fixture derived by hand to compare
// against, and the file name the offer is written under inside the temporary folder.
struct FileCase {
    const char* request;
    const char* expected;
    const char* output;
};

class OfferFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(OfferFileTest, WritesTheOfferDerivedByHand)
{
    const FileCase& c = GetParam();
    QTemporaryDir dir;
    const offer::RequestFile request = offer::readRequest(fixture(QString::fromLatin1(c.request)));
    const offer::FilledWorkbook workbook = filledWorkbook(request, albers(request), dir.path());
    const QString output = QDir(dir.path()).filePath(QString::fromLatin1(c.output));
    // The empty braces give default offer options, and fixedTime pins the date and time stamped
    // into the file, so the output can equal the fixture byte for byte.
    const offer::MadeOffer made = offer::makeOfferFile(request, workbook, output, {}, fixedTime());
    // Each finding becomes its own failure naming its sheet row, so a wrong file also shows the
    // reason the offer builder gave.
    for (const tender::Finding& f : made.offer.findings)
        ADD_FAILURE() << f.sheetRow << ": " << f.text.toStdString();
    ASSERT_TRUE(made.written);
    // An empty fixture would let an empty output pass the comparison below, so the fixture must
    // have content.
    ASSERT_FALSE(testsupport::readFile(fixture(QString::fromLatin1(c.expected))).isEmpty());
    EXPECT_EQ(testsupport::readFile(output).toStdString(), testsupport::readFile(fixture(QString::fromLatin1(c.expected))).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Formats, OfferFileTest,
                         ::testing::Values(FileCase{"kita.x83", "kita-albers.x84", "albers.x84"},
                                           FileCase{"kita.d83", "kita-albers.d84", "albers.d84"}));

} // namespace
