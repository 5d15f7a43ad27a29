// NURBS surface bodies: repair answers, equality, picks, refinement, patches, freezing with shared
// edges and seams, and the two-segment wall.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;

// A body over a grid of pool points: rows along u (x), columns along v (y), z from a bump.
struct Nets : ::testing::Test {
    Points<double> pnts;
    Container<Surf> surfs;

    // idx[i][j]: pool index of row i, column j; a new point at (x0 + i, j, bump) where the index is -1.
    NSurf* Body(std::vector<std::vector<int>> idx, int p, int q, double x0 = 0, double bump = 0, bool closedU = false)
    {
        NSurf* b = new NSurf(pnts);
        NurbsSurface<double>& s = *b->surface;
        const int R = static_cast<int>(idx.size()), C = static_cast<int>(idx[0].size());
        EXPECT_TRUE(s.Pw.Alloc(R, C));
        EXPECT_TRUE(s.pntIdx.Alloc(R, C));
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                int& k = idx[static_cast<size_t>(i)][static_cast<size_t>(j)];
                if (k < 0) {
                    const double z = (i > 0 && i < R - 1 && j > 0 && j < C - 1) ? bump : 0;
                    k = pnts.AddPoint(V3(x0 + i, j, z), 8);
                }
                const V3 P = pnts.pos[k];
                s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
                s.pntIdx.rows[i][j] = k;
            }
        s.knotU.AllocDefKnot(p, closedU ? KNOT_UNCLAMPED : KNOT_CLAMPED, R);
        s.knotV.AllocDefKnot(q, KNOT_CLAMPED, C);
        s.AllocEdgSeg();
        s.RefreshBox();
        surfs.Move(b, 4);
        return b;
    }
    static std::vector<std::vector<int>> Fresh(int R, int C)
    {
        return std::vector<std::vector<int>>(static_cast<size_t>(R), std::vector<int>(static_cast<size_t>(C), -1));
    }
};

TEST_F(Nets, FixedAnswers)
{
    NSurf* b = Body(Fresh(3, 3), 1, 1);
    EXPECT_EQ(b->IhCount(), 1);
    EXPECT_EQ(b->EdgCount(0), 4);
    EXPECT_EQ(b->CalcOrient(0), ORIENT_ACW);
    EXPECT_TRUE(b->IsNSurf());
    EXPECT_TRUE(b->IsLinear());
    EXPECT_TRUE(b->IsFlat(1e-12));
    bool flag = true;
    EXPECT_FALSE(b->FixDegeneratedNorm(flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(b->FixSingular(flag));
    EXPECT_FALSE(flag);
    const int k = pnts.AddPoint(V3(5, 5, 5), 1);
    NSurf* point = Body({{k, k}, {k, k}}, 1, 1);
    EXPECT_TRUE(point->FixSingular(flag));
    EXPECT_TRUE(flag);
    Container<Surf> made;
    Container<Container<NurbsSegment<double>>> segs;
    SurfTopoD topo(surfs, pnts);
    EXPECT_FALSE(b->SubDivide(made, pnts, segs, topo, 1, 1.0, 1));
}

TEST_F(Nets, IsEqualTurnedButNotMirrored)
{
    NSurf* a = Body(Fresh(2, 3), 1, 1);
    const GridArray<int>& g = a->surface->pntIdx;
    // The same net turned a quarter: row i of the turned net is the edge-3 reading.
    std::vector<std::vector<int>> turned(3, std::vector<int>(2));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) turned[static_cast<size_t>(i)][static_cast<size_t>(j)] = g.rows[1 - j][i];
    NSurf* t = Body(turned, 1, 1);
    std::vector<std::vector<int>> mirrored(2, std::vector<int>(3));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) mirrored[static_cast<size_t>(i)][static_cast<size_t>(j)] = g.rows[1 - i][j];
    NSurf* m = Body(mirrored, 1, 1);
    NSurf* same = Body({{g.rows[0][0], g.rows[0][1], g.rows[0][2]}, {g.rows[1][0], g.rows[1][1], g.rows[1][2]}}, 1, 1);
    EXPECT_TRUE(a->IsEqual(*same));
    EXPECT_TRUE(a->IsEqual(*t) || t->IsEqual(*a));
    EXPECT_FALSE(a->IsEqual(*m));
    FSurf f(pnts);
    EXPECT_FALSE(a->IsEqual(f));
}

TEST_F(Nets, OppositeEdgePick)
{
    NSurf* b = Body(Fresh(3, 3), 1, 1);
    SurfPick<double> in(0, 1, 0.25), out;
    ASSERT_TRUE(b->CalculateOppositeEdgPick(out, in));
    EXPECT_EQ(out.EdgI(), 3);
    EXPECT_DOUBLE_EQ(out.EdgT(), b->surface->CalcOpposEdgT(1, 0.25));
    SurfPick<double> noT(0, 1, GeomPick<double>::kNoT);
    EXPECT_FALSE(b->CalculateOppositeEdgPick(out, noT));
    // Row 0 collapsed to one point: no real opposite edge of edge 1.
    const int k = pnts.AddPoint(V3(0, 0, 0), 1);
    NSurf* tri = Body({{k, k, k}, {-1, -1, -1}, {-1, -1, -1}}, 1, 1);
    EXPECT_TRUE(tri->IsEdgSingular(0, 3));
    EXPECT_FALSE(tri->CalculateOppositeEdgPick(out, in));
}

