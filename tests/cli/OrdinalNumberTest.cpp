// Ordinal numbers through varnelo-convert: the breakdown comes from every
// number of the sheet, not from the first one (a first position "1.1" and a
// later "1.10" give an item part of two places), each part stands
// right-aligned in the nine places of GAEB 90, and a number the places
// cannot hold as it is ends the run with its row. The files below are
// written out by hand from the record rules. Then a GAEB file whose group
// holds remarks before its first item, imported as a workbook and
// converted back without any option: the same numbers, the same remarks,
// in the same order.

#include "ConvertProcess.h"
#include "RequestFileComparison.h"
#include "support/TestWorkbook.h"

#include <QXmlStreamReader>

namespace clitest {
namespace {

using testsupport::num;
using testsupport::TestWorkbook;

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

QByteArray record(const QByteArray& fields, int number)
{
    EXPECT_EQ(fields.size(), 74) << fields.constData();
    return fields + QByteArray::number(number).rightJustified(6, '0') + "\r\n";
}

QByteArray field(const QByteArray& text, int width)
{
    return text.leftJustified(width, ' ');
}

// Group "1." with "1.1", "1.2", "1.10"; group "12." with "12.5".
TestWorkbook widerLaterWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(2, {"1.", "LV-Gruppe Mauerwerk"})
        .row(3, {"1.1", "Mauer", num(1), "m"})
        .row(4, {"1.2", "Sturz", num(2), "St"})
        .row(5, {"1.10", "Pfeiler", num(3), "St"})
        .row(6, {"12.", "LV-Gruppe Putz"})
        .row(7, {"12.5", "Putz", num(4), "m"});
    return book;
}

QStringList entries()
{
    return {QStringLiteral("--lv-info"), QStringLiteral("Ordnungszahlen"), QStringLiteral("--project"),   QStringLiteral("Projekt"),
            QStringLiteral("--client"),  QStringLiteral("Auftraggeber"),   QStringLiteral("--first-row"), QStringLiteral("3")};
}

// A position record 21: OZ, kind NNN, no group number, quantity, unit.
QByteArray position(const QByteArray& oz, const QByteArray& quantity, const QByteArray& unit)
{
    return "21" + field(oz, 9) + "NNN" + blanks(4) + blanks(5) + quantity + field(unit, 4) + blanks(36);
}

// The mask "11PPI0000": groups of two places (" 1", "12"), item parts of
// two (" 1", "10"), the index of one.
QByteArray expectedCompleteFile()
{
    int n = 0;
    QByteArray file;
    const auto add = [&](const QByteArray& fields) { file += record(fields, ++n); };
    const auto shortText = [&](const QByteArray& text) {
        add("25" + field(text, 70) + blanks(2));
        add("26" + blanks(3) + field(text, 55) + blanks(14));
    };
    add("00" + blanks(8) + "83L" + blanks(49) + "11PPI0000" + "90" + blanks(1));
    add("01" + field("Ordnungszahlen", 40) + "09.03.26" + blanks(8) + blanks(16));
    add("02" + field("Projekt", 60) + blanks(12));
    add("03" + field("Auftraggeber", 60) + blanks(12));
    add("08" + field("EUR", 6) + field("Euro", 50) + blanks(16));
    add("11" + field(" 1", 9) + "N" + blanks(62));
    add("12" + field("Mauerwerk", 40) + blanks(32));
    add(position(" 1 1", "00000001000", "m"));
    shortText("Mauer");
    add(position(" 1 2", "00000002000", "St"));
    shortText("Sturz");
    add(position(" 110", "00000003000", "St"));
    shortText("Pfeiler");
    add("31" + field(" 1", 9) + blanks(63));
    add("11" + field("12", 9) + "N" + blanks(62));
    add("12" + field("Putz", 40) + blanks(32));
    add(position("12 5", "00000004000", "m"));
    shortText("Putz");
    add("31" + field("12", 9) + blanks(63));
    add("99" + blanks(19) + "1900" + blanks(44) + "00004");
    return file;
}

// The classic layout: the same mask and fields, its own records (no 08,
// no 25, the date in columns 51-58, records 12 of 72 columns).
QByteArray expectedClassicFile()
{
    int n = 0;
    QByteArray file;
    const auto add = [&](const QByteArray& fields) { file += record(fields, ++n); };
    add("00" + blanks(8) + "83L" + blanks(49) + "11PPI0000" + "90" + blanks(1));
    add("01" + field("Ordnungszahlen", 40) + blanks(8) + "09032026" + blanks(16));
    add("02" + field("Projekt", 60) + blanks(12));
    add("03" + field("Auftraggeber", 60) + blanks(12));
    add("11" + field(" 1", 9) + "N" + blanks(62));
    add("12" + field("Mauerwerk", 72));
    add(position(" 1 1", "00000001000", "m"));
    add(position(" 1 2", "00000002000", "St"));
    add(position(" 110", "00000003000", "St"));
    add("31" + field(" 1", 9) + blanks(63));
    add("11" + field("12", 9) + "N" + blanks(62));
    add("12" + field("Putz", 72));
    add(position("12 5", "00000004000", "m"));
    add("31" + field("12", 9) + blanks(63));
    add("99" + blanks(19) + "1900" + blanks(44) + "00004");
    return file;
}

// The document's breakdown, ordinal numbers and remarks in document order:
// "B Item 2 No" for a breakdown level, "C 01" for a category, "I 1" for an
// item (with ".a" for its index), "R {paragraph} | {paragraph}" for a remark.
QStringList boqOutline(const QByteArray& document)
{
    QStringList outline;
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("BoQCtgy")) {
            outline << QStringLiteral("C ") + attributes.value(QLatin1String("RNoPart")).toString();
        } else if (xml.name() == QLatin1String("Item")) {
            QString item = QStringLiteral("I ") + attributes.value(QLatin1String("RNoPart")).toString();
            if (attributes.hasAttribute(QLatin1String("RNoIndex")))
                item += QLatin1Char('.') + attributes.value(QLatin1String("RNoIndex")).toString();
            outline << item;
        } else if (xml.name() == QLatin1String("Remark")) {
            QStringList paragraphs;
            while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("Remark"))) {
                if (xml.isStartElement() && xml.name() == QLatin1String("p"))
                    paragraphs << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            }
            outline << QStringLiteral("R ") + paragraphs.join(QStringLiteral(" | "));
        } else if (xml.name() == QLatin1String("BoQBkdn")) {
            outline << QStringLiteral("B ") + xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        }
    }
    return outline;
}

