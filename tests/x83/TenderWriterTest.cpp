// A tender rendered as GAEB DA XML, compared canonically with documents
// written by hand: every character kept, every kind with the numbers the
// tender carries, every category a level of the tender; what the schema
// cannot take fitted and told; the document streamed as it is written.

#include "x83/TenderWriter.h"
#include "CanonicalXml.h"
#include "SampleTender.h"
#include "platform/Errors.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads a fixture from the directory set at build time by VARNELO_FIXTURES_DIR; a missing file
// gives an empty array, whose canonical form is an empty event list.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(VARNELO_FIXTURES_DIR "/x83/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One line a finding: "{sheet row}/{element}: {text}".
std::string toldOf(const tender::Findings& findings)
{
    QStringList told;
    for (const tender::Finding& f : findings)
        told << QStringLiteral("%1/%2: %3").arg(f.sheetRow).arg(f.recordType, f.text);
    return told.join(QLatin1Char('\n')).toStdString();
}

// Both sides of a comparison are joined into one std::string, so a failing EXPECT_EQ prints whole
// lists as readable lines.
std::string lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

// Records what the writer tells about each item, and how much of the
// document the device held at that moment.
class Recorder : public x83::ItemObserver {
public:
    // Holds the buffer by reference: the buffer must outlive the recorder and be the same device
    // the writer writes to, or bytesSoFar measures nothing.
    explicit Recorder(const QBuffer& buffer) : buffer_(buffer) {}
    QStringList items;
    std::vector<qint64> bytesSoFar;
    std::vector<int> lines;
    void itemWritten(const tender::Item& item, const x83::WrittenItem& written) override
    {
        // The six-string arg fills %1 to %6 in one call, then sheetRow fills %7.
        items << QStringLiteral("%1 %2 %3 %4 %5 %6 (Zeile %7)")
                     .arg(written.id, written.ordinal, written.quantity, written.unit, written.outline, item.ordinal)
                     .arg(item.origin.sheetRow);
        // The buffer size at each callback is how the test below tells streamed output from a
        // document written only at the end.
        bytesSoFar.push_back(buffer_.data().size());
        lines.push_back(written.line);
    }

private:
    const QBuffer& buffer_;
};

