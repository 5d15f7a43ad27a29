/*
 * Checks numeric cells that carry rules for their value: a mode, a step and a list of limits. The
 * Ini calls and SetParam() fit a request to those rules, while Import(), Processing() and direct
 * writes to m_value store a number as it comes. A cell can therefore hold a value that its own
 * limits would refuse, and the tests rely on that to tell the two paths apart. Rules travel with
 * the stream form and with CopyParam(), but equality ignores them.
 */
#include "core/cell/values/ParamCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A float parameter cell whose value can be set directly, as stored data sets it.
class FltParam : public FltParamCell {
public:
    using FltParamCell::m_value;
};
using DblParam = DblParamCell;

// Builds a cell with the given rules and no request made yet; callers then use SetParam() or write
// m_value. An empty list gives a cell without limits.
FltParam FltWith(int32_t mode, float step, std::initializer_list<float> limits)
{
    FltParam p;
    DynamicArray<float> l;
    for (float v : limits) l.Add(v);
    p.SetRules(mode, step, l);
    return p;
}

TEST(ParamCells, InitialisersSetRulesAndClamp)
{
    IntParamCell i;
    EXPECT_EQ(i.Int(), 100);  // as the registry makes it
    EXPECT_EQ(i.Ratio(), 100);
    EXPECT_EQ(i.Mode(), 1);
    EXPECT_EQ(i.Step(), 0);
    ASSERT_EQ(i.Limits().Count(), 2);
    EXPECT_EQ(i.Limits()[0], 0);
    EXPECT_EQ(i.Limits()[1], 2147483647);

    // The value is clamped before it is stored, and the ratio takes the clamped number too: 150
    // becomes 100 in both.
    i.IniRatio(150, 0, 100);
    EXPECT_EQ(i.Int(), 100);
    EXPECT_EQ(i.Ratio(), 100);
    i.IniRatio(0, 1, 2147483647);
    EXPECT_EQ(i.Int(), 1);
    EXPECT_EQ(i.Ratio(), 1);
    i.IniRatio(5, 10, 3);  // crossed limits: the first wins
    EXPECT_EQ(i.Int(), 10);

    // The bare template starts with mode -1, whereas the registered integer cell above starts with
    // mode 1.
    ParamCell<float> untouched;
    EXPECT_EQ(untouched.Mode(), -1);
    FltParam f;
    // A fixed value is mode 0 with both limits equal, so the later request for 30 ends at 24.
    f.IniFixed(24.0f);
    EXPECT_EQ(f.Mode(), 0);
    ASSERT_EQ(f.Limits().Count(), 2);
    EXPECT_EQ(f.Limits()[0], 24.0f);
    EXPECT_EQ(f.Limits()[1], 24.0f);
    f.SetParam(30.0f);
    EXPECT_EQ(f.Value(), 24.0f);
    // Without explicit limits, IniRatio() replaces the pair left by IniFixed(); the upper one
    // becomes the largest finite float.
    f.IniRatio(7.0f);
    EXPECT_EQ(f.Limits()[1], 3.4028235e38f);

    DblParam d;
    d.IniRatio(-4.0, 0.0, 1.7976931348623157e308);
    EXPECT_EQ(d.Value(), 0.0);
    d.IniRatio(std::nan(""));
    // Comparisons with NaN are false, so neither limit applies, and EXPECT_EQ could not check the
    // result.
    EXPECT_TRUE(std::isnan(d.Value()));  // NaN passes both limits
}

TEST(ParamCells, SetParamFitsByMode)
{
    struct Case {
        int32_t mode;
        float step;
        std::initializer_list<float> limits;
        float request;
        float expected;
    };
    // Mode 3 takes the nearest list entry: 33 is 7 from 40 and 13 from 20, so 40. Mode 2 rounds to
    // a multiple of the step and then clamps: 1.3 / 0.5 = 2.6 rounds to 3 steps, 1.5. Modes 1 and
    // 0 clamp to the limits.
    const Case cases[] = {
        {3, 0.0f, {10, 20, 40}, 14.0f, 10.0f}, {3, 0.0f, {10, 20, 40}, 15.0f, 10.0f},  // a tie keeps the earlier entry
        {3, 0.0f, {10, 20, 40}, 33.0f, 40.0f}, {3, 0.0f, {10, 20, 40}, 100.0f, 40.0f},
        {3, 0.0f, {10, 20, 40}, -5.0f, 10.0f}, {2, 0.5f, {0, 10}, 1.3f, 1.5f},
        {2, 0.5f, {0, 10}, 12.0f, 10.0f},      {2, 1.0f, {0, 10}, 2.5f, 3.0f},  // halves go up
        {2, 1.0f, {-10, 10}, -3.0f, -3.0f},                                     // a negative request keeps its sign
        {2, 1.0f, {-10, 10}, -2.4f, -2.0f},    {1, 0.0f, {0, 10}, 12.0f, 10.0f},
        {1, 0.0f, {0, 10}, -1.0f, 0.0f},       {0, 0.0f, {4, 4}, 1.0f, 4.0f},
    };
    for (const Case& c : cases) {
        FltParam p = FltWith(c.mode, c.step, c.limits);
        p.SetParam(c.request);
        EXPECT_FLOAT_EQ(p.Value(), c.expected) << "mode " << c.mode << " request " << c.request;
    }
}

