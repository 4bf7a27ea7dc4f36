// CSV both ways: opening a .csv file as a workbook, and SaveAs in format 6.

#include "EngineFixture.h"
#include "TestFiles.h"

#include "excel/CsvDecoding.h"
#include "excel/CsvImport.h"
#include "excel/LoadFailure.h"

#include "platform/Errors.h"
#include "platform/Regional.h"

#include <QDate>
#include <QFile>

#include "support/TestWorkbook.h"

#include <string_view>

namespace excel::test {
namespace {

using Csv = EngineFixture;

// The file mixes CRLF, a bare LF and a bare CR as line ends, and has quoted fields that contain
// the separator, doubled quotes and a line break. It also has single bytes that only code page
// 1252 turns into the expected characters.
TEST_F(Csv, OpensWithTheRegionalSeparatorQuotesAndCodePage1252)
{
    const QString file = path(QStringLiteral("liste.csv"));
    // The third line holds only a separator, and the last line has no line end, but each still
    // counts as a row.
    writeBytes(file, "01.0010;\"Beton; C25/30\";12,5;m\xB3\r\n"
                     "\"zwei\r\nZeilen\";\"sagt \"\"ja\"\"\";;St\xFC"
                     "ck\n"
                     ";\r"
                     "letzte;x");
    auto sheet = openActive(file);
    // The sheet takes the file's name without its extension.
    EXPECT_EQ(sheet->Name(), QStringLiteral("liste"));
    EXPECT_EQ(sheet->CellText(1, 1), QStringLiteral("01.0010"));
    EXPECT_EQ(sheet->CellText(1, 2), QStringLiteral("Beton; C25/30"));
    EXPECT_EQ(sheet->CellText(1, 3), QStringLiteral("12,5"));
    EXPECT_EQ(sheet->CellText(1, 4), QStringLiteral("m³"));
    // A line break inside quotes stays in the cell, CR and LF included.
    EXPECT_EQ(sheet->CellText(2, 1), QStringLiteral("zwei\r\nZeilen"));
    EXPECT_EQ(sheet->CellText(2, 2), QStringLiteral("sagt \"ja\""));
    EXPECT_EQ(sheet->CellText(2, 3), QString());
    EXPECT_EQ(sheet->CellText(2, 4), QStringLiteral("Stück"));
    EXPECT_EQ(sheet->CellText(3, 1), QString());
    EXPECT_EQ(sheet->CellText(4, 1), QStringLiteral("letzte"));
    EXPECT_EQ(sheet->CellText(4, 2), QStringLiteral("x"));
    // Four rows: the quoted line break starts no row, and the missing final line end does not drop
    // the last one.
    EXPECT_EQ(sheet->UsedRangeRowCount(), 4);
}

// A byte-order mark decides first. Without one, the whole text is read as UTF-8 only if all of it
// is valid; otherwise it is read as code page 1252. A cut, overlong or surrogate sequence
// therefore turns each of its bytes into one character, and a mark followed by invalid UTF-8 is
// dropped before the 1252 reading.
TEST(CsvDecoding, ByteOrderMarkThenValidUtf8ThenCodePage1252)
{
    using namespace std::literals;
    const struct {
        const char* what;
        std::string_view bytes;
        QString text;
    } cases[] = {
        {"UTF-8",
         "Ma\xC3\x9F"
         "e;\xE2\x82\xAC"sv,
         QStringLiteral("Maße;€")},
        {"UTF-8 with mark",
         "\xEF\xBB\xBFMa\xC3\x9F"
         "e;\xE2\x82\xAC"sv,
         QStringLiteral("Maße;€")},
        {"UTF-8 beyond the BMP", "\xF0\x9F\x98\x80"sv, QStringLiteral("\U0001F600")},
        {"ASCII", "01.0010;m"sv, QStringLiteral("01.0010;m")},
        {"1252",
         "Ma\xDF"
         "e;\x80;St\xFC"
         "ck"sv,
         QStringLiteral("Maße;€;Stück")},
        {"UTF-8 cut in a character", "Ma\xC3"sv, QStringLiteral("MaÃ")},
        {"UTF-8 overlong", "\xC0\xAF"sv, QStringLiteral("À¯")},
        {"UTF-8 surrogate", "\xED\xA0\x80"sv, QStringLiteral("í\u00A0€")},
        {"UTF-8 mark before 1252",
         "\xEF\xBB\xBFSt\xFC"
         "ck"sv,
         QStringLiteral("Stück")},
        {"UTF-16LE", "\xFF\xFEM\0a\0\xDF\0e\0;\0\xAC\x20\r\0\n\0"sv, QStringLiteral("Maße;€\r\n")},
        {"UTF-16BE", "\xFE\xFF\0M\0a\0\xDF\0e\0;\x20\xAC"sv, QStringLiteral("Maße;€")},
        {"UTF-16LE pair", "\xFF\xFE\x3D\xD8\x00\xDE"sv, QStringLiteral("\U0001F600")},
        {"UTF-16 mark alone", "\xFF\xFE"sv, QString()},
        {"UTF-32LE", "\xFF\xFE\0\0M\0\0\0\xDF\0\0\0"sv, QStringLiteral("Mß")},
        {"UTF-32BE", "\0\0\xFE\xFF\0\0\0M"sv, QStringLiteral("M")},
    };
    for (const auto& c : cases) {
        const QString text = decodeCsvText(QByteArray(c.bytes.data(), qsizetype(c.bytes.size())));
        EXPECT_EQ(text, c.text) << c.what;
        // No case may leave a NUL character, which would appear if UTF-16 or UTF-32 bytes were
        // read one by one.
        EXPECT_FALSE(text.contains(QChar(0))) << c.what;
    }

    // A file marked as UTF-16 that breaks off in a character is damaged.
    for (const std::string_view bytes : {"\xFF\xFEM\0a"sv, "\xFF\xFE\x3D\xD8M\0"sv, "\xFE\xFF\xDC\x00"sv}) {
        try {
            decodeCsvText(QByteArray(bytes.data(), qsizetype(bytes.size())));
            ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
        } catch (const LoadFailure& failure) {
            EXPECT_EQ(failure.reason(), LoadFailure::Reason::Damaged);
            EXPECT_TRUE(failure.detail().contains(QStringLiteral("UTF-16"))) << failure.detail().toStdString();
        }
    }
}

TEST_F(Csv, AUtf16FileOpensWithoutNulCharacters)
{
    const QString file = path(QStringLiteral("UTF16.CSV"));
    const QString content = QStringLiteral("Maße;€\r\n\"zwei\r\nZeilen\";x\r\n");
    QByteArray bytes("\xFF\xFE");
    // Each UTF-16 unit is written low byte first, to match the little-endian mark.
    for (const QChar c : content)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    writeBytes(file, bytes);
    auto sheet = openActive(file);
    EXPECT_EQ(sheet->CellText(1, 1), QStringLiteral("Maße"));
    EXPECT_EQ(sheet->CellText(1, 2), QStringLiteral("€"));
    EXPECT_EQ(sheet->CellText(2, 1), QStringLiteral("zwei\r\nZeilen"));
    EXPECT_EQ(sheet->CellText(2, 2), QStringLiteral("x"));
    EXPECT_EQ(sheet->UsedRangeRowCount(), 2);
    EXPECT_EQ(sheet->UsedRangeLastColumn(), 2);

    // Broken off in a character: a message naming the file, nothing opened.
    const QString broken = path(QStringLiteral("abgebrochen.csv"));
    // Dropping the last byte leaves half a UTF-16 unit at the end.
    writeBytes(broken, bytes.chopped(1));
    try {
        openActive(broken);
        ADD_FAILURE() << "opened";
    } catch (const platform::ESpreadsheetError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("abgebrochen.csv"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("UTF-16"))) << e.text().toStdString();
    }
}

TEST(CsvParse, AnUnterminatedQuoteRunsToTheEnd)
{
    // Without a closing quote the field takes in the following separator and line end, so the
    // whole input stays one row.
    const SheetCells cells = parseCsv(u"a;\"offen;b\nc", u';');
    ASSERT_NE(cells.find(1, 2), nullptr);
    EXPECT_EQ(cells.string(cells.find(1, 2)->text), QStringLiteral("offen;b\nc"));
    EXPECT_EQ(cells.lastRow(), 1);
}

// The sheet of the export: a gap above, a gap at the left of some rows,
// texts that need quoting, umlauts, numbers, a date and a boolean.
QString writeExportWorkbook(const QString& file)
{
    using testsupport::boolean;
    using testsupport::date;
    using testsupport::Format;
    using testsupport::num;
    using testsupport::TestWorkbook;
    // Row 1 is left empty, rows 4 and 5 begin with empty cells, and the date carries a
    // day.month.year format.
    TestWorkbook book;
    const Format dayMonthYear = book.addFormat(testsupport::numberFormat(QStringLiteral("dd.mm.yyyy")));
    book.addSheet(QStringLiteral("LV"))
        .row(2, {"Position-Nr.", "Text; mit Trenner"})
        .row(3, {"01.0010", "Maß \"groß\" äöüß €", num(12.5), "m²"})
        .row(4, {{}, "zwei\nZeilen"})
        .row(5, {date(QDate(2024, 2, 29), dayMonthYear), {}, boolean(true), {}, num(-1234567.25)});
    // An empty result means the workbook was saved.
    EXPECT_EQ(book.save(file), QString());
    return file;
}

TEST_F(Csv, SaveAsLocalIsByteExact)
{
    const QString source = writeExportWorkbook(path(QStringLiteral("lv.xlsx")));
    auto sheet = openActive(source);
    // Copy puts the sheet into a new workbook, which becomes active, so SaveAs below works on the
    // copy and not on lv.xlsx.
    sheet->Copy();
    const QString target = path(QStringLiteral("tmp.csv"));
    // With a true last argument the text is written in local form: semicolons, a decimal comma,
    // WAHR for true and the regional short date.
    app->ActiveWorkbook()->SaveAs(target, xlCSV, false, true);

    // Row 1 holds no cell: an empty line.
    const QByteArray expected = "\r\n"
                                "Position-Nr.;\"Text; mit Trenner\";;;\r\n"
                                "01.0010;\"Ma\xDF \"\"gro\xDF\"\" \xE4\xF6\xFC\xDF \x80\";12,5;m\xB2;\r\n"
                                ";\"zwei\nZeilen\";;;\r\n" +
                                platform::regional().locale.toString(QDate(2024, 2, 29), platform::regional().shortDateFormat).toLatin1() +
                                ";;WAHR;;-1234567,25\r\n";
    // Rows that hold a cell are padded to the five columns of the widest row, and a quoted line
    // break stays a bare LF. The date part follows the running machine's regional settings, so it
    // is built from them here.
    EXPECT_EQ(readBytes(target), expected);
}

TEST_F(Csv, SaveAsNotLocalUsesCommaAndDecimalPoint)
{
    const QString source = writeExportWorkbook(path(QStringLiteral("lv.xlsx")));
    openActive(source)->Copy();
    const QString target = path(QStringLiteral("plain.csv"));
    // With a false last argument the output uses commas, a decimal point, TRUE and a
    // month/day/year date, while the text bytes stay the same. A field with a semicolon but no
    // comma now goes unquoted.
    app->ActiveWorkbook()->SaveAs(target, xlCSV, false, false);
    const QByteArray expected = "\r\n"
                                "Position-Nr.,Text; mit Trenner,,,\r\n"
                                "01.0010,\"Ma\xDF \"\"gro\xDF\"\" \xE4\xF6\xFC\xDF \x80\",12.5,m\xB2,\r\n"
                                ",\"zwei\nZeilen\",,,\r\n"
                                "2/29/2024,,TRUE,,-1234567.25\r\n";
    EXPECT_EQ(readBytes(target), expected);
}

TEST_F(Csv, SaveAsRefusesOtherFormatsAndTheSourceFile)
{
    const QString source = writeExportWorkbook(path(QStringLiteral("lv.xlsx")));
    const QByteArray before = readBytes(source);
    auto workbook = app->WorkbooksOpen(source);
    // Format 51 is refused, and the refused call creates no file.
    EXPECT_THROW(workbook->SaveAs(path(QStringLiteral("x.xlsx")), 51, false, true), platform::ESpreadsheetError);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.xlsx"))));
    // Saving over the workbook's own source file is refused, even as CSV.
    EXPECT_THROW(workbook->SaveAs(source, xlCSV, false, true), platform::ESpreadsheetError);
    // The same file under another name is still the same file.
    EXPECT_THROW(workbook->SaveAs(dir.path() + QStringLiteral("/./lv.xlsx"), xlCSV, false, true), platform::ESpreadsheetError);
    // None of the refused calls changed the source bytes.
    EXPECT_EQ(readBytes(source), before);
}

TEST_F(Csv, AnUnwritableTargetFailsWithItsName)
{
    openActive(writeExportWorkbook(path(QStringLiteral("lv.xlsx"))))->Copy();
    // The folder kein/Ordner does not exist in the fresh test folder, so the write fails.
    const QString target = path(QStringLiteral("kein/Ordner/tmp.csv"));
    try {
        app->ActiveWorkbook()->SaveAs(target, xlCSV, false, true);
        ADD_FAILURE() << "saved";
    } catch (const platform::ESpreadsheetError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("tmp.csv"))) << e.text().toStdString();
    }
}

} // namespace
} // namespace excel::test
