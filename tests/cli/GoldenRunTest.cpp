// Whole runs that end normally: each workbook below goes through
// varnelo-convert and the request file must equal, byte for byte, the
// expected file in tests/fixtures/d83/, which was derived by hand from the
// record rules (80 columns, CR LF, code page 850 for texts).

#include "ConvertProcess.h"
#include "RequestFileComparison.h"
#include "WholeFileWorkbooks.h"
#include "support/TestWorkbook.h"

#include <QDate>

namespace clitest {
namespace {

using testsupport::TestWorkbook;

// The last line of a run whose written file the check refuses.
QString failedCheck(int errors)
{
    return QStringLiteral("Die geschriebene Datei besteht die Prüfung nicht (%1 Fehler). Sie bleibt erhalten, die Umsetzung ist aber "
                          "nicht gelungen.")
        .arg(errors);
}

class GoldenRunTest : public ConvertTest {
protected:
    // Saves the workbook, runs the command on it and compares the request
    // file with the expected one; the workbook file must stay as it was.
    // `messages`: the lines on standard error (the long-number notice, the
    // findings), in their order. `exitCode`: 1 where the check of the
    // written file finds an error (the file is still written).
    void expectRun(const TestWorkbook& workbook, const QStringList& options, const QString& expectedName, const QStringList& messages = {},
                   int exitCode = 0)
    {
        const QString workbookPath = path(QStringLiteral("Leistungsverzeichnis.xlsx"));
        const QString outputPath = path(QStringLiteral("anfrage.d83"));
        ASSERT_EQ(workbook.save(workbookPath), QString());
        const QByteArray workbookBytes = readFile(workbookPath);

        const ConvertResult result = convert(options + QStringList{workbookPath, outputPath});
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, exitCode) << describe(result);
        // A run that goes through shows no message but the notice on long
        // position numbers and what it found.
        EXPECT_EQ(result.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts), messages) << describe(result);

        const QByteArray actual = readFile(outputPath);
        const QByteArray expected = expectedRequestFile(expectedName, runDay());
        ASSERT_FALSE(expected.isEmpty()) << "expected file missing or without date placeholder: " << expectedName.toStdString();
        EXPECT_TRUE(sameRequestFile(expected, actual)) << describe(result);
        EXPECT_EQ(readFile(workbookPath), workbookBytes) << "the workbook file was changed";
    }
};

TEST_F(GoldenRunTest, RohbauWithHeadingsGroupsNotesAndKinds)
{
    expectRun(
        rohbauWorkbook(),
        header(QStringLiteral("Rohbau Schulzentrum Süd"), QStringLiteral("Neubau Grundschule Öhringen, 2. Bauabschnitt"),
               QStringLiteral("Ämterverwaltung Weißach")) +
            QStringList{QStringLiteral("--first-row"), QStringLiteral("9")},
        QStringLiteral("rohbau.d83"),
        {QStringLiteral("Zeile 14: Die Textzeile steht unter einer Überschrift, nicht unter einer Position; sie steht nicht in der Datei."),
         QStringLiteral(
             "Zeile 15 (Satz 21 in Zeile 19 der Datei): Die Einheit „Stunden“ ist länger als 4 Zeichen; geschrieben sind die ersten 4."),
         // Column E of the "ANN" position copied in code page 1252 ("Ä" is 0xC4, a frame character in code page 850).
         QStringLiteral("Zeile 18 (Satz 21 in Zeile 23 der Datei): Rahmenzeichen \"─\" (Byte 0xC4) in einem Text: die Datei ist wohl nicht "
                        "in Codepage 850 geschrieben"),
         QStringLiteral("Zeile 18 (Satz 21 in Zeile 23 der Datei): Spalten 15-18 \"─12x\" sind weder vier Ziffern noch leer"),
         QStringLiteral("Zeile 20 (Satz 21 in Zeile 25 der Datei): OZ \"030010\" gehört nach der OZ-Maske zur Gruppe \"03\" (Stufe 1), die "
                        "kein Satz 11 eröffnet hat"),
         QStringLiteral("Die Datei folgt dem klassischen Aufbau (ohne Satz 08 und 25, das Datum in den Spalten 51-58); ein strenger "
                        "GAEB-Leser verlangt das Format „GAEB 90 vollständig“."),
         // Columns 15-18 are an error; the frame character and the group without record 11 are warnings.
         failedCheck(1)},
        1);
}

