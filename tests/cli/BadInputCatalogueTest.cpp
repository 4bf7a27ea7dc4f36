// The catalogue of bad and awkward inputs through varnelo-convert: one row
// per input, with how it is made, the exit status, a word the message must
// hold, what becomes of OUTPUT and of "{OUTPUT}.abgebrochen", and the
// workbook left unchanged. Exit 0 must mean that every position of the
// sheet reached the file.

#include "../excel/OdsPackage.h"
#include "../excel/TestFiles.h"
#include "ConvertProcess.h"
#include "TestSupport.h"
#include "support/TestWorkbook.h"

#include <QFile>
#include <QFileInfo>

#include <QDir>
#include <QDirIterator>

#include <cerrno>
#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zip.h>

namespace clitest {
namespace {

using testsupport::TestSheet;
using testsupport::TestWorkbook;

using excel::test::XlsxPackage;

// What OUTPUT holds after the run.
enum class Output {
    // Missing is only enforced when OUTPUT did not exist before the run, is a regular file
    // afterwards and is not the workbook, so rows whose OUTPUT is a FIFO, /dev/null, an empty name
    // or the workbook itself pass this check by construction.
    Missing,  // not there after the run (a run that does not finish leaves no empty file)
    // Compared byte for byte with kOldContent, so a row expecting Old must have written that
    // content first through withOldOutput.
    Old,      // an existing file that keeps its old content
    // Checked with expectWholeRequestFile against the row's positions and searched for the row's
    // fileHolds bytes.
    Complete, // a whole request file
};

// Built by a row's make before the run; EndsAsListed passes its fields to convert() and uses the
// empty ones to skip the matching checks afterwards.
struct Invocation {
    QString workbook;                   // the workbook's path
    QStringList extraArguments;         // besides the three required texts
    QString output;                     // OUTPUT as given
    // Passed unchanged to convert(); rows keep -1 except FileSizeLimitWithTheSignalAsSet, which
    // sets 500.
    qint64 fileSizeLimit = -1;          // on every file the command writes
    // Filled by withStandInOffice (PATH) and by TmpdirNamesAFile (TMPDIR); other rows leave it
    // empty.
    QMap<QString, QString> environment; // PATH, TMPDIR as the row sets them
    // When set, the folder must still hold no files after the run; when empty, that check is
    // skipped.
    QString workingFolder;              // the command's current folder; must stay empty
    // Set only by InterruptedWhileLibreOfficeConverts; after the run the pid read from this file
    // must belong to a process that ends within a minute.
    QString helperPidFile;              // where a stand-in LibreOffice notes a helper that must end
};

// One row of the table; its name becomes the gtest parameter name through the name generator and
// PrintTo, so names must be unique and made of letters, digits and underscores.
struct CatalogueCase {
    const char* name;
    // Makes the input in `folder` and says how to call the command.
    std::function<Invocation(const QString& folder)> make;
    // Compared with the command's exit status, e.g. 128 + SIGTERM for the row in which the command
    // is killed by that signal.
    int exitCode;
    // A non-empty word must occur in standard error; an empty one demands that standard error is
    // entirely empty.
    const char* messageWord; // in standard error; "" for a run without message
    Output output;
    // When true, standard error must also name that file and the file must begin with "00".
    bool abandonedFile;         // "{OUTPUT}.abgebrochen" exists afterwards
    // Read only for Output::Complete; compared with the count of lines starting with "21" and with
    // the count stored in record 99.
    int positions = -1;         // records 21 expected in a complete file
    // The default "" is contained in every byte array, so rows that leave it out check nothing
    // extra.
    const char* fileHolds = ""; // bytes (code page 850) a complete file holds
};

// Written by withOldOutput before the run and compared against OUTPUT for Output::Old.
const QByteArray kOldContent = "alte Anfrage, bitte behalten\r\n";

// Joins with exactly one slash, which is why EndsAsListed strips a trailing slash from the test
// folder before calling make.
QString in(const QString& folder, const char* name)
{
    return folder + QLatin1Char('/') + QLatin1String(name);
}

// Heading, a group and three positions, each in its own row; `a`, `b` and
// `d` change one row's cells.
QString tender(const QString& folder, const char* name, const std::function<void(TestSheet&)>& change = {})
{
    // A fresh workbook per call, so two calls in one folder with the same name overwrite each
    // other's file.
    TestWorkbook book;
    TestSheet& sheet = book.addSheet(QStringLiteral("LV"));
    sheet.row(1, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(2, {"1.", "LV-Gruppe Rohbau"})
        .row(3, {"1.10", "Beton liefern", "12,5", "m3"})
        .row(4, {"1.20", "Schalung", "30", "m2"})
        .row(5, {"1.30", "Bewehrung", "2", "t"});
    // Runs after the five base rows are set, so rows it writes at numbers 2 to 5 come on top of
    // the base rows and rows from 6 on follow them.
    if (change)
        change(sheet);
    const QString path = in(folder, name);
    // An empty QString is expected back from save; the path is returned either way, so a failed
    // save shows up again when the command runs.
    EXPECT_EQ(book.save(path), QString());
    return path;
}

Invocation plain(const QString& workbook, const QString& folder, int firstRow = 3)
{
    return {workbook, {QStringLiteral("--first-row"), QString::number(firstRow)}, in(folder, "anfrage.d83")};
}

// OUTPUT exists before the run, so outputExisted is true and Output::Old can compare its bytes
// afterwards.
Invocation withOldOutput(Invocation setup)
{
    EXPECT_TRUE(testsupport::writeFile(setup.output, kOldContent));
    return setup;
}

// A raw .xlsx whose sheet rows are given as XML (for what libxlsxwriter
// does not write: formulas without results, error values).
QString rawTender(const QString& folder, const std::string& extraRows)
{
    // Row 1 is the heading and row 3 the single position 1.10; extraRows are appended after row 3,
    // so they should use higher row numbers to keep the rows in order.
    XlsxPackage package;
    package.sheets = {
        {"LV", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Position-Nr.</t></is></c></row>)"
               R"(<row r="3"><c r="A3" t="inlineStr"><is><t>1.10</t></is></c><c r="B3" t="inlineStr"><is><t>Beton</t></is></c>)"
               R"(<c r="C3"><v>12</v></c><c r="D3" t="inlineStr"><is><t>m3</t></is></c></row>)" +
                   extraRows}};
    // Every rawTender call writes the same roh.xlsx in the folder.
    return excel::test::writeXlsx(in(folder, "roh.xlsx"), package);
}

QString rawFile(const QString& folder, const char* name, const QByteArray& bytes)
{
    // The bytes are written as given, with no encoding applied, so tests can place any signature
    // or byte order mark.
    const QString path = in(folder, name);
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

// Rewrites one entry of an existing zip archive in place; a failing ASSERT returns only from this
// helper, and the test goes on.
void replaceZipEntry(const QString& path, const char* name, const std::string& content)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    ASSERT_NE(archive, nullptr);
    // With a free flag of 0, libzip does not own the bytes and reads them at zip_close, while
    // `content` is still alive.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    // ZIP_FL_OVERWRITE replaces an entry of the same name instead of failing on the duplicate.
    ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

// The start of an old binary workbook: the compound-file signature and a
// header sector without any encryption stream.
QByteArray oldBinaryWorkbook()
{
    // The 8-byte signature followed by 4088 zero bytes gives 4096 bytes in all.
    QByteArray bytes = QByteArray::fromHex("D0CF11E0A1B11AE1");
    bytes.append(4096 - bytes.size(), '\0');
    return bytes;
}

// An .ods of the tender: a heading, a group and three positions on the
// table "LV"; `before` and `after` are further tables around it, `styles`
// the automatic styles, `active` the table saved as active.
QString odsTender(const QString& folder, const char* name, const std::string& lvRows = {}, const std::string& before = {},
                  const std::string& styles = {}, const std::string& active = "LV")
{
    // Text is placed into the XML as is, without escaping, so callers can pass markup or raw bytes
    // through it.
    const auto cell = [](const std::string& text) {
        return "<table:table-cell office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
    };
    const auto rowOf = [&cell](std::initializer_list<std::string> cells) {
        std::string row = "<table:table-row>";
        for (const std::string& text : cells)
            row += cell(text);
        return row + "</table:table-row>";
    };
    excel::test::OdsPackage ods;
    ods.automaticStyles = styles;
    // `before` comes ahead of LV in the document, and `lvRows` goes inside LV after its five base
    // rows, so extra rows start at table row 6.
    ods.tables = before + "<table:table table:name=\"LV\">" + rowOf({"Position-Nr.", "Text", "Menge", "Einheit"}) +
                 rowOf({"1.", "LV-Gruppe Rohbau"}) + rowOf({"1.10", "Beton liefern", "12,5", "m3"}) +
                 rowOf({"1.20", "Schalung", "30", "m2"}) + rowOf({"1.30", "Bewehrung", "2", "t"}) + lvRows + "</table:table>";
    // Saved as the active table; the HiddenActiveTable and MissingActiveTable rows set it to a
    // hidden table and to a name that does not exist.
    ods.activeTable = active;
    return excel::test::writeOds(in(folder, name), ods);
}

// A stand-in `soffice` in `folder`/bin running `body`; the invocation's PATH
// finds it first.
Invocation withStandInOffice(Invocation setup, const QString& folder, const QString& body)
{
    // The script lives in its own bin folder so that PATH can put it before the system folders.
    const QString bin = in(folder, "bin");
    EXPECT_TRUE(QDir().mkpath(bin));
    const QString script = bin + QStringLiteral("/soffice");
    EXPECT_TRUE(testsupport::writeFile(script, ("#!/bin/sh\n" + body + "\n").toUtf8()));
    // Only owner read, write and execute are set, which the shell needs in order to start the
    // script.
    EXPECT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // After bin, PATH holds only /usr/bin and /bin, where the script's head, tr and sleep are
    // looked up.
    setup.environment.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
    return setup;
}

// An .ods whose content part has the XML declaration `declaration` and a
// position with the long text `longText`, as bytes (any encoding).
QString odsWithContent(const QString& folder, const char* name, const std::string& declaration, const std::string& longText)
{
    // Everything up to and including the first "?>" of the standard head is replaced, so the new
    // declaration alone decides how the part is decoded.
    std::string content = excel::test::odsContentHead();
    content.replace(0, content.find("?>") + 2, declaration);
    const auto cell = [](const std::string& text) {
        return "<table:table-cell office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
    };
    // The position sits in table row 2 (callers pass --first-row 2) and the long text in row 3
    // with an empty first cell, as the continuation of that position.
    content += "<table:table table:name=\"LV\"><table:table-row>" + cell("Position-Nr.") + "</table:table-row><table:table-row>" +
               cell("1") + cell("Position") + cell("2") + cell("m") + "</table:table-row><table:table-row><table:table-cell/>" +
               cell(longText) + "</table:table-row></table:table>" + excel::test::odsContentTail();
    // Setting `content` directly means the part holds exactly these bytes rather than a package
    // built from tables.
    excel::test::OdsPackage ods;
    ods.content = content;
    return excel::test::writeOds(in(folder, name), ods);
}

// Table style ta1 with display="false"; a table that uses it is hidden.
const std::string kHiddenTableStyle = R"(<style:style style:name="ta1" style:family="table">)"
                                      R"(<style:table-properties table:display="false"/></style:style>)";

// Each row's make runs inside the test body, so EXPECT failures raised while the input is being
// built count against that row.
std::vector<CatalogueCase> catalogue()
{
    return {
        // Sound runs of awkward content: every position arrives.
        {"CrLfInsideTexts",
         [](const QString& f) {
             // Row 6 has no number and only a text, forming a continuation line; the CR LF and the
             // lone CR must come out as single spaces.
             return plain(tender(f, "lv.xlsx", [](TestSheet& s) { s.row(6, {"", "Schalung\r\nsichtbar\rglatt"}); }), f);
         },
         0, "", Output::Complete, false, 3, "Schalung sichtbar glatt"},
        {"LineBreakInUnitAndOrdinal",
         [](const QString& f) {
             return plain(tender(f, "lv.xlsx",
                                 [](TestSheet& s) {
                                     // A line break inside the group heading and one at the end of
                                     // the unit "t\n" must still give three complete positions.
                                     s.row(2, {"1.", "LV-Gruppe\nRohbau"}).row(5, {"1.30", "Bewehrung", "2", "t\n"});
                                 }),
                          f);
         },
         0, "", Output::Complete, false, 3},
        {"LineBreaksInTheLastRowsBelowEmptyTopRows",
         [](const QString& f) {
             // Rows 1 to 3 stay empty, so the heading sits in row 4 and the first position in row
             // 6.
             TestWorkbook book;
             book.addSheet(QStringLiteral("LV"))
                 .row(4, {"Position-Nr.", "Text", "Menge", "Einheit"})
                 .row(5, {"1.", "LV-Gruppe\nErdarbeiten"})
                 .row(6, {"1.10", "Erste", "1", "Stk"})
                 .row(7, {"1.20", "Zweite\nZeile", "2", "Stk"})
                 .row(8, {"1.30", "Dritte\nZeile", "3", "Stk"})
                 .row(9, {"1.40", "Vierte\nZeile", "4", "Stk"});
             const QString path = in(f, "oben-leer.xlsx");
             EXPECT_EQ(book.save(path), QString());
             // --first-row 6 points at 1.10; the four positions 1.10 to 1.40 each carry a line
             // break except the first.
             return Invocation{path, {QStringLiteral("--first-row"), QStringLiteral("6")}, in(f, "anfrage.d83")};
         },
         0, "", Output::Complete, false, 4},
        {"CtrlZAndControlCharacters",
         [](const QString& f) {
             return plain(tender(f, "lv.xlsx",
                                 [](TestSheet& s) {
                                     // Ctrl-Z (0x1A) and another control character inside a text
                                     // must not stop or corrupt the file.
                                     s.row(4, {"1.20", QString::fromLatin1("Schalung\x1a\x01 Ende"), "30", "m2"});
                                 }),
                          f);
         },
         0, "", Output::Complete, false, 3},
        {"QuoteInTheLastColumn",
         [](const QString& f) {
             // The expected "m\"  " shows the quote kept in the unit, followed by two spaces in
             // the record.
             return plain(tender(f, "lv.xlsx", [](TestSheet& s) { s.row(5, {"1.30", "Rohr 2\"", "2", "m\""}); }), f);
         },
         0, "", Output::Complete, false, 3, "m\"  "},
        {"CharactersBeyondTheBasicPlane",
         [](const QString& f) {
             return plain(tender(f, "lv.xlsx",
                                 [](TestSheet& s) {
                                     // The run still exits 0 but names U+1F600 in standard error,
                                     // and the file holds "?" in place of the character.
                                     s.row(2, {"1.", "LV-Gruppe \xF0\x9F\x98\x80 Rohbau"}).row(6, {"", "Schalung \xF0\x9F\x98\x80 glatt"});
                                 }),
                          f);
         },
         0, "U+1F600", Output::Complete, false, 3, "? Rohbau"},
        {"Utf8CsvWithoutByteOrderMark",
         [](const QString& f) {
             // A UTF-8 CSV with no byte order mark; two positions arrive, and the continuation
             // text must appear in code page 850 bytes.
             return plain(
                 rawFile(f, "lv.csv",
                         "Position-Nr.;Text;Menge;Einheit\r\n1.;LV-Gruppe Maße\r\n1.10;Maße;1;Stk\r\n;Maße prüfen\r\n1.20;Größe;2;Stk\r\n"),
                 f, 3);
         },
         0, "", Output::Complete, false, 2,
         "Ma\xE1"
         "e pr\x81"
         "fen"},
        {"Utf16CsvWithByteOrderMark",
         [](const QString& f) {
             // QStringLiteral holds the text as UTF-16, and its code units are copied after the
             // mark byte for byte.
             const QString text = QStringLiteral("Position-Nr.;Text;Menge;Einheit\r\n1.;LV-Gruppe Maße\r\n1.10;Maße;1;Stk\r\n;Maße\r\n");
             // The two-byte mark FF FE precedes the text; its explicit length keeps the bytes from
             // being cut off at a zero.
             QByteArray bytes("\xFF\xFE", 2);
             bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
             // One position arrives (1.10); ";Maße" is its continuation line.
             return plain(rawFile(f, "lv.csv", bytes), f, 3);
         },
         0, "", Output::Complete, false, 1,
         "Ma\xE1"
         "e"},

        // Cells the run cannot take: refused before the first record.
        {"FormulaWithoutResult",
         [](const QString& f) {
             // C4 carries a formula with no cached value; OUTPUT is pre-filled and must keep its
             // old content, and no .abgebrochen file appears because the run stops before writing
             // any record.
             return withOldOutput(plain(rawTender(f, R"(<row r="4"><c r="A4" t="inlineStr"><is><t>1.20</t></is></c>)"
                                                     R"(<c r="B4" t="inlineStr"><is><t>Schalung</t></is></c><c r="C4"><f>2*15</f></c>)"
                                                     R"(<c r="D4" t="inlineStr"><is><t>m2</t></is></c></row>)"),
                                        f));
         },
         2, "C4 enthält eine Formel ohne gespeichertes Ergebnis", Output::Old, false},
        {"ErrorValue",
         [](const QString& f) {
             // A4 holds the error value #REF!, and the message must name it as #BEZUG!.
             return plain(rawTender(f, R"(<row r="4"><c r="A4" t="e"><v>#REF!</v></c>)"
                                       R"(<c r="B4" t="inlineStr"><is><t>Schalung</t></is></c><c r="C4"><v>3</v></c>)"
                                       R"(<c r="D4" t="inlineStr"><is><t>m2</t></is></c></row>)"),
                          f);
         },
         2, "A4 enthält den Fehlerwert #BEZUG!", Output::Missing, false},

        // Runs that end with an error: the old file stays, the records go aside.
        {"FatalRunKeepsTheOldFile",
         [](const QString& f) {
             // Row 6 has quantity and unit but no number; the run fails with exit 1, OUTPUT keeps
             // its old bytes and the records written so far go to .abgebrochen.
             return withOldOutput(plain(tender(f, "lv.xlsx", [](TestSheet& s) { s.row(6, {"", "ohne Nummer", "3", "Stk"}); }), f));
         },
         1, ".abgebrochen", Output::Old, true},
        {"BadQuantityAfterALineBreak",
         [](const QString& f) {
             // The quantity "3\n0" is refused only after the run has started writing, so the
             // records go aside while OUTPUT stays absent.
             return plain(tender(f, "lv.xlsx", [](TestSheet& s) { s.row(4, {"1.20", "Schalung", "3\n0", "m2"}); }), f);
         },
         1, "Ungültige Menge", Output::Missing, true},
        {"FileSizeLimitWithTheSignalAsSet",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             // 500 bytes is too few for the whole file, so writing stops partway and the kept
             // records still begin with record 00.
             setup.fileSizeLimit = 500;
             return setup;
         },
         1, ".abgebrochen", Output::Missing, true},

        // Outputs that cannot be written.
        {"FifoAsOutput",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             setup.output = in(f, "pipe");
             // mode 0600; the FIFO exists before the run, so the Missing check is skipped and only
             // the message and exit 2 count.
             EXPECT_EQ(::mkfifo(QFile::encodeName(setup.output).constData(), 0600), 0);
             return setup;
         },
         2, "keine gewöhnliche Datei", Output::Missing, false},
        {"DeviceAsOutput",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             // /dev/null exists and is not a regular file; the run must refuse it rather than
             // write into it.
             setup.output = QStringLiteral("/dev/null");
             return setup;
         },
         2, "keine gewöhnliche Datei", Output::Missing, false},
        {"WorkbookAsItsOwnOutput",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             // The Missing check explicitly skips OUTPUT equal to the workbook; the hash check
             // further down proves it was left untouched.
             setup.output = setup.workbook;
             return setup;
         },
         2, "Arbeitsmappe selbst", Output::Missing, false},
        {"EmptyOutputName",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             // An empty OUTPUT is neither reported as existing nor treated as a regular file,
             // because regularOutput tests isEmpty first.
             setup.output = QString();
             return setup;
         },
         2, "kein Dateiname", Output::Missing, false},
        {"OutputInAMissingFolder",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             // The folder fehlt is never created, so the file cannot be opened there.
             setup.output = in(f, "fehlt/anfrage.d83");
             return setup;
         },
         2, "existiert nicht", Output::Missing, false},

        // Bad options.
        {"LineBreakInAText",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             // A line break inside an option value is refused with the option's name.
             setup.extraArguments << QStringLiteral("--currency") << QStringLiteral("E\nU");
             return setup;
         },
         2, "--currency", Output::Missing, false},
        {"OptionGivenTwice",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             // --vat given twice is refused even though both values could be valid on their own.
             setup.extraArguments << QStringLiteral("--vat") << QStringLiteral("7") << QStringLiteral("--vat") << QStringLiteral("19");
             return setup;
         },
         2, "mehrfach", Output::Missing, false},
        {"UnknownOption",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             setup.extraArguments << QStringLiteral("--schnell");
             return setup;
         },
         2, "Unbekannte Option", Output::Missing, false},
        {"FirstRowOnAnEmptyRow",
         [](const QString& f) {
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             // This replaces the arguments of plain(), so --first-row is 7, two rows below the
             // last position in row 5.
             setup.extraArguments = {QStringLiteral("--first-row"), QStringLiteral("7")};
             return setup;
         },
         2, "keine Positionsnummer", Output::Missing, false},

        // Workbooks that cannot be read.
        {"ChartSheetActive",
         [](const QString& f) {
             // The sheet written here is only the starting package for the rewrite below.
             XlsxPackage package;
             package.sheets = {{"LV", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Position-Nr.</t></is></c></row>)"}};
             const QString path = excel::test::writeXlsx(in(f, "diagramm.xlsx"), package);
             // The workbook's only sheet turned into a chart sheet.
             excel::test::writeZip(
                 path,
                 {{"[Content_Types].xml",
                   R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
                  {"_rels/.rels",
                   R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
                  {"xl/workbook.xml",
                   R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Diagramm1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
                  {"xl/_rels/workbook.xml.rels",
                   R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/></Relationships>)"},
                  {"xl/chartsheets/sheet1.xml",
                   R"(<?xml version="1.0"?><chartsheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)"}});
             // The workbook's only relationship points to a chart sheet, so there is no worksheet
             // to read.
             return plain(path, f);
         },
         2, "Diagramm", Output::Missing, false},
        {"OldBinaryWorkbookNamedXlsx", [](const QString& f) { return plain(rawFile(f, "alt.xlsx", oldBinaryWorkbook()), f); }, 2,
         "alten Excel-Format", Output::Missing, false},
        {"DamagedPackage", [](const QString& f) { return plain(rawFile(f, "kaputt.xlsx", QByteArray("PK\x03\x04 abgeschnitten", 18)), f); },
         2, "kaputt.xlsx", Output::Missing, false},
        {"ForeignFormat", [](const QString& f) { return plain(rawFile(f, "brief.xlsx", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"), f); }, 2,
         "brief.xlsx", Output::Missing, false},
        {"EntityExpansion",
         [](const QString& f) {
             // The cell refers to shared string 0, so reading the sheet needs the sharedStrings
             // part that is replaced below.
             XlsxPackage package;
             package.sheets = {{"LV", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"}};
             package.sharedStrings = "<si><t>Position-Nr.</t></si>";
             const QString path = excel::test::writeXlsx(in(f, "bombe.xlsx"), package);
             // The shared strings again, now behind a document type whose
             // entities nest a thousandfold.
             std::string doctype = "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\">";
             // Levels b to j, nine of them, each made of ten references to the level before; since
             // a is 10 characters, &j; would expand to 10^10 characters.
             for (char level = 'b'; level <= 'j'; ++level) {
                 doctype += std::string("<!ENTITY ") + level + " \"";
                 for (int i = 0; i < 10; ++i)
                     doctype += std::string("&") + char(level - 1) + ";";
                 doctype += "\">";
             }
             doctype += "]>";
             const std::string shared =
                 "<?xml version=\"1.0\"?>" + doctype +
                 R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&j;</t></si></sst>)";
             // Only the shared strings part is swapped; the rest of the package stays as writeXlsx
             // made it.
             replaceZipEntry(path, "xl/sharedStrings.xml", shared);
             return plain(path, f);
         },
         2, "bombe.xlsx", Output::Missing, false},
        {"EncryptedPackage",
         [](const QString& f) {
             // A compound file holding the two streams EncryptionInfo and EncryptedPackage, under
             // an .xlsx name.
             return plain(rawFile(f, "geschuetzt.xlsx",
                                  excel::test::compoundFile({QStringLiteral("EncryptionInfo"), QStringLiteral("EncryptedPackage")})),
                          f);
         },
         2, "verschlüsselt", Output::Missing, false},
        {"CompressionBomb",
         [](const QString& f) {
             // A workbook part that unpacks to more than the reader takes
             // from a file of a few hundred kilobytes.
             XlsxPackage package;
             package.sheets = {{"LV", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Position-Nr.</t></is></c></row>)"}};
             package.workbookHead = std::string(std::size_t(65) << 20, ' ');
             // 65 << 20 is 68,157,440 spaces in the workbook part, which compress to a small file.
             return plain(excel::test::writeXlsx(in(f, "bombe-zip.xlsx"), package), f);
         },
         2, "zu groß", Output::Missing, false},
        {"MissingWorkbook", [](const QString& f) { return plain(in(f, "gibt-es-nicht.xlsx"), f); }, 2, "gibt-es-nicht.xlsx",
         Output::Missing, false},

        // One cell far out: the run visits the cells there are, not the
        // 17 billion of the used rectangle, and ends as any other.
        {"OneCellFarOutInAnOds",
         [](const QString& f) {
             // Five table rows, then 1048570 repeated empty rows (rows 6 to 1048575), then row
             // 1048576 with 16383 empty cells before "fern" in column 16384; the used rectangle is
             // 1048576 × 16384 = 17,179,869,184 cells.
             return plain(odsTender(f, "fern.ods",
                                    R"(<table:table-row table:number-rows-repeated="1048570"><table:table-cell/></table:table-row>)"
                                    R"(<table:table-row><table:table-cell table:number-columns-repeated="16383"/>)"
                                    R"(<table:table-cell office:value-type="string"><text:p>fern</text:p></table:table-cell>)"
                                    R"(</table:table-row>)"),
                          f);
         },
         0, "", Output::Complete, false, 3},
        {"OneCellFarOutInAnXlsx",
         [](const QString& f) {
             // The same far cell at XFD1048576; rawTender holds one position, and standard error
             // must mention the "klassischen Aufbau".
             return plain(rawTender(f, R"(<row r="1048576"><c r="XFD1048576" t="inlineStr"><is><t>fern</t></is></c></row>)"), f);
         },
         0, "klassischen Aufbau", Output::Complete, false, 1},

        // LibreOffice misbehaving: endless output, and an interrupt while it works.
        {"ConverterPrintingWithoutEnd",
         [](const QString& f) {
             return withStandInOffice(
                 plain(rawFile(f, "alt.xls", oldBinaryWorkbook()), f), f,
                 QStringLiteral("head -c 100000000 /dev/zero | tr '\\0' x\necho\necho 'Error: zuletzt gesagt'\nexit 1"));
         },
         2, "zuletzt gesagt", Output::Missing, false},
        {"InterruptedWhileLibreOfficeConverts",
         [](const QString& f) {
             // OUTPUT is pre-filled, so an interrupted run must keep it unchanged.
             Invocation setup = withOldOutput(plain(rawFile(f, "alt.xls", oldBinaryWorkbook()), f));
             setup.helperPidFile = in(f, "helfer.pid");
             // A helper in the converter's process group, then SIGTERM to varnelo-convert.
             return withStandInOffice(setup, f,
                                      QStringLiteral("sleep 600 &\necho $! > '%1'\nkill -TERM $PPID\nwait").arg(setup.helperPidFile));
         },
         128 + SIGTERM, "", Output::Old, false},

        // Encodings of OpenDocument parts.
        {"OdsDeclaredLatin1",
         [](const QString& f) {
             // The byte 0xE4 is valid only under the declared ISO-8859-1; one position arrives
             // (--first-row 2), and the file must hold the expected code page 850 bytes.
             return plain(odsWithContent(f, "latin1.ods", R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "St\xE4rke"), f, 2);
         },
         0, "", Output::Complete, false, 1, "St\x84rke"},
        {"OdsWithBytesThatAreNoUtf8",
         [](const QString& f) {
             // The same kind of byte under a UTF-8 declaration, where it forms no valid sequence,
             // must be refused with exit 2.
             return plain(odsWithContent(f, "kaputt.ods", R"(<?xml version="1.0" encoding="UTF-8"?>)", "St\xF6rke"), f, 2);
         },
         2, "ungültige UTF-8-Bytefolge", Output::Missing, false},

        // Files of other kinds named .xls.
        {"WebPageNamedXls",
         [](const QString& f) {
             // HTML under an .xls name; the message says that the file is an HTML page.
             return plain(rawFile(f, "export.xls", "<html><body><table><tr><td>1.10</td></tr></table></body></html>"), f);
         },
         2, "sondern eine HTML-Seite", Output::Missing, false},
        {"CsvNamedXls",
         [](const QString& f) { return plain(rawFile(f, "export.xls", "Position-Nr.;Text;Menge;Einheit\r\n1.10;Beton;1;m3\r\n"), f); }, 2,
         "(CSV)", Output::Missing, false},

        // The table saved as active is hidden or missing: the run says which it converts.
        {"HiddenActiveTable",
         [](const QString& f) {
             // Table "Alt" comes before LV, uses the hidden style and is saved as active; the run
             // exits 0 with a notice in standard error and converts LV.
             return plain(odsTender(f, "versteckt.ods", {},
                                    R"(<table:table table:name="Alt" table:style-name="ta1"><table:table-row>)"
                                    R"(<table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell>)"
                                    R"(</table:table-row></table:table>)",
                                    kHiddenTableStyle, "Alt"),
                          f);
         },
         0, "\"Alt\" ist ausgeblendet; umgewandelt wird das erste sichtbare Tabellenblatt \"LV\"", Output::Complete, false, 3},
        {"MissingActiveTable", [](const QString& f) { return plain(odsTender(f, "fehlt.ods", {}, {}, {}, "Kalkulation"), f); }, 0,
         "\"Kalkulation\" fehlt in der Arbeitsmappe; umgewandelt wird das erste sichtbare Tabellenblatt \"LV\"", Output::Complete, false,
         3},

        // A package of a few hundred bytes whose repeated rows and cells
        // expand to five million cells: too large to open, said with its name.
        {"SmallOdsExpandingInMemory",
         [](const QString& f) {
             excel::test::OdsPackage ods;
             // 1,000,000 repeated rows of 5 repeated cells expand to 5,000,000 cells.
             ods.tables = R"(<table:table table:name="LV"><table:table-row table:number-rows-repeated="1000000">)"
                          R"(<table:table-cell office:value-type="string" table:number-columns-repeated="5"><text:p>x</text:p>)"
                          R"(</table:table-cell></table:table-row></table:table>)";
             return plain(excel::test::writeOds(in(f, "klein.ods"), ods), f);
         },
         2, "Die Arbeitsmappe \"klein.ods\" ist zu groß, um sie zu öffnen", Output::Missing, false},

        // A TMPDIR that names a file: the system's folder is used, never the current one.
        {"TmpdirNamesAFile",
         [](const QString& f) {
             // TMPDIR names a regular file, so it cannot serve as a folder.
             Invocation setup = plain(tender(f, "lv.xlsx"), f);
             setup.environment.insert(QStringLiteral("TMPDIR"), rawFile(f, "tmp-datei", "kein Ordner"));
             // An empty working folder that must still be empty after the run.
             setup.workingFolder = in(f, "arbeit");
             EXPECT_TRUE(QDir().mkpath(setup.workingFolder));
             return setup;
         },
         0, "", Output::Complete, false, 3},
    };
}

// Every file below `folder`, at any depth.
QStringList filesBelow(const QString& folder)
{
    // QDir::Hidden and QDir::System also list dot files, FIFOs and sockets; folders themselves are
    // not listed, so empty subfolders pass.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Waits (at most a minute, as a safety net) for the process to end; true
// when it has ended or was gone already.
bool processEnds(pid_t pid)
{
    // pidfd_open is called directly through syscall; when it fails, ESRCH means the process is
    // already gone and counts as ended, while any other error counts as not ended.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd watch{fd, POLLIN, 0};
    // A pidfd becomes readable once the process ends; poll returns 1 then, 0 after 60000 ms, and
    // -1 on error, and only 1 counts as ended.
    const bool ended = ::poll(&watch, 1, 60000) == 1;
    ::close(fd);
    return ended;
}

// gtest prints a parameter with this function, so failures show the row's name instead of the
// struct's raw bytes.
void PrintTo(const CatalogueCase& c, std::ostream* os)
{
    *os << c.name;
}

// Counts lines whose first bytes are `type`; the \r left on each line by splitting at \n does not
// affect this prefix test.
int recordCount(const QByteArray& file, const char* type)
{
    int n = 0;
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith(type))
            ++n;
    }
    return n;
}

// Every line 80 characters and CR LF, the record numbers 1 to n, the
// position count of record 99 equal to the records 21.
void expectWholeRequestFile(const QByteArray& file, int positions)
{
    // A failing ASSERT here returns only from this helper; the caller goes on checking.
    ASSERT_TRUE(file.endsWith("\r\n"));
    // Dropping the final \n keeps split from producing an empty last piece, so every element is a
    // whole line ending in \r.
    const QList<QByteArray> lines = file.left(file.size() - 1).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        ASSERT_TRUE(line.endsWith('\r')) << "line " << i + 1;
        line.chop(1);
        EXPECT_EQ(line.size(), 80) << "line " << i + 1 << ": " << line.constData();
        // The last six characters are the record number, so line i + 1 must hold the number i + 1.
        EXPECT_EQ(line.right(6).toInt(), i + 1) << "line " << i + 1;
        EXPECT_EQ(line.indexOf('\0'), -1) << "line " << i + 1;
    }
    EXPECT_TRUE(lines.last().startsWith("99"));
    EXPECT_EQ(recordCount(file, "21"), positions);
    // The five characters starting at index 69 of record 99 hold the position count, e.g. they
    // must read 3 for CrLfInsideTexts.
    EXPECT_EQ(lines.last().mid(69, 5).toInt(), positions);
}

// ConvertTest provides path, convert, header, programTemp, readFile and describe; the parameter is
// one catalogue row.
class BadInputCatalogue : public ConvertTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(BadInputCatalogue, EndsAsListed)
{
    const CatalogueCase& c = GetParam();
    const QString folder = path(QString());
    // path(QString()) may end in a slash; it is removed because in() adds its own.
    const Invocation setup = c.make(folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder);
    // Hashed before the run, so the check further down catches any change to the workbook, in
    // successful and failing rows alike.
    const QByteArray workbookBefore = testsupport::fileHash(setup.workbook);
    // Taken after make, so an OUTPUT created by withOldOutput, mkfifo or an existing device counts
    // as existing.
    const bool outputExisted = QFileInfo::exists(setup.output);

    // The three texts from header come first, then the row's options, then the workbook and OUTPUT
    // as the last two arguments.
    const ConvertResult result = convert(header(QStringLiteral("LV Katalog"), QStringLiteral("Projekt"), QStringLiteral("Auftraggeber")) +
                                             setup.extraArguments + QStringList{setup.workbook, setup.output},
                                         setup.fileSizeLimit, true, setup.environment, setup.workingFolder);

    // Without a finished run, none of the later checks means anything, so the test stops here.
    ASSERT_TRUE(result.finished) << "crashed or hung: " << describe(result);
    EXPECT_EQ(result.exitCode, c.exitCode) << describe(result);
    if (*c.messageWord) {
        EXPECT_TRUE(result.standardError.contains(QString::fromUtf8(c.messageWord))) << describe(result);
    } else {
        EXPECT_EQ(result.standardError, QString()) << describe(result);
    }
    // No NUL character may appear in standard error in any row.
    EXPECT_FALSE(result.standardError.contains(QChar(0))) << describe(result);
    EXPECT_EQ(testsupport::fileHash(setup.workbook), workbookBefore) << "the workbook was changed";

    // True only for a non-empty OUTPUT that is a regular file, which keeps FIFOs and devices out
    // of the Missing check.
    const bool regularOutput = !setup.output.isEmpty() && QFileInfo(setup.output).isFile();
    switch (c.output) {
    case Output::Missing:
        if (!outputExisted && regularOutput && setup.output != setup.workbook)
            ADD_FAILURE() << "OUTPUT was left behind";
        break;
    case Output::Old:
        EXPECT_EQ(readFile(setup.output), kOldContent);
        break;
    case Output::Complete:
        expectWholeRequestFile(readFile(setup.output), c.positions);
        EXPECT_TRUE(readFile(setup.output).contains(c.fileHolds)) << c.fileHolds;
        break;
    }
    // Nothing of the run's own is left in its temporary folder (the exported
    // sheet, LibreOffice's copy and profile) nor in its current folder.
    EXPECT_EQ(filesBelow(programTemp()), QStringList()) << describe(result);
    if (!setup.workingFolder.isEmpty())
        EXPECT_EQ(filesBelow(setup.workingFolder), QStringList()) << describe(result);
    if (!setup.helperPidFile.isEmpty()) {
        // trimmed drops the newline that echo wrote; an unreadable pid becomes 0 and fails the
        // ASSERT below.
        const pid_t helper = QString::fromLatin1(readFile(setup.helperPidFile)).trimmed().toInt();
        ASSERT_GT(helper, 0) << describe(result);
        EXPECT_TRUE(processEnds(helper)) << "a process of the conversion still runs";
    }
    // The name is OUTPUT with ".abgebrochen" appended, and it must exist exactly when the row says
    // so.
    const QString abandoned = setup.output + QStringLiteral(".abgebrochen");
    EXPECT_EQ(QFileInfo::exists(abandoned), c.abandonedFile) << describe(result);
    if (c.abandonedFile) {
        EXPECT_TRUE(result.standardError.contains(abandoned)) << describe(result);
        EXPECT_TRUE(readFile(abandoned).startsWith("00")) << "the kept records begin with record 00";
    }
}

// Each test is named after its row, through the same name field that PrintTo uses.
INSTANTIATE_TEST_SUITE_P(Inputs, BadInputCatalogue, ::testing::ValuesIn(catalogue()),
                         [](const ::testing::TestParamInfo<CatalogueCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace clitest
