// The construction constraints: when angle snapping applies, the snapped rays, the corner
// diagonals with and without a library shape, the chain crossing, dead handles, and the cell
// identity of the five classes.
#include "core/cell/model/HCell.h"
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "core/scene/Constr.h"
#include "core/scene/Hnd.h"
#include "core/scene/tests/SnapTestUtil.h"
#include "testing/scene/TestShapeLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V3 = Vec3<double>;
using snaptest::HeldHnd;

// Expected directions contain square roots, so they are compared within this tolerance rather than
// bit for bit; positions that are only passed through are compared exactly.
constexpr double kEps = 1e-12;

// Checks each component by itself, so a failure names the axis, but it is reported at a line in
// here and not at the caller's.
void ExpectNear(const V3& a, const V3& b)
{
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

// The world XY plane as the UCS; the mouse ray comes straight down onto (x, y).
struct ConstrFixture : testing::Test {
    CSys<double> ucs = CSys<double>::World();
    // A fresh Opt for each test keeps one test's AngleCtrl and AngleVal from reaching the next. It
    // must be in place before Item runs, which dereferences g_opt.
    void SetUp() override { g_opt.SetObj(new Opt()); }
    void TearDown() override { g_opt.ResetObj(); }
    static Tag* Item(const char* name) { return g_opt->OptionTag("SnapData", name); }
    // The cast is unchecked: the option stored under this name has to be a BoolCell, just as
    // AngleVal below has to be a DblCell.
    static void SetAngleCtrl(bool on) { static_cast<BoolCell*>(Item("AngleCtrl")->Value())->ValueM() = on; }
    static void SetAngleVal(double step) { static_cast<DblCell*>(Item("AngleVal")->Value())->ValueM() = step; }
    // Starts 5 above the XY plane and points down, so it meets the default UCS at (x, y, 0), the
    // plane point the expectations are worked out from.
    static BRay<double> Mouse(double x, double y) { return BRay<double>(V3(x, y, 5), V3(0, 0, -1)); }
    // The returned holder keeps the handle alive. Keep it in a named variable for as long as a
    // constraint has to see the handle, since the constraint does not extend its life.
    static HeldHnd HndAt(const V3& p)
    {
        HeldHnd h(new Hnd());
        h->m_pos = p;
        return h;
    }
};

TEST_F(ConstrFixture, AngleSnappingAppliesWhenCtrlDiffersFromAngleCtrl)
{
    HeldHnd pivot = HndAt(V3(0, 0, 0));
    RayUcsConstr ray(pivot);
    ChainConstr chain(HndAt(V3(0, 0, 0)), HndAt(V3(2, 2, 0)));
    HeldHnd prev = HndAt(V3(0, 0, 0)), next = HndAt(V3(2, 2, 0));
    ChainConstr live(prev, next);
    struct Case {
        bool angleCtrl, ctrl, constrained;
    };
    // Ctrl inverts the option: it turns snapping on when AngleCtrl is off, and off when AngleCtrl
    // is on.
    const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        SetAngleCtrl(c.angleCtrl);
        EXPECT_EQ(ray.CalcRay(Mouse(1, 0.3), c.ctrl, ucs) != nullptr, c.constrained) << c.angleCtrl << c.ctrl;
        EXPECT_EQ(live.CalcPoint(Mouse(0.2, 1.9), c.ctrl, ucs) != nullptr, c.constrained) << c.angleCtrl << c.ctrl;
    }
    // The temporaries' handles are gone: no point whatever the keys.
    EXPECT_EQ(chain.CalcPoint(Mouse(0.2, 1.9), true, ucs), nullptr);
}

