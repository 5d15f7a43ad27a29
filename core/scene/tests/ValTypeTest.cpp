/*
 * Checks how a ValType cell keeps its Type, Adjust and Range integers in step through creation,
 * its Dirt setters, a full reset and DefaultTags. The three values live in child tags reached
 * through TagValueAt, and the tests compare them together as one Triple. Clean has to run between
 * setup and the call under test, since marks left by setup would satisfy the dirty checks.
 */
#include "core/cell/model/Tag.h"
#include "core/scene/ValType.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Triple {
    int type, adjust, range;
};

void ExpectTriple(const ValType& v, Triple want)
{
    EXPECT_EQ(v.Type(), want.type);
    EXPECT_EQ(v.Adjust(), want.adjust);
    EXPECT_EQ(v.Range(), want.range);
}

// Clears the dirty marks so that a setter's own are seen.
void Clean(ValType& v)
{
    for (int i = 0; i < 3; ++i) v.TagValueAt(i)->Refresh();
    v.Refresh();
}

void ExpectAllDirty(const ValType& v)
{
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(v.TagValueAt(i)->IsDirty()) << i;
}

TEST(ValType, NewCellHoldsUnsetKindAndAdjustAndUnlimitedRange)
{
    std::unique_ptr<HCell> made(static_cast<HCell*>(Cell::CreateByKey(ValType::kShortKey)));
    ASSERT_NE(made, nullptr);
    auto* v = dynamic_cast<ValType*>(made.get());
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->TagCount(), 3);
    const char* names[] = {"Type", "Adjust", "Range"};
    const unsigned long long keys[] = {ec_ValType::kShortKey, ec_ValAdjust::kShortKey, ec_ValRange::kShortKey};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(v->TagValueAt(i)->Name().Text(), names[i]);
        EXPECT_EQ(v->TagValueAt(i)->Value()->ShortKey(), keys[i]);
    }
    // A new ValType reads range 0 while a standalone range cell reads -1, so the 0 is set by
    // ValType and not inherited from the range cell.
    ExpectTriple(*v, {-1, -1, 0});
    // The registry's range cell on its own is unset.
    std::unique_ptr<Cell> range(Cell::CreateByKey(ec_ValRange::kShortKey));
    EXPECT_EQ(dynamic_cast<EnumICell&>(*range).Int(), -1);
}

TEST(ValType, SettersWriteKindAdjustAndRangeDirtied)
{
    struct Case {
        const char* name;
        void (ValType::*set)(const ec_ValAdjust&);
        int adjust;
        Triple want;
    };
    // Each setter fixes type and range itself and passes only its argument through as adjust:
    // SetAngleDirt gives type 2 and range 0 for both 1 and -1.
    const Case cases[] = {
        {"radius", &ValType::SetRadiusDirt, 0, {1, 0, 1}},
        {"weight", &ValType::SetWeightDirt, 1, {0, 1, 1}},
        {"angle", &ValType::SetAngleDirt, 1, {2, 1, 0}},
        {"angle, never", &ValType::SetAngleDirt, -1, {2, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValType v;
        Clean(v);
        (v.*c.set)(ec_ValAdjust(c.adjust));
        ExpectTriple(v, c.want);
        ExpectAllDirty(v);
        EXPECT_TRUE(v.IsDirty());
    }
}

TEST(ValType, ResetThenWeightAndDefaultsOnARadius)
{
    ValType v;
    v.SetRadiusDirt(ec_ValAdjust(0));
    Clean(v);
    v.ResetDirt();
    // ResetDirt leaves range at -1, unlike the 0 of a new cell.
    ExpectTriple(v, {-1, -1, -1});
    ExpectAllDirty(v);
    v.SetWeightDirt(ec_ValAdjust(1));
    ExpectTriple(v, {0, 1, 1});

    // DefaultTags keeps kind and rule and resets the range alone.
    ValType r;
    r.SetRadiusDirt(ec_ValAdjust(1));
    Clean(r);
    r.DefaultTags();
    ExpectTriple(r, {1, 1, 0});
    EXPECT_TRUE(r.TagValueAt(ValType::kRange)->IsDirty());
    EXPECT_FALSE(r.TagValueAt(ValType::kType)->IsDirty());
    EXPECT_FALSE(r.TagValueAt(ValType::kAdjust)->IsDirty());
}

}  // namespace
