// A geometry object's "UV" tag holds the objects layer's UV option cell, made by its class key.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/objects/UVOpt.h"
#include "core/scene/GObj.h"

#include <gtest/gtest.h>

static_assert(GObj::kUVOptKey == UVOpt::kShortKey);

TEST(GObjUV, TheUVTagHoldsAUVOptThatDefaultsWithTheObject)
{
    FakeElements e;
    GObj obj(e);
    UVOpt* uv = dynamic_cast<UVOpt*>(obj.UVCell());
    ASSERT_NE(uv, nullptr);
    // The items the panel rows name by position and class.
    const struct {
        int position;
        const char* name;
        unsigned long long key;
    } items[] = {{UVOpt::kActive, "Active", IntCell::kShortKey},
                 {UVOpt::kRealWorld, "RealWorld", IntCell::kShortKey},
                 {UVOpt::kSizeU, "SizeU", DistCell::kShortKey},
                 {UVOpt::kSizeV, "SizeV", DistCell::kShortKey}};
    const int positions[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].position, positions[i]);
        const Tag* t = uv->TagValueAt(items[i].position);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->Name().Text(), items[i].name);
        EXPECT_EQ(t->Value()->ShortKey(), items[i].key);
    }
    DistCell* sizeU = static_cast<DistCell*>(uv->TagValueAt(UVOpt::kSizeU)->Value());
    sizeU->ValueM() = 3.0;
    obj.DefaultTags();
    EXPECT_EQ(sizeU->Value(), 1.0);
}
