// The command-line contract of varnelo-convert: options and their limits,
// the step-3 checks, workbooks that cannot be opened and output files that
// cannot be created. Whenever the status is 2 the output file is neither
// created nor changed.

#include "ConvertProcess.h"
#include "support/TestWorkbook.h"

#include <QFile>
#include <QFileInfo>

namespace clitest {
namespace {

using testsupport::num;
using testsupport::TestWorkbook;

// Column A of rows 1 to 7 holds texts that are no first position; row 8
// (the default first row) holds a valid one.
TestWorkbook checkWorkbook()
{
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(2, {"H", "Hinweis"})
        .row(3, {"1.2a", "Buchstabe in der Nummer"})
        .row(4, {"...", "Nur Punkte"})
        .row(5, {"-1", "Vorzeichen"})
        .row(6, {"01/02", "Schrägstrich"})
        .row(7, {num(1.5), "Zahl mit Dezimalkomma"})
        .row(8, {"01.0010", "Erste Position", "1", "Stk"});
    return book;
}

// Each test gets a fresh fixture, so it starts with the check workbook saved as lv.xlsx in a new
// private folder and no output file. Tests that need other outputs pass their own paths to convert
// instead of using run.
class CommandLineTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        // save returns an empty string on success, so any other text is the save error and stops
        // the test before the command runs.
        ASSERT_EQ(checkWorkbook().save(workbookPath()), QString());
    }

    QString workbookPath() const { return path(QStringLiteral("lv.xlsx")); }
    QString outputPath() const { return path(QStringLiteral("anfrage.d83")); }

    // Non-empty values for the three required options, so any refusal in a test comes from the
    // options or arguments it appends.
    static QStringList validHeader() { return header(QStringLiteral("LV"), QStringLiteral("Projekt"), QStringLiteral("Auftraggeber")); }

    // Runs with the options, the test workbook and the output file.
    ConvertResult run(const QStringList& options) const { return convert(options + QStringList{workbookPath(), outputPath()}); }

    // The status-2 contract: the process ended normally, wrote a message on standard error and
    // left no output file. It is only usable where no output file existed before the run;
    // ExistingOutputFileStaysUntouchedWhenRefused checks the case of an existing one.
    void expectRefused(const ConvertResult& result) const
    {
        // An ASSERT in this helper only leaves the helper, not the calling test, so a caller's
        // loop still runs its remaining cases.
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 2) << describe(result);
        EXPECT_FALSE(result.standardError.trimmed().isEmpty()) << "no message on standard error";
        EXPECT_FALSE(QFileInfo::exists(outputPath())) << "the output file was created";
    }
};

TEST_F(CommandLineTest, ValidRunWithDefaultsWritesTheFile)
{
    // An older, longer file of that name is replaced as a whole.
    ASSERT_TRUE(writeFile(outputPath(), QByteArray(4096, 'x')));
    // 30 is the highest rate these tests accept; BadArguments refuses 31.
    const ConvertResult result = run(validHeader() + QStringList{QStringLiteral("--vat"), QStringLiteral("30")});
    ASSERT_TRUE(result.finished) << describe(result);
    // ASSERT rather than EXPECT, because the byte checks below would otherwise read a missing or
    // partial file.
    ASSERT_EQ(result.exitCode, 0) << describe(result);
    // Each record is 82 bytes including its CR LF, so record k starts at k * 82. A size of 656
    // rather than 4096 or more shows that the old content was truncated, not overwritten in place.
    const QByteArray file = readFile(outputPath());
    // 00, 01, 02, 03, the note of row 2 (20, 26), the position of the
    // default first row 8 (21), and 99.
    ASSERT_EQ(file.size(), 8 * 82);
    // Only the first two bytes of each record, its type, are compared.
    EXPECT_EQ(file.mid(4 * 82, 2), "20");
    EXPECT_EQ(file.mid(5 * 82, 2), "26");
    EXPECT_EQ(file.mid(6 * 82, 2), "21");
    // Record 99: VAT 30 as 3000 in columns 22-25, one position, number 8.
    EXPECT_EQ(file.mid(7 * 82, 82), "99" + QByteArray(19, ' ') + "3000" + QByteArray(44, ' ') + "00001000008\r\n");
}