TEST(TenderWriterTest, EveryCharacterKindAndLevelAsWrittenByHand)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Recorder recorder(buffer);
    // The options argument is value-initialised with {}; the recorder is expected to be called
    // once for each item written.
    const tender::Findings findings = x83::writeTender(rendertest::sampleTender(), buffer, {}, &recorder);
    const QByteArray written = buffer.data();

    const QByteArray expected = fixture("modell_zeichen.x83");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(x83test::canonicalXml(written), x83test::canonicalXml(expected)) << written.toStdString();
    EXPECT_TRUE(written.contains("Kies aus \xC5\x81\xC3\xB3"
                                 "d\xC5\xBA \xF0\x9F\x98\x80"))
        << "UTF-8 of Łódź and the emoji";
    // Searching only after the declaration's "?>" skips its own question marks; any later '?'
    // would mean a character was replaced during encoding.
    EXPECT_FALSE(written.mid(written.indexOf("?>") + 2).contains('?')) << "no character replaced";

    // Exactly two findings: the item with long text but no short text gets a generated short text,
    // and the untitled group 04 keeps an empty title.
    EXPECT_EQ(toldOf(findings),
              lines(QStringList{QStringLiteral("19/OutlineText: Die Position hat keinen Text; als Kurztext steht „Position 1.2.03.0050“."),
                                QStringLiteral("23/LblTx: Die Gruppe „1.2.04“ hat keine Überschrift; ihr Titel bleibt leer.")}));

    // Items get IDs I1 to I7 in document order and quantities get three decimals (12.5 becomes
    // 12.500); item 0050 carries the generated outline, and the last field is the tender's own
    // ordinal.
    EXPECT_EQ(lines(recorder.items), lines(QStringList{
                                         QStringLiteral("I1 1.2.03.0010 12.500 m³ Boden Ω ≤ 20 cm, Łódź-Kies 1.2.03.0010 (Zeile 12)"),
                                         QStringLiteral("I2 1.2.03.0020 1.000 psch Grundposition 1.2.03.0020 (Zeile 16)"),
                                         QStringLiteral("I3 1.2.03.0030 1.000 psch Wahlposition W1 1.2.03.0030 (Zeile 17)"),
                                         QStringLiteral("I4 1.2.03.0040 1.000 psch Wahlposition W2 1.2.03.0040 (Zeile 18)"),
                                         QStringLiteral("I5 1.2.03.0050 3.250 m Position 1.2.03.0050 1.2.03.0050 (Zeile 19)"),
                                         QStringLiteral("I6 1.2.03.0060 2.000 Stk Wasserhaltung 1.2.03.0060 (Zeile 21)"),
                                         QStringLiteral("I7 1.2.04.0010 1.000 psch Baustelle räumen 1.2.04.0010 (Zeile 23)"),
                                     }));
    // Each item is told with the line its element starts on, and each
    // finding with the line of its element.
    const QList<QByteArray> documentLines = written.split('\n');
    // Lines are counted from 1, hence the -1; value() gives an empty array for a line out of
    // range, so a wrong number fails the check instead of reading past the list.
    ASSERT_EQ(recorder.lines.size(), 7u);
    for (size_t i = 0; i < recorder.lines.size(); ++i)
        EXPECT_TRUE(documentLines.value(recorder.lines[i] - 1).contains("<Item ID=\"I" + QByteArray::number(int(i) + 1) + "\""))
            << recorder.lines[i];
    // Findings carry the document line of the element they concern: item I5 for the missing text
    // and category C4 for the missing title.
    EXPECT_TRUE(documentLines.value(findings.at(0).fileLine - 1).contains("<Item ID=\"I5\""));
    EXPECT_TRUE(documentLines.value(findings.at(1).fileLine - 1).contains("<BoQCtgy ID=\"C4\""));
    // The document reaches the device as it is written: each item finds
    // more of it there than the one before, and the last one not all.
    ASSERT_EQ(recorder.bytesSoFar.size(), 7u);
    for (size_t i = 1; i < recorder.bytesSoFar.size(); ++i)
        EXPECT_GT(recorder.bytesSoFar[i], recorder.bytesSoFar[i - 1]);
    EXPECT_GT(recorder.bytesSoFar.front(), 0);
    // At least what follows the last item's element is still unwritten when that item is reported,
    // so the writer cannot have held back the whole document before writing.
    EXPECT_LT(recorder.bytesSoFar.back(), written.size());
}

