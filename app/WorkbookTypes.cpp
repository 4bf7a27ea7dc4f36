#include "app/WorkbookTypes.h"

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

QStringList ownSuffixes()
{
    return {QStringLiteral("xlsx"), QStringLiteral("xlsm"), QStringLiteral("xls"), QStringLiteral("ods"), QStringLiteral("csv")};
}

// Opened through LibreOffice's conversion when it is installed.
QStringList convertedSuffixes()
{
    return {QStringLiteral("xlsb"),    QStringLiteral("xlt"), QStringLiteral("xlw"), QStringLiteral("et"),  QStringLiteral("ett"),
            QStringLiteral("numbers"), QStringLiteral("sxc"), QStringLiteral("stc"), QStringLiteral("wk1"), QStringLiteral("wks"),
            QStringLiteral("wk3"),     QStringLiteral("wk4"), QStringLiteral("123"), QStringLiteral("wb2"), QStringLiteral("wq1"),
            QStringLiteral("wq2"),     QStringLiteral("qpw"), QStringLiteral("dbf"), QStringLiteral("slk"), QStringLiteral("dif"),
            QStringLiteral("uos")};
}

} // namespace

QString workbookOpenFilter()
{
    const QStringList entries = {
        QStringLiteral("Excel-Arbeitsmappen (*.xlsx *.xlsm *.xls)"),
        QStringLiteral("OpenDocument-Tabellen (*.ods)"),
        QStringLiteral("CSV-Dateien (*.csv)"),
        QStringLiteral("Alle Tabellen (%1)").arg(patterns(workbookSuffixes())),
    };
    return entries.join(QStringLiteral(";;"));
}

QStringList workbookSuffixes()
{
    return ownSuffixes() + convertedSuffixes();
}

bool hasWorkbookSuffix(const QString& path)
{
    return workbookSuffixes().contains(QFileInfo(path).suffix().toLower());
}

} // namespace wizard
