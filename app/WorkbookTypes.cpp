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
    // The first type stays the one step 2 has always offered, and is
    // preselected; the others narrow the list by kind or widen it to every
    // format the program opens.
    const QStringList entries = {
        QStringLiteral("Excel-Dateien (*.xl*)"),
        QStringLiteral("Excel-Arbeitsmappen (*.xlsx *.xlsm *.xls)"),
        QStringLiteral("OpenDocument-Tabellen (*.ods)"),
        QStringLiteral("CSV-Dateien (*.csv)"),
        QStringLiteral("Alle Tabellen (%1)").arg(patterns(workbookSuffixes())),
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
    return workbookSuffixes().contains(QFileInfo(path).suffix().toLower());
}

} // namespace wizard
