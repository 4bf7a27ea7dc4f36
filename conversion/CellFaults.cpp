#include "conversion/CellFaults.h"

#include "conversion/TenderChecks.h"

namespace conversion {
namespace {

constexpr int kLastReadColumn = 5; // A to E

} // namespace

QString germanErrorValue(const QString& code)
{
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
    for (int row = std::max(firstRow, 1); row <= lastRow; ++row) {
        for (int column = 1; column <= kLastReadColumn; ++column) {
            const excel::CellFault fault = sheet.CellFaultAt(row, column);
            if (fault == excel::CellFault::None)
                continue;
            const QString cell = Number2ABC(column) + QString::number(row);
            if (fault == excel::CellFault::FormulaWithoutResult)
                return QStringLiteral("Die Zelle %1 enthält eine Formel ohne gespeichertes Ergebnis. "
                                      "Bitte die Arbeitsmappe in der Tabellenkalkulation öffnen und speichern.")
                    .arg(cell);
            return QStringLiteral("Die Zelle %1 enthält den Fehlerwert %2.").arg(cell, germanErrorValue(sheet.CellText(row, column)));
        }
    }
    return QString();
}

} // namespace conversion