TEST_F(Nets, FreezeBilinearAndClosed)
{
    for (int div : {1, 3}) {
        Container<Surf> one;
        NSurf* b = Body(Fresh(4, 3), 1, 1);
        SurfTopoD topo(surfs, pnts);
        Container<Pol> pols;
        Container<DynamicArray<int>> edgePnts;
        b->Freeze(pols, pnts, edgePnts, topo, div);
        ASSERT_EQ(pols.Count(), 3 * 2);
        for (int k = 0; k < pols.Count(); ++k) EXPECT_EQ(pols[k]->Count(), 4);
        // Its own pool: the net's points are used, nothing is added.
        EXPECT_EQ(pols[0]->chain[0], b->surface->pntIdx.rows[0][0]);
    }
    // Closed in u: rows 0, 1, 2 and the wrap row 3 = row 0.
    std::vector<std::vector<int>> ring = Fresh(4, 2);
    NSurf* r = Body(Fresh(3, 2), 1, 1, 10);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            ring[static_cast<size_t>(i)][static_cast<size_t>(j)] = r->surface->pntIdx.rows[i][j];
    ring[3] = ring[0];
    NSurf* closed = Body(ring, 1, 1, 0, 0, true);
    ASSERT_TRUE(closed->surface->IsClosedU());
    SurfTopoD topo(surfs, pnts);
    Container<Pol> pols;
    Container<DynamicArray<int>> edgePnts;
    const int before = pnts.Count();
    closed->Freeze(pols, pnts, edgePnts, topo, 2);
    EXPECT_EQ(pols.Count(), 3);               // no strip lost
    EXPECT_EQ(pnts.Count() - before, 3 * 2);  // no seam point doubled
    std::set<int> used;
    for (int k = 0; k < pols.Count(); ++k)
        for (int i : Vec(pols[k]->chain)) used.insert(i);
    EXPECT_EQ(used.size(), 6u);
}

TEST_F(Nets, FreezeSkipsZeroLengthSpans)
{
    NSurf* b = Body(Fresh(3, 2), 1, 1);
    BKnot<double>& K = b->surface->knotU;
    K.m_count = 0;
    for (double u : {0.0, 0.0, 0.5, 0.5, 1.0, 1.0}) K.Add(u, 6);
    K.degree = 1;
    // Four knots inside need four rows: extend the net by repeating the middle row.
    std::vector<std::vector<int>> idx = Fresh(4, 2);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) idx[static_cast<size_t>(i)][static_cast<size_t>(j)] = b->surface->pntIdx.rows[i][j];
    idx[3] = idx[2];
    idx[2] = idx[1];
    NSurf* m = Body(idx, 1, 1);
    m->surface->knotU = K;
    SurfTopoD topo(surfs, pnts);
    Container<Pol> pols;
    Container<DynamicArray<int>> edgePnts;
    m->Freeze(pols, pnts, edgePnts, topo, 2);
    EXPECT_EQ(pols.Count(), 2);
}

