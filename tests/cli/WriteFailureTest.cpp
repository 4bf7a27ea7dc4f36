// Write errors of the request file at every kind of record, made with a
// file size limit on the command (as a full disk would): the run reports
// what the wizard reports at that place (a carriage return printed as a line
// feed), OUTPUT stays empty, the whole lines written before are kept in
// "{OUTPUT}.abgebrochen", and the status is 1 whenever the file is not complete.

#include "ConvertProcess.h"
#include "RequestFileComparison.h"
#include "support/TestWorkbook.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace clitest {
namespace {

using testsupport::TestSheet;
using testsupport::TestWorkbook;

constexpr qint64 kLine = 82;

// A note before the first position, the first group found above it, a
// position with a text row, a group to group change, a note and a second
// position; kept short so that the exported sheet (also written under the
// limit) stays below the size of the four header records.
TestWorkbook writeFailureWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"H", "Hinweis"})
        .row(2, {"1.", "LV-Gruppe A"})
        .row(3, {"1.1", "Pos", "1", "Stk"})
        .row(4, {"", "Text"})
        .row(5, {"2.", "LV-Gruppe B"})
        .row(6, {"H", "Notiz"})
        .row(7, {"2.1", "Pos", "2", "Stk"});
    return book;
}

class WriteFailureTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        ASSERT_EQ(writeFailureWorkbook().save(workbookPath()), QString());
    }

    QString workbookPath() const { return path(QStringLiteral("lv.xlsx")); }
    QString outputPath() const { return path(QStringLiteral("anfrage.d83")); }

    ConvertResult run(qint64 fileSizeLimit) const
    {
        return convert(header(QStringLiteral("Schreibfehler"), QStringLiteral("Projekt"), QStringLiteral("Auftraggeber")) +
                           QStringList{QStringLiteral("--first-row"), QStringLiteral("3"), workbookPath(), outputPath()},
                       fileSizeLimit);
    }
};

TEST_F(WriteFailureTest, WithoutLimitTheWholeFileIsWritten)
{
    const ConvertResult result = run(-1);
    ASSERT_TRUE(result.finished) << describe(result);
    EXPECT_EQ(result.exitCode, 0) << describe(result);
    EXPECT_TRUE(sameRequestFile(expectedRequestFile(QStringLiteral("schreibfehler.d83"), runDay()), readFile(outputPath())));
}

TEST_F(WriteFailureTest, EachRecordKindReportsItsFailure)
{
    struct Case {
        int linesThatFit;     // the limit lies right after this many lines
        QStringList messages; // in the order they appear
    };
    const QString typ21 = QStringLiteral("Kritischer Verarbeitungsfehler, Typ 21\nin der Zeile 3\n\nProgrammabbruch!");
    const QList<Case> cases = {
        // Record 03 of the header.
        {2, {QStringLiteral("Fehler beim Erstellen von Kopfdaten!\nProgrammabbruch")}},
        // Record 20 of the leading note block (sheet row 1).
        {4, {QStringLiteral("Hinweistext-Verarbeitungsfehler, Typ 20\nin der Zeile 1\n\nProgrammabbruch!")}},
        // Its text line: the note block's failure ends the run.
        {5, {QStringLiteral("Hinweistext-Verarbeitungsfehler, Typ 20\nin der Zeile 1\n\nProgrammabbruch!")}},
        // Record 11 of the first group: reported, the run goes on to the position.
        {6, {QStringLiteral("1. LV-Gruppe\n\nEInOutError : "), typ21}},
        // Record 21 of the first position.
        {8, {typ21}},
        // The position's text line in sheet row 4.
        {9, {QStringLiteral("Kritischer Verarbeitungsfehler, Typ 26\nin der Zeile 4\n\nProgrammabbruch!")}},
        {10, {QStringLiteral("LV-Gruppen-Verarbeitungsfehler, Typ 11\nin der Zeile 5\n\nProgrammabbruch!")}},
        // Record 20 of the note in sheet row 6.
        {13, {QStringLiteral("Hinweistext-Verarbeitungsfehler, Typ 20\nin der Zeile 6\n\nProgrammabbruch!")}},
        // Record 31 closing the last group, and record 99: reported, the file is incomplete.
        {16, {QStringLiteral("EInOutError : ")}},
        {17, {QStringLiteral("EInOutError : ")}},
    };
    const QByteArray whole = expectedRequestFile(QStringLiteral("schreibfehler.d83"), runDay());
    ASSERT_EQ(whole.size(), 18 * kLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linesThatFit);
        const ConvertResult result = run(c.linesThatFit * kLine);
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 1) << describe(result);
        qsizetype from = 0;
        for (const QString& message : c.messages) {
            const qsizetype at = result.standardError.indexOf(message, from);
            EXPECT_GE(at, 0) << "message missing or out of order:\n" << message.toStdString() << "\n" << describe(result);
            from = at < 0 ? from : at + message.size();
        }
        EXPECT_TRUE(sameRequestFile(whole.left(c.linesThatFit * kLine), readFile(outputPath() + QStringLiteral(".abgebrochen"))));
        EXPECT_TRUE(result.standardError.endsWith(QStringLiteral(".abgebrochen.\n"))) << describe(result);
        EXPECT_FALSE(QFileInfo::exists(outputPath())) << "the name did not exist before the run";
        QFile::remove(outputPath() + QStringLiteral(".abgebrochen"));
    }
}

