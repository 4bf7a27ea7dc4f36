// A workbook saved as .ods by LibreOffice reads cell for cell as the .xlsx
// it was saved from. Skipped where LibreOffice is not installed; its output
// is made at test time and never kept.

#include "EngineFixture.h"

#include "excel/EngineWorksheet.h"

#include "support/TestWorkbook.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace excel::test {
namespace {

using OdsFromLibreOffice = EngineFixture;

// LibreOffice's copy of `source` as .ods in the same folder, made with a
// throw-away profile; empty with `error` set when it failed.
QString saveAsOds(const QString& office, const QString& source, QString* error)
{
    QTemporaryDir profile;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString folder = QFileInfo(source).absolutePath();
    process.start(office, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                           QStringLiteral("ods"), QStringLiteral("--outdir"), folder, source});
    const bool finished = process.waitForFinished(180000);
    const QString saved = QDir(folder).filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".ods"));
    if (!finished || process.exitCode() != 0 || !QFileInfo(saved).isFile()) {
        *error = QString::fromLocal8Bit(process.readAll()) + process.errorString();
        return {};
    }
    return saved;
}

void expectSameCells(const std::shared_ptr<Worksheet>& ods, const std::shared_ptr<Worksheet>& xlsx)
{
    EXPECT_EQ(ods->Name(), xlsx->Name());
    ASSERT_EQ(ods->UsedRangeRowCount(), xlsx->UsedRangeRowCount()) << xlsx->Name().toStdString();
    ASSERT_EQ(ods->UsedRangeLastColumn(), xlsx->UsedRangeLastColumn()) << xlsx->Name().toStdString();
    for (int row = 1; row <= xlsx->UsedRangeRowCount(); ++row)
        for (int column = 1; column <= xlsx->UsedRangeLastColumn(); ++column)
            EXPECT_EQ(ods->CellText(row, column), xlsx->CellText(row, column)) << "row " << row << " column " << column;
}

TEST_F(OdsFromLibreOffice, ReadsAsTheWorkbookItWasSavedFrom)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    using namespace testsupport;
    TestWorkbook book;
    const Format money = book.addFormat(numberFormat(QStringLiteral("#,##0.00 \"EUR\"")));
    const Format day = book.addFormat(numberFormat(QStringLiteral("dd/mm/yyyy")));
    const Format builtinDay = book.addFormat(builtinNumberFormat(14));
    const Format clock = book.addFormat(numberFormat(QStringLiteral("hh:mm")));
    const Format percent = book.addFormat(builtinNumberFormat(10));
    const Format grouped = book.addFormat(numberFormat(QStringLiteral("#,##0.000")));
    book.addSheet(QStringLiteral("Deckblatt")).row(1, {"Projekt"}).row(3, {{}, num(7)});
    book.addSheet(QStringLiteral("LV Rohbau"))
        .row(1, {"Ausschreibung Rohbau", {}, {}, "Stand"})
        .row(3, {"Position-Nr.", "Text", "Menge", "Einheit"})
        .row(4, {"01.", "Erdarbeiten  mit  Abständen"})
        .row(5, {"01.0010", "Baugrube ausheben\nzweite Zeile", num(1234.5).withFormat(grouped), "m³"})
        .row(6, {{}, "Größe «Maß» äöüß", num(12.5).withFormat(money), num(0.155).withFormat(percent)})
        // Booleans and days before 1900-03-01 are left out: LibreOffice turns
        // the former into formulas and shifts the latter by a day on import.
        .row(7, {date(QDate(2023, 3, 15), day), date(QDate(2024, 2, 29), builtinDay), num(0.5208333333333334).withFormat(clock)})
        .row(8, {formula(QStringLiteral("=1+2"), 3.0), formula(QStringLiteral("=\"A\"&\"B\""), QStringLiteral("AB"))})
        .row(9, {num(-0.000125), num(1e20), num(45000), num(1.0 / 3)})
        .row(12, {{}, {}, {}, {}, {}, "F12"});
    book.addSheet(QStringLiteral("Leer"));
    book.setActive(1);
    const QString xlsxFile = path(QStringLiteral("rohbau.xlsx"));
    ASSERT_EQ(book.save(xlsxFile), QString());

    QString error;
    const QString odsFile = saveAsOds(office, xlsxFile, &error);
    ASSERT_FALSE(odsFile.isEmpty()) << error.toStdString();

    const auto xlsx = app->WorkbooksOpen(xlsxFile);
    const auto ods = app->WorkbooksOpen(odsFile);
    // A copy saved without a window keeps no view, hence no active table:
    // the tables are compared by name.
    for (const QString& name : {QStringLiteral("Deckblatt"), QStringLiteral("LV Rohbau"), QStringLiteral("Leer")}) {
        SCOPED_TRACE(name.toStdString());
        expectSameCells(ods->Sheets(name), xlsx->Sheets(name));
    }
}

} // namespace
} // namespace excel::test
