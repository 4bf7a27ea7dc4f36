#pragma once
// A tender as one value: what a sheet holds and what a GAEB file of any
// phase carries, free of any file format. Readers fill it, writers render
// it; texts are Unicode in full, numbers exact decimals.
//
// The bill of quantities is a tree: the root level holds levels (groups of
// the breakdown), items and remarks in the order they stand. A level keeps
// its children in three lists and their order in a fourth, so the model
// copies as a plain value and a large bill costs little.

#include "tender/Decimal.h"
#include "tender/ItemKind.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

namespace tender {

// Where a part of the tender came from, for findings: the sheet row (from
// 1) or the line of the file read (from 1); 0 where there is none.
struct Origin {
    int sheetRow = 0;
    int fileLine = 0;
};

// The file or sheet a tender was read from.
enum class SourceFormat {
    Sheet,
    Gaeb90,
    GaebXml31,
    GaebXml32,
    GaebXml33,
};

struct Party {
    QString name;
    // Further address lines (street, postcode and town, ...) as given.
    QStringList address;
};

struct Header {
    // Exchange phase: 81 (LV) to 86 (Auftragserteilung); 83 a request, 84 an offer.
    int phase = 83;
    SourceFormat source = SourceFormat::Sheet;
    // The program that wrote the file, where it says.
    QString program;

    // LV-Bezeichnung (record 01, BoQInfo/LblBoQ).
    QString lvInfo;
    // Short name of the bill (BoQInfo/Name), where the file has one.
    QString lvName;
    // Date of the bill of quantities.
    QDate lvDate;
    // Projekt (record 02, PrjInfo).
    QString project;
    // Auftraggeber (record 03, OWN).
    Party client;
    // Bieter (record 04, CTR): offers and later phases.
    Party bidder;
    // The client's reference of the award (Vergabenummer: record 00
    // columns 14-28, OWN/AwardNo); empty where the file gives none.
    QString awardNumber;
    // ISO code ("EUR") and name ("Euro").
    QString currencyCode;
    QString currencyName;
    std::optional<Decimal> vatPercent;
    // When the file was written (GAEBInfo Date/Time, record 00/01).
    QDate fileDate;
    QTime fileTime;
    // Offers: the date the bidder gives for the offer (AwardInfo/BidDate);
    // invalid where the file gives none.
    QDate bidDate;
};

// One level of the ordinal-number breakdown (OZ-Maske, BoQBkdn).
struct BreakdownLevel {
    enum class Type { Lot, Level, Item, Index };
    Type type = Type::Level;
    // Places of this part of the ordinal number.
    int length = 1;
    // Digits only (Num Yes) or letters allowed.
    bool numeric = true;
    // The level's name where the file gives one ("Bereich", "Titel").
    QString label;
};

struct Breakdown {
    std::vector<BreakdownLevel> levels;

    // Levels of groups (lots and levels) before the item part.
    int groupLevels() const;
    bool hasIndex() const;
};

struct Remark {
    // A heading line, where the format gives the note one.
    QString outline;
    QStringList paragraphs;
    Origin origin;
};

struct Item {
    // The whole ordinal number as written ("01.02.0010", "1.1.10 ").
    QString ordinal;
    // Its parts by the breakdown (groups, item, index); empty where
    // the reader could not split it.
    QStringList ordinalParts;

    Provision provision = Provision::None;
    Choice choice = Choice::None;
    // Base and alternative positions: the group (1 to 999) and, for an
    // alternative, its serial number within the group (1 to 9); 0: none.
    int alternativeGroup = 0;
    int alternativeSerial = 0;
    bool lumpSum = false;

    std::optional<Decimal> quantity;
    QString unit;
    QString shortText;
    // Long text, one entry per paragraph.
    QStringList longText;

    // Offers: the bidder does not offer this item (NotOffered), typically
    // an alternative; it then carries no price.
    bool notOffered = false;

    // Offers and later phases; absent where the file gives none.
    std::optional<Decimal> unitPrice;
    std::optional<Decimal> total;

    Origin origin;

    // The kind as one value (a lump sum wins over the other marks, an
    // alternative or base position over a contingency).
    ItemKind kind() const;
};

struct Level {
    // This level's part of the ordinal number ("01"); empty for the root.
    QString ordinalPart;
    QString title;
    // Stated total of the level (offers); absent where none is given.
    std::optional<Decimal> total;
    Origin origin;

    enum class EntryType { Level, Item, Remark };
    struct Entry {
        EntryType type;
        int index; // into levels, items or remarks
    };

    std::vector<Level> levels;
    std::vector<Item> items;
    std::vector<Remark> remarks;
    // The children in the order they stand.
    std::vector<Entry> order;

    // Append a child and return it; a reference stays valid only until the
    // next child of the same type is added here.
    Level& addLevel(Level level);
    Item& addItem(Item item);
    Remark& addRemark(Remark remark);

    bool empty() const { return order.empty(); }
    // Items in this level and every level below.
    int itemCount() const;
};

// Offers: what the bidder states about the whole bill.
struct OfferTotals {
    std::optional<Decimal> net;
    // A discount given as a rate (percent) or as an amount; at most one.
    std::optional<Decimal> discountPercent;
    std::optional<Decimal> discountAmount;
    std::optional<Decimal> netAfterDiscount;
    std::optional<Decimal> vatAmount;
    std::optional<Decimal> gross;
};

struct Tender {
    Header header;
    Breakdown breakdown;
    Level boq;
    OfferTotals offer;
};

// Calls `visit(const Item&, const std::vector<const Level*>& path)` for
// every item in order; the path runs from the root's first child level down
// to the item's own level.
template <typename Visit> void forEachItem(const Level& level, Visit&& visit, std::vector<const Level*>& path)
{
    for (const Level::Entry& entry : level.order) {
        if (entry.type == Level::EntryType::Item) {
            visit(level.items[size_t(entry.index)], path);
        } else if (entry.type == Level::EntryType::Level) {
            path.push_back(&level.levels[size_t(entry.index)]);
            forEachItem(level.levels[size_t(entry.index)], visit, path);
            path.pop_back();
        }
    }
}

template <typename Visit> void forEachItem(const Level& root, Visit&& visit)
{
    std::vector<const Level*> path;
    forEachItem(root, visit, path);
}

} // namespace tender
