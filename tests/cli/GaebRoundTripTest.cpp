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
#include <QFile>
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
        {"zeichen", nestedGroupsWorkbook,
         headerOf("Zeichen – €", "Projekt „Zeichen“", "Bauherr — Süd") + QStringList{QStringLiteral("--first-row"), QStringLiteral("5")}},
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
        if (QLatin1String(golden.name) == QLatin1String("lange_oz")) {
            // Numbers of ten places: the nine of the OZ field would make
            // them others, so the complete layout ends the run.
            const ConvertResult result = convert(golden.options + complete + QStringList{workbookOf(golden), first});
            EXPECT_EQ(result.exitCode, 1) << describe(result);
            EXPECT_TRUE(result.standardError.contains(QStringLiteral("lässt sich in GAEB 90 nicht unverändert schreiben")))
                << describe(result);
            continue;
        }
        mustConvert(golden.options + complete + QStringList{workbookOf(golden), first});
        const QByteArray request = readFile(first);
        mustConvert(complete + QStringList{first, second});
        const QByteArray again = readFile(second);
        ASSERT_FALSE(request.isEmpty());
        EXPECT_EQ(withoutRecordDate(again).toStdString(), withoutRecordDate(request).toStdString());
    }
}

// A request made from the sample workbook, as the other tests' input.
class GaebInput : public GaebRoundTrip {
protected:
    void SetUp() override
    {
        GaebRoundTrip::SetUp();
        request_ = path(QStringLiteral("anfrage.x83"));
        mustConvert(headerOf("Rohbau und Ausbau", "Neubau Kita", "Gemeinde Musterstadt") +
                    QStringList{QStringLiteral("--vat"), QStringLiteral("7"), QStringLiteral("--format"), QStringLiteral("x83"),
                                QStringLiteral(VARNELO_SOURCE_DIR "/examples/ausschreibung.xlsx"), request_});
    }
    QString request_;
};

// Told by its content, whatever its name; the entries from the file, an
// option given in place of one of them.
TEST_F(GaebInput, EntriesFromTheFileAndOptionsOverThem)
{
    const QString renamed = path(QStringLiteral("anfrage.txt"));
    ASSERT_TRUE(QFile::copy(request_, renamed));
    const QString output = path(QStringLiteral("neu.x83"));
    mustConvert({QStringLiteral("--project"), QStringLiteral("Anbau Kita"), renamed, output});
    const QString document = QString::fromUtf8(readFile(output));
    EXPECT_TRUE(document.contains(QStringLiteral("<LblPrj>Anbau Kita</LblPrj>"))) << qPrintable(document);
    EXPECT_TRUE(document.contains(QStringLiteral("<LblBoQ>Rohbau und Ausbau</LblBoQ>"))) << qPrintable(document);
    EXPECT_TRUE(document.contains(QStringLiteral("<AddText>Gemeinde Musterstadt</AddText>")) ||
                document.contains(QStringLiteral("Gemeinde Musterstadt")))
        << qPrintable(document);
    EXPECT_TRUE(document.contains(QStringLiteral("<VAT>7.00</VAT>"))) << qPrintable(document);
    EXPECT_FALSE(document.contains(QStringLiteral("<VAT>19.00</VAT>")));
    // The private workbook is gone.
    EXPECT_EQ(QDir(programTemp()).entryList({QStringLiteral("varnelo-gaeb-*")}, QDir::AllEntries), QStringList());
}

