// Broken and hostile files: each ends in one German message that names
// the file and the place (line, record and columns, or element), or, where
// the rest can be read, in a located finding. Nothing is expanded, nothing
// grows without bound.

#include "TenderSummary.h"

#include "gaeb/GaebFile.h"
#include "gaeb/Limits.h"
#include "platform/Errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using gaebtest::Record;

// Decodes a UTF-8 literal; the expected German texts carry umlauts and typographic quotes that a
// Latin-1 conversion would garble.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray xml(const QByteArray& inner, const QByteArray& ns = "http://www.gaeb.de/GAEB_DA_XML/DA83/3.3")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAEB xmlns=\"" + ns + "\">\n" + inner + "</GAEB>\n";
}

// Nests depth span elements inside the p of one item's text. Above the spans the path holds eleven
// elements, GAEB down to p, so with 60 spans the 54th span is the 65th level, the first beyond the
// 64 the message names.
QByteArray deepText(int depth)
{
    QByteArray open;
    QByteArray close;
    for (int i = 0; i < depth; ++i) {
        open += "<span>";
        close.prepend("</span>");
    }
    return xml("<Award><BoQ><BoQBody><Itemlist><Item RNoPart=\"1\"><Description><CompleteText><DetailTxt><Text><p>" + open + "x" + close +
               "</p></Text></DetailTxt></CompleteText></Description></Item></Itemlist></BoQBody></BoQ></Award>");
}

// One hostile file: the name handed to the reader (also turned into the test name), its raw bytes,
// and the exact text the thrown error must carry.
struct BrokenCase {
    const char* name;
    QByteArray bytes;
    const char* message;
};

