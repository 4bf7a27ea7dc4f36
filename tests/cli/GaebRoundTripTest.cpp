// A GAEB file as the input of varnelo-convert. The round trip: every
// workbook W of the whole-file runs, converted to a request file R, is read
// back as a workbook and converted again, and gives R again (apart from the
// date and time of the run), for GAEB DA XML and for the complete GAEB 90
// layout. Then the entries taken from the file and overridden by options,
// the workbook as OUTPUT, and the inputs that are refused.

#include "ConvertProcess.h"
#include "WholeFileWorkbooks.h"
#include "excel/SheetCellText.h"
#include "excel/WorkbookLoader.h"
#include "support/TestWorkbook.h"

#include <QDir>
#include <QRegularExpression>

#include <functional>

namespace clitest {
namespace {

using testsupport::TestWorkbook;

struct GoldenCase {
    const char* name;
    std::function<TestWorkbook()> workbook;
    QStringList options;
};

QStringList headerOf(const char* lvInfo, const char* project, const char* client)
{
    return {QStringLiteral("--lv-info"), QString::fromUtf8(lvInfo),  QStringLiteral("--project"),
            QString::fromUtf8(project),  QStringLiteral("--client"), QString::fromUtf8(client)};
}

// The workbooks of GoldenRunTest and X83RunTest with their options.
std::vector<GoldenCase> goldenCases()
{
    return {
        {"rohbau", rohbauWorkbook,
         headerOf("Rohbau Schulzentrum Süd", "Neubau Grundschule Öhringen, 2. Bauabschnitt", "Ämterverwaltung Weißach") +
             QStringList{QStringLiteral("--first-row"), QStringLiteral("9")}},
        {"innenausbau", innenausbauWorkbook,
         headerOf("Innenausbau", "Bürogebäude Hafenstraße", "Müller & Söhne GmbH") +
             QStringList{QStringLiteral("--vat"), QStringLiteral("7"), QStringLiteral("--first-row"), QStringLiteral("2")}},
        {"estrich", estrichWorkbook,
         headerOf("Ausbau", "Wohnanlage Am Weiher", "Baugenossenschaft Ulm eG") +
             QStringList{QStringLiteral("--vat"), QStringLiteral("0"), QStringLiteral("--currency"), QStringLiteral("EUR")}},
        {"einzelposition", einzelpositionWorkbook,
         headerOf("Pflasterarbeiten und Entwässerung Los ÄÖ", "Umgestaltung des Marktplatzes und der angrenzenden Straßen Ü",
                  "Stadtwerke Grünstadt, Abteilung Tiefbau, Postfach 12, Gießen") +
             QStringList{QStringLiteral("--first-row"), QStringLiteral("4")}},
        {"lange_oz", langeOzWorkbook,
         headerOf("Lange Nummern", "Projekt", "Auftraggeber") + QStringList{QStringLiteral("--first-row"), QStringLiteral("2")}},
        {"pflaster", pflasterWorkbook,
         headerOf("Pflasterarbeiten", "Feuerwehrzufahrt", "Gemeinde Musterstadt") +
             QStringList{QStringLiteral("--currency"), QStringLiteral("chf"), QStringLiteral("--first-row"), QStringLiteral("3")}},
        {"ausschreibung", nullptr, headerOf("Rohbau und Ausbau", "Neubau Kindertagesstätte Sonnenschein", "Gemeinde Musterstadt, Bauamt")},
    };
}

// The document without the date and time of the run.
QByteArray withoutRunTime(QByteArray document)
{
    static const QRegularExpression dateOrTime(QStringLiteral("<(Date|Time)>[^<]*</(Date|Time)>"));
    return QString::fromUtf8(document).remove(dateOrTime).toUtf8();
}

// The GAEB 90 file without the date of the bill (record 01, columns 43-58).
QByteArray withoutRecordDate(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith("01") && line.size() >= 58)
            line.replace(42, 16, QByteArray(16, ' '));
    }
    return lines.join('\n');
}

class GaebRoundTrip : public ConvertTest {
protected:
    QString workbookOf(const GoldenCase& golden)
    {
        if (!golden.workbook)
            return QStringLiteral(VARNELO_SOURCE_DIR "/examples/ausschreibung.xlsx");
        const QString file = path(QString::fromUtf8(golden.name) + QStringLiteral(".xlsx"));
        EXPECT_EQ(golden.workbook().save(file), QString());
        return file;
    }

    // Runs the command; it must finish with status 0.
    void mustConvert(const QStringList& arguments)
    {
        const ConvertResult result = convert(arguments);
        ASSERT_TRUE(result.finished) << describe(result);
        ASSERT_EQ(result.exitCode, 0) << describe(result);
    }
};

TEST_F(GaebRoundTrip, EveryGoldenWorkbookThroughX83AndBack)
{
    for (const GoldenCase& golden : goldenCases()) {
        SCOPED_TRACE(golden.name);
        const QString first = path(QString::fromUtf8(golden.name) + QStringLiteral(".x83"));
        const QString second = path(QString::fromUtf8(golden.name) + QStringLiteral("-wieder.x83"));
        mustConvert(golden.options + QStringList{QStringLiteral("--format"), QStringLiteral("x83"), workbookOf(golden), first});
        const QByteArray request = readFile(first);
        // The entries and the first row come from the file.
        mustConvert({first, second});
        EXPECT_EQ(readFile(first), request) << "the input was changed";
        const QByteArray again = readFile(second);
        ASSERT_FALSE(request.isEmpty());
        EXPECT_EQ(withoutRunTime(again).toStdString(), withoutRunTime(request).toStdString());
    }
}

TEST_F(GaebRoundTrip, EveryGoldenWorkbookThroughCompleteD83AndBack)
{
    const QStringList complete{QStringLiteral("--format"), QStringLiteral("d83-full")};
    for (const GoldenCase& golden : goldenCases()) {
        SCOPED_TRACE(golden.name);
        const QString first = path(QString::fromUtf8(golden.name) + QStringLiteral(".d83"));
        const QString second = path(QString::fromUtf8(golden.name) + QStringLiteral("-wieder.d83"));
        mustConvert(golden.options + complete + QStringList{workbookOf(golden), first});
        const QByteArray request = readFile(first);
        mustConvert(complete + QStringList{first, second});
        const QByteArray again = readFile(second);
        ASSERT_FALSE(request.isEmpty());
        EXPECT_EQ(withoutRecordDate(again).toStdString(), withoutRecordDate(request).toStdString());
    }
}

} // namespace
} // namespace clitest