// The workbook as OUTPUT, by its name or by --format: the entries in the
// block above the heading line, the first position in row 10.
TEST_F(GaebInput, WorkbookAsOutput)
{
    const QString byName = path(QStringLiteral("lv.xlsx"));
    const QString byFormat = path(QStringLiteral("lv.tabelle"));
    mustConvert({QStringLiteral("--client"), QStringLiteral("Stadt Ulm"), request_, byName});
    mustConvert({QStringLiteral("--format"), QStringLiteral("xlsx"), request_, byFormat});
    EXPECT_EQ(readFile(byFormat).isEmpty(), false);
    const excel::LoadedWorkbook book = excel::loadWorkbook(byName);
    ASSERT_EQ(book.sheets.size(), 1u);
    const excel::SheetCells& cells = book.sheets.front().cells;
    const auto text = [&](int row, int column) {
        return excel::sheetCellText(cells, cells.find(row, column), excel::TextStyle::regional());
    };
    EXPECT_EQ(text(1, 2), QStringLiteral("Rohbau und Ausbau"));
    EXPECT_EQ(text(2, 2), QStringLiteral("Neubau Kita"));
    EXPECT_EQ(text(3, 2), QStringLiteral("Stadt Ulm"));
    EXPECT_EQ(text(4, 2), QStringLiteral("EUR"));
    EXPECT_EQ(text(5, 2), QStringLiteral("7"));
    EXPECT_EQ(text(7, 1), QStringLiteral("Position-Nr."));
    EXPECT_EQ(text(8, 1), QStringLiteral("H"));
    EXPECT_EQ(text(9, 1), QStringLiteral("01."));
    EXPECT_EQ(text(9, 2), QStringLiteral("LV-Gruppe Erdarbeiten"));
    EXPECT_EQ(text(10, 1), QStringLiteral("01.0010"));
    EXPECT_EQ(text(10, 2), QStringLiteral("Oberboden abtragen"));
    EXPECT_EQ(text(10, 3), QStringLiteral("250,5"));
    EXPECT_EQ(text(10, 4), QStringLiteral("m²"));
    // The workbook converts back into the same request.
    const QString again = path(QStringLiteral("wieder.x83"));
    mustConvert(
        headerOf("Rohbau und Ausbau", "Neubau Kita", "Gemeinde Musterstadt") +
        QStringList{QStringLiteral("--vat"), QStringLiteral("7"), QStringLiteral("--first-row"), QStringLiteral("10"), byName, again});
    EXPECT_EQ(withoutRunTime(readFile(again)).toStdString(), withoutRunTime(readFile(request_)).toStdString());
}

// Refused with status 2 and a message, nothing written, the input as it was.
TEST_F(GaebInput, RefusedInputs)
{
    const QString gaeb2000 = path(QStringLiteral("alt.p83"));
    ASSERT_TRUE(writeFile(gaeb2000, "#begin[GAEB]\r\n#begin[GAEBInfo]\r\n"));
    const QString broken = path(QStringLiteral("kaputt.x83"));
    ASSERT_TRUE(writeFile(broken, readFile(request_).left(400)));
    const QString sample = QStringLiteral(VARNELO_SOURCE_DIR "/examples/ausschreibung.xlsx");
    const QByteArray requestBytes = readFile(request_);
    struct Case {
        QStringList arguments;
        QString output;
        QString message;
    };
    const QString xlsx = path(QStringLiteral("aus.xlsx"));
    const QString x83 = path(QStringLiteral("aus.x83"));
    const Case cases[] = {
        {{sample, xlsx}, xlsx, QStringLiteral("Eine Arbeitsmappe entsteht nur aus einer GAEB-Datei")},
        {{gaeb2000, x83}, x83, QStringLiteral("GAEB 2000 wird nicht gelesen")},
        {{broken, x83}, x83, QStringLiteral("Die GAEB-Datei kann nicht gelesen werden.")},
        {{request_, request_}, request_, QStringLiteral("ist die GAEB-Datei selbst")},
        {{QStringLiteral("--format"), QStringLiteral("xlsx"), request_, x83},
         x83,
         QStringLiteral("--format xlsx schreibt eine Arbeitsmappe")},
        {{QStringLiteral("--format"), QStringLiteral("x83"), request_, xlsx}, xlsx, QStringLiteral("endet aber auf .xlsx")},
        {{path(QStringLiteral("fehlt.x83")), xlsx}, xlsx, QStringLiteral("gibt es nicht")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ConvertResult result = convert(c.arguments);
        ASSERT_TRUE(result.finished) << describe(result);
        EXPECT_EQ(result.exitCode, 2) << describe(result);
        EXPECT_TRUE(result.standardError.contains(c.message)) << describe(result);
        if (c.output != request_)
            EXPECT_FALSE(QFile::exists(c.output));
        EXPECT_EQ(readFile(request_), requestBytes);
    }
}

} // namespace
} // namespace clitest