std::vector<BrokenCase> brokenFiles()
{
    // Static because BrokenCase keeps only a const char* into this buffer; a local would be
    // destroyed when the function returns, leaving the tief.x83 case pointing at freed memory.
    static const QByteArray deepMessage =
        "„tief.x83“, Zeile 3, Element „GAEB/Award/BoQ/BoQBody/Itemlist/Item/Description/CompleteText/DetailTxt/Text/p" +
        QByteArray("/span").repeated(54) + "“: Die Elemente sind tiefer als 64 Ebenen verschachtelt.";
    return {
        {"leer.d83", QByteArray(), "„leer.d83“: Die Datei ist leer."},
        {"mappe.d83", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8),
         "„mappe.d83“: Die Datei ist keine GAEB-Datei (weder GAEB 90 noch GAEB DA XML noch GAEB 2000)."},
        {"lv.p83", "#begin[GAEB]\r\n#begin[Vergabe]\r\n[DP]83[end]\r\n",
         "GAEB 2000 wird nicht gelesen: „lv.p83“ ist eine Datei im GAEB-2000-Format (GAEB 2000, Phase 83). Bitte die Datei im "
         "sendenden Programm als GAEB DA XML oder GAEB 90 ausgeben lassen."},
        {"phase.d87", Record("00").at(11, s("87L")).at(63, s("PPPP00000")).bytes(1) + "\r\n",
         "„phase.d87“, Zeile 1, Satz 00, Spalten 11-12: Phase „87“ wird nicht gelesen; gelesen werden die Phasen 81 bis 86."},
        {"ohne00.d83", Record("T0").bytes(1) + "\r\n" + Record("21").at(3, s("0010")).bytes(2) + "\r\n",
         "„ohne00.d83“, Zeile 2, Satz 21, Spalten 1-2: Die Datei beginnt nicht mit Satz 00 (nach Vertragsbedingungen T0 bis T9)."},
        {"nurT.d83", Record("T0").bytes(1) + "\r\n" + Record("T9").bytes(2) + "\r\n",
         "„nurT.d83“: Die Datei enthält keinen Satz 00 (nur Vertragsbedingungen)."},
        {"doctype.x83",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE GAEB [\n<!ENTITY a \"aaaaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">\n]>\n"
         "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\">&b;</GAEB>\n",
         "„doctype.x83“, Zeile 5: Die Datei enthält eine Dokumenttypdeklaration (DOCTYPE); solche Dateien werden nicht gelesen."},
        {"entity.x83", xml("<PrjInfo><LblPrj>&fremd;</LblPrj></PrjInfo>"),
         "„entity.x83“, Zeile 3, Element „GAEB/PrjInfo/LblPrj“: Die Datei ist kein wohlgeformtes XML (die Entität „fremd“ ist nicht "
         "deklariert)."},
        {"abgeschnitten.x83",
         "<?xml version=\"1.0\"?>\n<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\">\n<Award><BoQ><BoQBody>\n<BoQCtgy "
         "RNoPart=\"01\">",
         "„abgeschnitten.x83“, Zeile 4, Element „GAEB/Award/BoQ/BoQBody/BoQCtgy“: Die Datei endet mitten im XML (abgeschnitten?)."},
        // The path names the element beyond the limit: the 54th span.
        {"tief.x83", deepText(60), deepMessage.constData()},
        {"falsch.x83", xml("<PrjInfo><LblPrj>P</Lbl></PrjInfo>"),
         "„falsch.x83“, Zeile 3, Element „GAEB/PrjInfo/LblPrj“: Die Datei ist kein wohlgeformtes XML (Start- und Endtag passen "
         "nicht zusammen)."},
        {"wurzel.x83", "<LV xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\"/>",
         "„wurzel.x83“, Zeile 1, Element „LV“: Das Wurzelelement ist nicht „GAEB“ im Namensraum "
         "„http://www.gaeb.de/GAEB_DA_XML/DA83/3.3“."},
        {"alt.x83", xml("", "http://www.gaeb.de/GAEB_DA_XML/DA83/3.0"),
         "„alt.x83“: GAEB DA XML Version 3.0 im Namensraum „http://www.gaeb.de/GAEB_DA_XML/DA83/3.0“ wird nicht gelesen; gelesen "
         "werden die Versionen 3.1, 3.2 und 3.3 und, im Namensraum „http://www.gaeb.de/GAEB_DA_XML/200407“, 3.0 und 3.1."},
        {"phase.x87", xml("", "http://www.gaeb.de/GAEB_DA_XML/DA87/3.3"),
         "„phase.x87“: GAEB DA XML 3.3, Phase 87 wird nicht gelesen; gelesen werden die Phasen 81 bis 86."},
        {"zweite.x83", xml("") + "<GAEB/>",
         "„zweite.x83“, Zeile 4: Die Datei ist kein wohlgeformtes XML (nach dem Ende des Dokuments steht weiterer Inhalt)."},
    };
}

class BrokenFileTest : public ::testing::TestWithParam<BrokenCase> {};

