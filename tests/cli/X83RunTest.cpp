// Whole runs of varnelo-convert into GAEB DA XML: the workbooks of the
// GAEB 90 whole-file tests, the sample workbook and one of our own go
// through the run, and the document is compared canonically (attribute
// order and indentation do not count) with a document written by hand in
// tests/fixtures/x83/.

#include "../x83/CanonicalXml.h"
#include "ConvertProcess.h"
#include "support/TestWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace clitest {
namespace {

using testsupport::num;
using testsupport::TestWorkbook;

QByteArray expectedDocument(const QString& name)
{
    QFile file(QStringLiteral(VARNELO_FIXTURES_DIR "/x83/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class X83RunTest : public ConvertTest {
protected:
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
        EXPECT_EQ(readFile(workbookPath), workbookBytes) << "the workbook file was changed";
        // Nothing but the document is left beside it.
        EXPECT_EQ(QFileInfo(output).dir().entryList({outputName + QLatin1Char('*')}, QDir::Files), QStringList{outputName});
    }

    QString save(const TestWorkbook& workbook)
    {
        const QString workbookPath = path(QStringLiteral("Leistungsverzeichnis.xlsx"));
        EXPECT_EQ(workbook.save(workbookPath), QString());
        return workbookPath;
    }
};

const QStringList kX83{QStringLiteral("--format"), QStringLiteral("x83")};

// The workbook of the GAEB 90 golden run "rohbau".
TestWorkbook rohbauWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Bauvorhaben Schulzentrum Nord"})
        .row(2, {"Leistungsverzeichnis Rohbau"})
        .row(4, {"Position-Nr.", "Beschreibung", "Menge", "Einheit", "Zusatz"})
        .row(5, {"H", "Vorbemerkung"})
        .row(6, {"h", "Alle Maße sind vor Beginn der Arbeiten am Bau zu prüfen und abzustimmen."})
        .row(8, {"01.", "LV-Gruppe Erdarbeiten"})
        .row(9, {"01.0010", "Oberboden abtragen NMN", num(120.5), "m²"})
        .row(10, {"", "Oberboden in einer Stärke von 20 cm abtragen und seitlich lagern."})
        .row(11, {"", "Lagerfläche nach Wahl\ndes AN."})
        .row(12, {"01.0020", "Bodenaushub", " 85,25 ", "m³"})
        .row(13, {"02.", "LV-Gruppe Mauerarbeiten"})
        .row(14, {"", "Dieser Text gehört zur Gruppe und wird nicht geschrieben."})
        .row(15, {"02.0010", "Mauerwerk nen", num(12), "Stunden"})
        .row(16, {"", "Kalksandstein, Wanddicke 24 cm; Mörtelgruppe II"})
        .row(17, {"H", "Ausführung nur nach Freigabe durch die Bauleitung."})
        .row(18, {"02.0020", "Zulage ANN", "1.234,5", "Stk", "Ä12x"})
        .row(19, {"03.", "Sonstige Leistungen"})
        .row(20, {"03.0010", "Baustelle räumen", "1", "psch"})
        .row(21, {"", "Baustelle besenrein übergeben."});
    return book;
}

TEST_F(X83RunTest, RohbauWorkbookOfTheGoldenRun)
{
    expectDocument(save(rohbauWorkbook()),
                   header(QStringLiteral("Rohbau Schulzentrum Süd"), QStringLiteral("Neubau Grundschule Öhringen, 2. Bauabschnitt"),
                          QStringLiteral("Ämterverwaltung Weißach")) +
                       QStringList{QStringLiteral("--first-row"), QStringLiteral("9")} + kX83,
                   QStringLiteral("anfrage.x83"), QStringLiteral("rohbau.x83"),
                   {QStringLiteral("Die LV-Information ist als Name des Leistungsverzeichnisses länger als 20 Zeichen; dort stehen die "
                                   "ersten 20, vollständig steht sie als Bezeichnung."),
                    QStringLiteral("Zeile 15: Die Einheit „Stunden“ ist länger als 4 Zeichen; geschrieben sind die ersten 4."),
                    QStringLiteral("Zeile 18: Spalte E („Ä12x“) ist keine Gruppennummer aus ein bis vier Ziffern; die ANN-Position "
                                   "steht ohne Zuordnung.")});
}

// The workbook of the complete GAEB 90 layout's whole-file test.
TestWorkbook pflasterWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit", "Nr."})
        .row(2, {"1.", "LV-Gruppe Pflasterflächen, Bordanlagen und Entwässerungsrinnen im Bereich der neuen Feuerwehrzufahrt Nord"})
        .row(3, {"1.10", "Betonpflaster  NNN liefern", num(120.5), "m²"})
        .row(4, {"", "Pflaster aus Beton, Farbe grau, im Läuferverband verlegen."})
        .row(5, {"1.20", "Rinne ANN", num(15), "m", "2"})
        .row(6, {"1.30", "Bordstein gnn", num(30), "m", "W1"})
        .row(7, {"", "Tiefbord aus Beton."})
        .row(8, {"1.40", "", num(1), "psch"})
        .row(9, {"1.50", "Überprüfung der Gefälle", num(1), "psch"});
    return book;
}

