/*
 * Queries and builders of the tender model: group levels and the index level of the breakdown, an
 * item's marks resolved into one kind, and appending children to a level while recording their
 * order.
 */
#include "tender/Tender.h"

namespace tender {

int Breakdown::groupLevels() const
{
    int count = 0;
    for (const BreakdownLevel& level : levels) {
        // Counts every Lot or Level entry wherever it stands in levels, not only a leading run.
        if (level.type == BreakdownLevel::Type::Lot || level.type == BreakdownLevel::Type::Level)
            ++count;
    }
    return count;
}

bool Breakdown::hasIndex() const
{
    for (const BreakdownLevel& level : levels) {
        if (level.type == BreakdownLevel::Type::Index)
            return true;
    }
    return false;
}

ItemKind Item::kind() const
{
    if (lumpSum)
        return ItemKind::LumpSum;
    if (choice == Choice::Alternative)
        return ItemKind::Alternative;
    if (choice == Choice::Base)
        return ItemKind::Base;
    if (provision == Provision::WithTotal)
        return ItemKind::ContingencyWithTotal;
    if (provision == Provision::WithoutTotal)
        return ItemKind::ContingencyWithoutTotal;
    return ItemKind::Normal;
}

Level& Level::addLevel(Level level)
{
    // The index is read before push_back, so it names the new child's slot.
    order.push_back({EntryType::Level, int(levels.size())});
    levels.push_back(std::move(level));
    return levels.back();
}

Item& Level::addItem(Item item)
{
    order.push_back({EntryType::Item, int(items.size())});
    items.push_back(std::move(item));
    return items.back();
}

Remark& Level::addRemark(Remark remark)
{
    order.push_back({EntryType::Remark, int(remarks.size())});
    remarks.push_back(std::move(remark));
    return remarks.back();
}

int Level::itemCount() const
{
    // Counts recursively; remarks and the levels themselves are not counted.
    int count = int(items.size());
    for (const Level& level : levels)
        count += level.itemCount();
    return count;
}

} // namespace tender
