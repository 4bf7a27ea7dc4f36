// Every X83 the project writes, validated against the official schema when
// VARNELO_GAEB_SCHEMA_DIR names its folder: the hand-written document of
// the check's tests, the bundled sample workbook and a workbook with groups,
// notes and every kind of position, each converted with --format x83.

#include "TestSupport.h"
#include "check/RequestCheck.h"
#include "check/X83Check.h"
#include "cli/ConvertProcess.h"
#include "support/SchemaValidation.h"
#include "support/TestWorkbook.h"

#include <gtest/gtest.h>

namespace schematest {
namespace {

using testsupport::TestWorkbook;

#define SKIP_WITHOUT_SCHEMA()                                                                                                              \
    if (schemaFolder().isEmpty())                                                                                                          \
    GTEST_SKIP() << "VARNELO_GAEB_SCHEMA_DIR is not set: name the folder holding GAEB_DA_XML_83_3.3_2021-05.xsd and "                      \
                    "GAEB_DA_XML_Lib_3.3_2021-05.xsd to validate the written X83 documents"

class X83SchemaTest : public clitest::ConvertTest {
protected:
    // Converts the workbook to X83 (with `options` besides the header) and
    // validates what was written.
    void expectValid(const QString& workbookPath, const QStringList& options = {})
    {
        const QString output = path(QStringLiteral("anfrage.x83"));
        const clitest::ConvertResult result =
            convert(header(QStringLiteral("Rohbau Süd"), QStringLiteral("Grundschule Öhringen"), QStringLiteral("Stadt Weißach")) +
                    options + QStringList{QStringLiteral("--format"), QStringLiteral("x83"), workbookPath, output});
        ASSERT_TRUE(result.finished) << clitest::describe(result);
        ASSERT_EQ(result.exitCode, 0) << clitest::describe(result);
        const QByteArray written = readFile(output);
        EXPECT_EQ(validationProblems(requestSchema(schemaFolder()), written), QString());
        EXPECT_FALSE(check::hasError(check::checkX83Bytes(written)));
    }
};

TEST_F(X83SchemaTest, HandWrittenRequestDocument)
{
    SKIP_WITHOUT_SCHEMA();
    const QByteArray document = testsupport::readFile(QStringLiteral(VARNELO_SOURCE_DIR "/tests/check/x83/anfrage.x83"));
    ASSERT_FALSE(document.isEmpty());
    EXPECT_EQ(validationProblems(requestSchema(schemaFolder()), document), QString());
}

TEST_F(X83SchemaTest, DocumentOutsideTheSchemaIsRefused)
{
    SKIP_WITHOUT_SCHEMA();
    // The validation itself must be able to fail: a quantity with a comma.
    QByteArray document = testsupport::readFile(QStringLiteral(VARNELO_SOURCE_DIR "/tests/check/x83/anfrage.x83"));
    document.replace("<Qty>3</Qty>", "<Qty>3,5</Qty>");
    EXPECT_NE(validationProblems(requestSchema(schemaFolder()), document), QString());
}

TEST_F(X83SchemaTest, SampleWorkbook)
{
    SKIP_WITHOUT_SCHEMA();
    expectValid(QStringLiteral(VARNELO_SOURCE_DIR "/examples/ausschreibung.xlsx"));
}

// Groups on two levels, notes at the top and between positions, the six
// kind codes, umlauts and characters code page 850 lacks, a position
// without long text.
TEST_F(X83SchemaTest, WorkbookWithGroupsNotesAndKinds)
{
    SKIP_WITHOUT_SCHEMA();
    TestWorkbook book;
    book.addSheet(QStringLiteral("LV"))
        .row(1, {"Position-Nr.", "Beschreibung", "Menge", "Einheit", "Zusatz"})
        .row(2, {"H", "Vorbemerkung: Maße „vor Ort“ prüfen – ±2 cm"})
        .row(3, {"01.", "LV-Gruppe Erdarbeiten"})
        .row(4, {"01.0010", "Oberboden abtragen NMN", "120,5", "m²"})
        .row(5, {"", "Oberboden 20 cm abtragen und seitlich lagern."})
        .row(6, {"01.0020", "Bodenaushub Grundposition GNN", "85,25", "m³"})
        .row(7, {"01.0030", "Bodenaushub Alternative ANN", "85,25", "m³"})
        .row(8, {"H", "Ausführung nur nach Freigabe."})
        .row(9, {"01.0040", "Wasserhaltung Bedarf NEN", "10", "h"})
        .row(10, {"01.0050", "Zulage Bedarf ohne GB NNL", "5", "St"})
        .row(11, {"02.", "LV-Gruppe Mauerarbeiten"})
        .row(12, {"02.0010", "Baustelle einrichten NMN", "1", "psch"})
        .row(13, {"02.0020", "Mauerwerk öffnen", "3", "Stk"});
    const QString workbook = path(QStringLiteral("Leistungsverzeichnis.xlsx"));
    ASSERT_EQ(book.save(workbook), QString());
    expectValid(workbook, {QStringLiteral("--first-row"), QStringLiteral("4")});
}

} // namespace
} // namespace schematest