class OrdinalNumberTest : public ConvertTest {
protected:
    ConvertResult run(const TestWorkbook& book, const QStringList& options, const QString& output)
    {
        const QString workbook = path(QStringLiteral("lv.xlsx"));
        EXPECT_EQ(book.save(workbook), QString());
        return convert(options + QStringList{workbook, path(output)});
    }
};

TEST_F(OrdinalNumberTest, LaterWiderNumbersWidenTheBreakdownInEveryFormat)
{
    const struct {
        const char* format;
        QByteArray expected;
    } files[] = {{"d83-full", expectedCompleteFile()}, {"d83", expectedClassicFile()}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.format);
        const ConvertResult result =
            run(widerLaterWorkbook(), entries() + QStringList{QStringLiteral("--format"), QLatin1String(f.format)}, "lv.d83");
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 0) << describe(result);
        // Nothing told: "1.10" after "1.2" is in order, and the check passes.
        EXPECT_EQ(result.standardError, QString()) << describe(result);
        EXPECT_TRUE(sameRequestFile(f.expected, readFile(path(QStringLiteral("lv.d83")))));
    }

    const ConvertResult result = run(widerLaterWorkbook(), entries(), "lv.x83");
    ASSERT_TRUE(result.finished) << describe(result);
    EXPECT_EQ(result.exitCode, 0) << describe(result);
    EXPECT_EQ(result.standardError, QString()) << describe(result);
    EXPECT_EQ(boqOutline(readFile(path(QStringLiteral("lv.x83")))),
              (QStringList{"B BoQLevel 2 No", "B Item 2 No", "B Index 1 No", "C 1", "I 1", "I 2", "I 10", "C 12", "I 5"}));
}

// Nine places cannot hold "1.123456789" beside a group part: the complete
// layout ends the run with its row and writes nothing; GAEB DA XML, which
// has no such limit, takes it as it is.
TEST_F(OrdinalNumberTest, NumberTheNinePlacesCannotHoldEndsTheRun)
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(2, {"1.", "LV-Gruppe Mauerwerk"})
        .row(3, {"1.1", "Mauer", num(1), "m"})
        .row(4, {"1.123456789", "Pfeiler", num(3), "St"});
    for (const char* format : {"d83-full", "d83"}) {
        SCOPED_TRACE(format);
        const ConvertResult result = run(book, entries() + QStringList{QStringLiteral("--format"), QLatin1String(format)}, "lv.d83");
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 1) << describe(result);
        EXPECT_TRUE(result.standardError.startsWith(
            QStringLiteral("Die Ordnungszahl „1.123456789“ in der Zeile 4 lässt sich in GAEB 90 nicht unverändert schreiben: ")))
            << describe(result);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("lv.d83"))));
    }
    const ConvertResult result = run(book, entries(), "lv.x83");
    EXPECT_EQ(result.exitCode, 0) << describe(result);
    EXPECT_EQ(boqOutline(readFile(path(QStringLiteral("lv.x83")))),
              (QStringList{"B BoQLevel 1 No", "B Item 9 No", "C 1", "I 1", "I 123456789"}));
}

