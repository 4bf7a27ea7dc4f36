// The complete GAEB 90 layout through varnelo-convert --format d83-full:
// the whole request file written out here record by record from the rules
// of the layout (currency record 08, the dates of record 01, short texts in
// records 25, group numbers in columns 15-17 with the number in the group in 18, titles in records 12 of 40
// columns), the findings on standard error, and no finding of the check.

#include "ConvertProcess.h"
#include "RequestFileComparison.h"
#include "WholeFileWorkbooks.h"
#include "support/TestWorkbook.h"

namespace clitest {
namespace {

using testsupport::num;
using testsupport::TestWorkbook;

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

// One record: type and fields (74 columns, checked) and the record number.
QByteArray record(const QByteArray& fields, int number)
{
    EXPECT_EQ(fields.size(), 74) << fields.constData();
    return fields + QByteArray::number(number).rightJustified(6, '0') + "\r\n";
}

// A text field in code page 850, blank-padded to `width`.
QByteArray text(const char* utf8, int width)
{
    QByteArray bytes;
    for (const QChar c : QString::fromUtf8(utf8)) {
        switch (c.unicode()) {
        case u'ä':
            bytes += '\x84';
            break;
        case u'ü':
            bytes += '\x81';
            break;
        case u'Ü':
            bytes += '\x9A';
            break;
        default:
            bytes += char(c.unicode());
        }
    }
    return bytes.leftJustified(width, ' ');
}

QByteArray expectedPflasterFile()
{
    int n = 0;
    QByteArray file;
    const auto add = [&](const QByteArray& fields) { file += record(fields, ++n); };
    add("00" + blanks(8) + "83L" + blanks(49) + "1PPI00000" + "90" + blanks(1));
    add("01" + text("Pflasterarbeiten", 40) + "09.03.26" + blanks(8) + blanks(16));
    add("02" + text("Feuerwehrzufahrt", 60) + blanks(12));
    add("03" + text("Gemeinde Musterstadt", 60) + blanks(12));
    add("08" + text("CHF", 6) + text("Schweizer Franken", 50) + blanks(16));
    add("11" + text("1", 9) + "N" + blanks(62));
    add("12" + text("Pflasterflächen, Bordanlagen und", 40) + blanks(32));
    add("12" + text("Entwässerungsrinnen im Bereich der neuen", 40) + blanks(32));
    add("12" + text("Feuerwehrzufahrt Nord", 40) + blanks(32));
    add("21" + text("110", 9) + "NNN" + blanks(4) + blanks(5) + "00000120500" + "m\xFD  " + blanks(36));
    add("25" + text("Betonpflaster liefern", 70) + blanks(2));
    add("26" + blanks(3) + text("Pflaster aus Beton, Farbe grau, im Läuferverband", 55) + blanks(14));
    add("26" + blanks(3) + text("verlegen.", 55) + blanks(14));
    add("21" + text("120", 9) + "ANN" + "0021" + blanks(5) + "00000015000" + "m   " + blanks(36));
    add("25" + text("Rinne", 70) + blanks(2));
    add("26" + blanks(3) + text("Rinne", 55) + blanks(14));
    // Column E "W1" is a label: the first free group number, 1 (2 is the alternative's).
    add("21" + text("130", 9) + "GNN" + "0010" + blanks(5) + "00000030000" + "m   " + blanks(36));
    add("25" + text("Bordstein", 70) + blanks(2));
    add("26" + blanks(3) + text("Tiefbord aus Beton.", 55) + blanks(14));
    add("21" + text("140", 9) + "NNN" + blanks(4) + blanks(5) + "00000001000" + "psch" + blanks(36));
    add("25" + text("Position 1.40", 70) + blanks(2));
    add("26" + blanks(3) + text("Position 1.40", 55) + blanks(14));
    add("21" + text("150", 9) + "NNN" + blanks(4) + blanks(5) + "00000001000" + "psch" + blanks(36));
    add("25" + text("Überprüfung der Gefälle", 70) + blanks(2));
    add("26" + blanks(3) + text("Überprüfung der Gefälle", 55) + blanks(14));
    add("31" + text("1", 9) + blanks(63));
    add("99" + blanks(19) + "1900" + blanks(44) + "00005");
    return file;
}

class CompleteLayoutTest : public ConvertTest {};

TEST_F(CompleteLayoutTest, WholeFileShortTextsCurrencyAndGroupNumbers)
{
    const QString workbook = path(QStringLiteral("pflaster.xlsx"));
    const QString output = path(QStringLiteral("pflaster.d83"));
    ASSERT_EQ(pflasterWorkbook().save(workbook), QString());
    const ConvertResult result =
        convert(header(QStringLiteral("Pflasterarbeiten"), QStringLiteral("Feuerwehrzufahrt"), QStringLiteral("Gemeinde Musterstadt")) +
                QStringList{QStringLiteral("--currency"), QStringLiteral("chf"), QStringLiteral("--first-row"), QStringLiteral("3"),
                            QStringLiteral("--format"), QStringLiteral("d83-full"), workbook, output});
    ASSERT_TRUE(result.finished) << describe(result);
    EXPECT_EQ(result.exitCode, 0) << describe(result);
    EXPECT_TRUE(sameRequestFile(expectedPflasterFile(), readFile(output)));
    // What the run did to two rows; the check of the file finds nothing.
    EXPECT_EQ(result.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("Zeile 6: Spalte E („W1“) ist keine Gruppennummer von 1 bis 999; die Grundposition gehört zur "
                                          "Gruppe 1."),
                           QStringLiteral("Zeile 8: Die Position hat keinen Text; als Kurztext steht „Position 1.40“.")}))
        << describe(result);
}

