#pragma once
// A workbook the bidder has filled in, as far as the offer needs it: the
// bidder block, the discount, and every row of the sheet "LV" that names an
// item (an ordinal number in column A) with its quantity, unit price and
// total cells as they stand, and the request's identity from the hidden
// sheet "Anfrage".

#include "tender/Decimal.h"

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
};

// Reads the workbook. Throws platform::Error with a German text naming the
// file when it cannot be read or has no sheet "LV".
FilledWorkbook readFilledWorkbook(const QString& path);

// A number cell or a number typed as text ("12,50", "12.5"): the exact
// value; nullopt for anything else.
std::optional<tender::Decimal> cellNumber(const FilledCell& cell);

} // namespace offer
