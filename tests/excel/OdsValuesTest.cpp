// Typed cells of .ods workbooks read as the same text as the same values
// with the same number formats in .xlsx workbooks. Built twice: with German
// regional settings and with the C locale.

#include "EngineFixture.h"
#include "OdsPackage.h"

#include "excel/EngineWorksheet.h"

#include "platform/Regional.h"

namespace excel::test {
namespace {

using OdsValues = EngineFixture;

// Number styles, cell styles using them, and a column whose cells take a
// date style without naming one.
const std::string kOdsAutomaticStyles = R"(
<number:number-style style:name="N1"><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
<number:percentage-style style:name="N2"><number:number number:decimal-places="2" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
<number:currency-style style:name="N3"><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/><number:text> </number:text><number:currency-symbol>€</number:currency-symbol></number:currency-style>
<number:date-style style:name="N4"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
<number:time-style style:name="N5"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:time-style>
<number:date-style style:name="N6"><number:day/><number:text>.</number:text><number:month/><number:text>.</number:text><number:year/><number:text> </number:text><number:hours/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
<number:boolean-style style:name="N7"><number:boolean/></number:boolean-style>
<number:number-style style:name="N8"><number:number number:decimal-places="0" number:min-integer-digits="1"/><number:text> Stunden/Tag</number:text></number:number-style>
<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1"/>
<style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N2"/>
<style:style style:name="ce3" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N3"/>
<style:style style:name="ce4" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N4"/>
<style:style style:name="ce5" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N5"/>
<style:style style:name="ce6" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N6"/>
<style:style style:name="ce7" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N7"/>
<style:style style:name="ce8" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N8"/>
<style:style style:name="ce9" style:family="table-cell" style:parent-style-name="Stichtag"/>)";

// A named style of the styles part with a date style of its own.
const std::string kOdsCommonStyles = R"(
<number:date-style style:name="N10"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
<style:style style:name="Default" style:family="table-cell"/>
<style:style style:name="Stichtag" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N10"/>)";

// The same formats in the .xlsx world, by cell format index.
const std::string kXlsxStyles = R"(<numFmts count="4">
<numFmt numFmtId="164" formatCode="#,##0.00\ &quot;€&quot;"/><numFmt numFmtId="165" formatCode="hh:mm"/>
<numFmt numFmtId="166" formatCode="dd/mm/yyyy\ hh:mm"/><numFmt numFmtId="167" formatCode="0\ &quot;Stunden/Tag&quot;"/></numFmts>
<cellXfs count="8"><xf numFmtId="0"/><xf numFmtId="4"/><xf numFmtId="10"/><xf numFmtId="164"/><xf numFmtId="14"/>
<xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="167"/></cellXfs>)";

std::string odsCell(const std::string& attributes, const std::string& shown = "x")
{
    return "<table:table-cell " + attributes + "><text:p>" + shown + "</text:p></table:table-cell>";
}

struct ValueCase {
    const char* what;
    std::string ods;  // the cells of the row from column A on
    std::string xlsx; // the same row's cells
    const char* german;
    const char* c; // nullptr: only the same text as the .xlsx cell
};

