#pragma once
// A GAEB DA XML request document (phase 83) as the run builds it: the
// header information and the bill of quantities as a tree, categories
// nested as the ordinal numbers nest, items and remarks in their places.

#include "x83/Breakdown.h"
#include "x83/ItemKind.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <deque>
#include <memory>
#include <vector>

namespace x83 {

struct Remark {
    QStringList paragraphs;
};

struct Item {
    QString rnoPart;
    QString rnoIndex;
    // Decimal with a point and three decimals ("12.500").
    QString quantity;
    QString unit;
    // Percent with two decimals ("19.00").
    QString vat;
    ItemKind kind;
    // Base and alternative positions: the group number; empty when unknown.
    QString alnGroup;
    int alnSerial = 0;
    QString outline;
    // The outline names only the number: written where there is no long text.
    bool outlineIsStandIn = false;
    QStringList detail;
};

struct Category;

// One entry of a body: a remark, a category or an item.
struct BodyEntry {
    enum class Type { Remark, Category, Item };
    Type type = Type::Remark;
    Remark remark;
    std::unique_ptr<Category> category;
    Item item;
};

class Body {
public:
    // Adds the entry at the end; the entry stays where it is as the body grows.
    BodyEntry& add(BodyEntry entry);
    const std::deque<BodyEntry>& entries() const { return entries_; }
    bool holdsItems() const { return items_ > 0; }
    bool holdsCategories() const { return categories_ > 0; }

private:
    std::deque<BodyEntry> entries_;
    // Counted as they are added: a body of a large bill holds many thousand items.
    int items_ = 0;
    int categories_ = 0;
};

struct Category {
    QString rnoPart;
    QString label;
    Body body;
};

struct Document {
    // GAEBInfo
    QDate date;
    QTime time;
    QString progSystem;
    QString progName;
    // PrjInfo and AwardInfo
    QString projectLabel;
    QString currencyCode;
    QString currencyName;
    // OWN: the client's name alone (there is no address)
    QString clientName;
    // BoQInfo
    QString boqName;
    QString boqLabel;
    Breakdown breakdown;
    Body body;
};

} // namespace x83
