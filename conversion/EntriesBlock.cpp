/*
 * Finds the heading line "Position-Nr." in column A and reads the labelled values from the rows
 * above it. It then looks below for the first row classified as a position. Every cell is read
 * through `cellOf`, which normalises the text first.
 */
#include "conversion/EntriesBlock.h"

#include "conversion/RowKind.h"
#include "d83/Fields.h"
#include "excel/SpreadsheetHost.h"
#include "platform/TextChars.h"

#include <algorithm>

namespace conversion {
namespace {

// The heading line stands near the top; a sheet without one in its first
// rows has no entries block.
constexpr int kLastHeadingLineRow = 100;

QString cellOf(const excel::Worksheet& sheet, int row, int column)
{
    return d83::trimControls(platform::blankControls(platform::composed(sheet.CellText(row, column))));
}

} // namespace

EntriesBlock readEntriesBlock(const excel::Worksheet& sheet)
{
    EntriesBlock block;
    // If the used range starts at row 3 and has 10 rows, the last row is 12.
    const int lastRow = sheet.UsedRangeRow() + sheet.UsedRangeRowCount() - 1;
    int headingLine = 0;
    // A heading line in row 120 is not found, so the block comes back empty.
    for (int row = 1; row <= std::min(lastRow, kLastHeadingLineRow); ++row) {
        if (cellOf(sheet, row, 1) == QLatin1String("Position-Nr.")) {
            headingLine = row;
            break;
        }
    }
    if (headingLine == 0)
        return block;
    // Each label points to the member its value fills through `block.*entry.value`.
    const struct {
        const char* label;
        std::optional<QString> EntriesBlock::*value;
    } labels[] = {
        {"Leistungsverzeichnis", &EntriesBlock::lvInfo}, {"Projekt", &EntriesBlock::project},
        {"Auftraggeber", &EntriesBlock::client},         {"Währung", &EntriesBlock::currency},
        {"Mehrwertsteuer (%)", &EntriesBlock::vat},
    };
    for (int row = 1; row < headingLine; ++row) {
        const QString label = cellOf(sheet, row, 1);
        for (const auto& entry : labels) {
            if (label != QString::fromUtf8(entry.label))
                continue;
            // A label counts as found even when its value is empty.
            block.found = true;
            const QString value = cellOf(sheet, row, 2);
            // When a label appears twice, the first non-empty value wins.
            if (!value.isEmpty() && !(block.*entry.value))
                block.*entry.value = value;
        }
    }
    // Without any label, `firstPositionRow` stays 0.
    if (!block.found)
        return block;
    for (int row = headingLine + 1; row <= lastRow; ++row) {
        const SheetRow r{cellOf(sheet, row, 1), cellOf(sheet, row, 2), cellOf(sheet, row, 3), cellOf(sheet, row, 4), QString()};
        // Rows with an empty column A are skipped before they are classified.
        if (!r.a.isEmpty() && classifyRow(r, WordRule::Word).kind == RowKind::Position) {
            block.firstPositionRow = row;
            break;
        }
    }
    return block;
}

} // namespace conversion