// Three positions, the first two with long remarks in column E, which no
// record carries: the third position's row starts in the exported sheet
// after byte 700, while the whole request file (8 lines) has 656 bytes.
TestWorkbook largeSheetWorkbook()
{
    const QString remark = QStringLiteral("Bemerkung ohne Bedeutung für die Anfrage. ").repeated(8);
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit", "Bemerkung"})
        .row(2, {"1", "Erste", "1", "Stk", remark})
        .row(3, {"2", "Zweite", "2", "Stk", remark})
        .row(4, {"3", "Dritte", "3", "Stk"});
    return book;
}

// A full disk in the middle of a long text: the first failed line ends the
// run with one message, where every further text row used to bring one more.
TEST_F(WriteFailureTest, AFullDiskEndsTheRunWithOneMessage)
{
    TestWorkbook book;
    TestSheet& sheet = book.addSheet(QStringLiteral("LV"));
    sheet.row(1, {"Position-Nr.", "Text", "Menge", "Einheit"}).row(2, {"1", "Pos", "1", "Stk"});
    for (int row = 3; row < 33; ++row)
        sheet.row(row, {"", "L"});
    const QString workbook = path(QStringLiteral("langtext.xlsx"));
    ASSERT_EQ(book.save(workbook), QString());
    // The exported sheet (about 230 bytes) fits, the request file stops
    // after its header, record 21 and three text lines; 27 text rows follow.
    const ConvertResult result = convert(header(QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("C")) +
                                             QStringList{QStringLiteral("--first-row"), QStringLiteral("2"), workbook, outputPath()},
                                         8 * kLine);
    ASSERT_TRUE(result.finished) << describe(result);
    EXPECT_EQ(result.exitCode, 1) << describe(result);
    const QString expected = QStringLiteral("Kritischer Verarbeitungsfehler, Typ 26\nin der Zeile 6\n\nProgrammabbruch!\n\n"
                                            "Die bis zum Abbruch geschriebenen Sätze stehen in %1.abgebrochen.\n")
                                 .arg(outputPath());
    EXPECT_EQ(result.standardError, expected) << describe(result);
    EXPECT_FALSE(QFileInfo::exists(outputPath()));
}

TEST_F(WriteFailureTest, FailedExportIsReported)
{
    const QString workbook = path(QStringLiteral("gross.xlsx"));
    ASSERT_EQ(largeSheetWorkbook().save(workbook), QString());
    // 16 bytes: not even the first lines of the sheet fit. 700 bytes: the
    // request file would fit, the exported sheet does not, so a run that
    // went on with what was written would lose the third position.
    for (const qint64 limit : {16, 700}) {
        SCOPED_TRACE(limit);
        const ConvertResult result = convert(header(QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("C")) +
                                                 QStringList{QStringLiteral("--first-row"), QStringLiteral("2"), workbook, outputPath()},
                                             limit);
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 1) << describe(result);
        EXPECT_TRUE(result.standardError.contains(QStringLiteral("Die Tabelle konnte nicht exportiert werden.\n\n"))) << describe(result);
        EXPECT_FALSE(QFileInfo::exists(outputPath())) << "no record may be written after a failed export";
    }
}

} // namespace
} // namespace clitest
