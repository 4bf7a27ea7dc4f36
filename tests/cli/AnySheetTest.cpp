// Sheets in layouts of their own through varnelo-convert: the columns found
// by their headings (or given), the same tender as in the program's own
// layout, and a workbook in that own layout unchanged byte for byte with
// or without --columns auto.

#include "ConvertProcess.h"
#include "ModelReadBack.h"
#include "WholeFileWorkbooks.h"
#include "support/TestWorkbook.h"

namespace clitest {
namespace {

using testsupport::num;
using testsupport::TestWorkbook;

// The tender every layout below holds: two groups, a long text, a
// contingency without total.
TestWorkbook ownLayout()
{
    // The program's own layout: headings on row 3, groups on rows "01." and "02.", and a long text
    // on an unnumbered row below its item. Every quantity is a number cell.
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Bauvorhaben Kita"})
        .row(3, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(4, {"01.", "LV-Gruppe Erdarbeiten"})
        .row(5, {"01.0010", "Oberboden abtragen", num(250.5), "m²"})
        .row(6, {"", "Oberboden 20 cm abtragen und seitlich lagern."})
        .row(7, {"01.0020", "Baugrube ausheben NEN", num(412.75), "m³"})
        .row(8, {"02.", "LV-Gruppe Beton"})
        .row(9, {"02.0010", "Fundamente", num(38.4), "m³"})
        .row(10, {"02.0020", "Baustelle räumen", num(1), "psch"});
    return book;
}

// A letterhead above the headings, the columns in another order, the long
// text on a row of its own below its item.
TestWorkbook letterheadLayout()
{
    // Headings on row 4 below two letterhead rows, with the columns in the order quantity, unit,
    // number, text, kind, then empty EP and GP. "Eventual" in the kind column marks 01.0020.
    TestWorkbook book;
    book.addSheet(QStringLiteral("Angebot"))
        .row(1, {"Planungsbüro Muster GmbH"})
        .row(2, {"Leistungsverzeichnis Kita", "", "Stand:", "01.12.2026"})
        .row(4, {"Menge", "ME", "Pos.", "Bezeichnung", "Positionsart", "EP", "GP"})
        .row(5, {"", "", "01", "Erdarbeiten"})
        .row(6, {num(250.5), "m²", "01.0010", "Oberboden abtragen"})
        .row(7, {"", "", "", "Oberboden 20 cm abtragen und seitlich lagern."})
        .row(8, {num(412.75), "m³", "01.0020", "Baugrube ausheben", "Eventual"})
        .row(9, {"", "", "02", "Beton"})
        .row(10, {num(38.4), "m³", "02.0010", "Fundamente"})
        .row(11, {num(1), "psch", "02.0020", "Baustelle räumen"});
    return book;
}

// A long-text column beside the short text and a kind column.
TestWorkbook longTextColumnLayout()
{
    // The long text in a column of its own rather than on a row below, and "Bedarf" as the kind.
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"OZ", "Kurztext", "Langtext", "Art", "Menge", "Einheit"})
        .row(2, {"01", "Erdarbeiten"})
        .row(3, {"01.0010", "Oberboden abtragen", "Oberboden 20 cm abtragen und seitlich lagern.", "", num(250.5), "m²"})
        .row(4, {"01.0020", "Baugrube ausheben", "", "Bedarf", num(412.75), "m³"})
        .row(5, {"02", "Beton"})
        .row(6, {"02.0010", "Fundamente", "", "", num(38.4), "m³"})
        .row(7, {"02.0020", "Baustelle räumen", "", "", num(1), "psch"});
    return book;
}

// Sum rows between the groups and quantities typed as German text.
TestWorkbook sumRowsLayout()
{
    // Headings on row 2. Quantities are text with a decimal comma, and the rows "Zwischensumme"
    // (7) and "Übertrag" (11) have no number and a sum of 0.
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(2, {"Nr.", "Leistung", "Anzahl", "Einh.", "Einzelpreis", "Gesamtpreis", "AP/BP"})
        .row(3, {"01", "Erdarbeiten"})
        .row(4, {"01.0010", "Oberboden abtragen", "250,5", "m²"})
        .row(5, {"", "Oberboden 20 cm abtragen und seitlich lagern."})
        .row(6, {"01.0020", "Baugrube ausheben", "412,75", "m³", "", "", "Bedarfsposition"})
        .row(7, {"", "Zwischensumme Erdarbeiten", "", "", "", num(0)})
        .row(8, {"02", "Beton"})
        .row(9, {"02.0010", "Fundamente", "38,4", "m³"})
        .row(10, {"02.0020", "Baustelle räumen", "1", "psch"})
        .row(11, {"", "Übertrag", "", "", "", num(0)});
    return book;
}

// Converts each workbook with the same tender options, so that the outputs can be compared across
// layouts.
class AnySheetTest : public ConvertTest {
protected:
    // The workbook saved under `name`, converted with `options` to `output`.
    ConvertResult run(const TestWorkbook& book, const QString& name, const QStringList& options, const QString& output)
    {
        // A failed save is reported but the conversion still runs, so the conversion's own message
        // shows as well.
        const QString error = book.save(path(name));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return convert(QStringList{QStringLiteral("--lv-info"), QStringLiteral("LV Kita"), QStringLiteral("--project"),
                                   QStringLiteral("Kita Nord"), QStringLiteral("--client"), QStringLiteral("Stadt Musterhausen")} +
                       options + QStringList{path(name), path(output)});
    }
};

TEST_F(AnySheetTest, OtherLayoutsGiveTheItemsOfTheOwnLayout)
{
    // The own layout is converted with an explicit first row, as the reference for the layouts
    // below.
    const QStringList firstRow{QStringLiteral("--first-row"), QStringLiteral("5")};
    const ConvertResult own = run(ownLayout(), QStringLiteral("eigen.xlsx"), firstRow, QStringLiteral("eigen.x83"));
    ASSERT_EQ(own.exitCode, 0) << own.standardError.toStdString();
    // Four items are read back from the reference X83.
    const std::vector<ReadBackItem> expected = readX83(readFile(path(QStringLiteral("eigen.x83"))));
    ASSERT_EQ(expected.size(), 4u);
    // The same workbook in d83-full, as the reference for the D83 outputs of the other layouts.
    const ConvertResult ownD83 =
        run(ownLayout(), QStringLiteral("eigen.xlsx"), firstRow + QStringList{QStringLiteral("--format"), QStringLiteral("d83-full")},
            QStringLiteral("eigen.d83"));
    ASSERT_EQ(ownD83.exitCode, 0) << ownD83.standardError.toStdString();
    const std::vector<ReadBackItem> expectedD83 = readCompleteD83(readFile(path(QStringLiteral("eigen.d83"))));

    // For each layout, the mapping line that --columns auto must print on standard error. Letters
    // follow the heading positions: in the letterhead layout "Menge" is column A because the
    // quantity comes first. "(erkannt)" marks columns found by their headings.
    const struct {
        const char* name;
        TestWorkbook book;
        const char* mapping;
    } layouts[] = {
        {"letterhead", letterheadLayout(),
         "Spalten: OZ = C, Kurztext = D, Menge = A, Einheit = B, EP = F, GP = G, Art = E (erkannt), "
         "Überschriften in Zeile 4"},
        {"longtext", longTextColumnLayout(),
         "Spalten: OZ = A, Kurztext = B, Langtext = C, Menge = E, Einheit = F, Art = D (erkannt), "
         "Überschriften in Zeile 1"},
        {"sums", sumRowsLayout(),
         "Spalten: OZ = A, Kurztext = B, Menge = C, Einheit = D, EP = E, GP = F, Art = G (erkannt), "
         "Überschriften in Zeile 2"},
    };
    for (const auto& layout : layouts) {
        const QString name = QString::fromLatin1(layout.name);
        const ConvertResult x83 = run(layout.book, name + QStringLiteral(".xlsx"), {QStringLiteral("--columns"), QStringLiteral("auto")},
                                      name + QStringLiteral(".x83"));
        EXPECT_EQ(x83.exitCode, 0) << layout.name << x83.standardError.toStdString();
        EXPECT_TRUE(x83.standardError.contains(QString::fromUtf8(layout.mapping))) << layout.name << x83.standardError.toStdString();
        // What is compared is the items read back through describe(), not the bytes, for both
        // formats.
        EXPECT_EQ(describe(readX83(readFile(path(name + QStringLiteral(".x83"))))), describe(expected)) << layout.name;

        const ConvertResult d83 =
            run(layout.book, name + QStringLiteral(".xlsx"),
                {QStringLiteral("--columns"), QStringLiteral("auto"), QStringLiteral("--format"), QStringLiteral("d83-full")},
                name + QStringLiteral(".d83"));
        EXPECT_EQ(d83.exitCode, 0) << layout.name << d83.standardError.toStdString();
        EXPECT_EQ(describe(readCompleteD83(readFile(path(name + QStringLiteral(".d83"))))), describe(expectedD83)) << layout.name;
    }
    // What the sum-rows sheet read with findings: the numbers typed as text, the sums passed over.
    const ConvertResult sums = run(sumRowsLayout(), QStringLiteral("sums.xlsx"), {QStringLiteral("--columns"), QStringLiteral("auto")},
                                   QStringLiteral("sums2.x83"));
    EXPECT_TRUE(sums.standardError.contains(QStringLiteral("Menge „250,5“ steht als Text in der Zelle; gelesen als 250,5")))
        << sums.standardError.toStdString();
    EXPECT_TRUE(sums.standardError.contains(QStringLiteral("2 Summenzeilen übergangen (Zeilen 7, 11)")))
        << sums.standardError.toStdString();
}

TEST_F(AnySheetTest, ColumnsGivenReadAsColumnsFound)
{
    // Columns found from headings, and the same columns given by letter with heading row 4. The
    // two X83 files must be equal byte for byte, even though EP and GP are not given.
    const ConvertResult found = run(letterheadLayout(), QStringLiteral("a.xlsx"), {QStringLiteral("--columns"), QStringLiteral("auto")},
                                    QStringLiteral("found.x83"));
    const ConvertResult given = run(letterheadLayout(), QStringLiteral("a.xlsx"),
                                    {QStringLiteral("--columns"), QStringLiteral("oz=C,kurztext=D,menge=A,einheit=B,art=E"),
                                     QStringLiteral("--heading-row"), QStringLiteral("4")},
                                    QStringLiteral("given.x83"));
    ASSERT_EQ(found.exitCode, 0) << found.standardError.toStdString();
    ASSERT_EQ(given.exitCode, 0) << given.standardError.toStdString();
    EXPECT_EQ(readFile(path(QStringLiteral("found.x83"))), readFile(path(QStringLiteral("given.x83"))));
    // Given columns are marked "(angegeben)" in the mapping line instead of "(erkannt)".
    EXPECT_TRUE(given.standardError.contains(QStringLiteral("(angegeben), Überschriften in Zeile 4")));
}

TEST_F(AnySheetTest, TheOwnLayoutConvertsAsBeforeWithOrWithoutColumnsAuto)
{
    for (const char* format : {"d83", "d83-full", "x83"}) {
        // d83 and d83-full both write ".d83"; only x83 gets its own extension.
        const QString extension = QLatin1String(format) == QLatin1String("x83") ? QStringLiteral(".x83") : QStringLiteral(".d83");
        const QStringList formatOption{QStringLiteral("--format"), QLatin1String(format)};
        const ConvertResult before =
            run(rohbauWorkbook(), QStringLiteral("rohbau.xlsx"), formatOption, QStringLiteral("vorher") + extension);
        const ConvertResult after =
            run(rohbauWorkbook(), QStringLiteral("rohbau.xlsx"),
                formatOption + QStringList{QStringLiteral("--columns"), QStringLiteral("auto")}, QStringLiteral("nachher") + extension);
        EXPECT_EQ(before.exitCode, after.exitCode) << format;
        const QByteArray bytes = readFile(path(QStringLiteral("vorher") + extension));
        // A non-empty reference, so that two empty reads cannot count as equal.
        EXPECT_FALSE(bytes.isEmpty()) << format;
        EXPECT_EQ(bytes, readFile(path(QStringLiteral("nachher") + extension))) << format;
    }
}

TEST_F(AnySheetTest, ColumnsAloneShowsTheMappingAndRefusalsSayWhy)
{
    ASSERT_TRUE(longTextColumnLayout().save(path(QStringLiteral("lt.xlsx"))).isEmpty());
    // Only --columns and an input path: the mapping goes to standard output with status 0, and
    // nothing is converted.
    const ConvertResult shown = convert({QStringLiteral("--columns"), path(QStringLiteral("lt.xlsx"))});
    EXPECT_EQ(shown.exitCode, 0) << shown.standardError.toStdString();
    EXPECT_EQ(shown.standardOutput,
              QStringLiteral("Spalten: OZ = A, Kurztext = B, Langtext = C, Menge = E, Einheit = F, Art = D (erkannt), "
                             "Überschriften in Zeile 1\n"));

    // The classic layout is written from the own layout's rows only.
    const ConvertResult classic = run(longTextColumnLayout(), QStringLiteral("lt.xlsx"),
                                      {QStringLiteral("--columns"), QStringLiteral("auto")}, QStringLiteral("lt.d83"));
    EXPECT_EQ(classic.exitCode, 2);
    EXPECT_TRUE(classic.standardError.contains(QStringLiteral("GAEB 90 klassisch wird nur aus Tabellen mit der Zeile „Position-Nr.“")))
        << classic.standardError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("lt.d83"))));

    // No ordinal-number column: not guessed at.
    TestWorkbook noOrdinal;
    // A sheet without any heading for the ordinal number. It is refused with status 2, the message
    // lists the headings searched for, and no output file is written.
    noOrdinal.addSheet(QStringLiteral("LV")).row(1, {"Bezeichnung", "Menge", "ME"}).row(2, {"Oberboden", num(3), "m²"});
    const ConvertResult refused =
        run(noOrdinal, QStringLiteral("ohne.xlsx"), {QStringLiteral("--columns"), QStringLiteral("auto")}, QStringLiteral("ohne.x83"));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(
        refused.standardError.contains(QStringLiteral("keine Spaltenüberschrift für die Ordnungszahl (gesucht: OZ, Pos., Pos.-Nr.")))
        << refused.standardError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("ohne.x83"))));
}

} // namespace
} // namespace clitest