// Chosen by the name's ending alone.
TEST_F(X83RunTest, PflasterWorkbookChosenByTheNameEnding)
{
    expectDocument(save(pflasterWorkbook()),
                   header(QStringLiteral("Pflasterarbeiten"), QStringLiteral("Feuerwehrzufahrt"), QStringLiteral("Gemeinde Musterstadt")) +
                       QStringList{QStringLiteral("--currency"), QStringLiteral("chf"), QStringLiteral("--first-row"), QStringLiteral("3")},
                   QStringLiteral("pflaster.X83"), QStringLiteral("pflaster.x83"),
                   {QStringLiteral("Zeile 6: Spalte E („W1“) ist keine Gruppennummer aus ein bis vier Ziffern; die GNN-Position steht "
                                   "ohne Zuordnung."),
                    QStringLiteral("Zeile 8: Die Position hat keinen Text; als Kurztext steht „Position 1.40“.")});
}

TEST_F(X83RunTest, SampleWorkbook)
{
    expectDocument(QStringLiteral(VARNELO_SOURCE_DIR "/examples/ausschreibung.xlsx"),
                   header(QStringLiteral("Rohbau und Ausbau"), QStringLiteral("Neubau Kindertagesstätte Sonnenschein"),
                          QStringLiteral("Gemeinde Musterstadt, Bauamt")) +
                       kX83,
                   QStringLiteral("ausschreibung.x83"), QStringLiteral("ausschreibung.x83"),
                   {QStringLiteral("Zeile 21: Spalte E („W1“) ist keine Gruppennummer aus ein bis vier Ziffern; die ANN-Position steht "
                                   "ohne Zuordnung.")});
}

// Groups in two levels (the enclosing heading above the first group gives
// its title), the six kind codes, notes at the top and between positions,
// characters that code page 850 lacks, positions without long text.
TEST_F(X83RunTest, NestedGroupsEveryKindAndCharactersBeyondCodePage850)
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit", "Gruppe"})
        .row(2, {"H", "Vorbemerkung: Preise in € — netto"})
        .row(3, {"01.", "LV-Gruppe Rohbau"})
        .row(4, {"01.01.", "LV-Gruppe Erdarbeiten"})
        .row(5, {"01.01.0010", "Aushub „Baugrube“ NNN", "12,5", "m³"})
        .row(6, {"", "Boden lösen – Klasse 3–5"})
        .row(7, {"01.01.0020", "Grundposition GNN", "1", "psch", "1"})
        .row(8, {"01.01.0030", "Wahlposition ANN", "1", "psch", "1"})
        .row(9, {"01.01.0040", "Wahlposition zwei ANN", "1", "psch", "0001"})
        .row(10, {"H", "Hinweis zwischen Positionen"})
        .row(11, {"01.01.0050", "Bedarf NEN", "3", "Stk"})
        .row(12, {"01.02.", "LV-Gruppe Ausbau"})
        .row(13, {"01.02.0010", "Bedarf mit Summe NMN", "2", "Stk"})
        .row(14, {"01.02.0020", "Pauschale NNL", "1", "psch"})
        .row(15, {"", "Einschließlich Nebenleistungen"});
    expectDocument(save(book),
                   header(QStringLiteral("Zeichen – €"), QStringLiteral("Projekt „Zeichen“"), QStringLiteral("Bauherr — Süd")) +
                       QStringList{QStringLiteral("--first-row"), QStringLiteral("5")} + kX83,
                   QStringLiteral("zeichen.x83"), QStringLiteral("zeichen.x83"), {});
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
