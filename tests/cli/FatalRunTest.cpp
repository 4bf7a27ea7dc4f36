// Runs that end with a fatal error: exit status 1, the message on standard
// error in the wizard's words, OUTPUT as it was, and the records written
// before the error kept beside it (expected files derived by hand).

#include "ConvertProcess.h"
#include "RequestFileComparison.h"
#include "support/TestWorkbook.h"

#include <QDate>
#include <QFileInfo>

namespace clitest {
namespace {

using testsupport::TestWorkbook;

class FatalRunTest : public ConvertTest {
protected:
    QString outputPath() const { return path(QStringLiteral("anfrage.d83")); }

    ConvertResult run(const TestWorkbook& workbook, const QString& firstRow)
    {
        const QString workbookPath = path(QStringLiteral("fehler.xlsx"));
        EXPECT_EQ(workbook.save(workbookPath), QString());
        return convert(header(QStringLiteral("Fehlerfall"), QStringLiteral("Projekt Fehlerprüfung"), QStringLiteral("Auftraggeber")) +
                       QStringList{QStringLiteral("--first-row"), firstRow, workbookPath, outputPath()});
    }

    void expectFatal(const ConvertResult& result, const QString& message, const QString& expectedName)
    {
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 1) << describe(result);
        // The one message of the run, with the file that keeps the records
        // written, as the console ends it with a line feed. OUTPUT, created
        // for the run, stays empty.
        const QString kept = outputPath() + QStringLiteral(".abgebrochen");
        EXPECT_EQ(result.standardError, message + QStringLiteral("\n\nDie bis zum Abbruch geschriebenen Sätze stehen in %1.\n").arg(kept))
            << describe(result);
        EXPECT_TRUE(sameRequestFile(expectedRequestFile(expectedName, runDay()), readFile(kept)));
        EXPECT_EQ(readFile(outputPath()), QByteArray());
    }
};

// Heading in row 1, positions 10 and 20 (with a text row), then a row with
// quantity and unit but no OZ in sheet row 5.
TestWorkbook missingOzWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(2, {"10", "Erste Position", "1", "Stk"})
        .row(3, {"", "Beschreibung der ersten Position."})
        .row(4, {"20", "Zweite Position", "2", "Stk"})
        .row(5, {"", "Position ohne Nummer", "3", "Stk"})
        .row(6, {"30", "Wird nicht mehr erreicht", "4", "Stk"});
    return book;
}

TEST_F(FatalRunTest, PositionWithoutOzEndsTheRunAfterTheRecordsBefore)
{
    expectFatal(run(missingOzWorkbook(), QStringLiteral("2")),
                QStringLiteral("Fehlende Positionsnummer in der Zeile 5\n\nProgrammabbruch!"), QStringLiteral("fatal_missing_oz.d83"));
}

// The same sheet with a quantity in sheet row 4 that is no number in the
// regional format: the run ends before that position's record 21.
TestWorkbook badQuantityWorkbook(const QString& quantity)
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(2, {"10", "Erste Position", "1", "Stk"})
        .row(3, {"", "Beschreibung der ersten Position."})
        .row(4, {"20", "Zweite Position", quantity, "Stk"})
        .row(5, {"30", "Wird nicht mehr erreicht", "4", "Stk"});
    return book;
}

TEST_F(FatalRunTest, InvalidQuantityEndsTheRunWithItsText)
{
    // A point is the group separator here, so "12.5" is no number; signs,
    // letters, inner blanks, a second comma, groups of other than three
    // digits and more than eight digits before the comma are refused.
    const QStringList invalid = {QStringLiteral("12.5"),  QStringLiteral("-5"),     QStringLiteral("ca. 5"),  QStringLiteral("12 m"),
                                 QStringLiteral("1,2,3"), QStringLiteral("1.23,5"), QStringLiteral("1.2345"), QStringLiteral("123456789")};
    for (const QString& quantity : invalid) {
        SCOPED_TRACE(quantity.toStdString());
        expectFatal(run(badQuantityWorkbook(quantity), QStringLiteral("2")),
                    QStringLiteral("Ungültige Menge \"%1\" in der Zeile 4\n\nProgrammabbruch!").arg(quantity),
                    QStringLiteral("fatal_quantity.d83"));
    }
}

// The first position (row 2, passes the first-position check) stands above
// the heading line in row 3, so the heading removal takes it out of the
// loaded rows and the search for the first OZ runs past the end.
TestWorkbook firstOzAboveHeadingWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Angebot"})
        .row(2, {"1", "Position über der Kopfzeile", "1", "Stk"})
        .row(3, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(4, {"2", "Zweite Position", "1", "Stk"});
    return book;
}

TEST_F(FatalRunTest, FirstOzNotAmongTheLoadedRows)
{
    expectFatal(run(firstOzAboveHeadingWorkbook(), QStringLiteral("2")),
                QStringLiteral("Die erste Positionsnummer 1\n wurde im csvReader nicht gefunden.\ncsvReader-Zeile:\n\nProgrammabbruch!"),
                QStringLiteral("fatal_first_oz.d83"));
}

} // namespace
} // namespace clitest
