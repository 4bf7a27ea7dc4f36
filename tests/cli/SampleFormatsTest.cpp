// The bundled sample tender saved by LibreOffice as .ods and as .xls:
// varnelo-convert writes the same request file from each as from the
// .xlsx. The copies are made at test time and never kept.

#include "../excel/OfficeFiles.h"
#include "ConvertProcess.h"

#include <QFile>

namespace clitest {
namespace {

TEST_F(ConvertTest, TheSampleSavedAsOdsAndAsXlsGivesTheSameRequestFile)
{
    if (excel::test::officeForTests().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString xlsx = path(QStringLiteral("ausschreibung.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNELO_SOURCE_DIR "/examples/ausschreibung.xlsx"), xlsx));
    const QStringList options = header(QStringLiteral("Rohbau"), QStringLiteral("Schulzentrum Nord"), QStringLiteral("Stadt Öhringen"));
    // The classic layout copies the sample's labels "W1" in column E into
    // columns 15-18, which the check of the written file refuses: written,
    // exit 1.
    const ConvertResult fromXlsx = convert(options + QStringList{xlsx, path(QStringLiteral("aus-xlsx.d83"))});
    ASSERT_EQ(fromXlsx.exitCode, 1) << describe(fromXlsx);
    const QByteArray expected = readFile(path(QStringLiteral("aus-xlsx.d83")));
    ASSERT_GT(expected.count("\r\n"), 10);

    for (const char* suffix : {"ods", "xls"}) {
        QString error;
        const QString saved = excel::test::saveWithOffice(xlsx, QLatin1String(suffix), path(QString()), &error);
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        const QString output = path(QStringLiteral("aus-%1.d83").arg(QLatin1String(suffix)));
        const ConvertResult result = convert(options + QStringList{saved, output});
        ASSERT_EQ(result.exitCode, 1) << describe(result);
        EXPECT_EQ(result.standardError, fromXlsx.standardError) << suffix;
        EXPECT_EQ(readFile(output), expected) << suffix;
    }
}

} // namespace
} // namespace clitest