TEST_F(ConstrFixture, RayRunsAtMultiplesOfTheAngleStep)
{
    HeldHnd pivot = HndAt(V3(0, 0, 0));
    RayUcsConstr ray(pivot);
    const double r = 1.0 / std::sqrt(2.0);
    struct Case {
        double step, x, y;
        V3 dir;
    };
    // Steps are in radians, 45 and 90 degrees here. The mouse at (1, 0.5) lies at about 26.6
    // degrees, nearer 45 than 0; (-1, -0.5) lies at about -153.4 and goes to -135. For the steps
    // of 0 and below, sqrt(1.09) is the length of (1, 0.3), so the result is still a unit vector.
    const Case cases[] = {
        {0.7853981633974483, 1, 0.3, V3(1, 0, 0)},      // below 22.5 degrees: along +X
        {0.7853981633974483, 1, 0.5, V3(r, r, 0)},      // above: the diagonal
        {0.7853981633974483, -1, -0.5, V3(-r, -r, 0)},  // clockwise side
        {1.5707963267948966, 0.3, 1, V3(0, 1, 0)},
        // A step of 0 (or below) leaves the direction as it is, finite.
        {0.0, 1, 0.3, V3(1, 0.3, 0) / std::sqrt(1.09)},
        {-0.5, 1, 0.3, V3(1, 0.3, 0) / std::sqrt(1.09)},
    };
    for (const Case& c : cases) {
        SetAngleVal(c.step);
        // Passing Ctrl as true constrains only because AngleCtrl is off in the fresh options; this
        // test does not set it.
        const BRay<double>* got = ray.CalcRay(Mouse(c.x, c.y), true, ucs);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->origin, V3(0, 0, 0));
        ExpectNear(got->direction, c.dir);
    }
    // One result per class, overwritten by the next call.
    SetAngleVal(0.7853981633974483);
    const BRay<double>* first = ray.CalcRay(Mouse(1, 0.3), true, ucs);
    RayUcsConstr other(pivot);
    // The second object returns the same address, so the ray got from the first call now holds the
    // diagonal. A caller that needs both results has to copy the first before asking again.
    EXPECT_EQ(other.CalcRay(Mouse(1, 0.5), true, ucs), first);
    ExpectNear(first->direction, V3(r, r, 0));
}

TEST_F(ConstrFixture, CornerFollowsTheLibraryShapeOrTheDiagonals)
{
    HeldHnd corner = HndAt(V3(1, 1, 0));
    HCell owner;
    Tag* swapTag = owner.AddValueTag("Swap", new BoolCell(false));
    SSlave<Tag> swap;
    swap = swapTag;
    // r is the component of a unit vector at 45 degrees; a and b are those of (2, 1) scaled to
    // length 1, as 4/5 + 1/5 = 1.
    const double r = 1.0 / std::sqrt(2.0), a = 2.0 / std::sqrt(5.0), b = 1.0 / std::sqrt(5.0);
    struct Case {
        int count, invalid;
        bool hasShape, swapped;
        double x, y;
        V3 dir;
    };
    // The quadrant is taken about the corner (1, 1), not the origin: the mouse at (0, 2) is offset
    // by (-1, 1), which is quadrant 1 and gives a negative x and a positive y.
    const Case cases[] = {
        {0, -1, true, false, 2, 2, V3(r, r, 0)},    // no presets: the 45 degree diagonals
        {3, 0, true, false, 2, 2, V3(r, r, 0)},     // an invalid preset
        {3, -1, false, false, 2, 2, V3(r, r, 0)},   // a preset without a shape
        {3, -1, true, false, 2, 2, V3(a, b, 0)},    // quadrant 0: (2x + y)/sqrt 5
        {3, -1, true, true, 2, 2, V3(b, a, 0)},     // swapped: (x + 2y)/sqrt 5
        {3, -1, true, false, 0, 2, V3(-a, b, 0)},   // quadrant 1
        {3, -1, true, false, 0, 0, V3(-a, -b, 0)},  // quadrant 2
        {3, -1, true, false, 2, 0, V3(a, -b, 0)},   // quadrant 3
    };
    for (const Case& c : cases) {
        TestShapeLibrary lib;
        lib.count = c.count;
        lib.invalid = c.invalid;
        lib.hasShape = c.hasShape;
        // Only the ratio of x to y shows in the expected directions; the z of 5 must have no
        // effect.
        lib.size = V3(2, 1, 5);
        // Set through the tag before CalcRay, so the constraint has to read the current value by
        // way of its slave.
        static_cast<BoolCell*>(swapTag->Value())->ValueM() = c.swapped;
        CornUcsConstr constr(corner, swap, &lib);
        const BRay<double>* got = constr.CalcRay(Mouse(c.x, c.y), true, ucs);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->origin, V3(1, 1, 0));
        ExpectNear(got->direction, c.dir);
    }
    // Neither a swap tag nor a library is required: the constraint then uses the 45 degree
    // diagonal of the mouse's quadrant, here (-1, 1) scaled to length 1.
    CornUcsConstr bare(corner, SSlave<Tag>(), nullptr);
    const BRay<double>* got = bare.CalcRay(Mouse(0, 2), true, ucs);
    ASSERT_NE(got, nullptr);
    ExpectNear(got->direction, V3(-r, r, 0));
}