// Builds a tender in which each part breaks one limit of the schema and is matched by one or two
// expected findings in the next test; the rows given to sampleItem and sampleLevel are the rows
// those findings name.
tender::Tender unfittingTender()
{
    using rendertest::sampleItem;
    using rendertest::sampleLevel;
    tender::Tender t;
    t.header.program = QStringLiteral("Varnelo 2.20.00");
    t.header.lvInfo = QStringLiteral("Leistungsverzeichnis Dachdeckerarbeiten");
    t.header.lvDate = QDate(2026, 3, 9);
    t.header.fileDate = QDate(2026, 3, 9);
    t.header.fileTime = QTime(8, 0);
    // 101 characters: one more than LblPrj takes.
    t.header.project = QStringLiteral("Dach ") + QString(96, QLatin1Char('x'));
    t.header.client.name = QStringLiteral("Bauherr");
    t.header.client.address = QStringList{QStringLiteral("Hauptstraße 1"), QStringLiteral("12345 Musterstadt")};
    // Two letters instead of three, so the document names no currency.
    t.header.currencyCode = QStringLiteral("FR");
    t.header.currencyName = QStringLiteral("Fr");
    // One group level of two places and an item part of four, with no index; the level's label is
    // longer than 40 characters and is cut.
    t.breakdown.levels = {
        {tender::BreakdownLevel::Type::Level, 2, true, QStringLiteral("Titel der Dachdeckerarbeiten nach Gewerken und Bauteilen")},
        {tender::BreakdownLevel::Type::Item, 4, true, QStringLiteral("Position")}};

    // This item sits directly under the BoQ with fewer parts than the breakdown, so it is placed
    // in group 00.
    t.boq.addItem(sampleItem("0010", "1", "m", "Lose", 3));
    tender::Level roof = sampleLevel("01", "Dach", 4);
    roof.addItem(sampleItem("01.0010", "120", "Quadratmeter", "Dachfläche", 5));
    // An alternative with no alternativeGroup set is written without an assignment.
    tender::Item alternative = sampleItem("01.0020", "1", "psch", "Wahl ohne Gruppe", 6);
    alternative.choice = tender::Choice::Alternative;
    roof.addItem(alternative);
    // A group inside a group, one level deeper than the breakdown allows: its items go to group 01
    // and its title is dropped; its item's quantity has nine digits before the point.
    tender::Level deeper = sampleLevel("02", "Tiefer", 7);
    deeper.addItem(sampleItem("01.02.0030", "123456789", "St", "Gaube", 8));
    roof.addLevel(deeper);
    t.boq.addLevel(roof);
    // The umlaut falls outside the characters allowed in an ordinal part and is written as _1.
    tender::Level umlaut = sampleLevel("Ä1", "Umlaut", 9);
    // Four decimals are rounded to three, and the control character \x01 is written as a space.
    umlaut.addItem(sampleItem("Ä1.0010", "2.0005", "t", "Ziegel\x01rot", 10));
    t.boq.addLevel(umlaut);
    return t;
}

TEST(TenderWriterTest, WhatTheSchemaCannotTakeIsFittedAndTold)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const tender::Findings findings = x83::writeTender(unfittingTender(), buffer);
    // The expected findings run header first at row 0, then by sheet row; rows 8 and 10 give two
    // findings each.
    EXPECT_EQ(x83test::canonicalXml(buffer.data()), x83test::canonicalXml(fixture("modell_angepasst.x83"))) << buffer.data().toStdString();
    EXPECT_EQ(
        toldOf(findings),
        lines(QStringList{
            QStringLiteral("0/Cur: Die Währung „Fr“ ist kein Code aus drei Buchstaben; das Dokument nennt keine Währung."),
            QStringLiteral("0/LblPrj: Der Projektname ist länger als 100 Zeichen, die GAEB DA XML dort zulässt; geschrieben sind die "
                           "ersten 100."),
            QStringLiteral("0/Name: Die LV-Information ist als Name des Leistungsverzeichnisses länger als 20 Zeichen; dort stehen die "
                           "ersten 20, vollständig steht sie als Bezeichnung."),
            QStringLiteral("0/LblBoQBkdn: Der Name „Titel der Dachdeckerarbeiten nach Gewerken und Bauteilen“ einer Stufe der "
                           "Gliederung ist länger als 40 Zeichen; geschrieben sind die ersten 40."),
            QStringLiteral("3/Item: Die Ordnungszahl „0010“ hat weniger Stufen als die Gliederung (1 Gruppenstufen und die Position); "
                           "die Position steht in der Gruppe „00“."),
            QStringLiteral("5/QU: Die Einheit „Quadratmeter“ ist länger als 4 Zeichen; geschrieben sind die ersten 4."),
            QStringLiteral("6/ALNGroupNo: Die Wahlposition „01.0020“ hat keine Gruppennummer; sie steht ohne Zuordnung."),
            QStringLiteral("7/BoQCtgy: Die Gruppe „02“ liegt tiefer als die Gliederung (1 Gruppenstufen); ihre Positionen stehen in "
                           "der Gruppe „01“, ihr Titel „Tiefer“ fehlt im Dokument."),
            QStringLiteral("8/Item: Die Ordnungszahl „01.02.0030“ hat mehr Stufen als die Gliederung; die letzten sind mit „_“ an die "
                           "Position gehängt."),
            QStringLiteral("8/Qty: Die Menge „123456789“ hat mehr als 8 Stellen vor dem Komma, mehr als GAEB DA XML zulässt; das "
                           "Dokument nennt keine Menge."),
            QStringLiteral("9/BoQCtgy: Die Ordnungszahl „Ä1“ hat Stufen, die GAEB DA XML so nicht kennt (nur Ziffern, Buchstaben ohne "
                           "Umlaute und „_“, höchstens 14 Zeichen); im Dokument steht „_1“."),
            QStringLiteral("10/Qty: Die Menge „2,0005“ ist auf drei Nachkommastellen gerundet."),
            QStringLiteral("10/TextOutlTxt: Der Text „Ziegel rot“ enthält Zeichen, die XML nicht erlaubt (U+0001); sie stehen als "
                           "Leerzeichen im Dokument."),
        }));
}