// Each case leaves out one of the three required options, while the other two carry values that
// would otherwise pass.
TEST_F(CommandLineTest, MissingRequiredOption)
{
    const QList<QStringList> cases = {
        {QStringLiteral("--project"), QStringLiteral("P"), QStringLiteral("--client"), QStringLiteral("C")},
        {QStringLiteral("--lv-info"), QStringLiteral("L"), QStringLiteral("--client"), QStringLiteral("C")},
        {QStringLiteral("--lv-info"), QStringLiteral("L"), QStringLiteral("--project"), QStringLiteral("P")},
    };
    for (const QStringList& options : cases) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        expectRefused(run(options));
    }
}

// Each case breaks exactly one argument. The texts are 41 characters for --lv-info and 61 for
// --project and --client; the project case uses a non-ASCII letter, so its length is counted in
// characters, not UTF-8 bytes.
TEST_F(CommandLineTest, BadArguments)
{
    const QString l = QStringLiteral("--lv-info"), p = QStringLiteral("--project"), c = QStringLiteral("--client");
    // Besides the lengths, the cases cover a non-numeric or out-of-range --vat, --first-row 1,
    // 65001 or a word, an unknown option and a currency longer than these tests use.
    const QList<QStringList> cases = {
        {l, QString(41, u'x'), p, QStringLiteral("P"), c, QStringLiteral("C")},
        {l, QStringLiteral("L"), p, QString(61, u'ä'), c, QStringLiteral("C")},
        {l, QStringLiteral("L"), p, QStringLiteral("P"), c, QString(61, u'x')},
        validHeader() + QStringList{QStringLiteral("--currency"), QStringLiteral("Euros")},
        validHeader() + QStringList{QStringLiteral("--vat"), QStringLiteral("-1")},
        validHeader() + QStringList{QStringLiteral("--vat"), QStringLiteral("31")},
        validHeader() + QStringList{QStringLiteral("--vat"), QStringLiteral("neunzehn")},
        validHeader() + QStringList{QStringLiteral("--first-row"), QStringLiteral("1")},
        validHeader() + QStringList{QStringLiteral("--first-row"), QStringLiteral("65001")},
        validHeader() + QStringList{QStringLiteral("--first-row"), QStringLiteral("acht")},
        validHeader() + QStringList{QStringLiteral("--unbekannt"), QStringLiteral("1")},
    };
    for (const QStringList& options : cases) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        expectRefused(run(options));
    }
    // This trace stays in effect until the end of the test and labels the last case.
    SCOPED_TRACE("output file missing");
    // There is no output argument after the workbook, so the command has only one positional
    // argument.
    expectRefused(convert(validHeader() + QStringList{workbookPath()}));
}

// Empty values get past the option parser and are collected by a separate check. That check lists
// every empty entry in one message, in the order lv-info, project, client, currency.
TEST_F(CommandLineTest, EmptyEntriesAreListedByTheEntryCheck)
{
    const QString indent(10, u' ');
    // The message is laid out with ten-blank indents on both sides of the lead line; the expected
    // text rebuilds that layout exactly, so any change in spacing fails here.
    const QString lead = indent + QStringLiteral("Es fehlen folgende Angaben:") + indent + QStringLiteral("\n\n");
    {
        SCOPED_TRACE("all four empty");
        // --currency with an empty value adds the fourth entry to the three empty header values.
        const ConvertResult result = run(header(QString(), QString(), QString()) + QStringList{QStringLiteral("--currency"), QString()});
        expectRefused(result);
        EXPECT_TRUE(result.standardError.contains(lead + indent + QStringLiteral("- Bezeichnung des Leistungsverzeichnisses\n") + indent +
                                                  QStringLiteral("- Projektbezeichnung\n") + indent +
                                                  QStringLiteral("- Name des Auftraggebers\n") + indent +
                                                  QStringLiteral("- Kurzbezeichnung der Währung\n")))
            << describe(result);
    }
    {
        SCOPED_TRACE("only the currency empty");
        const ConvertResult result = run(validHeader() + QStringList{QStringLiteral("--currency"), QString()});
        expectRefused(result);
        EXPECT_TRUE(result.standardError.contains(lead + indent + QStringLiteral("- Kurzbezeichnung der Währung\n"))) << describe(result);
        // Only empty entries are listed: with a valid header, the project line must not appear.
        EXPECT_FALSE(result.standardError.contains(QStringLiteral("- Projektbezeichnung"))) << describe(result);
    }
}

