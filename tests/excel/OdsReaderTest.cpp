// Reading .ods workbooks made by hand: the text of cells, repeated rows
// and cells, merged ranges and the active table.

#include "EngineFixture.h"
#include "OdsPackage.h"

#include "excel/EngineWorksheet.h"

namespace excel::test {
namespace {

using OdsReader = EngineFixture;

// The name goes in unescaped, so a name with "&" must be passed already escaped, as "Drei &amp;
// mehr" is.
std::string table(const std::string& name, const std::string& rows)
{
    return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

// Attributes follow a space; with none the tag ends in a space before ">", which XML allows.
std::string row(const std::string& cells, const std::string& attributes = {})
{
    return "<table:table-row " + attributes + ">" + cells + "</table:table-row>";
}

std::string textCell(const std::string& text, const std::string& attributes = {})
{
    return "<table:table-cell office:value-type=\"string\" " + attributes + "><text:p>" + text + "</text:p></table:table-cell>";
}

TEST_F(OdsReader, TextOfParagraphsSpacesAndSpans)
{
    // Each case becomes its own row in column A, so case i is read back from row i + 1. Whitespace
    // in the markup collapses to single spaces while text:s gives exact counts, an annotation's
    // paragraphs are left out, office:string-value wins over the shown paragraph, and a cell with
    // no value type still yields its text.
    const struct {
        std::string cell;
        QString text;
    } cases[] = {
        {textCell("Mauerwerk</text:p><text:p>zweite Zeile"), QStringLiteral("Mauerwerk\nzweite Zeile")},
        {textCell("a<text:s text:c=\"3\"/>b<text:s/>c"), QStringLiteral("a   b c")},
        {textCell("<text:s text:c=\"2\"/>eingerückt"), QStringLiteral("  eingerückt")},
        {textCell("a<text:tab/>b<text:line-break/>c"), QStringLiteral("a\tb\nc")},
        {textCell("  viel \n\t Leerraum  im   Markup"), QStringLiteral("viel Leerraum im Markup")},
        {textCell("<text:span text:style-name=\"T1\">fett</text:span> und <text:a xlink:href=\"https://example.org\">verweis</text:a>"),
         QStringLiteral("fett und verweis")},
        {textCell("&lt;Größe&gt; &amp; &#8364;"), QStringLiteral("<Größe> & €")},
        {"<table:table-cell office:value-type=\"string\"><office:annotation><text:p>Notiz</text:p></office:annotation>"
         "<text:p>mit Kommentar</text:p></table:table-cell>",
         QStringLiteral("mit Kommentar")},
        {"<table:table-cell office:value-type=\"string\" office:string-value=\"gespeichert\"><text:p>angezeigt</text:p></table:table-cell>",
         QStringLiteral("gespeichert")},
        {"<table:table-cell><text:p>ohne Typ</text:p></table:table-cell>", QStringLiteral("ohne Typ")},
    };
    std::string rows;
    for (const auto& c : cases)
        rows += row(c.cell);
    OdsPackage ods;
    ods.tables = table("Texte", rows);
    const auto sheet = openActive(writeOds(path(QStringLiteral("texte.ods")), ods));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(sheet->CellText(int(i) + 1, 1), cases[i].text) << "row " << i + 1;
}

TEST_F(OdsReader, RepeatedRowsAndCellsAndMergedRanges)
{
    OdsPackage ods;
    // Traced: row 1 has "a" repeated into A1:C1 and "d" in D1; in row 2 B2 spans two columns and
    // the covered C2 reads empty, not "verdeckt"; rows 3 to 5 repeat "wieder"; rows 6 to 15 are
    // ten empty rows; row 16, inside a row group, has five empty cells so the text lands in F16;
    // 1048560 styled empty rows then run to row 1048576.
    ods.tables =
        table("LV", "<table:table-column table:number-columns-repeated=\"1024\"/>" +
                        row(textCell("a", "table:number-columns-repeated=\"3\"") + textCell("d")) +
                        // B2:C2 merged; D2 after the covered cell
                        row(textCell("Position-Nr.") + textCell("breit", "table:number-columns-spanned=\"2\"") +
                            "<table:covered-table-cell><text:p>verdeckt</text:p></table:covered-table-cell>" + textCell("D")) +
                        row(textCell("wieder"), "table:number-rows-repeated=\"3\"") +
                        row("<table:table-cell table:number-columns-repeated=\"1024\"/>", "table:number-rows-repeated=\"10\"") +
                        "<table:table-row-group>" + row("<table:table-cell table:number-columns-repeated=\"5\"/>" + textCell("F16")) +
                        "</table:table-row-group>" +
                        row("<table:table-cell table:style-name=\"ce1\" table:number-columns-repeated=\"1024\"/>",
                            "table:number-rows-repeated=\"1048560\""));
    const auto sheet = openActive(writeOds(path(QStringLiteral("wiederholt.ods")), ods));

    // Row 6 is the first of the ten empty repeated rows, showing those rows give empty text.
    const QStringList firstRows[] = {
        {"a", "a", "a", "d", ""},   {"Position-Nr.", "breit", "", "D", ""},
        {"wieder", "", "", "", ""}, {"wieder", "", "", "", ""},
        {"wieder", "", "", "", ""}, {"", "", "", "", ""},
    };
    for (int r = 0; r < int(std::size(firstRows)); ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(sheet->CellText(r + 1, c + 1), firstRows[r][c]) << "row " << r + 1 << " column " << c + 1;
    EXPECT_EQ(sheet->CellText(16, 6), QStringLiteral("F16"));
    EXPECT_EQ(sheet->UsedRangeRowCount(), 16); // the declared empty rows after it are not used
    // Neither the 1024 declared columns nor the 1024 empty cells per row widen the used range; it
    // ends at the F16 text.
    EXPECT_EQ(sheet->UsedRangeLastColumn(), 6);
}

// The table saved as active is converted; where it is hidden or missing the
// first visible one is, and the workbook says which and why.
TEST_F(OdsReader, TheActiveTableOfTheViewSettings)
{
    // With an empty activeTable writeOds leaves settings.xml out altogether.
    const struct {
        std::string activeTable;
        QString sheet;
        QString note;
    } cases[] = {
        {"Zwei", QStringLiteral("Zwei"), QString()},
        {"Drei & mehr", QStringLiteral("Drei & mehr"), QString()},
        {"gibt es nicht", QStringLiteral("Zwei"),
         QStringLiteral("Das als aktiv gespeicherte Tabellenblatt \"gibt es nicht\" fehlt in der Arbeitsmappe; umgewandelt wird das "
                        "erste sichtbare Tabellenblatt \"Zwei\".")},
        {"Eins", QStringLiteral("Zwei"),
         QStringLiteral("Das als aktiv gespeicherte Tabellenblatt \"Eins\" ist ausgeblendet; umgewandelt wird das erste sichtbare "
                        "Tabellenblatt \"Zwei\".")},
        {"", QStringLiteral("Zwei"), QString()}, // no settings part: the first visible table, as it opens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activeTable);
        OdsPackage ods;
        // "Eins" is hidden through its table style.
        ods.automaticStyles = R"(<style:style style:name="ta1" style:family="table"><style:table-properties table:display="false"/>)"
                              R"(</style:style><style:style style:name="ta2" style:family="table">)"
                              R"(<style:table-properties table:display="true"/></style:style>)";
        // "Eins" comes first but is hidden, so each fallback lands on "Zwei"; "Drei & mehr" has no
        // table style and can still be chosen.
        ods.tables = "<table:table table:name=\"Eins\" table:style-name=\"ta1\">" + row(textCell("1")) + "</table:table>" +
                     "<table:table table:name=\"Zwei\" table:style-name=\"ta2\">" + row(textCell("2")) + "</table:table>" +
                     table("Drei &amp; mehr", row(textCell("3")));
        // settings.xml takes the name unescaped, so the case with "&" passes its escaped form, as
        // table() requires for the table name.
        ods.activeTable = c.activeTable == "Drei & mehr" ? "Drei &amp; mehr" : c.activeTable;
        // Each case rewrites the same aktiv.ods; the workbook is closed at the end of the case
        // before the next one writes the file again.
        const auto sheet = openActive(writeOds(path(QStringLiteral("aktiv.ods")), ods));
        EXPECT_EQ(sheet->Name(), c.sheet);
        // The note stays empty when the saved table was used or none was saved, and names the
        // table and the reason when the first visible one was taken instead.
        EXPECT_EQ(app->ActiveWorkbook()->ActiveSheetNote(), c.note);
        app->ActiveWorkbook()->Close(false);
    }
}

} // namespace
} // namespace excel::test
