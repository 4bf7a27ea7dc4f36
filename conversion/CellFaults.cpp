/*
 * Finds the first cell in columns A to E that holds an error value or a formula without a stored
 * result, and words the German message that names it. germanErrorValue maps the stored error code
 * to the German display name, used for that message's error value.
 */
#include "conversion/CellFaults.h"

#include "conversion/TenderChecks.h"

#include <algorithm>

namespace conversion {
namespace {

constexpr int kLastReadColumn = 5; // A to E

} // namespace

QString germanErrorValue(const QString& code)
{
    // Codes are matched regardless of case; a code not in the table is returned as it stands.
    static const struct {
        const char* stored;
        const char* shown;
    } names[] = {
        {"#REF!", "#BEZUG!"}, {"#N/A", "#NV"},        {"#VALUE!", "#WERT!"}, {"#NUM!", "#ZAHL!"},
        {"#NAME?", "#NAME?"}, {"#DIV/0!", "#DIV/0!"}, {"#NULL!", "#NULL!"},  {"#GETTING_DATA", "#DATEN_ABRUFEN"},
    };
    for (const auto& name : names) {
        if (code.compare(QLatin1String(name.stored), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(name.shown);
    }
    return code;
}

QString findCellFault(const excel::Worksheet& sheet, int firstRow, int lastRow)
{
    // Only the cells the sheet holds are looked at: a used range that
    // reaches row 1048576 has no more rows to visit than cells.
    int faultRow = 0;
    int faultColumn = 0;
    excel::CellFault fault = excel::CellFault::None;
    // The visitor returns false at the first faulty cell, which stops the visit with that cell's
    // fault, row and column kept; rows below 1 are clamped to 1.
    sheet.VisitUsedCells(std::max(firstRow, 1), lastRow, kLastReadColumn, [&](int row, int column) {
        fault = sheet.CellFaultAt(row, column);
        if (fault == excel::CellFault::None)
            return true;
        faultRow = row;
        faultColumn = column;
        return false;
    });
    // No visited cell, or none faulty, leaves the initial None.
    if (fault == excel::CellFault::None)
        return QString();
    const QString cell = Number2ABC(faultColumn) + QString::number(faultRow);
    if (fault == excel::CellFault::FormulaWithoutResult)
        return QStringLiteral("Die Zelle %1 enthält eine Formel ohne gespeichertes Ergebnis. "
                              "Bitte die Arbeitsmappe in der Tabellenkalkulation öffnen und speichern.")
            .arg(cell);
    // The error code is read back from the faulty cell's text before being translated.
    return QStringLiteral("Die Zelle %1 enthält den Fehlerwert %2.").arg(cell, germanErrorValue(sheet.CellText(faultRow, faultColumn)));
}

} // namespace conversion
