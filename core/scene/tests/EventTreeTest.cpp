// The polygon box tree asked about a mouse event: the ray, eye, view type and reach the scene
// takes from its event and viewport.
#include "core/scene/EventTree.h"

#include "core/mesh/Pol.h"
#include "core/scene/tests/SnapTestUtil.h"

#include <vector>

namespace {

using snaptest::V3;

// Squares 1 wide in X and Z, flat in Y, with X from 0, 4.5 and 9 (listed middle, low, high), and
// a small one far off the Z axis.
struct Row {
    Points<double> pnts;
    Container<Pol> pols;
    Row()
    {
        for (const V3& at : {V3(4.5, 0, 0), V3(0, 0, 0), V3(9, 0, 0)}) Square(at, 1);
        Square(V3(3, 0, 0), 0.2);
    }
    void Square(const V3& at, double s)
    {
        VectorArray<V3, double> pos;
        for (const V3& p : {at, at + V3(s, 0, 0), at + V3(s, 0, s), at + V3(0, 0, s)}) pos.Add(p, 4);
        pols.Move(new Pol(pnts, pos), 4);
    }
};

std::vector<int> Items(const DynamicArray<int>& a) { return std::vector<int>(a.m_array, a.m_array + a.m_count); }

struct EventTree : snaptest::SnapFixture {
    Row row;
    BBtree<Pol> tree{row.pols};
    std::vector<int> Find()
    {
        DynamicArray<int> out;
        CalculateEventPols(out, tree, ev);
        return Items(out);
    }
};

}  // namespace

TEST_F(EventTree, TopViewReachesSnapPixPixels)
{
    vpt.SetOrtho(1, 0.01, snaptest::ViewBox());  // Top: X and Z; 10 pixels are 0.1
    struct Case {
        double x, z;
        std::vector<int> found;
    };
    const Case cases[] = {{5, 0.5, {0}},   {0.5, 0.5, {1}}, {9.5, 0.5, {2}}, {5.55, 0.5, {0}},
                          {5.65, 0.5, {}}, {5, 1.09, {0}},  {3.1, 0.1, {3}}, {2, 0.5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        Hover(V3(c.x, 4, c.z), V3(0, -1, 0));
        const TreeEvent t = MakeTreeEvent(ev);
        EXPECT_EQ(t.viewType, 1);
        EXPECT_DOUBLE_EQ(t.tol, 0.1);
        EXPECT_EQ(Find(), c.found);
    }
}

// In perspective from the viewport's eye above the middle square, the small square lies 0.19
// radians off the ray, beyond its reach; without a viewport the ray's origin is the eye, any reach
// a right angle there, and every square lies in front of it.
TEST_F(EventTree, PerspectiveTakesTheViewportsEyeElseTheMouseRay)
{
    vpt.SetPersp(V3(5, 10, 0.5), 0.01, snaptest::ViewBox());
    Hover(V3(5, 8, 0.5), V3(0, -1, 0));
    TreeEvent t = MakeTreeEvent(ev);
    EXPECT_EQ(t.viewType, 6);
    EXPECT_EQ(t.eye, V3(5, 10, 0.5));
    EXPECT_DOUBLE_EQ(t.tol, 0.1);
    EXPECT_EQ(Find(), std::vector<int>{0});

    ev.viewport = SSlave<Viewport>();
    t = MakeTreeEvent(ev);
    EXPECT_EQ(t.viewType, 6);
    EXPECT_EQ(t.eye, V3(5, 8, 0.5));
    EXPECT_EQ(t.ray.direction, V3(0, -1, 0));
    EXPECT_DOUBLE_EQ(t.tol, 10.0 / 6300.0);
    EXPECT_EQ(Find(), (std::vector<int>{1, 3, 2, 0}));    // tree order: the low pair, high, middle
    ev.ray = BRay<double>(V3(5, -1, 0.5), V3(0, -1, 0));  // every square behind the eye
    EXPECT_EQ(Find(), std::vector<int>{});
}
