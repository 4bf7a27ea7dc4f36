// The complete layout rendered from a tender built by hand: the whole file
// written out here record by record from the rules of the layout, the
// findings the writer gives with their sheet rows and lines, and what it
// tells an observer while it writes.

#include "d83/CompleteWriter.h"
#include "WriterFixture.h"
#include "x83/SampleTender.h"

#include <gtest/gtest.h>

namespace d83::testing {
namespace {

// Code page 850 by hand for the letters the tender uses; "?" for what the
// code page lacks, the stand-in "-" for the en dash.
QByteArray cp850(const char* utf8)
{
    QByteArray bytes;
    for (const char32_t c : QString::fromUtf8(utf8).toUcs4()) {
        switch (c) {
        case U'ä':
            bytes += '\x84';
            break;
        case U'ö':
            bytes += '\x94';
            break;
        case U'ü':
            bytes += '\x81';
            break;
        case U'ß':
            bytes += '\xE1';
            break;
        case U'ó':
            bytes += '\xA2';
            break;
        case U'³':
            bytes += '\xFC';
            break;
        case U'–':
            bytes += '-';
            break;
        default:
            bytes += c < 0x80 ? char(c) : '?';
        }
    }
    return bytes;
}

QByteArray field(const char* utf8, int width)
{
    return cp850(utf8).leftJustified(width, ' ');
}

class ExpectedFile {
public:
    void add(const QByteArray& typeAndFields) { lines_ << rec(typeAndFields, QByteArray::number(++n_).rightJustified(6, '0').constData()); }
    void text(const char* utf8) { add("26" + blanks(3) + field(utf8, 55) + blanks(14)); }
    void group(const char* oz, const char* title)
    {
        add("11" + field(oz, 9) + "N" + blanks(62));
        add("12" + field(title, 40) + blanks(32));
    }
    void end(const char* oz) { add("31" + field(oz, 9) + blanks(63)); }
    void item(const char* oz, const char* kind, const char* group, const char* quantity, const char* unit, const char* shortText)
    {
        add("21" + field(oz, 9) + kind + field(group, 4) + blanks(5) + quantity + field(unit, 4) + blanks(36));
        add("25" + field(shortText, 70) + blanks(2));
    }
    QList<QByteArray> lines() const { return lines_; }

private:
    QList<QByteArray> lines_;
    int n_ = 0;
};

QList<QByteArray> expectedSampleFile()
{
    ExpectedFile f;
    f.add("00" + blanks(8) + "83L" + blanks(49) + "1233PPPPI" + "90" + blanks(1));
    f.add("01" + field("Rohbau Łódź", 40) + "09.03.26" + blanks(8) + blanks(16));
    f.add("02" + field("Schulzentrum Nord", 60) + blanks(12));
    f.add("03" + field("Stadt Musterstadt", 60) + blanks(12));
    f.add("08" + field("EUR", 6) + field("Euro", 50) + blanks(16));
    f.add("20" + blanks(72));
    f.text("Vorbemerkung – Maße prüfen");
    f.group("1", "Rohbau");
    f.group("12", "Erdarbeiten");
    f.group("1203", "Aushub und Verfüllung");
    f.item("12030010", "NNN", "", "00000012500", "m³", "Boden Ω ≤ 20 cm, Łódź-Kies"); // lines 14, 15
    f.text("Kies aus Łódź 😀");
    f.text("Kante q\u0301 gebrochen");
    f.add("20" + blanks(72));
    f.text("Aushub nur nach Freigabe");
    f.item("12030020", "GNN", "0010", "00000001000", "psch", "Grundposition"); // line 20
    f.text("Grundposition");
    f.item("12030030", "ANN", "0011", "00000001000", "psch", "Wahlposition W1");
    f.text("Wahlposition W1");
    f.item("12030040", "ANN", "0021", "00000001000", "psch", "Wahlposition W2");
    f.text("Wahlposition W2");
    f.item("12030050", "NNN", "", "00000003250", "m", "Position 1.2.03.0050"); // lines 29, 30
    f.text("Fugen mit Mörtel schließen.");
    f.item("12030060", "NMN", "", "00000002000", "Stk", "Wasserhaltung");
    f.text("Wasserhaltung");
    f.end("1203"); // line 35
    f.group("1204", "");
    f.item("12040010", "NNL", "", "00000001000", "psch", "Baustelle räumen");
    f.text("Baustelle räumen");
    f.end("1204");
    f.end("12");
    f.end("1");
    f.add("99" + blanks(19) + "1900" + blanks(44) + "00007");
    return f.lines();
}

// Records the observer's calls.
class Recorder : public CompleteObserver {
public:
    std::vector<std::pair<int, int>> lineRows; // file line, sheet row
    std::vector<std::pair<QString, int>> items;
    void lineWritten(int fileLine, QByteArrayView, const tender::Origin& origin) override
    {
        lineRows.emplace_back(fileLine, origin.sheetRow);
    }
    void itemWritten(const tender::Item& item, int fileLine) override { items.emplace_back(item.ordinal, fileLine); }
};

TEST(CompleteWriterTest, WholeFileWithEveryGroupLevelKindsAndCharacters)
{
    MemoryLines output;
    Recorder recorder;
    const CompleteResult result = writeComplete(rendertest::sampleTender(), output, &recorder);

    const QList<QByteArray> expected = expectedSampleFile();
    ASSERT_EQ(output.written.size(), size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(output.written[size_t(i)], expected[i]) << "line " << i + 1;
    EXPECT_EQ(result.positionCount, 7);
    EXPECT_EQ(result.lineCount, 44);

    // The characters code page 850 lacks are named where they stand; the
    // stand-in short text and the group without a title are told.
    const struct {
        int sheetRow;
        int fileLine;
        const char* recordType;
        const char* text;
    } told[] = {
        {0, 2, "01", "Die Zeichen „Ł“ (U+0141), „ź“ (U+017A) gibt es in Codepage 850 nicht; geschrieben als „?“."},
        {12, 15, "25",
         "Die Zeichen „Ω“ (U+03A9), „≤“ (U+2264), „Ł“ (U+0141), „ź“ (U+017A) gibt es in Codepage 850 nicht; geschrieben als „?“."},
        {12, 16, "26", "Die Zeichen „Ł“ (U+0141), „ź“ (U+017A), „😀“ (U+1F600) gibt es in Codepage 850 nicht; geschrieben als „?“."},
        {12, 17, "26", "Das Zeichen „\u0301“ (U+0301) gibt es in Codepage 850 nicht; geschrieben als „?“."},
        {19, 30, "25", "Die Position hat keinen Text; als Kurztext steht „Position 1.2.03.0050“."},
        {23, 37, "12", "Die Gruppe „1.2.04“ hat keine Überschrift; ihr Satz 12 bleibt leer."},
    };
    ASSERT_EQ(result.findings.size(), std::size(told));
    for (size_t i = 0; i < std::size(told); ++i) {
        const tender::Finding& f = result.findings[i];
        EXPECT_EQ(f.sheetRow, told[i].sheetRow) << i;
        EXPECT_EQ(f.fileLine, told[i].fileLine) << i;
        EXPECT_EQ(f.recordType, QLatin1String(told[i].recordType)) << i;
        EXPECT_EQ(f.text, QString::fromUtf8(told[i].text)) << i;
        EXPECT_EQ(f.severity, tender::Severity::Warning) << i;
    }

    // Every line is told with the row it came from, every item with the
    // line of its record 21.
    ASSERT_EQ(recorder.lineRows.size(), 44u);
    EXPECT_EQ(recorder.lineRows[0], std::make_pair(1, 0));
    EXPECT_EQ(recorder.lineRows[6], std::make_pair(7, 8));    // the first remark's text
    EXPECT_EQ(recorder.lineRows[15], std::make_pair(16, 12)); // the first item's long text
    EXPECT_EQ(recorder.lineRows[34], std::make_pair(35, 11)); // record 31 of group 1.2.03
    EXPECT_EQ(recorder.lineRows[43], std::make_pair(44, 0));  // record 99
    const std::vector<std::pair<QString, int>> items = {
        {QStringLiteral("1.2.03.0010"), 14}, {QStringLiteral("1.2.03.0020"), 20}, {QStringLiteral("1.2.03.0030"), 23},
        {QStringLiteral("1.2.03.0040"), 26}, {QStringLiteral("1.2.03.0050"), 29}, {QStringLiteral("1.2.03.0060"), 32},
        {QStringLiteral("1.2.04.0010"), 38},
    };
    EXPECT_EQ(recorder.items, items);
}

TEST(CompleteWriterTest, MaskAndKindLetters)
{
    using T = tender::BreakdownLevel::Type;
    const struct {
        std::vector<std::pair<T, int>> levels;
        const char* mask;
    } masks[] = {
        {{{T::Level, 2}, {T::Level, 2}, {T::Item, 4}, {T::Index, 1}}, "1122PPPPI"},
        {{{T::Level, 2}, {T::Item, 3}, {T::Index, 1}}, "11PPPI000"},
        {{{T::Item, 4}}, "PPPP00000"},
        // Longer than nine places: cut.
        {{{T::Lot, 1}, {T::Level, 2}, {T::Level, 2}, {T::Level, 2}, {T::Item, 4}}, "1223344PP"},
    };
    for (const auto& m : masks) {
        tender::Breakdown breakdown;
        for (const auto& [type, length] : m.levels)
            breakdown.levels.push_back({type, length, true, {}});
        EXPECT_EQ(ozMask(breakdown), QLatin1String(m.mask));
    }

    const struct {
        tender::Choice choice;
        tender::Provision provision;
        bool lumpSum;
        const char* letters;
    } kinds[] = {
        {tender::Choice::None, tender::Provision::None, false, "NNN"},
        {tender::Choice::None, tender::Provision::WithoutTotal, false, "NEN"},
        {tender::Choice::None, tender::Provision::WithTotal, false, "NMN"},
        {tender::Choice::Alternative, tender::Provision::None, false, "ANN"},
        {tender::Choice::Base, tender::Provision::None, false, "GNN"},
        {tender::Choice::None, tender::Provision::None, true, "NNL"},
        // The marks are independent: an alternative contingency keeps both.
        {tender::Choice::Alternative, tender::Provision::WithoutTotal, false, "AEN"},
    };
    for (const auto& k : kinds) {
        tender::Item item;
        item.choice = k.choice;
        item.provision = k.provision;
        item.lumpSum = k.lumpSum;
        EXPECT_EQ(kindLetters(item), QByteArray(k.letters));
    }
}

// What the records cannot take is fitted and told: a group deeper than the
// mask, an item outside any group, a quantity with more places or too
// large, a unit and an ordinal number too long, a title of more than nine
// records, an alternative without group number.
TEST(CompleteWriterTest, WhatTheRecordsCannotTakeIsTold)
{
    tender::Tender t;
    t.header.lvDate = QDate(2026, 3, 9);
    t.breakdown.levels = {{tender::BreakdownLevel::Type::Level, 2, true, {}}, {tender::BreakdownLevel::Type::Item, 4, true, {}}};
    tender::Item loose = rendertest::sampleItem("0010", "1.2345", "Stunden", "Lose", 5);
    t.boq.addItem(loose);
    tender::Level group = rendertest::sampleLevel("01", "", 6);
    // Ten words of 40 letters: ten records 12, one more than the layout has.
    group.title = QStringList(10, QString(40, QLatin1Char('x'))).join(QLatin1Char(' '));
    tender::Level deeper = rendertest::sampleLevel("02", "Tiefer", 7);
    tender::Item alternative = rendertest::sampleItem("01.02.00000010", "123456789", "m", "Wahl", 8);
    alternative.choice = tender::Choice::Alternative;
    deeper.addItem(alternative);
    group.addLevel(deeper);
    t.boq.addLevel(group);

    MemoryLines output;
    const CompleteResult result = writeComplete(t, output);
    QStringList texts;
    for (const tender::Finding& f : result.findings)
        texts << QStringLiteral("%1/%2/%3: %4").arg(f.sheetRow).arg(f.fileLine).arg(f.recordType, f.text);
    EXPECT_EQ(texts,
              (QStringList{
                  QStringLiteral("5/6/21: Die Position „0010“ steht in keiner Gruppe, obwohl die Ordnungszahlen 1 Gruppenstufen haben."),
                  QStringLiteral("5/6/21: Die Einheit „Stunden“ ist länger als 4 Zeichen; geschrieben sind die ersten 4."),
                  QStringLiteral("5/6/21: Die Menge „1,2345“ ist auf drei Nachkommastellen gerundet."),
                  QStringLiteral("6/10/12: Der Gruppentitel braucht mehr als 9 Sätze 12 zu 40 Zeichen; der Rest fehlt in der Datei."),
                  QStringLiteral("7/0/11: Die Gruppe „01.02“ liegt tiefer als die 1 Gruppenstufen der Ordnungszahlen; sie hat keinen "
                                 "Satz 11, ihr Titel „Tiefer“ fehlt in der Datei."),
                  QStringLiteral("8/19/21: Die Ordnungszahl „01.02.00000010“ hat mehr als 9 Stellen; geschrieben sind die ersten 9."),
                  QStringLiteral("8/19/21: Die ANN-Position hat keine Gruppennummer; Spalten 15-18 bleiben leer."),
                  QStringLiteral("8/19/21: Die Menge „123456789“ passt nicht in das Mengenfeld (nicht negativ, höchstens 8 Stellen vor "
                                 "dem Komma); dort stehen Nullen."),
              }))
        << texts.join(QLatin1Char('\n')).toStdString();
    // The item outside any group: 0010, rounded 1.235 (half away from zero).
    EXPECT_EQ(output.written[5],
              rec("21" + QByteArray("0010     ") + "NNN" + blanks(4) + blanks(5) + "00000001235" + "Stun" + blanks(36), "000006"));
    // Nine records 12, then the alternative with blank group number and a zero quantity.
    EXPECT_EQ(output.written[9].left(2), "12");
    EXPECT_EQ(output.written[17].left(2), "12");
    EXPECT_EQ(output.written[18],
              rec("21" + QByteArray("010200000") + "ANN" + blanks(4) + blanks(5) + "00000000000" + "m   " + blanks(36), "000019"));
}

TEST(CompleteWriterTest, FailingSinkEndsTheWriting)
{
    MemoryLines output;
    output.full = true;
    EXPECT_THROW(writeComplete(rendertest::sampleTender(), output), platform::EInOutError);
    EXPECT_TRUE(output.written.empty());
}

} // namespace
} // namespace d83::testing
