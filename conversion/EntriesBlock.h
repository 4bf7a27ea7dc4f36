#pragma once
// The labelled entries block a workbook may carry above its heading line
// "Position-Nr." (the workbook an import of a GAEB file writes has one):
// a label in column A ("Leistungsverzeichnis", "Projekt", "Auftraggeber",
// "Währung", "Mehrwertsteuer (%)") and its value in column B. With it, and
// the row of the first position below the heading line, such a workbook
// converts back without the entries being typed again.

#include <QString>

#include <optional>

namespace excel {
class Worksheet;
}

namespace conversion {

struct EntriesBlock {
    // Whether the sheet has a heading line with a labelled entry above it.
    bool found = false;
    // The values as the block gives them; nothing where a label is missing
    // (an empty value counts as missing).
    std::optional<QString> lvInfo;
    std::optional<QString> project;
    std::optional<QString> client;
    std::optional<QString> currency;
    // The VAT rate's cell as it stands (a whole number from 0 to 30 is
    // the only one a run takes).
    std::optional<QString> vat;
    // Sheet row of the first position below the heading line; 0: none.
    int firstPositionRow = 0;
};

// Reads the block from the sheet (rows from 1). Throws what the sheet
// throws when a cell cannot be read.
EntriesBlock readEntriesBlock(const excel::Worksheet& sheet);

} // namespace conversion