TEST(ParamCells, SetParamWithoutLimitsOrStepLeavesTheValue)
{
    for (int32_t mode : {0, 1, 2, 3}) {
        FltParam p = FltWith(mode, 1.0f, {});
        // Written directly, since SetParam() on a cell without limits changes nothing.
        p.m_value = 7.0f;
        p.SetParam(3.0f);
        EXPECT_EQ(p.Value(), 7.0f) << mode;
    }
    // A zero step gives no grid to round to, so even 3, which lies within 0 to 10, is ignored.
    FltParam z = FltWith(2, 0.0f, {0, 10});
    z.m_value = 7.0f;
    z.SetParam(3.0f);
    EXPECT_EQ(z.Value(), 7.0f);
}

TEST(ParamCells, StreamFormAndRoundTrip)
{
    DblParam d;
    d.IniRatio(2.5, 1.0, 8.0);
    MemBlock block;
    {
        MemBlockWriter w(block);
        EXPECT_TRUE(d.Export(w, false));
    }
    // Ratio 8, mode 4, step 8, limits count 4, two limits 16 and value 8 make 48 bytes.
    EXPECT_EQ(block.ContentSize(), 48u);

    // Stored data may hold any rules; nothing is clamped on the way in.
    FltParam f = FltWith(3, 0.25f, {10, 20, 40});
    // SetParam(99) would have picked 40 from the list, so reading 99 back shows that Import()
    // applies no rules.
    f.m_value = 99.0f;
    MemBlock fb;
    {
        MemBlockWriter w(fb);
        EXPECT_TRUE(f.Export(w, false));
    }
    EXPECT_EQ(fb.ContentSize(), 4u + 4 + 4 + (4 + 12) + 4);
    FltParam back;
    MemBlockReader r(fb);
    EXPECT_TRUE(back.Import(r, 5.51, nullptr));
    EXPECT_EQ(back.Mode(), 3);
    EXPECT_EQ(back.Step(), 0.25f);
    ASSERT_EQ(back.Limits().Count(), 3);
    EXPECT_EQ(back.Limits()[2], 40.0f);
    EXPECT_EQ(back.Value(), 99.0f);
    // SetRules() does not touch the ratio, so the default 100 is what was streamed.
    EXPECT_EQ(back.Ratio(), 100.0f);

    // A limits count beyond the remaining bytes fails, the fields before it replaced.
    MemBlock bad;
    {
        MemBlockWriter w(bad);
        // 1000 limits would need 4000 bytes, but the block ends right after the count.
        const int32_t ratio = 3, mode = 2, step = 1, count = 1000;
        w.AddRaw(&ratio, 4);
        w.AddRaw(&mode, 4);
        w.AddRaw(&step, 4);
        w.AddRaw(&count, 4);
    }
    IntParamCell ip;
    MemBlockReader rb(bad);
    EXPECT_FALSE(ip.Import(rb, 5.51, nullptr));
    EXPECT_EQ(ip.Ratio(), 3);
    EXPECT_EQ(ip.Mode(), 2);
    // The value follows the limits in the stream, so it keeps its default when the import stops
    // there. A failed Import() thus leaves a cell with some fields new and some old.
    EXPECT_EQ(ip.Int(), 100);
}

TEST(ParamCells, ValueCellBehaviourSeesTheValueAlone)
{
    IntParamCell a, b;
    a.IniRatio(5, 0, 10);
    b.IniRatio(5, 0, 1000);
    EXPECT_TRUE(a == b);
    // Same value 5 but another cell kind: unequal, whichever operand stands on the left.
    IntCell plain(5);
    EXPECT_FALSE(a == plain);
    EXPECT_FALSE(plain == a);

    a.Processing(IntCell(500));  // taken unclamped
    EXPECT_EQ(a.Int(), 500);
    EXPECT_TRUE(a.IsProcess(IntCell::kShortKey));

    // The caller owns the cell that CreateByKey() returns.
    std::unique_ptr<Cell> made(Cell::CreateByKey(IntParamCell::kShortKey));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<IntParamCell&>(*made).Int(), 100);
    EXPECT_EQ(Cell::FindDescriptor(IntParamCell::kShortKey)->BaseShortKeyStat(), IntCell::kShortKey);
    std::unique_ptr<Cell> dbl(Cell::CreateByKey(DblParamCell::kShortKey));
    ASSERT_NE(dbl, nullptr);
    EXPECT_EQ(static_cast<DblParamCell&>(*dbl).Value(), 100.0);
    EXPECT_EQ(static_cast<DblParamCell&>(*dbl).Limits()[1], 1.7976931348623157e308);
    EXPECT_EQ(Cell::FindDescriptor(FltParamCell::kShortKey)->BaseShortKeyStat(), FloatCell::kShortKey);
    EXPECT_EQ(Cell::FindDescriptor(DblParamCell::kShortKey)->BaseShortKeyStat(), DblCell::kShortKey);

    // A double parameter cell takes the value of any double cell it processes.
    DblParamCell dp;
    dp.IniRatio(1.0, 0.0, 2.0);
    dp.Processing(DblCell(7.5));
    EXPECT_EQ(dp.Value(), 7.5);
    EXPECT_FALSE(dp == DblCell(7.5));

    IntParamCell whole;
    // Unlike Processing(), CopyParam() brings the rules along with the value.
    whole.CopyParam(b);
    EXPECT_EQ(whole.Limits()[1], 1000);
    EXPECT_EQ(whole.Int(), 5);
    // Copying a cell onto itself must not empty the limits list before it is read.
    whole.CopyParam(whole);
    EXPECT_EQ(whole.Limits().Count(), 2);
}

}  // namespace
