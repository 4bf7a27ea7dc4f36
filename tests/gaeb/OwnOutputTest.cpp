// Our own writers' request files read back: the classic GAEB 90 layout
// (tests/fixtures/d83), the complete one (records 08 and 25, group numbers
// in columns 15-18) and GAEB DA XML 3.3 (tests/fixtures/x83) give the bill
// the sheet held.

#include "TenderSummary.h"

#include "TestSupport.h"
#include "gaeb/GaebFile.h"

#include <gtest/gtest.h>

namespace {

using gaebtest::Record;
using gaebtest::summary;

// Turns UTF-8 literals into QString so that expectations with umlauts compare as text.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Reads a file under VARNELO_FIXTURES_DIR. EXPECT_FALSE does not stop the test, so an empty read
// is reported with its path and the empty bytes are still returned to the caller.
QByteArray fixture(const char* path)
{
    const QByteArray bytes = testsupport::readFile(QStringLiteral(VARNELO_FIXTURES_DIR "/") + QString::fromLatin1(path));
    EXPECT_FALSE(bytes.isEmpty()) << path;
    return bytes;
}

TEST(OwnOutputTest, ClassicLayoutReadBack)
{
    // The expected file holds the run date as a placeholder.
    QByteArray bytes = fixture("d83/rohbau.d83");
    // Every placeholder is replaced by one fixed value, so the finding that quotes this date can
    // be matched exactly.
    bytes.replace("DDMMYYYY", "09032026");
    const gaeb::ReadResult result = gaeb::readBytes(bytes, QStringLiteral("rohbau.d83"));
    const tender::Header& h = result.tender.header;
    EXPECT_EQ(h.phase, 83);
    EXPECT_EQ(h.lvInfo, s("Rohbau Schulzentrum Süd"));
    EXPECT_EQ(h.project, s("Neubau Grundschule Öhringen, 2. Bauabschnitt"));
    EXPECT_EQ(h.client.name, s("Ämterverwaltung Weißach"));
    EXPECT_EQ(h.vatPercent, tender::Decimal::fromInt(19));
    // Quantities drop trailing zeros, as in 120.5. The third group has no heading text, so its
    // level line ends in a space.
    EXPECT_EQ(summary(result.tender.boq),
              (QStringList{
                  s("R  | Vorbemerkung/Alle Maße sind vor Beginn der Arbeiten am Bau zu/prüfen und abzustimmen."),
                  s("L 01 Erdarbeiten"),
                  s("I 01.0010 NMN 120.5 m² |  | Oberboden in einer Stärke von 20 cm abtragen und/seitlich lagern./Lagerfläche nach "
                    "Wahl des AN."),
                  s("I 01.0020 NNN 85.25 m³ |  | "),
                  s("/L 01"),
                  s("L 02 Mauerarbeiten"),
                  s("I 02.0010 NEN 12 Stun |  | Kalksandstein, Wanddicke 24 cm; Mörtelgruppe II"),
                  s("R  | Ausführung nur nach Freigabe durch die Bauleitung."),
                  s("I 02.0020 ANN 0/0 1234.5 Stk |  | "),
                  s("/L 02"),
                  // The classic layout opens no group for the last heading.
                  s("L 03 "),
                  s("I 03.0010 NNN 1 psch |  | Baustelle besenrein übergeben."),
                  s("/L 03"),
              }));
    // What the classic layout writes beside the format is named.
    EXPECT_TRUE(gaebtest::hasFinding(result, s("Datum der Angebotseröffnung „09032026“")));
    // Only parts of these findings are matched, and the number of findings is not checked in this
    // test.
    EXPECT_TRUE(gaebtest::hasFinding(result, s("ohne lesbare Zuordnungszahl")));
    EXPECT_TRUE(gaebtest::hasFinding(result, s("Die Gruppe „03“ hat keinen Satz 11")));
}

// The complete layout of the pflaster workbook, record by record as its
// conversion test writes it.
TEST(OwnOutputTest, CompleteLayoutReadBack)
{
    // Each entry gives a record type and texts placed at columns. The three 12 records are joined
    // with spaces into one level label. A quantity like 00000120500 reads as 120.5 with three
    // decimals, and 00000015000 reads as 15. The two-digit year in record 01 gives a four-digit
    // lvDate.
    const std::vector<Record> records = {
        Record("00").at(11, s("83L")).at(63, s("1PPI00000")).at(72, s("90")),
        Record("01").at(3, s("Pflasterarbeiten")).at(43, s("09.03.26")),
        Record("02").at(3, s("Feuerwehrzufahrt")),
        Record("03").at(3, s("Gemeinde Musterstadt")),
        Record("08").at(3, s("CHF")).at(9, s("Schweizer Franken")),
        Record("11").at(3, s("1")).at(12, s("N")),
        Record("12").at(3, s("Pflasterflächen, Bordanlagen und")),
        Record("12").at(3, s("Entwässerungsrinnen im Bereich der neuen")),
        Record("12").at(3, s("Feuerwehrzufahrt Nord")),
        Record("21").at(3, s("110")).at(12, s("NNN")).at(24, s("00000120500")).at(35, s("m²")),
        Record("25").at(3, s("Betonpflaster liefern")),
        Record("26").at(6, s("Pflaster aus Beton, Farbe grau, im Läuferverband")),
        Record("26").at(6, s("verlegen.")),
        Record("21").at(3, s("120")).at(12, s("ANN")).at(15, s("0002")).at(24, s("00000015000")).at(35, s("m")),
        Record("25").at(3, s("Rinne")),
        Record("26").at(6, s("Rinne")),
        Record("21").at(3, s("130")).at(12, s("GNN")).at(24, s("00000030000")).at(35, s("m")),
        Record("25").at(3, s("Bordstein")),
        Record("26").at(6, s("Tiefbord aus Beton.")),
        Record("31").at(3, s("1")),
        Record("99").at(22, s("1900")).at(70, s("00003")),
    };
    const gaeb::ReadResult result = gaeb::readBytes(gaebtest::recordFile(records), QStringLiteral("pflaster.d83"));
    const tender::Header& h = result.tender.header;
    EXPECT_EQ(h.lvDate, QDate(2026, 3, 9));
    EXPECT_EQ(h.currencyCode, QStringLiteral("CHF"));
    EXPECT_EQ(h.currencyName, QStringLiteral("Schweizer Franken"));
    // The items carry the texts of records 25 and 26 as short and long text. Several 26 records
    // are joined with "/".
    EXPECT_EQ(summary(result.tender.boq),
              (QStringList{
                  s("L 1 Pflasterflächen, Bordanlagen und Entwässerungsrinnen im Bereich der neuen Feuerwehrzufahrt Nord"),
                  s("I 1.10 NNN 120.5 m² | Betonpflaster liefern | Pflaster aus Beton, Farbe grau, im Läuferverband/verlegen."),
                  // "0002" is no group of columns 15-17: read as group 2.
                  s("I 1.20 ANN 2/1 15 m | Rinne | Rinne"),
                  s("I 1.30 GNN 0/0 30 m | Bordstein | Tiefbord aus Beton."),
                  s("/L 1"),
              }));
}

// The nested groups of two levels with every kind code and characters
// beyond code page 850.
TEST(OwnOutputTest, GaebXmlReadBack)
{
    // Reads the writer's XML fixture, whose breakdown has two group levels, items and an index.
    const gaeb::ReadResult result = gaeb::readBytes(fixture("x83/nested.x83"), QStringLiteral("nested.x83"));
    const tender::Header& h = result.tender.header;
    EXPECT_EQ(h.program, QStringLiteral("Varnelo (Varnelo 2.20.00)"));
    EXPECT_EQ(h.project, s("Schulzentrum Nord – Neubau"));
    EXPECT_EQ(h.lvName, s("Rohbau"));
    EXPECT_EQ(h.lvInfo, s("Rohbau"));
    EXPECT_EQ(h.lvDate, QDate(2026, 3, 9));
    EXPECT_EQ(h.client.name, s("Stadt Müllheim"));
    EXPECT_EQ(h.currencyCode, QStringLiteral("EUR"));
    EXPECT_EQ(h.vatPercent, tender::Decimal::fromInt(19));
    // Four levels means two BoQLevel entries plus Item and Index, which groupLevels() and
    // hasIndex() confirm.
    ASSERT_EQ(result.tender.breakdown.levels.size(), 4u);
    EXPECT_EQ(result.tender.breakdown.groupLevels(), 2);
    EXPECT_TRUE(result.tender.breakdown.hasIndex());
    // Level 02 is nested in 01, so both open in turn and close innermost first. The item ordinals
    // carry both group parts, and each kind code appears once.
    EXPECT_EQ(summary(result.tender.boq), (QStringList{
                                              s("R  | Vorbemerkung/Maße sind „vor Ort“ zu prüfen — €"),
                                              s("L 01 Erdarbeiten"),
                                              s("L 02 Aushub"),
                                              s("I 01.02.0010 NNN 12.5 m³ | Oberboden abtragen | Dicke 20 cm/Lagern auf der Baustelle"),
                                              s("R  | Hinweis zum Aushub"),
                                              s("I 01.02.0020 GNN 1/0 1 psch | Grundposition | "),
                                              s("I 01.02.0030 ANN 1/1 1 psch | Wahlposition | "),
                                              s("I 01.02.0040 NEN 3 Stk | Bedarf ohne Gesamtbetrag | "),
                                              s("I 01.02.0050 NMN 3 Stk | Bedarf mit Gesamtbetrag | "),
                                              s("I 01.02.0060 NNL 1 psch | Baustelleneinrichtung | "),
                                              s("/L 02"),
                                              s("/L 01"),
                                          }));
    // The quotes, dash and € lie beyond code page 850 but are plain characters in XML, so they
    // give no finding.
    EXPECT_TRUE(result.findings.empty()) << gaebtest::findingTexts(result).join(QLatin1Char('\n')).toStdString();
}

} // namespace
