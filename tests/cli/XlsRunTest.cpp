// A tender kept as an old .xls workbook: varnelo-convert has LibreOffice
// convert it and writes the same request file as from the .xlsx it was
// saved from. The .xls is made by LibreOffice at test time.

#include "../excel/OfficeFiles.h"
#include "ConvertProcess.h"
#include "support/TestWorkbook.h"

namespace clitest {
namespace {

using testsupport::num;
using testsupport::TestWorkbook;

// The tender on the second sheet, which is active; groups, notes, long
// texts with umlauts and a line feed, quantities as number cells and texts.
TestWorkbook tender()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("Deckblatt")).row(1, {"Deckblatt"}).row(8, {"9.9", "Anderes Blatt", "1", "Stk"});
    book.addSheet(QStringLiteral("LV Rohbau"))
        .row(1, {"Leistungsverzeichnis Rohbau"})
        .row(3, {"Position-Nr.", "Beschreibung", "Menge", "Einheit"})
        .row(4, {"H", "Alle Maße sind vor Beginn der Arbeiten am Bau zu prüfen und abzustimmen."})
        .row(7, {"01.", "LV-Gruppe Erdarbeiten"})
        .row(8, {"01.0010", "Oberboden abtragen", num(120.5), "m²"})
        .row(9, {"", "Oberboden in einer Stärke von 20 cm abtragen und\nseitlich lagern."})
        .row(10, {"01.0020", "Bodenaushub", " 85,25 ", "m³"})
        .row(11, {"02.", "LV-Gruppe Mauerarbeiten"})
        .row(12, {"02.0010", "Mauerwerk", num(12), "Std"})
        .row(13, {"H", "Ausführung nur nach Freigabe durch die Bauleitung."})
        .row(14, {"02.0020", "Zulage", "1.234,5", "Stk"});
    book.setActive(1);
    return book;
}

TEST_F(ConvertTest, XlsGivesTheSameRequestFileAsTheXlsxItWasSavedFrom)
{
    if (excel::test::officeForTests().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString xlsx = path(QStringLiteral("Rohbau.xlsx"));
    ASSERT_EQ(tender().save(xlsx), QString());
    QString error;
    const QString xls = excel::test::saveWithOffice(xlsx, QStringLiteral("xls"), path(QString()), &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    const QByteArray xlsBytes = readFile(xls);

    const QStringList options = header(QStringLiteral("Rohbau"), QStringLiteral("Schulzentrum Nord"), QStringLiteral("Stadt Öhringen"));
    const ConvertResult fromXlsx = convert(options + QStringList{xlsx, path(QStringLiteral("aus-xlsx.d83"))});
    ASSERT_EQ(fromXlsx.exitCode, 0) << describe(fromXlsx);
    const ConvertResult fromXls = convert(options + QStringList{xls, path(QStringLiteral("aus-xls.d83"))});
    ASSERT_TRUE(fromXls.finished) << describe(fromXls);
    EXPECT_EQ(fromXls.exitCode, 0) << describe(fromXls);
    // LibreOffice's own talk stays out of the program's output.
    EXPECT_EQ(fromXls.standardOutput, fromXlsx.standardOutput) << describe(fromXls);
    EXPECT_EQ(fromXls.standardError, fromXlsx.standardError) << describe(fromXls);

    const QByteArray expected = readFile(path(QStringLiteral("aus-xlsx.d83")));
    ASSERT_GT(expected.count("\r\n"), 10);
    EXPECT_EQ(readFile(path(QStringLiteral("aus-xls.d83"))), expected);
    EXPECT_EQ(readFile(xls), xlsBytes) << "the workbook file was changed";
}

} // namespace
} // namespace clitest
