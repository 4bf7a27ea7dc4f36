#include "app/WorkbookTypes.h"

#include "excel/OfficeConversion.h"

#include <QFileInfo>

namespace wizard {
namespace {

QString patterns(const QStringList& suffixes)
{
    QStringList list;
    for (const QString& suffix : suffixes)
        list << QStringLiteral("*.") + suffix;
    return list.join(QLatin1Char(' '));
}

} // namespace

QString workbookOpenFilter()
{
    // The first type, preselected, shows everything step 2 opens: the
    // workbooks and the GAEB files together; the others narrow the list by kind.
    const QStringList entries = {
        QStringLiteral("Arbeitsmappen und GAEB-Dateien (%1 *.d8? *.x8?)").arg(patterns(workbookSuffixes())),
        QStringLiteral("Excel-Dateien (*.xl*)"),
        QStringLiteral("Excel-Arbeitsmappen (*.xlsx *.xlsm *.xls)"),
        QStringLiteral("OpenDocument-Tabellen (*.ods)"),
        QStringLiteral("CSV-Dateien (*.csv)"),
        QStringLiteral("Alle Tabellen (%1)").arg(patterns(workbookSuffixes())),
        // GAEB request files of any program become a workbook when opened.
        QStringLiteral("GAEB-Dateien (*.d8? *.x8?)"),
    };
    return entries.join(QStringLiteral(";;"));
}

QStringList workbookSuffixes()
{
    // Read by the program itself; then what LibreOffice converts.
    QStringList suffixes = {QStringLiteral("xlsx"), QStringLiteral("xlsm"), QStringLiteral("xls"), QStringLiteral("ods"),
                            QStringLiteral("csv")};
    suffixes += excel::officeSuffixes();
    suffixes.removeDuplicates();
    return suffixes;
}

bool hasWorkbookSuffix(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // GAEB 90 and GAEB DA XML files of phases 81 to 86 (.d83, .x84, ...).
    const bool gaeb =
        suffix.size() == 3 && (suffix[0] == u'd' || suffix[0] == u'x') && suffix[1] == u'8' && suffix[2] >= u'1' && suffix[2] <= u'6';
    return gaeb || workbookSuffixes().contains(suffix);
}

} // namespace wizard
