#pragma once
// The workbook a bidder fills in: one sheet "LV" in the import layout with
// a bidder block above it, unit prices to enter in column F, each total in
// column G as a formula with its value, a sum row per level and the sums
// of the bill at the end (net, discount, net after discount, VAT, gross),
// all as formulas so that any spreadsheet program shows them live. The
// sheet is protected without a password; only the cells to fill are
// unlocked. A hidden sheet "Anfrage" keeps the request's identity (file
// name, SHA-256, phase, format) and every item's ordinal number and ID, so
// that a filled workbook can be matched to its request.

#include "offer/RequestFile.h"
#include "tender/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace offer {

// Rows of the "LV" sheet (from 1).
inline constexpr int kBidderRow = 1;
inline constexpr int kStreetRow = 2;
inline constexpr int kPostcodeRow = 3;
inline constexpr int kTownRow = 4;
inline constexpr int kBidDateRow = 5;
inline constexpr int kDiscountRow = 6;
inline constexpr int kLvInfoRow = 8;
inline constexpr int kProjectRow = 9;
inline constexpr int kClientRow = 10;
inline constexpr int kCurrencyRow = 11;
inline constexpr int kVatRow = 12;
inline constexpr int kHeadlineRow = 14;
inline constexpr int kFirstBodyRow = kHeadlineRow + 1;

inline constexpr char kSheetName[] = "LV";
inline constexpr char kRequestSheetName[] = "Anfrage";
inline constexpr char kNotOffered[] = "nicht angeboten";
inline constexpr char kNotInSum[] = "nicht in der Summe";

// Values to put in the cells to fill: what a bidder enters, for prices
// written back into a workbook and for tests. Items by their index in the
// request's item list.
struct WorkbookValues {
    QString bidder;
    QString street;
    QString postcode;
    QString town;
    QDate bidDate;
    std::optional<tender::Decimal> discountPercent;
    struct ItemValue {
        std::optional<tender::Decimal> unitPrice;
        bool notOffered = false;
        // Items whose quantity the bidder states.
        std::optional<tender::Decimal> quantity;
    };
    std::vector<ItemValue> items;
};

// Where things stand in the sheet, as written.
struct WorkbookPlan {
    // Per item of the request, its sheet row.
    std::vector<int> itemRows;
    int netRow = 0;
    int discountRow = 0;
    int afterDiscountRow = 0;
    int vatRow = 0;
    int grossRow = 0;
};

// The default name: the request's name with "-Angebot.xlsx", beside it.
QString defaultWorkbookPath(const QString& requestPath);

// Writes the workbook to `target` through a private file beside it, so
// that `target` holds a complete workbook or stays as it was. Throws
// platform::Error (a German text naming the file) when it cannot be
// written, tender::MoneyOverflow when a prefilled total leaves the range.
WorkbookPlan writeOfferWorkbook(const RequestFile& request, const QString& target, const WorkbookValues* values = nullptr);

} // namespace offer