TEST_F(OdsValues, ReadAsTheSameValuesWithTheSameFormatsInXlsx)
{
    const std::vector<ValueCase> cases = {
        {"grouped, two decimals", odsCell(R"(table:style-name="ce1" office:value-type="float" office:value="1234.5")", "1.234,50"),
         "<c s=\"1\"><v>1234.5</v></c>", "1234,5", "1234.5"},
        {"percentage", odsCell(R"(table:style-name="ce2" office:value-type="percentage" office:value="0.155")", "15,50%"),
         "<c s=\"2\"><v>0.155</v></c>", "0,155", "0.155"},
        {"currency", odsCell(R"(table:style-name="ce3" office:value-type="currency" office:currency="EUR" office:value="12.5")"),
         "<c s=\"3\"><v>12.5</v></c>", "12,5", "12.5"},
        {"date", odsCell(R"(table:style-name="ce4" office:value-type="date" office:date-value="2023-03-15")"),
         "<c s=\"4\"><v>45000</v></c>", "15.03.2023", nullptr},
        {"time", odsCell(R"(table:style-name="ce5" office:value-type="time" office:time-value="PT12H30M00S")"),
         "<c s=\"5\"><v>0.520833333333333</v></c>", "12:30", nullptr},
        {"more than a day", odsCell(R"(table:style-name="ce5" office:value-type="time" office:time-value="PT36H00M00S")"),
         "<c s=\"5\"><v>1.5</v></c>", "12:00", nullptr},
        {"date and time", odsCell(R"(table:style-name="ce6" office:value-type="date" office:date-value="2023-03-15T12:30:00")"),
         "<c s=\"6\"><v>45000.5208333333</v></c>", "15.03.2023", nullptr},
        {"day before the false leap day", odsCell(R"(table:style-name="ce4" office:value-type="date" office:date-value="1900-02-28")"),
         "<c s=\"4\"><v>59</v></c>", "28.02.1900", nullptr},
        {"day after it", odsCell(R"(table:style-name="ce4" office:value-type="date" office:date-value="1900-03-01")"),
         "<c s=\"4\"><v>61</v></c>", "01.03.1900", nullptr},
        {"true", odsCell(R"(table:style-name="ce7" office:value-type="boolean" office:boolean-value="true")"),
         "<c t=\"b\" s=\"0\"><v>1</v></c>", "WAHR", "TRUE"},
        {"false without a style", odsCell(R"(office:value-type="boolean" office:boolean-value="false")"), "<c t=\"b\"><v>0</v></c>",
         "FALSCH", "FALSE"},
        {"a number with a date style", odsCell(R"(table:style-name="ce4" office:value-type="float" office:value="45000")"),
         "<c s=\"4\"><v>45000</v></c>", "15.03.2023", nullptr},
        {"a serial without a date style", odsCell(R"(office:value-type="float" office:value="45000")"), "<c><v>45000</v></c>", "45000",
         "45000"},
        {"letters of a literal", odsCell(R"(table:style-name="ce8" office:value-type="float" office:value="8")"), "<c s=\"7\"><v>8</v></c>",
         "8", "8"},
        {"date style of the parent style", odsCell(R"(table:style-name="ce9" office:value-type="float" office:value="45000")"),
         "<c s=\"4\"><v>45000</v></c>", "15.03.2023", nullptr},
        {"date style of the column", "<table:table-cell/>" + odsCell(R"(office:value-type="float" office:value="45000")"),
         "<c/><c s=\"4\"><v>45000</v></c>", "", ""},
        {"formula with its result", odsCell(R"(table:formula="of:=1+2" office:value-type="float" office:value="3")"),
         "<c><f>1+2</f><v>3</v></c>", "3", "3"},
        {"formula without a result", R"(<table:table-cell table:formula="of:=[.A1]" office:value-type="float"/>)", "<c><f>A1</f></c>", "",
         ""},
        {"large number", odsCell(R"(office:value-type="float" office:value="1E+20")"), "<c><v>1E+20</v></c>", "100000000000000000000",
         "100000000000000000000"},
        {"small negative number", odsCell(R"(office:value-type="float" office:value="-0.000125")"), "<c><v>-0.000125</v></c>", "-0,000125",
         "-0.000125"},
    };

    OdsPackage ods;
    ods.automaticStyles = kOdsAutomaticStyles;
    ods.commonStyles = kOdsCommonStyles;
    ods.tables = R"(<table:table table:name="Werte"><table:table-column table:default-cell-style-name="Default"/>)"
                 R"(<table:table-column table:default-cell-style-name="ce4"/>)";
    XlsxPackage xlsx;
    xlsx.styles = kXlsxStyles;
    std::string xlsxRows;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ods.tables += "<table:table-row>" + cases[i].ods + "</table:table-row>";
        xlsxRows += "<row r=\"" + std::to_string(i + 1) + "\">" + cases[i].xlsx + "</row>";
    }
    ods.tables += "</table:table>";
    xlsx.sheets.push_back({"Werte", xlsxRows});

    const auto odsSheet = openActive(writeOds(path(QStringLiteral("werte.ods")), ods));
    const auto xlsxSheet = openActive(writeXlsx(path(QStringLiteral("werte.xlsx")), xlsx));
    const bool german = platform::regional().locale.language() == QLocale::German;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int row = int(i) + 1;
        SCOPED_TRACE(cases[i].what);
        for (int column = 1; column <= 2; ++column)
            EXPECT_EQ(odsSheet->CellText(row, column), xlsxSheet->CellText(row, column)) << "column " << column;
        if (const char* expected = german ? cases[i].german : cases[i].c) {
            EXPECT_EQ(odsSheet->CellText(row, 1), QString::fromUtf8(expected));
        }
    }
    // The column's date style reaches the cell that names none.
    const auto byColumn =
        std::find_if(cases.begin(), cases.end(), [](const ValueCase& c) { return c.ods.rfind("<table:table-cell/>", 0) == 0; });
    ASSERT_NE(byColumn, cases.end());
    EXPECT_NE(odsSheet->CellText(int(byColumn - cases.begin()) + 1, 2), QStringLiteral("45000"));
}

} // namespace
} // namespace excel::test