TEST_F(ConstrFixture, CornerWritesTheWrappedPresetIndexBack)
{
    HeldHnd corner = HndAt(V3(0, 0, 0));
    struct Case {
        int stored, expected;
    };
    // With 3 presets, 7 wraps to 1 and 3 to 0, while 2 is in range and stays. -1 has to become 2,
    // which a bare % in C++ would not give, as -1 % 3 is -1.
    const Case cases[] = {{7, 1}, {2, 2}, {3, 0}, {-1, 2}};
    for (const Case& c : cases) {
        TestShapeLibrary lib;
        lib.count = 3;
        lib.current = c.stored;
        CornUcsConstr constr(corner, SSlave<Tag>(), &lib);
        // The index is written back as a side effect of computing the ray, so this call has to
        // come before lib.current is read.
        ASSERT_NE(constr.CalcRay(Mouse(1, 1), true, ucs), nullptr);
        EXPECT_EQ(lib.current, c.expected) << c.stored;
    }
    // Without angle snapping the library is left alone.
    TestShapeLibrary lib;
    lib.count = 3;
    lib.current = 7;
    CornUcsConstr constr(corner, SSlave<Tag>(), &lib);
    EXPECT_EQ(constr.CalcRay(Mouse(1, 1), false, ucs), nullptr);
    EXPECT_EQ(lib.current, 7);
}

TEST_F(ConstrFixture, ChainAnswersTheCrossingOfTheSnappedRays)
{
    SetAngleVal(1.5707963267948966);
    struct Case {
        V3 prev, next;
        double x, y;
        V3 expected;
    };
    // With a 90 degree step, the first mouse point is offset (0.2, 1.9) from prev, which snaps to
    // +Y, and (-1.8, -0.1) from next, which snaps to -X; the lines x = 0 and y = 2 meet at (0, 2).
    // Parallel rays have no single crossing, so the last two rows expect the mouse's own plane
    // point.
    const Case cases[] = {
        {V3(0, 0, 0), V3(2, 2, 0), 0.2, 1.9, V3(0, 2, 0)},  // +Y from prev, -X from next
        {V3(0, 0, 0), V3(2, 2, 0), 1.9, 0.2, V3(2, 0, 0)},  // +X from prev, -Y from next
        {V3(0, 0, 0), V3(2, 0, 0), 1, 0.1, V3(1, 0.1, 0)},  // opposite: the plane point
        {V3(0, 0, 0), V3(1, 0, 0), 3, 0.1, V3(3, 0.1, 0)},  // coinciding: the plane point
    };
    for (const Case& c : cases) {
        HeldHnd prev = HndAt(c.prev), next = HndAt(c.next);
        ChainConstr chain(prev, next);
        const Vec3<double>* got = chain.CalcPoint(Mouse(c.x, c.y), true, ucs);
        ASSERT_NE(got, nullptr);
        ExpectNear(*got, c.expected);
    }
    // A step of 0: both rays run through the plane point, which is where they cross.
    SetAngleVal(0.0);
    HeldHnd prev = HndAt(V3(0, 0, 0)), next = HndAt(V3(2, 2, 0));
    ChainConstr chain(prev, next);
    const Vec3<double>* got = chain.CalcPoint(Mouse(0.2, 1.9), true, ucs);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(std::isfinite(got->x) && std::isfinite(got->y) && std::isfinite(got->z));
    ExpectNear(*got, V3(0.2, 1.9, 0));
}