// The same workbook in the classic layout stays as it always was: no
// record 08, no records 25, the date in columns 51-58. The check of the
// written file refuses two of its records (a title past column 42, column
// E "2" in columns 15-18): the file is written, the run exits 1.
TEST_F(CompleteLayoutTest, ClassicLayoutIsTheDefault)
{
    const QString workbook = path(QStringLiteral("pflaster.xlsx"));
    const QString output = path(QStringLiteral("klassisch.d83"));
    ASSERT_EQ(pflasterWorkbook().save(workbook), QString());
    const ConvertResult result =
        convert(header(QStringLiteral("Pflasterarbeiten"), QStringLiteral("Feuerwehrzufahrt"), QStringLiteral("Gemeinde Musterstadt")) +
                QStringList{QStringLiteral("--first-row"), QStringLiteral("3"), workbook, output});
    ASSERT_TRUE(result.finished) << describe(result);
    EXPECT_EQ(result.exitCode, 1) << describe(result);
    EXPECT_TRUE(result.standardError.endsWith(QStringLiteral("Die geschriebene Datei besteht die Prüfung nicht (2 Fehler). Sie bleibt "
                                                             "erhalten, die Umsetzung ist aber nicht gelungen.\n")))
        << describe(result);
    const QByteArray file = readFile(output);
    EXPECT_FALSE(file.contains("\r\n08"));
    EXPECT_FALSE(file.contains("\r\n25"));
    EXPECT_EQ(file.mid(82 + 42, 16), blanks(8) + "09032026");
}

TEST_F(CompleteLayoutTest, UnknownFormatIsRefused)
{
    const ConvertResult result = convert(
        header(QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("C")) +
        QStringList{QStringLiteral("--format"), QStringLiteral("x84"), path(QStringLiteral("a.xlsx")), path(QStringLiteral("b.d83"))});
    EXPECT_EQ(result.exitCode, 2) << describe(result);
    EXPECT_TRUE(result.standardError.contains(QStringLiteral("--format"))) << describe(result);
}

} // namespace
} // namespace clitest
