// Whole runs of varnelo-convert into GAEB DA XML: the workbooks of the
// GAEB 90 whole-file tests, the sample workbook and one of our own go
// through the run, and the document is compared canonically (attribute
// order and indentation do not count) with a document written by hand in
// tests/fixtures/x83/.

#include "../x83/CanonicalXml.h"
#include "ConvertProcess.h"
#include "WholeFileWorkbooks.h"
#include "support/SchemaValidation.h"
#include "support/TestWorkbook.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace clitest {
namespace {

using testsupport::num;
using testsupport::TestWorkbook;

QByteArray expectedDocument(const QString& name)
{
    QFile file(QStringLiteral(VARNELO_FIXTURES_DIR "/x83/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where VARNELO_GAEB_SCHEMA_DIR names the folder of the official schemas,
// the document must validate against them; without it the check is left
// out, and the test says so once.
void expectValidAgainstSchema(const QByteArray& document)
{
    const QString folder = schematest::schemaFolder();
    if (folder.isEmpty()) {
        static bool told = false;
        if (!std::exchange(told, true))
            std::cout << "VARNELO_GAEB_SCHEMA_DIR is not set: the documents are not validated against the schema\n";
        return;
    }
    EXPECT_EQ(schematest::validationProblems(schematest::requestSchema(folder), document), QString());
}

// The texts of every element named `name`, in document order, with the
// indentation between the elements as single blanks.
QStringList textsOf(const QByteArray& document, const QString& name)
{
    QStringList texts;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    return texts;
}

// The RNoPart of every item, in document order.
QStringList itemParts(const QByteArray& document)
{
    QStringList parts;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Item"))
            parts << reader.attributes().value(QLatin1String("RNoPart")).toString();
    }
    return parts;
}

class X83RunTest : public ConvertTest {
protected:
    // Runs the command and returns the document; the run must finish.
    QByteArray run(const TestWorkbook& workbook, const QStringList& options, QStringList* messages = nullptr)
    {
        const QString output = path(QStringLiteral("anfrage.x83"));
        const ConvertResult result = convert(options + kX83 + QStringList{save(workbook), output});
        EXPECT_TRUE(result.finished && result.exitCode == 0) << describe(result);
        if (messages)
            *messages = result.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QByteArray document = readFile(output);
        expectValidAgainstSchema(document);
        return document;
    }

    // Runs the command on the workbook file and compares the document with
    // the expected one; `messages` are the lines on standard error.
    void expectDocument(const QString& workbookPath, const QStringList& options, const QString& outputName, const QString& expectedName,
                        const QStringList& messages)
    {
        const QString output = path(outputName);
        const QByteArray workbookBytes = readFile(workbookPath);
        const ConvertResult result = convert(options + QStringList{workbookPath, output});
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 0) << describe(result);
        EXPECT_EQ(result.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts), messages) << describe(result);
        const QByteArray document = readFile(output);
        EXPECT_TRUE(document.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        const QByteArray expected = expectedDocument(expectedName);
        ASSERT_FALSE(expected.isEmpty()) << expectedName.toStdString();
        EXPECT_EQ(x83test::canonicalXml(document), x83test::canonicalXml(expected)) << document.toStdString();
        expectValidAgainstSchema(document);
        EXPECT_EQ(readFile(workbookPath), workbookBytes) << "the workbook file was changed";
        // Nothing but the document is left beside it.
        EXPECT_EQ(QFileInfo(output).dir().entryList({outputName + QLatin1Char('*')}, QDir::Files), QStringList{outputName});
    }

    const QStringList kX83{QStringLiteral("--format"), QStringLiteral("x83")};

    QString save(const TestWorkbook& workbook)
    {
        const QString workbookPath = path(QStringLiteral("Leistungsverzeichnis.xlsx"));
        EXPECT_EQ(workbook.save(workbookPath), QString());
        return workbookPath;
    }
};

TEST_F(X83RunTest, RohbauWorkbookOfTheGoldenRun)
{
    expectDocument(save(rohbauWorkbook()),
                   header(QStringLiteral("Rohbau Schulzentrum Süd"), QStringLiteral("Neubau Grundschule Öhringen, 2. Bauabschnitt"),
                          QStringLiteral("Ämterverwaltung Weißach")) +
                       QStringList{QStringLiteral("--first-row"), QStringLiteral("9")} + kX83,
                   QStringLiteral("anfrage.x83"), QStringLiteral("rohbau.x83"),
                   {QStringLiteral("Zeile 14: Die Textzeile steht unter einer Überschrift, nicht unter einer Position; sie steht nicht "
                                   "in der Datei."),
                    QStringLiteral("Zeile 18: Spalte E („Ä12x“) ist keine Gruppennummer von 1 bis 999; die Wahlposition gehört zur "
                                   "Gruppe 1."),
                    QStringLiteral("Satz Name in Zeile 29 der Datei: Die LV-Information ist als Name des Leistungsverzeichnisses länger "
                                   "als 20 Zeichen; dort stehen die ersten 20, vollständig steht sie als Bezeichnung."),
                    QStringLiteral("Zeile 15 (Satz QU in Zeile 101 der Datei): Die Einheit „Stunden“ ist länger als 4 Zeichen; "
                                   "geschrieben sind die ersten 4.")});
}

// Chosen by the name's ending alone.
TEST_F(X83RunTest, PflasterWorkbookChosenByTheNameEnding)
{
    expectDocument(save(pflasterWorkbook()),
                   header(QStringLiteral("Pflasterarbeiten"), QStringLiteral("Feuerwehrzufahrt"), QStringLiteral("Gemeinde Musterstadt")) +
                       QStringList{QStringLiteral("--currency"), QStringLiteral("chf"), QStringLiteral("--first-row"), QStringLiteral("3")},
                   QStringLiteral("pflaster.X83"), QStringLiteral("pflaster.x83"),
                   {QStringLiteral("Zeile 6: Spalte E („W1“) ist keine Gruppennummer von 1 bis 999; die Grundposition gehört zur "
                                   "Gruppe 1."),
                    QStringLiteral("Zeile 8: Die Position hat keinen Text; als Kurztext steht „Position 1.40“.")});
}

TEST_F(X83RunTest, SampleWorkbook)
{
    expectDocument(QStringLiteral(VARNELO_SOURCE_DIR "/examples/ausschreibung.xlsx"),
                   header(QStringLiteral("Rohbau und Ausbau"), QStringLiteral("Neubau Kindertagesstätte Sonnenschein"),
                          QStringLiteral("Gemeinde Musterstadt, Bauamt")) +
                       kX83,
                   QStringLiteral("ausschreibung.x83"), QStringLiteral("ausschreibung.x83"),
                   {QStringLiteral("Zeile 21: Spalte E („W1“) ist keine Gruppennummer von 1 bis 999; die Wahlposition gehört zur "
                                   "Gruppe 1.")});
}

// Groups in two levels (the enclosing heading above the first group gives
// its title), the six kind codes, notes at the top and between positions,
// characters that code page 850 lacks, positions without long text.
TEST_F(X83RunTest, NestedGroupsEveryKindAndCharactersBeyondCodePage850)
{
    const TestWorkbook book = nestedGroupsWorkbook();
    expectDocument(save(book),
                   header(QStringLiteral("Zeichen – €"), QStringLiteral("Projekt „Zeichen“"), QStringLiteral("Bauherr — Süd")) +
                       QStringList{QStringLiteral("--first-row"), QStringLiteral("5")} + kX83,
                   QStringLiteral("zeichen.x83"), QStringLiteral("zeichen.x83"), {});
}

// The other workbooks of the GAEB 90 golden runs. Without headings above
// the first position (innenausbau) the positions with fewer parts than the
// breakdown go into the group open where they stand; numbers longer than
// the nine places of GAEB 90 (lange OZ) are kept whole, in three levels.
TEST_F(X83RunTest, OtherGoldenWorkbooksKeepTheirNumbersWithinTheSchema)
{
    const TestWorkbook innenausbau = innenausbauWorkbook();
    QStringList messages;
    const QByteArray first =
        run(innenausbau,
            header(QStringLiteral("Innenausbau"), QStringLiteral("Bürogebäude Hafenstraße"), QStringLiteral("Müller & Söhne GmbH")) +
                QStringList{QStringLiteral("--vat"), QStringLiteral("7"), QStringLiteral("--first-row"), QStringLiteral("2")},
            &messages);
    EXPECT_EQ(itemParts(first), (QStringList{QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(textsOf(first, QStringLiteral("LblTx")), (QStringList{QString(), QStringLiteral("Decken")}));
    EXPECT_EQ(textsOf(first, QStringLiteral("Qty")),
              (QStringList{QStringLiteral("0.001"), QStringLiteral("3.000"), QStringLiteral("3.333"), QStringLiteral("1234567.891")}));
    EXPECT_EQ(textsOf(first, QStringLiteral("VAT")).value(0), QStringLiteral("7.00"));
    EXPECT_EQ(textsOf(first, QStringLiteral("LumpSumItem")), QStringList{QStringLiteral("Yes")});
    EXPECT_TRUE(messages.contains(QStringLiteral("Zeile 8: Die Ordnungszahl „3“ hat weniger Stufen als die Gliederung (1 Gruppenstufen und "
                                                 "die Position); die Position steht in der Gruppe „2“.")))
        << messages.join(QLatin1Char('\n')).toStdString();

    const TestWorkbook langeOz = langeOzWorkbook();
    const QByteArray second =
        run(langeOz, header(QStringLiteral("Lange Nummern"), QStringLiteral("Projekt"), QStringLiteral("Auftraggeber")) +
                         QStringList{QStringLiteral("--first-row"), QStringLiteral("2")});
    EXPECT_EQ(textsOf(second, QStringLiteral("Length")),
              (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(itemParts(second), (QStringList{QStringLiteral("0010"), QStringLiteral("0020")}));
    EXPECT_EQ(textsOf(second, QStringLiteral("Qty")), (QStringList{QStringLiteral("1.000"), QStringLiteral("99999999.999")}));

    // The tender on the active second sheet: notes after a position and
    // after a heading are remarks where they stand.
    const TestWorkbook estrich = estrichWorkbook();
    const QByteArray third =
        run(estrich, header(QStringLiteral("Ausbau"), QStringLiteral("Wohnanlage Am Weiher"), QStringLiteral("Baugenossenschaft Ulm eG")));
    EXPECT_EQ(textsOf(third, QStringLiteral("Remark")),
              (QStringList{QStringLiteral("Estrich erst nach Freigabe einbauen.Trocknungszeiten beachten."),
                           QStringLiteral("Fliesen bauseits gestellt (siehe LV-Gruppe NNN).")}));
    EXPECT_EQ(textsOf(third, QStringLiteral("LblTx")),
              (QStringList{QStringLiteral("Estrich und Beläge"), QStringLiteral("Fliesenarbeiten")}));
}

// A lone "H" without text above the first position opens no remark; the
// note after it is a remark where it stands (the classic layout leaves it
// out); the unit is cut to the schema's four characters.
TEST_F(X83RunTest, EinzelpositionWorkbookOfTheGoldenRun)
{
    QStringList messages;
    const QByteArray document = run(einzelpositionWorkbook(),
                                    header(QStringLiteral("Pflasterarbeiten und Entwässerung Los ÄÖ"),
                                           QStringLiteral("Umgestaltung des Marktplatzes und der angrenzenden Straßen Ü"),
                                           QStringLiteral("Stadtwerke Grünstadt, Abteilung Tiefbau, Postfach 12, Gießen")) +
                                        QStringList{QStringLiteral("--first-row"), QStringLiteral("4")},
                                    &messages);
    EXPECT_EQ(itemParts(document), QStringList{QStringLiteral("0010")});
    EXPECT_EQ(textsOf(document, QStringLiteral("Remark")), QStringList{QStringLiteral("Text nach leerer Hinweiszeile")});
    EXPECT_EQ(textsOf(document, QStringLiteral("QU")), QStringList{QStringLiteral("Stüc")});
    EXPECT_EQ(textsOf(document, QStringLiteral("LblBoQ")), QStringList{QStringLiteral("Pflasterarbeiten und Entwässerung Los ÄÖ")});
    EXPECT_EQ(textsOf(document, QStringLiteral("Name")), QStringList{QStringLiteral("Pflasterarbeiten und")});
    EXPECT_EQ(
        messages,
        (QStringList{QStringLiteral("Satz Name in Zeile 29 der Datei: Die LV-Information ist als Name des Leistungsverzeichnisses länger "
                                    "als 20 Zeichen; dort stehen die ersten 20, vollständig steht sie als Bezeichnung."),
                     // The remark's nine lines come before the item: QU moves from line 47 to 56.
                     QStringLiteral("Zeile 4 (Satz QU in Zeile 56 der Datei): Die Einheit „Stück“ ist länger als 4 Zeichen; geschrieben "
                                    "sind die ersten 4.")}))
        << messages.join(QLatin1Char('\n')).toStdString();
}

// What the schema does not take is fitted, each with a finding: group
// numbers above 999, more than nine alternatives in a group. (An ordinal
// number it cannot take as it is ends the run: OrdinalNumberTest.)
TEST_F(X83RunTest, SchemaLimitsAreKeptWithFindings)
{
    TestWorkbook book;
    auto& sheet = book.addSheet(QStringLiteral("LV"));
    sheet.row(1, {"Position-Nr.", "Text", "Menge", "Einheit", "Gruppe"})
        .row(2, {"1.10", "Grund GNN", "1", "St", "1000"})
        .row(3, {"1.11", "Umlaut", "1", "St"})
        .row(4, {"1.12", "Tiefer", "1", "St"});
    for (int n = 0; n < 10; ++n)
        sheet.row(5 + n, {QStringLiteral("1.%1").arg(20 + n), "Wahl ANN", "1", "St", "7"});
    QStringList messages;
    const QByteArray document = run(book,
                                    header(QStringLiteral("Grenzen"), QStringLiteral("P"), QStringLiteral("C")) +
                                        QStringList{QStringLiteral("--first-row"), QStringLiteral("2")},
                                    &messages);
    EXPECT_EQ(itemParts(document).mid(0, 3), (QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")}));
    // Column E "1000" is a label, numbered 1; group 7 keeps nine alternatives.
    EXPECT_EQ(textsOf(document, QStringLiteral("ALNGroupNo")), QStringList{QStringLiteral("1")} + QStringList(9, QStringLiteral("7")));
    EXPECT_EQ(textsOf(document, QStringLiteral("ALNSerNo")).value(9), QStringLiteral("9"));
    for (const char* expected : {"Zeile 2: Spalte E („1000“) ist keine Gruppennummer von 1 bis 999; die Grundposition gehört zur Gruppe 1.",
                                 "Zeile 14 (Satz ALNSerNo in Zeile 219 der Datei): Die Gruppe 7 hat schon 9 Wahlpositionen"}) {
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [&](const QString& line) { return line.startsWith(QString::fromUtf8(expected)); }))
            << expected << "\n"
            << messages.join(QLatin1Char('\n')).toStdString();
    }
}

// A fatal error in the walk: the records so far are no document, so
// nothing is kept beside the output, and a file that held something before
// keeps it.
TEST_F(X83RunTest, FatalRunLeavesNoDocument)
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(2, {"10", "Erste Position", "1", "Stk"})
        .row(3, {"", "Position ohne Nummer", "3", "Stk"});
    const QString workbookPath = save(book);
    const QString output = path(QStringLiteral("alt.x83"));
    ASSERT_TRUE(writeFile(output, "vorher"));
    const ConvertResult result = convert(header(QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("C")) +
                                         QStringList{QStringLiteral("--first-row"), QStringLiteral("2"), workbookPath, output});
    ASSERT_TRUE(result.finished) << describe(result);
    EXPECT_EQ(result.exitCode, 1) << describe(result);
    EXPECT_EQ(result.standardError, QStringLiteral("Fehlende Positionsnummer in der Zeile 3\n\nProgrammabbruch!\n")) << describe(result);
    EXPECT_EQ(readFile(output), QByteArray("vorher"));
    EXPECT_EQ(QDir(path(QString())).entryList({QStringLiteral("alt.x83*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("alt.x83")});
}

} // namespace
} // namespace clitest