// A number the format would write as another ends the run with its row:
// more parts than the breakdown (they would be joined by "_"), a part GAEB
// DA XML does not take as it is (it would become "_1").
TEST_F(OrdinalNumberTest, NumberAFormatWouldChangeEndsTheRun)
{
    const struct {
        const char* ordinal;
        const char* format;
        const char* message;
    } cases[] = {
        {"1.12.3.4", "x83",
         "Die Ordnungszahl „1.12.3.4“ in der Zeile 4 lässt sich in GAEB DA XML nicht unverändert schreiben: sie hat 4 "
         "Stufen, die Gliederung der Ordnungszahlen 3."},
        {"1.12.3.4", "d83-full",
         "Die Ordnungszahl „1.12.3.4“ in der Zeile 4 lässt sich in GAEB 90 nicht unverändert schreiben: sie hat "
         "4 Stufen, die Gliederung der Ordnungszahlen 3."},
        {"1.Ä1", "x83",
         "Die Ordnungszahl „1.Ä1“ in der Zeile 4 lässt sich in GAEB DA XML nicht unverändert schreiben: der Teil „Ä1“ "
         "hat Zeichen, die GAEB DA XML in einer Ordnungszahl nicht kennt (nur Ziffern, Buchstaben ohne Umlaute und "
         "„_“, höchstens 14)."},
        {"1.Ä1", "d83-full",
         "Die Ordnungszahl „1.Ä1“ in der Zeile 4 lässt sich in GAEB 90 nicht unverändert schreiben: der Teil „Ä1“ "
         "hat andere Zeichen als Buchstaben und Ziffern."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ordinal) + " " + c.format);
        TestWorkbook book;
        book.addSheet(QStringLiteral("LV"))
            .row(1, {"Position-Nr.", "Text", "Menge", "Einheit"})
            .row(2, {"1.", "LV-Gruppe Mauerwerk"})
            .row(3, {"1.1", "Mauer", num(1), "m"})
            .row(4, {c.ordinal, "Pfeiler", num(3), "St"});
        const QString output = QStringLiteral("lv.") + QLatin1String(c.format).left(3);
        const ConvertResult result = run(book, entries() + QStringList{QStringLiteral("--format"), QLatin1String(c.format)}, output);
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 1) << describe(result);
        EXPECT_EQ(result.standardError, QString::fromUtf8(c.message) + QStringLiteral("\n\nProgrammabbruch!\n")) << describe(result);
        EXPECT_FALSE(QFile::exists(path(output)));
    }
}

