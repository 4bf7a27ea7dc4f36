// Damaged and hostile .ods files fail as .xlsx ones do: a spreadsheet
// error whose text names the file and the problem, nothing left open.

#include "EngineFixture.h"
#include "OdsPackage.h"

#include "platform/Errors.h"

#include <functional>

namespace excel::test {
namespace {

using OdsOpenErrors = EngineFixture;

// Returns a maker that writes an .ods whose content.xml is built around `tables`; the string is
// captured by copy, so the maker outlives its argument and can sit in the cases array.
std::function<void(const QString&)> withTables(const std::string& tables)
{
    return [=](const QString& p) {
        OdsPackage ods;
        ods.tables = tables;
        writeOds(p, ods);
    };
}

// Like withTables, but replaces the whole content part; an empty string makes writeOds leave
// content.xml out, which "ohneInhalt.ods" relies on.
std::function<void(const QString&)> withContent(const std::string& content)
{
    return [=](const QString& p) {
        OdsPackage ods;
        ods.content = content;
        writeOds(p, ods);
    };
}

// One table "LV" with `cell` in its last row; `rowsBefore` goes ahead of that row, so a repeated
// row there pushes the cell down, as in "zeile.ods".
std::string oneCell(const std::string& cell, const std::string& rowsBefore = {})
{
    return "<table:table table:name=\"LV\">" + rowsBefore + "<table:table-row>" + cell + "</table:table-row></table:table>";
}

// The content head cut after its first "?>", so a case can put its own declaration and a DOCTYPE
// before the root element.
std::string contentAfterDeclaration()
{
    const std::string head = odsContentHead();
    return head.substr(head.find("?>") + 2);
}

// A string cell whose text sits inside `depth` nested spans, on top of the document's own element
// levels.
std::string nested(int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<text:span>";
        close += "</text:span>";
    }
    return oneCell("<table:table-cell office:value-type=\"string\"><text:p>" + open + "tief" + close + "</text:p></table:table-cell>");
}

TEST_F(OdsOpenErrors, EachNamesTheFileAndTheProblem)
{
    // A table with 1 in A1, so in the cases built from it the fault can lie only in the changed
    // part: mimetype, manifest or an extra part.
    const std::string aTable = oneCell("<table:table-cell office:value-type=\"float\" office:value=\"1\"/>");
    // Worked limits: in "spalte.ods" 16380 empty cells put the five repeated numbers in columns
    // 16381 to 16385, one past 16384; in "zeile.ods" 1048576 repeated rows push the cell to row
    // 1048577; "viele.ods" adds 9000 runs of 32767 spaces, 294903000 in all; "zellen.ods" asks for
    // 1048576 rows of 100 numbers, 104857600 cells.
    const struct {
        const char* name;
        const char* problem;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"text.ods", "keine OpenDocument-Tabelle",
         [&](const QString& p) {
             OdsPackage ods;
             ods.tables = aTable;
             // The mimetype of a text document over content that still holds a table, so the
             // package is refused by its declared kind alone.
             ods.mimetype = "application/vnd.oasis.opendocument.text";
             writeOds(p, ods);
         }},
        {"geheim.ods", "verschlüsselt",
         [&](const QString& p) {
             OdsPackage ods;
             ods.tables = aTable;
             // The manifest marks content.xml as encrypted; the content is ten bytes that are no
             // XML, and the expected problem is the encryption, not damaged XML.
             ods.contentEntryInside =
                 R"(<manifest:encryption-data manifest:checksum-type="SHA1/1K" manifest:checksum="AAAA">)"
                 R"(<manifest:algorithm manifest:algorithm-name="Blowfish CFB" manifest:initialisation-vector="AAAA"/>)"
                 R"(<manifest:key-derivation manifest:key-derivation-name="PBKDF2" manifest:iteration-count="1024" manifest:salt="AAAA"/>)"
                 "</manifest:encryption-data>";
             ods.content = std::string("\x8f\x12 not xml", 10);
             writeOds(p, ods);
         }},
        {"ohneInhalt.ods", "\"content.xml\" fehlt", withContent("")},
        {"keineTabelle.ods", "kein Tabellenblatt", withTables("")},
        {"nurText.ods", "keine OpenDocument-Tabelle im Format .ods", [](const QString& p) { writeBytes(p, "kein Zip, nur Text"); }},
        {"doctype.ods", "Dokumenttyp",
         withContent("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\">]>" + contentAfterDeclaration() + aTable +
                     odsContentTail())},
        {"entitaet.ods", "unbekannte Entität",
         withTables(oneCell("<table:table-cell office:value-type=\"string\"><text:p>&a;</text:p></table:table-cell>"))},
        {"tief.ods", "zu tief geschachtelt", withTables(nested(300))},
        {"settings.ods", "größer als 16 MB",
         [&](const QString& p) {
             OdsPackage ods;
             ods.tables = aTable;
             // 17 << 20 is 17825792 spaces, 17 MiB, just over the 16 MB of the expected text, so
             // the size limit is met in a part other than content.xml.
             ods.extraParts.push_back({"settings.xml", "<a>" + std::string(17 << 20, ' ') + "</a>"});
             writeOds(p, ods);
         }},
        {"settingsDoctype.ods", "Dokumenttyp",
         [&](const QString& p) {
             OdsPackage ods;
             ods.tables = aTable;
             // A DOCTYPE in settings.xml is expected to be refused as one in content.xml is,
             // whatever it refers to.
             ods.extraParts.push_back({"settings.xml", "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>"});
             writeOds(p, ods);
         }},
        {"xmlfehler.ods", "beschädigt", withTables("<table:table table:name=\"LV\"><table:table-row></table:table>")},
        {"zahl.ods", "Ungültige Zahl \"1,5\" in Zelle B1",
         withTables(oneCell("<table:table-cell/><table:table-cell office:value-type=\"float\" office:value=\"1,5\"/>"))},
        {"datum.ods", "Ungültiges Datum",
         withTables(oneCell("<table:table-cell office:value-type=\"date\" office:date-value=\"15.03.2023\"/>"))},
        {"zeit.ods", "Ungültige Zeitangabe",
         withTables(oneCell("<table:table-cell office:value-type=\"time\" office:time-value=\"12:30\"/>"))},
        {"typ.ods", "Unbekannter Zelltyp \"matrix\"", withTables(oneCell("<table:table-cell office:value-type=\"matrix\"/>"))},
        {"spalte.ods", "hinter der letzten Spalte",
         withTables(oneCell("<table:table-cell table:number-columns-repeated=\"16380\"/>"
                            "<table:table-cell office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"5\"/>"))},
        {"zeile.ods", "hinter der letzten Zeile",
         withTables(oneCell("<table:table-cell office:value-type=\"float\" office:value=\"1\"/>",
                            "<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell/></table:table-row>"))},
        // A space run of a billion blanks in a few bytes, and one beyond any number.
        {"leerraum.ods", "eine Folge von 1000000000 Leerzeichen",
         withTables(oneCell("<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"1000000000\"/>b</text:p>"
                            "</table:table-cell>"))},
        {"leerraumRiesig.ods", "mehr als 9223372036854775807 Leerzeichen",
         withTables(oneCell("<table:table-cell office:value-type=\"string\"><text:p><text:s text:c=\"99999999999999999999\"/></text:p>"
                            "</table:table-cell>"))},
        // Runs each within a cell's size, the whole far beyond what a workbook holds.
        {"viele.ods", "zu viel Text",
         withTables(oneCell("<table:table-cell office:value-type=\"string\"><text:p>" +
                            [] {
                                // Built once by a lambda called in place; every run stays within
                                // 32767, so only the total can cause the refusal.
                                std::string runs;
                                for (int i = 0; i < 9000; ++i)
                                    runs += "<text:s text:c=\"32767\"/>";
                                return runs;
                            }() +
                            "</text:p></table:table-cell>"))},
        {"zellen.ods", "zu viele Zellen",
         withTables("<table:table table:name=\"LV\"><table:table-row table:number-rows-repeated=\"1048576\">"
                    "<table:table-cell office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"100\"/>"
                    "</table:table-row></table:table>")},
    };
    for (const auto& c : cases) {
        c.make(path(QString::fromUtf8(c.name)));
        // A fatal failure while making a file ends the test instead of checking a file that may
        // not have been written.
        if (HasFatalFailure())
            return;
        expectRefused(c.name, c.problem);
    }
}

} // namespace
} // namespace excel::test