TEST(TenderWriterTest, AlternativesWithoutSerialAreNumberedInTheirGroup)
{
    tender::Tender t = rendertest::sampleTender();
    // Clearing the BoQ keeps the sample header while replacing all of its groups and items.
    t.boq = {};
    // A serial of 0 counts as none given.
    const int serials[] = {0, 3, 0};
    for (int i = 0; i < 3; ++i) {
        // Width 4, base 10 and fill '0' give the ordinals 0010, 0020 and 0030, on sheet rows 2 to
        // 4.
        tender::Item item = rendertest::sampleItem(QStringLiteral("%1").arg(10 * (i + 1), 4, 10, QLatin1Char('0')).toLatin1().constData(),
                                                   "1", "psch", "Wahl", i + 2);
        item.choice = tender::Choice::Alternative;
        item.alternativeGroup = 7;
        item.alternativeSerial = serials[i];
        t.boq.addItem(item);
    }
    // A single item level of four places matches the flat ordinals, so no finding is expected.
    t.breakdown.levels = {{tender::BreakdownLevel::Type::Item, 4, true, {}}};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(x83::writeTender(t, buffer).empty());
    QStringList numbers;
    const QStringList events = x83test::canonicalXml(buffer.data());
    // In the canonical events the text of ALNSerNo directly follows its start line; the condition
    // i + 1 < size keeps that read in range.
    for (qsizetype i = 0; i + 1 < events.size(); ++i) {
        if (events[i].contains(QLatin1String("}ALNSerNo")))
            numbers << events[i + 1];
    }
    // The first takes 1, the one with its own serial 3 keeps it, the next takes 4.
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
}

// A device that takes no more than `room` bytes.
class SmallDevice : public QIODevice {
public:
    // Opens itself write-only so the writer can write to it right away.
    explicit SmallDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        // A write longer than the room that is left fails whole and counts nothing; with a room of
        // 2000, writes summing to at most 2000 bytes succeed.
        if (length > room_) {
            setErrorString(QStringLiteral("Auf dem Gerät ist kein Speicherplatz mehr verfügbar"));
            return -1;
        }
        room_ -= length;
        return length;
    }

private:
    qint64 room_;
};

TEST(TenderWriterTest, DeviceThatTakesNoMoreEndsTheWriting)
{
    // The room must be smaller than the sample document so that some write fails before the end.
    SmallDevice device(2000);
    try {
        // The device's failure is expected as a platform::EInOutError whose message includes the
        // error string set by SmallDevice.
        x83::writeTender(rendertest::sampleTender(), device);
        // Reaching this line means the whole document fitted, which fails the test.
        FAIL() << "no error";
    } catch (const platform::EInOutError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("kein Speicherplatz"))) << e.what();
    }
}

} // namespace
