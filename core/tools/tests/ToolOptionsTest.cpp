/*
 * Checks that a point takes over the position of the carrier it processes and that two size types
 * find their items by exact name. The arc test creates its cell from the class key and compares
 * tag order, value types and zero start with one table. The static lookup must give the same
 * indexes as that cell's tags.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/tools/ArcToolSize.h"
#include "core/tools/NetPnt.h"
#include "core/tools/RectToolSize.h"

TEST(ChainPoint, CarriesAPositionThroughProcessing)
{
    std::unique_ptr<Cell> point(Cell::CreateByKey(NetPnt::kShortKey));
    NetPnt* p = dynamic_cast<NetPnt*>(point.get());
    ASSERT_NE(p, nullptr);
    NetPnt carrier;
    carrier.Ini(Vec3<double>(1, 2, 3));
    p->Processing(carrier);
    EXPECT_EQ(p->Vec(), Vec3<double>(1, 2, 3));
}

TEST(RectToolSize, ItemsAreFoundByTheirExactNames)
{
    int scratch = 0;
    EXPECT_EQ(RectToolSize::StatTagFind("SignY", scratch), 3);
    EXPECT_EQ(RectToolSize::StatTagFind("signy", scratch), -1);
}

TEST(ArcToolSize, FourItemsAtZeroFoundByTheirExactNames)
{
    static_assert(ArcToolSize::kShortKey == Crc64OfName("ArcToolSize"));
    std::unique_ptr<Cell> cell(Cell::CreateByKey(ArcToolSize::kShortKey));
    const ArcToolSize* size = dynamic_cast<const ArcToolSize*>(cell.get());
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(size->TagCount(), 4);
    struct Item {
        const char* name;
        unsigned long long key;
    };
    const Item items[] = {{"Radius", DistCell::kShortKey},
                          {"Angle", DblCell::kShortKey},
                          {"Spiral", IntCell::kShortKey},
                          {"RadiusEnd", DblCell::kShortKey}};
    int scratch = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(items[i].name);
        const Tag* t = size->TagValueAt(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Name(), DynamicString<char>(items[i].name));
        ASSERT_NE(t->Value(), nullptr);
        EXPECT_EQ(t->Value()->ShortKey(), items[i].key);
        EXPECT_EQ(ArcToolSize::StatTagFind(items[i].name, scratch), i);
        // A value that does not cast to DblCell is read through the tag's Int(), so both number
        // kinds are checked for zero.
        if (const DblCell* d = dynamic_cast<const DblCell*>(t->Value())) EXPECT_EQ(d->Value(), 0.0);
        else EXPECT_EQ(t->Int(), 0);
    }
    // Lower case, a foreign name, an empty name and a trailing blank must miss: the lookup neither
    // folds case nor trims.
    for (const char* other : {"radius", "X", "", "RadiusEnd "}) EXPECT_EQ(ArcToolSize::StatTagFind(other, scratch), -1);
    EXPECT_EQ(ArcToolSize::StatTagFind(nullptr, scratch), -1);
}
