#include <gtest/gtest.h>

#include <memory>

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
