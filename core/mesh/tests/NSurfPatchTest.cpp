// NURBS bodies filled from boundary edges: patches of two, three and four edges, and lofts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    // Takes a segment fresh from new; own is what holds it from then on.
    explicit SegEdge(BaseSegment<double>* s) : own(s) {}
    void CalculateEdgOutRay(BRay<double>& ray, double t) const override
    {
        own->CalcPnt(ray.origin, t);
        // The direction is +Z at every t, whatever the shape of the segment; only the origin
        // follows the curve.
        ray.direction = V3(0, 0, 1);
    }
    // The remapping and refining hooks do nothing, so calls to them leave the segment as it was
    // built.
    void RemapNewSegOldPnt(BaseSegment<double>&, Points<double>&) override {}
    void RefinePolSurf(Container<BEdge>&, RefPolSurfI&) override {}
    bool IsRevPick() const override { return false; }
    const BaseSegment<double>& EdgSeg() const override { return *own; }
    // Both accessors reach the same segment, so a change made through this one shows in EdgSeg
    // too.
    BaseSegment<double>& EdgSegM() override { return *own; }
};

struct Patches : ::testing::Test {
    Points<double> pnts;
    void SetUp() override
    {
        // The tests address these points by index, so their order matters: 0 to 3 are the corners
        // in the plane z = 0, and 4 to 7 are inner control points raised to 0.5, which makes the
        // boundaries true space curves.
        for (const V3& p : {V3(0, 0, 0), V3(2, 0, 0), V3(1, 2, 0), V3(0, 2, 0), V3(1, -1, 0.5), V3(2, 1, 0.5),
                            V3(0.5, 1, 0.5), V3(-1, 1, 0.5)})
            pnts.AddPoint(p, 8);
    }
    // The largest distance between a and b sampled at the same share of their ranges, a run either way.
    static double Deviation(const BaseSegment<double>& a, const BaseSegment<double>& b)
    {
        // Larger than any distance here, so the first direction tried always replaces it.
        double best = 1e300;
        for (const bool rev : {false, true}) {
            double worst = 0;
            // Both ends are included, giving 33 samples.
            for (int k = 0; k <= 32; ++k) {
                // At k = 8, u is 0.25 and the reversed run reads b at 0.75. Shares of the range
                // let segments with different knot ranges be compared, but a curve of the same
                // shape run at an uneven pace would still count as different.
                const double u = k / 32.0, v = rev ? 1 - u : u;
                V3 p, q;
                a.CalcPnt(p, a.StartT() + u * (a.EndT() - a.StartT()));
                b.CalcPnt(q, b.StartT() + v * (b.EndT() - b.StartT()));
                worst = std::max(worst, std::sqrt((p - q).Length2()));
            }
            best = std::min(best, worst);
        }
        return best;
    }
    // The first and last indices are the curve's ends and those between are control points. The
    // result is a bare pointer that callers pass straight to Container::Move.
    BEdge* Curve(std::initializer_list<int> idx, int degree = 2)
    {
        return new SegEdge(new NurbsSegment<double>(pnts.pos, Ints(idx), DynamicArray<double>(), degree, false));
    }
};

TEST_F(Patches, TwoEdgesCloseToPointsAtTheEnds)
{
    Container<BEdge> bound;
    bound.Move(Curve({0, 4, 1}), 2);
    // Runs back from 1 to 0, so the two curves close a loop.
    bound.Move(Curve({1, 6, 0}), 2);
    NSurf body(pnts);
    ASSERT_TRUE(body.Patch(bound));
    // The curves take the opposite sides 0 and 2, which leaves sides 1 and 3 to shrink to the
    // shared end points 1 and 0.
    EXPECT_TRUE(body.IsEdgSingular(0, 1));
    EXPECT_TRUE(body.IsEdgSingular(0, 3));
    EXPECT_FALSE(body.IsEdgSingular(0, 0));
    EXPECT_FALSE(body.IsEdgSingular(0, 2));
    ASSERT_TRUE(bound[0]->seg);
    ASSERT_TRUE(bound[1]->seg);
    // Patch has set seg on the edges given to it. Its middle entry is still the pool index of the
    // curve's own control point, so no new point stands in for it.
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
    // The count proves that no second side has collapsed; the check on edge 3 then tells which one
    // did. The three curves fill sides 0 to 2 in the order given.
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
    // Edges that do not chain.
    Container<BEdge> apart;
    apart.Move(Curve({0, 4, 1}), 2);
    // The ends are 0 and 1 against 2 and 3, so turning either curve round would not make them
    // meet.
    apart.Move(Curve({2, 7, 3}), 2);
    NSurf three(pnts);
    EXPECT_FALSE(three.Patch(apart));
}