TEST_F(ConstrFixture, PivotAndNeighboursFollowTheHandles)
{
    HeldHnd pivot = HndAt(V3(3, 4, 0));
    RayUcsConstr ray(pivot);
    CornUcsConstr corn(pivot, SSlave<Tag>(), nullptr);
    // Both kinds are queried through the base class, where a pivot constraint answers the chain
    // questions with false or an empty slave.
    for (const Constr* c : {static_cast<const Constr*>(&ray), static_cast<const Constr*>(&corn)}) {
        EXPECT_TRUE(c->IsPivot());
        EXPECT_FALSE(c->IsChain());
        // The position comes from the handle itself, with no separate point given to the
        // constraint.
        EXPECT_EQ(c->Pivot(), V3(3, 4, 0));
        EXPECT_EQ(c->PivotHnd().Obj(), pivot.Obj());
        EXPECT_FALSE(c->Prev());
    }
    HeldHnd prev = HndAt(V3(0, 0, 0)), next = HndAt(V3(1, 0, 0));
    ChainConstr chain(prev, next);
    EXPECT_TRUE(chain.IsChain());
    EXPECT_FALSE(chain.IsPivot());
    EXPECT_EQ(chain.Prev().Obj(), prev.Obj());
    EXPECT_EQ(chain.Next().Obj(), next.Obj());
    EXPECT_FALSE(chain.PivotHnd());

    // Deleting the handles: no pivot, no ray, no point.
    pivot.hnd.reset();
    // Only prev is deleted while next stays alive, so one missing neighbour is enough to leave the
    // chain without a point.
    prev.hnd.reset();
    EXPECT_FALSE(ray.IsPivot());
    EXPECT_FALSE(corn.IsPivot());
    EXPECT_FALSE(ray.PivotHnd());
    // Ctrl is true and AngleCtrl off, which would otherwise constrain, so the null results here
    // come from the missing handles.
    EXPECT_EQ(ray.CalcRay(Mouse(1, 1), true, ucs), nullptr);
    EXPECT_EQ(corn.CalcRay(Mouse(1, 1), true, ucs), nullptr);
    EXPECT_EQ(chain.CalcPoint(Mouse(1, 1), true, ucs), nullptr);
}

TEST(ConstrCell, KeysSelfMasteryAndThePlainFactory)
{
    struct Case {
        const char* name;
        unsigned long long key, base;
    };
    // The three concrete constraints register Constr as their base key, not UcsConstr, so a lookup
    // by base key does not pass through UcsConstr.
    const Case cases[] = {
        {"Constr", Constr::kShortKey, Cell::kShortKey},
        {"UcsConstr", UcsConstr::kShortKey, Constr::kShortKey},
        {"RayUcsConstr", RayUcsConstr::kShortKey, Constr::kShortKey},
        {"CornUcsConstr", CornUcsConstr::kShortKey, Constr::kShortKey},
        {"ChainConstr", ChainConstr::kShortKey, Constr::kShortKey},
    };
    for (const Case& c : cases) {
        // The key is the CRC-64 of the class name, so renaming a class changes its key.
        EXPECT_EQ(c.key, Crc64OfName(c.name)) << c.name;
        const s_CellDescriptor* d = Cell::FindDescriptor(c.key);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->BaseShortKeyStat(), c.base) << c.name;
        EXPECT_TRUE(Cell::IsInherited(c.key, Constr::kShortKey)) << c.name;
        Cell* made = Cell::CreateByKey(c.key);
        ASSERT_NE(made, nullptr) << c.name;
        // The factory yields a plain Cell for these keys, so its result must not be cast to the
        // constraint class. The caller owns it and deletes it.
        EXPECT_EQ(made->ShortKey(), Cell::kShortKey) << c.name;
        delete made;
    }
    // Braces are needed: with parentheses this would declare a function instead of an object.
    RayUcsConstr ray{SSlave<Hnd>()};
    EXPECT_STREQ(ray.FullKey(), "RayUcsConstr");
    EXPECT_EQ(ray.BaseShortKey(), Constr::kShortKey);

    // Releasing the last slave deletes nothing; deleting the constraint empties its slaves.
    Constr* chain = new ChainConstr(SSlave<Hnd>(), SSlave<Hnd>());
    EXPECT_TRUE(chain->IsThisSM());
    SSlave<Constr> held;
    {
        SSlave<Constr> first;
        first = chain;
        // held outlives first, so leaving the block drops one slave while another remains; the
        // assignment after the block drops the last one.
        held = first;
    }
    held = SSlave<Constr>();
    // Attaching again through the raw pointer is valid only because the constraint survived losing
    // its last slave.
    held = chain;
    EXPECT_EQ(held.Obj(), chain);
    EXPECT_EQ(chain->ThisSLC()->Obj(), chain);
    delete chain;
    EXPECT_FALSE(held);
}

}  // namespace
