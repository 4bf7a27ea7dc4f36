// What a run tells about the rows it could not take as they stand, each
// finding with its sheet row (the sheet given as CSV lines, row 1 first).

#include "RunFixture.h"

using namespace conversion;
using namespace conversion::testing;

namespace {

class RunFindingsTest : public RunFixture {
protected:
    // The run's findings as "{sheet row}: {text}".
    QStringList findingsOf(const QStringList& sheet, int firstRow, d83::Layout layout = d83::Layout::Classic)
    {
        openSheet(sheet);
        tender.openOutput(outputPath, layout);
        EXPECT_EQ(run(firstRow), ConversionRun::Outcome::Finished) << frontEnd.fatal.join(u'|').toStdString();
        QStringList shown;
        for (const tender::Finding& finding : frontEnd.shownFindings)
            shown << QStringLiteral("%1: %2").arg(finding.sheetRow).arg(finding.text);
        return shown;
    }
};

const QString kSummary = QStringLiteral("0: Die Datei folgt dem klassischen Aufbau (ohne Satz 08 und 25, das Datum in den Spalten 51-58); "
                                        "ein strenger GAEB-Leser verlangt das Format „GAEB 90 vollständig“.");
// The last finding of a run whose written file fails the check (one error).
const QString kFailedCheck = QStringLiteral("0: Die geschriebene Datei besteht die Prüfung nicht (1 Fehler). Sie bleibt erhalten, die "
                                            "Umsetzung ist aber nicht gelungen.");

TEST_F(RunFindingsTest, RowsThatBecomeNothingAndOrdinalNumbersOutOfOrder)
{
    const QStringList found =
        findingsOf({QStringLiteral("Position-Nr."), QStringLiteral("1;LV-Gruppe A"), QStringLiteral("1.20;Pos;1;m"),
                    QStringLiteral("1.30;ohne Einheit;2"), QStringLiteral("1.10;Pos;1;m"), QStringLiteral("1.20;Pos;1;m")},
                   3);
    EXPECT_EQ(found,
              (QStringList{QStringLiteral("4: Die Zeile hat eine Ordnungszahl, ist aber weder Gruppe noch Position (Menge oder Einheit "
                                          "fehlt); sie steht nicht in der Datei."),
                           QStringLiteral("5: Die Ordnungszahl „1.10“ ist kleiner als die vorige („1.20“)."),
                           QStringLiteral("6: Die Ordnungszahl „1.20“ steht schon in Zeile 3."),
                           QStringLiteral("6: Positions-OZ \"120\" steht schon in Zeile 7"), kSummary, kFailedCheck}))
        << found.join(u'\n').toStdString();
}

TEST_F(RunFindingsTest, AGroupTitleLongerThanTheClassicFieldIsCut)
{
    const QString title = QStringLiteral("LV-Gruppe ") + QStringLiteral("Mauerwerk ").repeated(6);
    const QStringList found = findingsOf({QStringLiteral("Position-Nr."), QStringLiteral("1;") + title, QStringLiteral("1.10;Pos;1;m")}, 3);
    // The check adds that readers take the title from columns 3-42 only.
    EXPECT_EQ(
        found,
        (QStringList{QStringLiteral("2: Der Gruppentitel ist länger als 60 Zeichen; geschrieben sind die ersten 60."),
                     QStringLiteral("2: Titel reicht über Spalte 42 hinaus; Leser nehmen nur Spalten 3-42, \"Mauerwerk\" geht verloren"),
                     kSummary, kFailedCheck}))
        << found.join(u'\n').toStdString();
}

// A title that needs more than nine records 12 keeps nine; a note block
// without text writes no record 20; nothing else is found in the file.
TEST_F(RunFindingsTest, CompleteLayoutKeepsNineTitleRecordsAndWritesNoEmptyNote)
{
    const QString title = QStringLiteral("LV-Gruppe ") + QStringLiteral("Abdichtungsarbeiten ").repeated(20);
    const QStringList found = findingsOf({QStringLiteral("Position-Nr."), QStringLiteral("1;") + title, QStringLiteral("1.10;Pos;1;m"),
                                          QStringLiteral("H; "), QStringLiteral("1.20;Pos;1;m")},
                                         3, d83::Layout::Complete);
    EXPECT_EQ(found,
              QStringList{QStringLiteral("2: Der Gruppentitel braucht mehr als 9 Sätze 12 zu 40 Zeichen; der Rest fehlt in der Datei.")});
    const QList<QByteArray> written = lines();
    EXPECT_EQ(std::count_if(written.begin(), written.end(), [](const QByteArray& l) { return l.startsWith("12"); }), 9);
    EXPECT_EQ(std::count_if(written.begin(), written.end(), [](const QByteArray& l) { return l.startsWith("20"); }), 0);
}

// More than 999 lines of long text keep 999; the finding names the
// position's row, as the tender model keeps the rows of positions.
TEST_F(RunFindingsTest, CompleteLayoutKeeps999TextRecords)
{
    QStringList sheet{QStringLiteral("Position-Nr."), QStringLiteral("1;LV-Gruppe A"), QStringLiteral("1.10;Pos;1;m")};
    for (int i = 0; i < 1005; ++i)
        sheet << QStringLiteral(";Zeile %1").arg(i);
    const QStringList found = findingsOf(sheet, 3, d83::Layout::Complete);
    EXPECT_EQ(found, QStringList{QStringLiteral("3: Der Langtext hat mehr als 999 Zeilen; die weiteren fehlen in der Datei.")})
        << found.join(u'\n').toStdString();
    const QList<QByteArray> written = lines();
    EXPECT_EQ(std::count_if(written.begin(), written.end(), [](const QByteArray& l) { return l.startsWith("26"); }), 999);
}

} // namespace