TEST_F(Patches, BoundariesOfDifferentDegreeAndKnotsAreUnified)
{
    // Opposite sides: quadratic against cubic, quadratic against straight.
    Container<BEdge> bound;
    bound.Move(Curve({0, 4, 1}), 4);
    bound.Move(Curve({1, 5, 2}), 4);
    bound.Move(Curve({2, 6, 7, 3}, 3), 4);
    bound.Move(new SegEdge(new LineSegment<double>(pnts.pos, 3, 0)), 4);
    Container<BaseSegment<double>> given;
    // Cloned before Patch runs, so the reference shapes do not depend on what it does to the
    // edges.
    for (int j = 0; j < 4; ++j) given.Move(bound[j]->EdgSeg().Clone(), 4);
    NSurf body(pnts);
    ASSERT_TRUE(body.Patch(bound));
    for (int j = 0; j < 4; ++j) {
        ASSERT_TRUE(bound[j]->seg) << j;
        // Raising a degree or adding knots must not move the curve, hence a tolerance near
        // rounding error.
        EXPECT_LT(Deviation(*bound[j]->seg, *given[j]), 1e-12) << j;
    }
    // The u direction runs along sides 0 and 2, of degree 2 and 3, and takes the higher one.
    EXPECT_EQ(body.surface->knotU.degree, 3);

    // Sections of one degree with different knot vectors.
    Container<BEdge> sections;
    sections.Move(Curve({0, 4, 1}), 2);
    // Four control points at degree 2 need seven knots, against six for the three points of the
    // first section, so the knot vectors have to be merged before the loft can share one.
    sections.Move(Curve({3, 7, 6, 2}), 2);
    Container<BaseSegment<double>> shapes;
    for (int j = 0; j < 2; ++j) shapes.Move(sections[j]->EdgSeg().Clone(), 2);
    NSurf loft(pnts);
    ASSERT_TRUE(loft.Loft(sections, false, 0, 0));
    for (int j = 0; j < 2; ++j) {
        ASSERT_TRUE(sections[j]->seg) << j;
        EXPECT_LT(Deviation(*sections[j]->seg, *shapes[j]), 1e-12) << j;
    }
}

TEST_F(Patches, LoftThroughTwoSections)
{
    Container<BEdge> sections;
    sections.Move(Curve({0, 4, 1}), 2);
    sections.Move(Curve({3, 7, 2}), 2);
    NSurf body(pnts);
    ASSERT_TRUE(body.Loft(sections, false, 0, 0));
    // Rows run along the sections. Both are quadratics on three points, so nothing has to be
    // inserted and three rows remain.
    EXPECT_EQ(body.surface->pntIdx.nRows, 3);
    ASSERT_TRUE(sections[0]->seg);
    ASSERT_TRUE(sections[1]->seg);
    Container<BEdge> one;
    one.Move(Curve({0, 4, 1}), 1);
    NSurf none(pnts);
    // A single section gives nothing to loft towards and is refused.
    EXPECT_FALSE(none.Loft(one, false, 0, 0));
}

TEST_F(Patches, MoveNSurfGrid)
{
    GridArray<SObject<NurbsSurface<double>>> grid;
    ASSERT_TRUE(grid.Alloc(2, 3));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1) grid.rows[i][j].SetObj(new NurbsSurface<double>(pnts));
    // Noted before the move, to show that the same object is handed on and not a copy.
    const NurbsSurface<double>* first = grid.rows[0][0].Obj();
    Container<Surf> out;
    NSurf::MoveNSurfGrid(out, grid);
    // Six cells less the one left empty at row 1, column 1: an empty cell is skipped and yields no
    // body.
    ASSERT_EQ(out.Count(), 5);
    EXPECT_EQ(static_cast<const NSurf*>(out[0])->surface.Obj(), first);
    // The cell has let go of its surface, so the new body is left as the holder.
    EXPECT_EQ(grid.rows[0][0].Obj(), nullptr);
    EXPECT_EQ(out[0]->elem, -1);
}

}  // namespace