// Every case must fail with platform::EConvertError carrying exactly the expected text; any other
// exception type escapes the catch, and the test fails on an uncaught exception.
TEST_P(BrokenFileTest, LocatedGermanMessage)
{
    const BrokenCase& c = GetParam();
    try {
        gaeb::readBytes(c.bytes, QString::fromUtf8(c.name));
        FAIL() << "read without an error";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
    }
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'
// (leer.d83 gives leer_d83). The cast to unsigned char keeps std::isalnum defined for bytes above
// 127. The file names must stay distinct for the test names to be unique.
INSTANTIATE_TEST_SUITE_P(Files, BrokenFileTest, ::testing::ValuesIn(brokenFiles()), [](const ::testing::TestParamInfo<BrokenCase>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// Damaged fields of a readable file are located findings; the rest of the
// file is read.
TEST(BrokenFieldTest, DamagedFieldsBecomeLocatedFindings)
{
    // A readable GAEB 90 file with damaged fields: item type NXN and a letter in the quantity of
    // the first record 21, text in columns 64 onward of the second, the unknown record type 7A,
    // and a record 99 that claims nine items where there are two.
    const std::vector<Record> records = {
        Record("00").at(11, s("83L")).at(63, s("11PPPP000")),
        Record("11").at(3, s("01")),
        Record("21").at(3, s("010010")).at(12, s("NXN")).at(24, s("00000A20500")).at(35, s("m")),
        Record("25").at(3, s("Mauerwerk")),
        Record("21").at(3, s("010020")).at(12, s("NNN")).at(24, s("00000001000")).at(35, s("St")).at(64, s("Rest")),
        Record("26").at(6, s("Text")),
        Record("7A").at(3, s("Herstellersatz")),
        Record("99").at(70, s("00009")),
    };
    QByteArray bytes = gaebtest::recordFile(records);
    // A line longer than 80 columns and one with a control character.
    bytes.insert(bytes.indexOf("\r\n25"), "ZUVIEL");
    bytes[bytes.indexOf("Text") + 1] = '\x07';
    const gaeb::ReadResult result = gaeb::readBytes(bytes, QStringLiteral("schaden.d83"));
    // Despite the damage both items are read: NXN as NNN and the unreadable quantity as "-", while
    // the 7A record is left out of the bill.
    EXPECT_EQ(gaebtest::summary(result.tender.boq),
              (QStringList{s("L 01 "), s("I 01.0010 NNN - m | Mauerwerk | "), s("I 01.0020 NNN 1 St |  | T xt"), s("/L 01")}));
    // A from and to of 0 mean a finding for the whole line without a column range, as for the
    // control character.
    struct Expected {
        int line;
        const char* record;
        int from;
        int to;
        tender::Severity severity;
        const char* text;
    };
    const std::vector<Expected> expected = {
        {3, "21", 81, 86, tender::Severity::Warning, "Die Zeile ist länger als 80 Zeichen; was ab Spalte 81 steht, wird nicht gelesen."},
        {6, "26", 0, 0, tender::Severity::Warning, "Steuerzeichen in der Zeile werden als Leerzeichen gelesen."},
        {3, "21", 12, 14, tender::Severity::Error,
         "Positionsart „NXN“ (Satz 21, Spalten 12-14) ist keine der Regelungen; gelesen wird, was davon bekannt ist."},
        {3, "21", 23, 34, tender::Severity::Error,
         "Menge „00000A20500“ (Satz 21, Spalten 23-34) ist keine Zahl und wird nicht übernommen."},
        {5, "21", 64, 74, tender::Severity::Warning, "Satz 21, Spalten 64-74 sind nach dem Satzaufbau leer; „Rest“ wird nicht übernommen."},
        {7, "7A", 1, 2, tender::Severity::Warning, "Satzart „7A“ gibt es in GAEB 90 nicht; der Satz wird nicht gelesen."},
        {8, "99", 70, 74, tender::Severity::Warning, "Satz 99 nennt 9 Positionen, die Datei hat 2."},
    };
    // Asserted first so the indexing below stays in range; on failure, all finding texts are
    // printed.
    ASSERT_EQ(result.findings.size(), expected.size()) << gaebtest::findingTexts(result).join(QLatin1Char('\n')).toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const tender::Finding& f = result.findings[i];
        // Adds the expected text to any failure of the checks below, so a mismatch shows which
        // finding it concerns.
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(f.fileLine, expected[i].line);
        EXPECT_EQ(f.recordType, QString::fromLatin1(expected[i].record));
        EXPECT_EQ(f.fromColumn, expected[i].from);
        EXPECT_EQ(f.toColumn, expected[i].to);
        EXPECT_EQ(f.severity, expected[i].severity);
        EXPECT_EQ(f.text, QString::fromUtf8(expected[i].text));
    }
}

TEST(BrokenFieldTest, XmlNumberThatIsNoNumberIsAnErrorFinding)
{
    const gaeb::ReadResult result = gaeb::readBytes(
        xml("<Award><DP>83</DP><BoQ><BoQBody><Itemlist>\n<Item RNoPart=\"1\"><Qty>12,5</Qty><QU>m</QU></Item></Itemlist></BoQBody></BoQ>"
            "</Award>"),
        QStringLiteral("zahl.x83"));
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].severity, tender::Severity::Error);
    EXPECT_EQ(result.findings[0].fileLine, 4);
    EXPECT_EQ(result.findings[0].text,
              s("„12,5“ in Element „GAEB/Award/BoQ/BoQBody/Itemlist/Item/Qty“ ist keine Zahl und wird nicht übernommen."));
    EXPECT_EQ(gaebtest::summary(result.tender.boq), QStringList{s("I 1 NNN - m |  | ")});
}