// Another program's request: remarks in a group before its first item,
// numbers of different widths. GAEB file -> workbook -> request, the
// workbook converted with no option at all.
TEST_F(OrdinalNumberTest, ImportedWorkbookConvertsBackWithoutOptions)
{
    const QByteArray request = R"(<?xml version="1.0" encoding="UTF-8"?>
<GAEB xmlns="http://www.gaeb.de/GAEB_DA_XML/DA83/3.3">
 <GAEBInfo><Version>3.3</Version><VersDate>2021-05</VersDate><Date>2026-02-01</Date><Time>08:00:00</Time>
  <ProgSystem>Fremd</ProgSystem></GAEBInfo>
 <PrjInfo><LblPrj>Sporthalle</LblPrj><Cur>EUR</Cur><CurLbl>Euro</CurLbl></PrjInfo>
 <Award><DP>83</DP><AwardInfo><Cur>EUR</Cur><CurLbl>Euro</CurLbl></AwardInfo>
  <OWN><AddText><OutlineAddText><p><span>Auftraggeber</span></p></OutlineAddText>
   <DetailAddText><p><span>Stadt Ulm</span></p></DetailAddText></AddText></OWN>
  <BoQ ID="B1">
   <BoQInfo><Name>Halle</Name><LblBoQ>Rohbau Halle</LblBoQ><Date>2026-02-01</Date>
    <BoQBkdn><Type>BoQLevel</Type><Length>2</Length><Num>Yes</Num></BoQBkdn>
    <BoQBkdn><Type>Item</Type><Length>4</Length><Num>Yes</Num></BoQBkdn></BoQInfo>
   <BoQBody>
    <BoQCtgy ID="C1" RNoPart="01"><LblTx><p><span>Erdarbeiten</span></p></LblTx>
     <BoQBody><Itemlist>
      <Remark ID="R1"><Description><CompleteText><DetailTxt><Text>
       <p><span>Vorbemerkungen zum Erdbau</span></p><p><span>Boden nach Klassen trennen</span></p>
      </Text></DetailTxt></CompleteText></Description></Remark>
      <Item ID="I1" RNoPart="1"><Qty>10.000</Qty><QU>m3</QU>
       <Description><CompleteText><OutlineText><OutlTxt><TextOutlTxt><p><span>Aushub</span></p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Item>
      <Item ID="I2" RNoPart="2"><Qty>5.000</Qty><QU>m3</QU>
       <Description><CompleteText><OutlineText><OutlTxt><TextOutlTxt><p><span>Verfüllen</span></p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Item>
      <Item ID="I3" RNoPart="10"><Qty>1.000</Qty><QU>psch</QU>
       <Description><CompleteText><OutlineText><OutlTxt><TextOutlTxt><p><span>Abfuhr</span></p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Item>
     </Itemlist></BoQBody></BoQCtgy>
    <BoQCtgy ID="C2" RNoPart="02"><LblTx><p><span>Beton</span></p></LblTx>
     <BoQBody><Itemlist>
      <Remark ID="R2"><Description><CompleteText><DetailTxt><Text>
       <p><span>Beton nur nach Freigabe</span></p>
      </Text></DetailTxt></CompleteText></Description></Remark>
      <Item ID="I4" RNoPart="0010"><Qty>3.000</Qty><QU>m3</QU>
       <Description><CompleteText><OutlineText><OutlTxt><TextOutlTxt><p><span>Fundament</span></p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Item>
     </Itemlist></BoQBody></BoQCtgy>
   </BoQBody></BoQ></Award></GAEB>
)";
    const QString gaebFile = path(QStringLiteral("fremd.x83"));
    const QString workbook = path(QStringLiteral("fremd.xlsx"));
    ASSERT_TRUE(writeFile(gaebFile, request));
    const ConvertResult imported = convert({gaebFile, workbook});
    ASSERT_EQ(imported.exitCode, 0) << describe(imported);

    const ConvertResult back = convert({workbook, path(QStringLiteral("zurueck.x83"))});
    ASSERT_TRUE(back.finished) << describe(back);
    EXPECT_EQ(back.exitCode, 0) << describe(back);
    EXPECT_EQ(back.standardError, QString()) << describe(back);
    const QByteArray document = readFile(path(QStringLiteral("zurueck.x83")));
    const auto withoutBreakdown = [](QStringList outline) {
        outline.removeIf([](const QString& line) { return line.startsWith(QLatin1String("B ")); });
        return outline;
    };
    EXPECT_EQ(withoutBreakdown(boqOutline(document)), withoutBreakdown(boqOutline(request)));
    EXPECT_EQ(withoutBreakdown(boqOutline(document)), (QStringList{"C 01", "R Vorbemerkungen zum Erdbau | Boden nach Klassen trennen",
                                                                   "I 1", "I 2", "I 10", "C 02", "R Beton nur nach Freigabe", "I 0010"}));
    // The entries came from the workbook's labelled block.
    EXPECT_TRUE(document.contains("<LblBoQ>Rohbau Halle</LblBoQ>"));
    EXPECT_TRUE(document.contains("<LblPrj>Sporthalle</LblPrj>"));
    EXPECT_TRUE(document.contains("<span>Stadt Ulm</span>"));

    // An option still wins over the block.
    const ConvertResult overridden =
        convert({QStringLiteral("--project"), QStringLiteral("Turnhalle"), workbook, path(QStringLiteral("anders.x83"))});
    EXPECT_EQ(overridden.exitCode, 0) << describe(overridden);
    EXPECT_TRUE(readFile(path(QStringLiteral("anders.x83"))).contains("<LblPrj>Turnhalle</LblPrj>"));

    // The complete GAEB 90 layout keeps the remarks where they stand too:
    // records 20 and 26 after the group's title, before its first item.
    const ConvertResult d83 =
        convert({workbook, path(QStringLiteral("zurueck.d83")), QStringLiteral("--format"), QStringLiteral("d83-full")});
    EXPECT_EQ(d83.exitCode, 0) << describe(d83);
    QStringList types;
    for (const QByteArray& line : readFile(path(QStringLiteral("zurueck.d83"))).split('\n')) {
        if (line.size() >= 2)
            types << QString::fromLatin1(line.left(2));
    }
    EXPECT_EQ(types.join(QLatin1Char(' ')),
              QStringLiteral("00 01 02 03 08 11 12 20 26 26 21 25 26 21 25 26 21 25 26 31 11 12 20 26 21 25 26 31 99"));
}

} // namespace
} // namespace clitest
