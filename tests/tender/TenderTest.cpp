/*
 * Tests the tender tree. A level keeps its items and remarks in one order list. forEachItem visits
 * the items in the order they were added, with the chain of levels above each one. An item's kind
 * follows from its flags: the loose item is both a lump sum and a provision, and kind() gives
 * LumpSum.
 */
#include "tender/Tender.h"

#include <gtest/gtest.h>

using namespace tender;

TEST(TenderTree, KeepsOrderAcrossLevelsItemsAndRemarks)
{
    Level root;
    Level building;
    building.ordinalPart = QStringLiteral("01");
    Item first;
    first.ordinal = QStringLiteral("01.0010");
    building.addItem(first);
    building.addRemark(Remark{QString(), {QStringLiteral("Hinweis")}, {}});
    Item second;
    second.ordinal = QStringLiteral("01.0020");
    second.choice = Choice::Alternative;
    second.alternativeGroup = 1;
    second.alternativeSerial = 1;
    building.addItem(second);
    root.addLevel(building);
    Item loose;
    loose.ordinal = QStringLiteral("0030");
    loose.lumpSum = true;
    loose.provision = Provision::WithTotal;
    root.addItem(loose);

    QStringList seen;
    // path holds the enclosing levels and is empty for items placed directly in root, hence
    // "0030@".
    forEachItem(root, [&](const Item& item, const std::vector<const Level*>& path) {
        seen << item.ordinal + QLatin1Char('@') + (path.empty() ? QString() : path.back()->ordinalPart);
    });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("01.0010@01"), QStringLiteral("01.0020@01"), QStringLiteral("0030@")}));
    EXPECT_EQ(root.itemCount(), 3);
    // order has three entries, with the remark between the two items, while items holds only the
    // two.
    ASSERT_EQ(root.levels[0].order.size(), 3u);
    EXPECT_EQ(root.levels[0].order[1].type, Level::EntryType::Remark);
    EXPECT_EQ(root.levels[0].items[1].kind(), ItemKind::Alternative);
    EXPECT_EQ(root.items[0].kind(), ItemKind::LumpSum);
}
