#include "d83/HeaderRecords.h"
#include "WriterFixture.h"

using namespace d83;
using namespace d83::testing;

// Tests the header records 00 to 03 and the trailer 99, written from tender settings and sheet
// cells through the fixture. create0csv reads the first ordinal at oz_start_row in column 1, puts
// its mask into record 00, and searches the rows above for the nearest heading with "LV-Gruppe" in
// column 2, leaving its number and title in state for create11csv. Each record is 80 bytes: the
// two-character type, 72 field bytes and a six-digit record number.
class HeaderRecords : public WriterFixture {};

TEST_F(HeaderRecords, HeaderWithFirstGroupAboveTheFirstPosition)
{
    tender.oz_start_row = 8;
    tender.lv_info = QStringLiteral("Müller Bau");
    tender.project_name = QStringLiteral("Neubau Kita Süd");
    tender.client_name = QStringLiteral("Stadt Öhringen");
    tender.run_date = QDate(2020, 5, 29);
    // Row 5 is the nearest heading with an ordinal above row 8; its "01." becomes "01" padded to
    // nine.
    sheet.cells[{8, 1}] = QStringLiteral("01.02.0010");
    sheet.cells[{5, 1}] = QStringLiteral("01.");
    sheet.cells[{5, 2}] = QStringLiteral("LV-Gruppe Rohbau");
    sheet.cells[{6, 1}] = QStringLiteral(""); // a heading without OZ is passed over
    sheet.cells[{6, 2}] = QStringLiteral("LV-Gruppe ohne OZ");
    create0csv(ctx);
    create1csv(ctx);
    create2csv(ctx);
    create3csv(ctx);
    EXPECT_EQ(state.first_oz, QStringLiteral("01.02.0010"));
    EXPECT_EQ(state.first_group_oz, QStringLiteral("01       "));
    EXPECT_EQ(state.first_group_title, QStringLiteral("LV-Gruppe Rohbau"));
    const auto l = lines();
    ASSERT_EQ(l.size(), 4u);
    // The mask "1122PPPPI" comes from "01.02.0010" as oz_schema derives it.
    EXPECT_EQ(l[0], rec("00" + blanks(8) + "83L" + blanks(49) + "1122PPPPI90 ", "000001"));
    // Record 01: the 40-character text, eight blanks, the run date as day, month and year in eight
    // digits, then 16 blanks.
    EXPECT_EQ(l[1], rec("01M\x81ller Bau" + blanks(30) + blanks(8) + "29052020" + blanks(16), "000002"));
    EXPECT_EQ(l[2], rec("02Neubau Kita S\x81"
                        "d" +
                            blanks(45) + blanks(12),
                        "000003"));
    // The client name is 60 wide; "Ö" becomes byte 0x99 in code page 850.
    EXPECT_EQ(l[3], rec("03Stadt \x99hringen" + blanks(46) + blanks(12), "000004"));
    for (const auto& line : l)
        EXPECT_EQ(line.size(), 80);
    EXPECT_TRUE(feedback.messages.isEmpty());
}

TEST_F(HeaderRecords, GroupSearchTakesTheNearestHeadingAndNeverRowOne)
{
    tender.oz_start_row = 6;
    sheet.cells[{6, 1}] = QStringLiteral("1.1");
    sheet.cells[{2, 1}] = QStringLiteral("1");
    sheet.cells[{2, 2}] = QStringLiteral("lv-gruppe Erdarbeiten");
    // Rows 2 and 4 both qualify; row 4, nearer to the first position in row 6, wins. The title
    // keeps its whole text, the word included.
    sheet.cells[{4, 1}] = QStringLiteral("2.");
    sheet.cells[{4, 2}] = QStringLiteral("Baustelle LV-Gruppe Rohbau und mehr");
    create0csv(ctx);
    EXPECT_EQ(state.first_group_oz, QStringLiteral("2        "));
    EXPECT_EQ(state.first_group_title, QStringLiteral("Baustelle LV-Gruppe Rohbau und mehr"));

    sheet.cells.clear();
    sheet.cells[{3, 1}] = QStringLiteral("1");
    // A heading in row 1 is never taken, so nothing is found here.
    sheet.cells[{1, 1}] = QStringLiteral("1.");
    sheet.cells[{1, 2}] = QStringLiteral("LV-Gruppe in Zeile 1");
    tender.oz_start_row = 3;
    create0csv(ctx);
    EXPECT_TRUE(state.first_group_oz.isEmpty());
    EXPECT_TRUE(state.first_group_title.isEmpty());
}

TEST_F(HeaderRecords, FailedGroupSearchIsReportedAndTheRecordStays)
{
    tender.oz_start_row = 8;
    sheet.cells[{8, 1}] = QStringLiteral("1.10");
    // Reading rows above 8 fails, so the search fails while row 8 itself is still read.
    sheet.failRowsBelow = 8;
    create0csv(ctx);
    // A failed search is only reported, with the error class and text; record 00 is still written,
    // its mask derived from "1.10" alone.
    EXPECT_EQ(feedback.messages,
              QStringList{QStringLiteral("Fehler bei der Ermittlung der 1. LV-Gruppe\n\nESpreadsheetError : Zugriff verweigert")});
    EXPECT_TRUE(state.first_group_oz.isEmpty());
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], rec("00" + blanks(8) + "83L" + blanks(49) +
                            "1PPI00000"
                            "90 ",
                        "000001"));

    // Once the first-position row itself cannot be read, the spreadsheet error leaves create0csv
    // instead of being reported.
    sheet.failRowsBelow = 9; // now the first-position cell itself cannot be read: the writer fails
    EXPECT_THROW(create0csv(ctx), platform::ESpreadsheetError);
}

TEST_F(HeaderRecords, TrailerCarriesVatInHundredthsAndThePositionCount)
{
    // The VAT percent times 100 fills four digits, 19 giving "1900"; the position count fills
    // five, and 123456 keeps its first five digits, "12345".
    const std::tuple<int, int, const char*> cases[] = {
        {19, 42, "99                   1900                                            00042"},
        {7, 0, "99                   0700                                            00000"},
        {0, 123456, "99                   0000                                            12345"},
        {30, 5, "99                   3000                                            00005"},
    };
    for (const auto& [vat, count, fields] : cases) {
        tender.vat_percent = vat;
        state.position_count = count;
        create99csv(ctx);
    }
    // All four trailers carry the same record number 000005, and the state holds 5 afterwards.
    EXPECT_EQ(state.record_number, 5);
    const auto l = lines();
    ASSERT_EQ(l.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(l[i], rec(std::get<2>(cases[i]), "000005"));
}
