#pragma once
// A tender laid out as the rows of the sheet the conversion run reads:
// a labelled block with the entries, the column heading line
// "Position-Nr.", then the bill of quantities row by row: "H" rows for the
// remarks, a heading row for every level ("01.", "LV-Gruppe Erdarbeiten"),
// one row per item (ordinal number in A, short text with the kind code in
// B, quantity in C, unit in D, group number in E, prices in F and G when
// the tender has any) and its long-text paragraphs as text rows below.
// What the sheet cannot hold is named in one finding per kind.

#include "tender/Finding.h"
#include "tender/Tender.h"

#include <QString>

#include <optional>
#include <vector>

namespace workbook {

// The rows of the entry block and the heading line, fixed so that a sheet
// whose bill starts with an item has its first position in the row that
// step 3 offers first (8).
inline constexpr int kFirstEntryRow = 1;
inline constexpr int kHeadingLineRow = 7;
inline constexpr int kFirstBodyRow = kHeadingLineRow + 1;

// What one sheet holds: rows, and characters in a cell.
inline constexpr int kMostSheetRows = 1048576;
inline constexpr int kMostCellCharacters = 32767;

// Text of the column heading line; column A's is what the run looks for.
inline constexpr char kOrdinalHeading[] = "Position-Nr.";

struct SheetRow {
    enum class Type {
        Entry,    // a label in A and its value in B (or a number in C)
        Headline, // the column heading line
        Remark,   // "H" in A, a paragraph in B
        Heading,  // a level: its ordinal number in A, "LV-Gruppe" and its title in B
        Closing,  // a heading without "LV-Gruppe": closes the open group (GAEB 90)
        Item,     // a position
        Text,     // a paragraph of the long text above
    };
    Type type = Type::Text;
    int sheetRow = 0; // from 1
    QString a;
    QString b;
    std::optional<tender::Decimal> quantity; // column C
    QString d;
    QString e;
    std::optional<tender::Decimal> unitPrice; // column F
    std::optional<tender::Decimal> total;     // column G (an item's or a level's)
    // An entry that is a number (the VAT rate), in column B.
    std::optional<tender::Decimal> number;
    QString headline[7]; // Headline only: the texts of columns A to G
};

struct SheetLayout {
    std::vector<SheetRow> rows;
    // The sheet row of the first position (the run's oz_start_row); 0 when
    // the tender has no item.
    int firstPositionRow = 0;
    // Whether columns F and G carry prices.
    bool hasPrices = false;
    // What the sheet cannot hold, one finding per kind with its count.
    tender::Findings findings;
};

// The kind code the run reads from column B ("NEN", "ANN", ...); empty for
// a normal position, which needs none.
QString kindCode(tender::ItemKind kind);

// A paragraph longer than a cell holds stands on continuation rows, cut at
// word boundaries. A bill that needs more rows than a sheet holds throws
// platform::EConvertError naming `sourceName` (the GAEB file, where given)
// and the group, item or remark where the rows ran out.
SheetLayout layOut(const tender::Tender& tender, const QString& sourceName = QString());

} // namespace workbook
