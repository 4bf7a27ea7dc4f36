#pragma once
// A workbook the bidder has filled in, as far as the offer needs it: the
// bidder block, the discount, and every row of the sheet "LV" that names an
// item (an ordinal number in column A) with its quantity, unit price and
// total cells as they stand, and the request's identity from the hidden
// sheet "Anfrage". A workbook in its own layout (any other workbook) gives
// the rows its headings name instead: ordinal number, text, quantity, unit
// price and total wherever they stand, and no bidder block.

#include "offer/OwnLayout.h"
#include "tender/Decimal.h"
#include "tender/Finding.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace offer {

// One cell as the sheet holds it.
struct FilledCell {
    enum class Kind { Empty, Number, Text, Unknown };
    Kind kind = Kind::Empty;
    // Number: the value in its shortest exact form ("12.5"); Text: the text.
    QString text;
    // Number cells shown as dates: the date.
    QDate date;

    bool isEmpty() const { return kind == Kind::Empty || (kind == Kind::Text && text.trimmed().isEmpty()); }
};

struct FilledRow {
    int sheetRow = 0;
    QString ordinal;      // column A
    QString text;         // column B
    FilledCell quantity;  // C
    FilledCell unitPrice; // F
    FilledCell total;     // G, the formula's cached value
};

// Where the values stand: the prepared workbook's columns, or those a
// workbook in its own layout names; empty where it has none.
struct FilledColumns {
    QString text = QStringLiteral("B");
    QString quantity = QStringLiteral("C");
    QString unitPrice = QStringLiteral("F");
    QString total = QStringLiteral("G");
};

struct FilledWorkbook {
    QString path;
    QString bidder;
    QString street;
    QString postcode;
    QString town;
    FilledCell bidDate;
    FilledCell discountPercent;
    // From the hidden sheet; empty where it is missing.
    QString requestFileName;
    QString requestSha256;
    std::vector<FilledRow> rows;
    // Read in its own layout: its rows matched by ordinal number alone, in
    // any order; no bidder block.
    bool ownLayout = false;
    FilledColumns columns;
    // The sheet and mapping used, the sum rows passed over and the rows
    // that became nothing (own layout only).
    tender::Findings readFindings;
};

// Reads the workbook. Throws platform::Error with a German text naming the
// file when it cannot be read, or when it is no prepared workbook (sheets
// "LV" and "Anfrage") and no sheet of it names an ordinal-number and a
// unit-price column. Given columns (`layout`) always read it in its own
// layout.
FilledWorkbook readFilledWorkbook(const QString& path, const SheetLayout& layout = {});

// A number cell or a number typed as text ("12,50", "12.5"): the exact
// value; nullopt for anything else.
std::optional<tender::Decimal> cellNumber(const FilledCell& cell);

} // namespace offer
