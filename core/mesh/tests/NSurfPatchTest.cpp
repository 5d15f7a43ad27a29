// NURBS bodies filled from boundary edges: patches of two, three and four edges, and lofts.
#include <gtest/gtest.h>

#include "core/curves/LineSegment.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using V3 = Vec3<double>;

// An edge that is just a segment over the pool.
class SegEdge : public BEdge {
public:
    SObject<BaseSegment<double>> own;
    explicit SegEdge(BaseSegment<double>* s) : own(s) {}
    void CalculateEdgOutRay(BRay<double>& ray, double t) const override
    {
        own->CalcPnt(ray.origin, t);
        ray.direction = V3(0, 0, 1);
    }
    void RemapNewSegOldPnt(BaseSegment<double>&, Points<double>&) override {}
    void RefinePolSurf(Container<BEdge>&, RefPolSurfI&) override {}
    bool IsRevPick() const override { return false; }
    const BaseSegment<double>& EdgSeg() const override { return *own; }
    BaseSegment<double>& EdgSegM() override { return *own; }
};

struct Patches : ::testing::Test {
    Points<double> pnts;
    void SetUp() override
    {
        for (const V3& p : {V3(0, 0, 0), V3(2, 0, 0), V3(1, 2, 0), V3(0, 2, 0), V3(1, -1, 0.5), V3(2, 1, 0.5),
                            V3(0.5, 1, 0.5), V3(-1, 1, 0.5)})
            pnts.AddPoint(p, 8);
    }
    BEdge* Curve(std::initializer_list<int> idx, int degree = 2)
    {
        return new SegEdge(new NurbsSegment<double>(pnts.pos, Ints(idx), DynamicArray<double>(), degree, false));
    }
};

TEST_F(Patches, TwoEdgesCloseToPointsAtTheEnds)
{
    Container<BEdge> bound;
    bound.Move(Curve({0, 4, 1}), 2);
    bound.Move(Curve({1, 6, 0}), 2);
    NSurf body(pnts);
    ASSERT_TRUE(body.Patch(bound));
    EXPECT_TRUE(body.IsEdgSingular(0, 1));
    EXPECT_TRUE(body.IsEdgSingular(0, 3));
    EXPECT_FALSE(body.IsEdgSingular(0, 0));
    EXPECT_FALSE(body.IsEdgSingular(0, 2));
    ASSERT_TRUE(bound[0]->seg);
    ASSERT_TRUE(bound[1]->seg);
    EXPECT_EQ((*bound[0]->seg)[1], 4);
    EXPECT_EQ((*bound[1]->seg)[1], 6);
}

TEST_F(Patches, ThreeEdgesCloseOneSide)
{
    Container<BEdge> bound;
    bound.Move(Curve({0, 4, 1}), 3);
    bound.Move(Curve({1, 5, 2}), 3);
    bound.Move(Curve({2, 6, 0}), 3);
    NSurf body(pnts);
    ASSERT_TRUE(body.Patch(bound));
    int singular = 0;
    for (int e = 0; e < 4; ++e) singular += body.IsEdgSingular(0, e) ? 1 : 0;
    EXPECT_EQ(singular, 1);
    EXPECT_TRUE(body.IsEdgSingular(0, 3));
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(bound[j]->seg);
}

TEST_F(Patches, Refusals)
{
    NSurf one(pnts);
    Container<BEdge> single;
    single.Move(new SegEdge(new LineSegment<double>(pnts.pos, 0, 1)), 1);
    EXPECT_FALSE(one.Patch(single));
    // Opposite boundaries of different degree are not unified: no surface, no result segments.
    Container<BEdge> mixed;
    mixed.Move(Curve({0, 4, 1}), 2);
    mixed.Move(Curve({1, 0}, 1), 2);
    NSurf two(pnts);
    EXPECT_FALSE(two.Patch(mixed));
    EXPECT_FALSE(mixed[0]->seg);
    // Edges that do not chain.
    Container<BEdge> apart;
    apart.Move(Curve({0, 4, 1}), 2);
    apart.Move(Curve({2, 7, 3}), 2);
    NSurf three(pnts);
    EXPECT_FALSE(three.Patch(apart));
}

TEST_F(Patches, LoftThroughTwoSections)
{
    Container<BEdge> sections;
    sections.Move(Curve({0, 4, 1}), 2);
    sections.Move(Curve({3, 7, 2}), 2);
    NSurf body(pnts);
    ASSERT_TRUE(body.Loft(sections, false, 0, 0));
    EXPECT_EQ(body.surface->pntIdx.nRows, 3);
    ASSERT_TRUE(sections[0]->seg);
    ASSERT_TRUE(sections[1]->seg);
    Container<BEdge> one;
    one.Move(Curve({0, 4, 1}), 1);
    NSurf none(pnts);
    EXPECT_FALSE(none.Loft(one, false, 0, 0));
}

TEST_F(Patches, MoveNSurfGrid)
{
    GridArray<SObject<NurbsSurface<double>>> grid;
    ASSERT_TRUE(grid.Alloc(2, 3));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1) grid.rows[i][j].SetObj(new NurbsSurface<double>(pnts));
    const NurbsSurface<double>* first = grid.rows[0][0].Obj();
    Container<Surf> out;
    NSurf::MoveNSurfGrid(out, grid);
    ASSERT_EQ(out.Count(), 5);
    EXPECT_EQ(static_cast<const NSurf*>(out[0])->surface.Obj(), first);
    EXPECT_EQ(grid.rows[0][0].Obj(), nullptr);
    EXPECT_EQ(out[0]->elem, -1);
}

}  // namespace