// A file above the size limit is refused before it is read; a file that
// cannot be opened is named.
TEST(BrokenFieldTest, LargeAndMissingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("riesig.x83"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write("<GAEB"));
    // Sparse: the size without the disk space.
    ASSERT_TRUE(file.resize(gaeb::kMostFileBytes + 1));
    file.close();
    try {
        gaeb::readFile(path);
        FAIL() << "read without an error";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.text(), s("„riesig.x83“: Die Datei ist größer als 256 MiB und wird nicht gelesen."));
    }
    // Open failures are platform::EInOutError and name the full path, unlike the conversion errors
    // above, which name only the file name.
    const QString missing = dir.filePath(QStringLiteral("fehlt.d83"));
    try {
        gaeb::readFile(missing);
        FAIL() << "read without an error";
    } catch (const platform::EInOutError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("„%1“ kann nicht gelesen werden: die Datei gibt es nicht.").arg(missing));
    }
    // A folder is named in German, not in the words of the file system.
    try {
        gaeb::readFile(dir.path());
        FAIL() << "read without an error";
    } catch (const platform::EInOutError& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("„%1“ kann nicht gelesen werden: der Name bezeichnet einen Ordner, keine Datei.").arg(dir.path()));
    }
}

} // namespace

namespace {

// A GAEB 90 file written in UTF-8: read as code page 850 (as the format
// says), with one warning that names the first frame character.
TEST(BrokenFieldTest, Utf8TextInGaeb90IsNamed)
{
    QByteArray bytes =
        gaebtest::recordFile({Record("00").at(11, s("83L")).at(63, s("PPPP00000")), Record("01").at(3, s("Dach ")), Record("99")});
    // "Däch" in UTF-8 takes the five columns of "Dach ".
    bytes.replace("Dach ", "D\xC3\xA4"
                           "ch");
    const gaeb::ReadResult result = gaeb::readBytes(bytes, QStringLiteral("utf8.d83"));
    // Read as code page 850, the bytes C3 and A4 become '├' and 'ñ'; the text is kept as written,
    // not repaired.
    EXPECT_EQ(result.tender.header.lvInfo, s("D├ñch"));
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].fileLine, 2);
    EXPECT_EQ(result.findings[0].text, s("Rahmenzeichen „├“ in einem Text: die Datei ist wohl nicht in Codepage 850 geschrieben; die Texte "
                                         "werden wie geschrieben gelesen."));
    // With the byte order mark of UTF-8 in front: the same records, and
    // the mark named.
    const gaeb::ReadResult marked = gaeb::readBytes("\xEF\xBB\xBF" + bytes, QStringLiteral("utf8.d83"));
    // The mark does not shift the columns: record 00 and the text of record 01 read as before, and
    // the finding about the mark comes first.
    EXPECT_EQ(marked.tender.header.lvInfo, s("D├ñch"));
    ASSERT_EQ(marked.findings.size(), 2u);
    EXPECT_EQ(marked.findings[0].text,
              s("Die Datei beginnt mit der Kennung für UTF-8; gelesen wird sie, wie GAEB 90 es vorschreibt, in Codepage 850."));
}

} // namespace