// A single blank is not empty for the entry check, so three blank header values still give status
// 0.
TEST_F(CommandLineTest, BlanksCountAsFilledEntries)
{
    const ConvertResult result = run(header(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")));
    ASSERT_TRUE(result.finished) << describe(result);
    EXPECT_EQ(result.exitCode, 0) << describe(result);
}

// Every --first-row value here is accepted by the option parser, yet each run is refused with
// status 2. Rows 2 to 7 hold the malformed cells, and row 9 lies past the last filled row.
TEST_F(CommandLineTest, FirstPositionCheckRefusesCellsThatAreNoOrdinalNumber)
{
    // Rows 1 to 7 of the test sheet, and row 9 which is empty.
    for (const int row : {2, 3, 4, 5, 6, 7, 9}) {
        SCOPED_TRACE(row);
        expectRefused(run(validHeader() + QStringList{QStringLiteral("--first-row"), QString::number(row)}));
    }
}

// Three inputs that cannot be opened: a text file named .xlsx, a file named .xls, and a path that
// does not exist.
TEST_F(CommandLineTest, WorkbookThatCannotBeOpened)
{
    const QString damaged = path(QStringLiteral("beschaedigt.xlsx"));
    ASSERT_TRUE(writeFile(damaged, "Dies ist keine Arbeitsmappe.\r\n"));
    const QString oldFormat = path(QStringLiteral("alt.xls"));
    // Eight fixed leading bytes followed by 504 zero bytes, 512 bytes in total.
    ASSERT_TRUE(writeFile(oldFormat, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')));
    const QString missing = path(QStringLiteral("fehlt.xlsx"));

    for (const QString& workbook : {damaged, oldFormat, missing}) {
        SCOPED_TRACE(workbook.toStdString());
        // The bytes are taken before the run and compared after it, so a failed open must leave
        // the input exactly as it was.
        const QByteArray before = readFile(workbook);
        const ConvertResult result = convert(validHeader() + QStringList{workbook, outputPath()});
        expectRefused(result);
        // Step 2's report of a failed open, naming the file.
        EXPECT_TRUE(result.standardError.startsWith(QStringLiteral("Starten von Excel\n\n"))) << describe(result);
        // The message must name the file by its file name; whether the full path also appears is
        // left open.
        EXPECT_TRUE(result.standardError.contains(QFileInfo(workbook).fileName())) << "the message does not name the file\n"
                                                                                   << describe(result);
        EXPECT_EQ(readFile(workbook), before);
    }
}

// The same refusals as elsewhere, but with an output file already present: none of them may
// truncate or replace it.
TEST_F(CommandLineTest, ExistingOutputFileStaysUntouchedWhenRefused)
{
    const QByteArray old = "eine fruehere Anfragedatei\r\n";
    ASSERT_TRUE(writeFile(outputPath(), old));
    // One case each for a bad first-position row, an out-of-range option, an empty entry and a
    // workbook that does not exist.
    const QList<QStringList> cases = {
        validHeader() + QStringList{QStringLiteral("--first-row"), QStringLiteral("3"), workbookPath(), outputPath()},
        validHeader() + QStringList{QStringLiteral("--vat"), QStringLiteral("31"), workbookPath(), outputPath()},
        header(QString(), QStringLiteral("P"), QStringLiteral("C")) + QStringList{workbookPath(), outputPath()},
        validHeader() + QStringList{path(QStringLiteral("fehlt.xlsx")), outputPath()},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ConvertResult result = convert(arguments);
        // expectRefused is not used here, because it demands that no output file exists.
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 2) << describe(result);
        EXPECT_EQ(readFile(outputPath()), old);
    }
}

// The parent folder does not exist, so creating the output fails; the message repeats the path
// exactly as it was passed.
TEST_F(CommandLineTest, OutputThatCannotBeCreated)
{
    const QString output = path(QStringLiteral("gibt-es-nicht/anfrage.d83"));
    const ConvertResult result = convert(validHeader() + QStringList{workbookPath(), output});
    ASSERT_TRUE(result.finished) << describe(result);
    EXPECT_EQ(result.exitCode, 2) << describe(result);
    EXPECT_TRUE(result.standardError.contains(output + QStringLiteral(" kann nicht erstellt werden!"))) << describe(result);
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(CommandLineTest, OutputNamingTheWorkbookIsRefused)
{
    // The request file would replace the tender itself.
    const QByteArray before = readFile(workbookPath());
    // The same file spelled another way, through the parent folder and back
    // (folder/../name/lv.xlsx). A plain string comparison with the workbook path would not catch
    // it.
    const QString sameFile = QFileInfo(workbookPath()).absolutePath() + QStringLiteral("/../") +
                             QFileInfo(QFileInfo(workbookPath()).absolutePath()).fileName() + QStringLiteral("/lv.xlsx");
    for (const QString& output : {workbookPath(), sameFile}) {
        SCOPED_TRACE(output.toStdString());
        const ConvertResult result = convert(validHeader() + QStringList{workbookPath(), output});
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 2) << describe(result);
        EXPECT_FALSE(result.standardError.trimmed().isEmpty()) << describe(result);
        const bool unchanged = readFile(workbookPath()) == before;
        EXPECT_TRUE(unchanged) << "the workbook was overwritten";
        // The workbook is restored so that the second case, and the failure report, start from the
        // check workbook again.
        if (!unchanged) {
            ASSERT_EQ(checkWorkbook().save(workbookPath()), QString());
        }
    }
}

// The name's extension decides between GAEB 90 and XML, --format between
// the two GAEB 90 layouts; a --format that contradicts the extension is
// refused before anything is written.
TEST_F(CommandLineTest, FormatAndExtensionAgreeOrTheRunIsRefused)
{
    // Which writer a case expects: classic GAEB 90, the complete layout, XML, or a refusal with
    // status 2.
    enum Written { Classic, Complete, Xml, Refused };
    const struct {
        const char* format; // empty: no --format
        const char* output;
        Written written;
    } cases[] = {
        {"", "a.d83", Classic},
        {"", "a.x83", Xml},
        {"", "a.X83", Xml},
        {"", "a", Classic},
        {"d83", "a.d83", Classic},
        {"d83-full", "a.D83", Complete},
        {"x83", "a.x83", Xml},
        {"x83", "a.xml", Xml},
        {"d83-full", "a", Complete},
        {"d83", "a.x83", Refused},
        {"d83-full", "a.x83", Refused},
        {"x83", "a.d83", Refused},
        {"x83", "a.D83", Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.output);
        const QString output = path(QString::fromLatin1(c.output));
        QStringList options = validHeader();
        if (*c.format)
            options << QStringLiteral("--format") << QString::fromLatin1(c.format);
        const ConvertResult result = convert(options + QStringList{workbookPath(), output});
        ASSERT_TRUE(result.finished) << describe(result);
        if (c.written == Refused) {
            EXPECT_EQ(result.exitCode, 2) << describe(result);
            // The refusal message starts with the option as given and names the output's actual
            // extension, including its case, for example x83 or X83.
            EXPECT_TRUE(result.standardError.startsWith(QStringLiteral("--format %1 schreibt ").arg(QLatin1String(c.format))))
                << describe(result);
            EXPECT_TRUE(result.standardError.contains(QStringLiteral("endet aber auf .%1.").arg(QFileInfo(output).suffix())))
                << describe(result);
            // Refused cases run after the written cases with the same names, so this only holds
            // because each written file is removed right after it is read.
            EXPECT_FALSE(QFileInfo::exists(output)) << "a file was written";
            continue;
        }
        // The complete layout writes the test workbook's headings with odd
        // numbers ("-1", "01/02") as groups, which the check of the written
        // file refuses: the file is written, the run exits 1.
        ASSERT_EQ(result.exitCode, c.written == Complete ? 1 : 0) << describe(result);
        const QByteArray file = readFile(output);
        QFile::remove(output);
        if (c.written == Xml) {
            EXPECT_TRUE(file.startsWith("<?xml")) << file.left(80).toStdString();
            continue;
        }
        // Both GAEB 90 layouts start with record 00; the layouts are told apart only by the record
        // that follows 03.
        EXPECT_TRUE(file.startsWith("00")) << file.left(80).toStdString();
        // Record 08 (the currency) follows record 03 in the complete layout only.
        EXPECT_EQ(file.mid(4 * 82, 2) == "08", c.written == Complete) << file.toStdString();
    }
}

// Both options need no workbook or header options. They end with status 0 and print to standard
// output rather than standard error.
TEST_F(CommandLineTest, HelpAndVersion)
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
        SCOPED_TRACE(option.toStdString());
        const ConvertResult result = convert({option});
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 0) << describe(result);
        EXPECT_FALSE(result.standardOutput.trimmed().isEmpty());
    }
    // A third run, only to check the version text on standard output.
    EXPECT_TRUE(convert({QStringLiteral("--version")}).standardOutput.contains(QStringLiteral("2.20.00")));
}

} // namespace
} // namespace clitest