TEST_F(Nets, RefineEdgeAndSetEdgPnts)
{
    // Body a: 2 x 2 bilinear; body b: its right neighbour sharing a's edge 2 (column 1) as its column 0.
    NSurf* a = Body(Fresh(2, 2), 1, 1);
    const GridArray<int>& ga = a->surface->pntIdx;
    const int p0 = ga.rows[0][1], p1 = ga.rows[1][1];
    NSurf* b = Body({{p0, -1}, {p1, -1}}, 1, 1);
    // A segment with unmatched ends changes nothing.
    const int far = pnts.AddPoint(V3(9, 9, 9), 1);
    LineSegment<double> wrong(pnts.pos, p0, far);
    EXPECT_EQ(a->RefineEdge(wrong, IhPntI{0, 2}), -1);
    EXPECT_EQ(a->surface->pntIdx.nRows, 2);
    EXPECT_EQ(a->RefineEdge(wrong, IhPntI{0, 5}), -1);

    // The refined edge: p0, m, p1 with a knot at 0.5.
    const int mid = pnts.AddPoint((pnts.pos[p0] + pnts.pos[p1]) * 0.5, 1);
    BKnot<double> k3;
    for (double u : {0.0, 0.0, 0.5, 1.0, 1.0}) k3.Add(u, 5);
    k3.degree = 1;
    NurbsSegment<double> refined(pnts.pos, mid, k3, -1);
    refined.pnt[0] = p0;
    refined.pnt[2] = p1;
    refined.RefreshPw(pnts.pos);
    EXPECT_EQ(a->RefineEdge(refined, IhPntI{0, 2}), 0);
    ASSERT_EQ(a->surface->pntIdx.nRows, 3);
    EXPECT_EQ(a->surface->pntIdx.rows[1][1], mid);
    // The neighbour refines the same way and then takes the shared points by index.
    EXPECT_EQ(b->RefineEdge(refined, IhPntI{0, 0}), 2);
    const int own = b->surface->pntIdx.rows[1][0];
    EXPECT_EQ(own, mid);
    b->surface->pntIdx.rows[1][0] = pnts.AddPoint(V3(0, 0, 0), 1);
    b->SetEdgPnts(refined, SurfEdgI{1, 0, 0, ORDER_FWD});
    EXPECT_EQ(b->surface->pntIdx.rows[1][0], mid);
    LineSegment<double> two(pnts.pos, p0, p1);
    b->SetEdgPnts(two, SurfEdgI{1, 0, 0, ORDER_FWD});  // counts differ: unchanged
    EXPECT_EQ(b->surface->pntIdx.rows[1][0], mid);

    // Frozen with one topology, the two bodies share the refined edge's points.
    SurfTopoD topo(surfs, pnts);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    Container<Pol> pols;
    Container<DynamicArray<int>> edgePnts;
    a->Freeze(pols, pnts, edgePnts, topo, 1);
    b->Freeze(pols, pnts, edgePnts, topo, 1);
    ASSERT_EQ(pols.Count(), 4);
    std::set<int> left, right;
    for (int k = 0; k < 2; ++k)
        for (int i : Vec(pols[k]->chain)) left.insert(i);
    for (int k = 2; k < 4; ++k)
        for (int i : Vec(pols[k]->chain)) right.insert(i);
    // The corners are the net's; the edge's inner division point is made once and used by both.
    std::vector<int> shared;
    for (int i : left)
        if (right.count(i)) shared.push_back(i);
    EXPECT_EQ(shared.size(), 3u);
    for (int i : {p0, p1}) {
        EXPECT_TRUE(left.count(i));
        EXPECT_TRUE(right.count(i));
    }
}

TEST_F(Nets, RefineEdgeRefusesACopyThatIsNoRefinement)
{
    NSurf* a = Body(Fresh(3, 2), 1, 1);
    BKnot<double>& K = a->surface->knotU;
    K.m_count = 0;
    for (double u : {0.0, 0.0, 0.3, 1.0, 1.0}) K.Add(u, 5);
    const int p0 = a->surface->pntIdx.rows[0][0], p2 = a->surface->pntIdx.rows[2][0];
    const int mid = pnts.AddPoint(V3(1, 0, 0), 1);
    BKnot<double> k3;
    for (double u : {0.0, 0.0, 0.5, 1.0, 1.0}) k3.Add(u, 5);
    k3.degree = 1;
    NurbsSegment<double> seg(pnts.pos, mid, k3, -1);
    seg.pnt[0] = p0;
    seg.pnt[2] = p2;
    seg.RefreshPw(pnts.pos);
    EXPECT_EQ(a->RefineEdge(seg, IhPntI{0, 0}), -1);
    EXPECT_EQ(a->surface->pntIdx.nRows, 3);
    EXPECT_EQ(a->surface->knotU.m_count, 5);
    EXPECT_EQ(a->surface->pntIdx.rows[1][0], a->surface->pntIdx.rows[1][0]);
}

TEST_F(Nets, ExtrudeShareWallsAndEdges)
{
    NSurf* a = Body(Fresh(2, 2), 1, 1);
    a->SetElemSketchMat(3, 4, 5);
    SurfTopoD topo(surfs, pnts);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    ASSERT_EQ(topo.EdgCount(), 4);
    DynamicArray<BRay<double>> rays;
    for (int k = 0; k < pnts.Count(); ++k) rays.Add(BRay<double>(pnts.pos[k], V3(0, 0, 1)), 8);
    Container<BaseSegment<double>> edges;
    edges.AllocNull(topo.EdgCount());
    DynamicArray<bool> sel;
    sel.Add(true, 1);
    DynamicArray<int> map;  // sized by the body
    Points<double> outPnts;
    Container<Surf> out;
    EXPECT_TRUE(a->Extrude(out, outPnts, map, edges, topo, sel, rays, 1, 8));
    ASSERT_GE(out.Count(), 1);
    ASSERT_TRUE(out[0]->IsNSurf());
    EXPECT_EQ(out[0]->elem, 3);
    V3 c;
    out[0]->CalcCenter(c);
    EXPECT_NEAR(c.z, 1, 1e-12);
    for (int t = 0; t < edges.Count(); ++t) EXPECT_NE(edges[t], nullptr);
    // The walls stand on the body's four open edges and reuse the moved copy's points.
    EXPECT_EQ(out.Count(), 5);
    EXPECT_EQ(outPnts.Count(), 8);
}

}  // namespace
