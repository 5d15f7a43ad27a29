// The keyed owner of one object.
#include <gtest/gtest.h>

#include "core/foundation/ItemObj.h"
#include "core/foundation/VEC.h"

namespace {

using V3 = Vec3<double>;

TEST(ItemObj, KeyOrderAndDeepCopy)
{
    ItemObj<int, V3> a(3, new V3(1, 2, 3));
    ItemObj<int, V3> b(a);
    ASSERT_NE(b.Obj(), nullptr);
    EXPECT_NE(b.Obj(), a.Obj());
    EXPECT_EQ(b.Obj()->y, 2);
    ItemObj<int, V3> c(1, nullptr);
    EXPECT_TRUE(c < a);
    c = a;
    EXPECT_EQ(c.item, 3);
    EXPECT_EQ(c.Obj()->z, 3);
}

}  // namespace