TEST_F(GoldenRunTest, InnenausbauWithoutHeadingsLongWordsAndRounding)
{
    expectRun(
        innenausbauWorkbook(),
        header(QStringLiteral("Innenausbau"), QStringLiteral("Bürogebäude Hafenstraße"), QStringLiteral("Müller & Söhne GmbH")) +
            QStringList{QStringLiteral("--vat"), QStringLiteral("7"), QStringLiteral("--first-row"), QStringLiteral("2")},
        QStringLiteral("innenausbau.d83"),
        {QStringLiteral("Zeile 2 (Satz 21 in Zeile 7 der Datei): Die Menge „0,0005“ ist auf drei Nachkommastellen gerundet."),
         QStringLiteral("Zeile 7: Die Textzeile steht unter einer Überschrift, nicht unter einer Position; sie steht nicht in der Datei."),
         QStringLiteral("Zeile 8 (Satz 21 in Zeile 14 der Datei): Die Menge „2,9995“ ist auf drei Nachkommastellen gerundet."),
         QStringLiteral("Zeile 10: Die Textzeile enthält „NNN“ und steht deshalb nicht im Langtext."),
         QStringLiteral("Zeile 12 (Satz 21 in Zeile 17 der Datei): Die Menge „3,33333“ ist auf drei Nachkommastellen gerundet."),
         QStringLiteral("Zeile 2 (Satz 21 in Zeile 7 der Datei): OZ \"110\" gehört nach der OZ-Maske zur Gruppe \"1\" (Stufe 1), die kein "
                        "Satz 11 eröffnet hat"),
         QStringLiteral("Zeile 8 (Satz 21 in Zeile 14 der Datei): OZ \"3\" passt nicht zur OZ-Maske 1PPI00000: Positionsnummer fehlt"),
         QStringLiteral("Zeile 12 (Satz 21 in Zeile 17 der Datei): OZ \"4\" passt nicht zur OZ-Maske 1PPI00000: Positionsnummer fehlt"),
         QStringLiteral("Zeile 14 (Satz 21 in Zeile 19 der Datei): OZ \"5\" passt nicht zur OZ-Maske 1PPI00000: Positionsnummer fehlt"),
         QStringLiteral("Die Datei folgt dem klassischen Aufbau (ohne Satz 08 und 25, das Datum in den Spalten 51-58); ein strenger "
                        "GAEB-Leser verlangt das Format „GAEB 90 vollständig“."),
         // The three positions without a position number are errors.
         failedCheck(3)},
        1);
}

TEST_F(GoldenRunTest, EstrichOnActiveSecondSheetWithGroupOpenAtEnd)
{
    expectRun(estrichWorkbook(),
              header(QStringLiteral("Ausbau"), QStringLiteral("Wohnanlage Am Weiher"), QStringLiteral("Baugenossenschaft Ulm eG")) +
                  QStringList{QStringLiteral("--vat"), QStringLiteral("0"), QStringLiteral("--currency"), QStringLiteral("EUR")},
              QStringLiteral("estrich.d83"));
}

TEST_F(GoldenRunTest, EinzelpositionWithFullWidthHeaderTexts)
{
    expectRun(
        einzelpositionWorkbook(),
        header(QStringLiteral("Pflasterarbeiten und Entwässerung Los ÄÖ"),
               QStringLiteral("Umgestaltung des Marktplatzes und der angrenzenden Straßen Ü"),
               QStringLiteral("Stadtwerke Grünstadt, Abteilung Tiefbau, Postfach 12, Gießen")) +
            QStringList{QStringLiteral("--first-row"), QStringLiteral("4")},
        QStringLiteral("einzelposition.d83"),
        {QStringLiteral("Zeile 3: Die Hinweiszeile steht über der ersten Position nach dem ersten Hinweisblock und wird nicht übernommen."),
         QStringLiteral(
             "Zeile 4 (Satz 21 in Zeile 6 der Datei): Die Einheit „Stück“ ist länger als 4 Zeichen; geschrieben sind die ersten 4."),
         QStringLiteral("Zeile 2 (Satz 20 in Zeile 5 der Datei): Satz 20 ohne folgenden Satz 26"),
         QStringLiteral("Die Datei folgt dem klassischen Aufbau (ohne Satz 08 und 25, das Datum in den Spalten 51-58); ein strenger "
                        "GAEB-Leser verlangt das Format „GAEB 90 vollständig“."),
         failedCheck(1)},
        1);
}

TEST_F(GoldenRunTest, LongPositionNumbersAreCutToNineCharacters)
{
    expectRun(langeOzWorkbook(),
              header(QStringLiteral("Lange Nummern"), QStringLiteral("Projekt"), QStringLiteral("Auftraggeber")) +
                  QStringList{QStringLiteral("--first-row"), QStringLiteral("2")},
              QStringLiteral("lange_oz.d83"),
              {QStringLiteral("Die Positionsnummer hat mehr als 9 Stellen."),
               QStringLiteral("In der D83-Datei werden davon nur die ersten 9 Stellen übernommen."),
               QStringLiteral("Zeile 2 (Satz 21 in Zeile 5 der Datei): Die Ordnungszahl „01.02.03.0010“ hat mehr als 9 Stellen; "
                              "geschrieben sind die ersten 9."),
               QStringLiteral("Zeile 3: Die Zeile hat eine Menge, aber weder Ordnungszahl noch Einheit; sie steht nicht in der Datei."),
               QStringLiteral("Zeile 4 (Satz 21 in Zeile 6 der Datei): Die Ordnungszahl „01.02.03.0020“ hat mehr als 9 Stellen; "
                              "geschrieben sind die ersten 9."),
               QStringLiteral("Zeile 2 (Satz 21 in Zeile 5 der Datei): OZ \"010203001\" gehört nach der OZ-Maske zur Gruppe \"01\" (Stufe "
                              "1), die kein Satz 11 eröffnet hat"),
               QStringLiteral("Zeile 2 (Satz 21 in Zeile 5 der Datei): OZ \"010203001\" gehört nach der OZ-Maske zur Gruppe \"0102\" "
                              "(Stufe 2), die kein Satz 11 eröffnet hat"),
               QStringLiteral("Zeile 2 (Satz 21 in Zeile 5 der Datei): OZ \"010203001\" gehört nach der OZ-Maske zur Gruppe \"010203\" "
                              "(Stufe 3), die kein Satz 11 eröffnet hat"),
               QStringLiteral("Die Datei folgt dem klassischen Aufbau (ohne Satz 08 und 25, das Datum in den Spalten 51-58); ein strenger "
                              "GAEB-Leser verlangt das Format „GAEB 90 vollständig“.")});
}

} // namespace
} // namespace clitest
