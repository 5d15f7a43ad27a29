// Crossings of cut segments, planes, lines and segments with polygon boundaries, whether a cut
// enters a polygon, and the small boundary-record queries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolIntersect.h"
#include "core/mesh/Polys.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using V2 = Vec2<double>;
using V3 = Vec3<double>;
using Rec = PNTEDGPARAMPARAM;

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

CSys<double> Plane(const V3& origin, const V3& normal)
{
    CSys<double> cs = mesh_test::FrameXY();
    cs.origin = origin;
    cs.K = normal;
    return cs;
}

Rec AtVertex(const Pol& pol, int pos)
{
    Rec r;
    r.pntI = pol.chain[pos];
    r.polPntI = pos;
    r.pnt = pol.pnts->pos[pol.chain[pos]];
    r.edgI = pos;
    return r;
}

Rec Free(const V3& p)
{
    Rec r;
    r.pnt = p;
    return r;
}

std::vector<int> PolPntIs(const DynamicArray<Rec>& l)
{
    std::vector<int> v;
    for (int k = 0; k < l.m_count; ++k) v.push_back(l[k].polPntI);
    return v;
}

// The unit square 0 (0,0) 1 (1,0) 2 (1,1) 3 (0,1) at z = 0, anticlockwise about +z.
struct CutSquare : ::testing::Test {
    Points<double> pnts;
    std::unique_ptr<Pol> sq;
    DynamicArray<Rec> out;
    void SetUp() override
    {
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) pnts.AddPoint(p, 8);
        sq = std::make_unique<Pol>(pnts, Ints({0, 1, 2, 3}));
    }
};

// ---- segment against boundary -------------------------------------------------------------

TEST_F(CutSquare, CutFromAVertexGivesOneRecordOfThatVertex)
{
    ASSERT_TRUE(sq->intersectPolygonEdge(out, V3(0, 0, 0), V3(0.5, 0.5, 0), 1e-6));
    ASSERT_EQ(out.m_count, 1);  // edges 0 and 3 both meet vertex 0
    EXPECT_EQ(out[0].pntI, 0);
    EXPECT_EQ(out[0].polPntI, 0);
    ExpectNear(out[0].pnt, V3(0, 0, 0));
    EXPECT_EQ(out[0].cut_t, 0.0);
}

TEST_F(CutSquare, CutThroughTheSquareSortsAlongTheCut)
{
    ASSERT_TRUE(sq->intersectPolygonEdge(out, V3(-1, 0.5, 0), V3(2, 0.5, 0), 1e-6));
    ASSERT_EQ(out.m_count, 2);
    EXPECT_EQ(out[0].edgI, 1);  // edge order first
    SortArray<Rec>(out.m_array, 0, out.m_count - 1);
    const int edges[] = {3, 1};
    const double cuts[] = {1.0 / 3.0, 2.0 / 3.0};
    const V3 at[] = {V3(0, 0.5, 0), V3(1, 0.5, 0)};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(out[k].edgI, edges[k]);
        EXPECT_EQ(out[k].pntI, -1);
        EXPECT_EQ(out[k].polPntI, -1);
        EXPECT_NEAR(out[k].edg_t, 0.5, 1e-12);
        EXPECT_NEAR(out[k].cut_t, cuts[k], 1e-12);
        ExpectNear(out[k].pnt, at[k]);
    }
}

TEST_F(CutSquare, CrossingNearAVertexKeepsItsEdgeParameter)
{
    // A cut along (1, 1) through (0.9999, 0): edge 0 at 0.9999, edge 1 at 0.0001.
    const V3 a(0.4999, -0.5, 0), b(1.4999, 0.5, 0);
    struct Case {
        double tol;
        std::vector<int> polPntI;
    };
    for (const Case& c : {Case{1e-6, {-1, -1}}, Case{1e-3, {1}}}) {
        SCOPED_TRACE(c.tol);
        ASSERT_TRUE(sq->intersectPolygonEdge(out, a, b, c.tol));
        EXPECT_EQ(PolPntIs(out), c.polPntI);
        EXPECT_EQ(out[0].edgI, 0);
        EXPECT_NEAR(out[0].edg_t, 0.9999, 1e-12);
        EXPECT_NE(out[0].edg_t, 1.0);
        EXPECT_NEAR(out[0].cut_t, 0.5, 1e-12);
        ExpectNear(out[0].pnt, c.polPntI.size() == 1 ? V3(1, 0, 0) : V3(0.9999, 0, 0));
    }
}

TEST(PolIntersectTol, CrossingsUpToTolFromAVertexAreThatVertex)
{
    // The bottom face of an opening standing off a wall face by `off` on both sides, cut along the
    // wall face (y = 0): the parallel edge at y = -off and the crossings of the two side edges must
    // agree on the vertices up to and including tol, whatever the rounding of the side edges'
    // parameters at exactly tol.
    const double tol = 1e-6, x0 = 0.663794446, x1 = 1.5550836, z = 0.727792454;
    struct Case {
        double off;
        std::vector<int> polPntI;
    };
    for (const Case& c : {Case{0.5 * tol, {0, 3}}, Case{tol, {0, 3}}, Case{2 * tol, {-1, -1}}}) {
        SCOPED_TRACE(c.off);
        Points<double> pnts;
        for (const V3& p : {V3(x0, -c.off, z), V3(x0, 0.3 + c.off, z), V3(x1, 0.3 + c.off, z), V3(x1, -c.off, z)})
            pnts.AddPoint(p, 8);
        Pol face(pnts, Ints({0, 1, 2, 3}));
        DynamicArray<Rec> out;
        ASSERT_TRUE(face.intersectPolygonEdge(out, V3(0, 0, z), V3(7, 0, z), tol));
        SortArray<Rec>(out.m_array, 0, out.m_count - 1);
        EXPECT_EQ(PolPntIs(out), c.polPntI);
        for (int k = 0; k < out.m_count; ++k) {
            if (out[k].polPntI < 0) continue;
            EXPECT_EQ(out[k].pntI, face.chain[out[k].polPntI]);
            EXPECT_EQ(out[k].pnt.y, -c.off);
        }
    }
}

TEST(PolIntersectTol, CrossingsWithinTolOfAnEdgeTheCutRunsOnMerge)
{
    // A quad face standing off the cut's line (y = 0) by `off`, given as two triangles: the cut
    // runs along its front edge, and crosses the diagonal a few tol from a front vertex. Up to tol
    // the cut lies on the front edge: the triangle holding it gives that edge's two vertices, the
    // other triangle its one vertex, and neither the crossing of the diagonal (a point off the edge
    // by less than tol, around which the faces would split a sliver). Beyond tol the gap stays.
    const double tol = 1e-6, x0 = 0.5, x1 = 2.5, y1 = 0.3;
    struct Case {
        double off;
        bool rising;  // the diagonal from (x0, -off) to (x1, y1), else from (x1, -off) to (x0, y1)
        int tri;      // 0: the triangle holding the front edge, 1: the other
        std::vector<int> polPntI;
    };
    const Case cases[] = {
        {0.5 * tol, true, 0, {0, 1}}, {0.5 * tol, true, 1, {0}},     {0.5 * tol, false, 0, {0, 1}},
        {0.5 * tol, false, 1, {0}},   {tol, true, 0, {0, 1}},        {tol, true, 1, {0}},
        {tol, false, 0, {0, 1}},      {tol, false, 1, {0}},          {2 * tol, true, 0, {-1, -1}},
        {2 * tol, true, 1, {-1, -1}}, {2 * tol, false, 0, {-1, -1}}, {2 * tol, false, 1, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.off << " " << c.rising << " " << c.tri);
        const V3 p0(x0, -c.off, 0), p1(x1, -c.off, 0), p2(x1, y1, 0), p3(x0, y1, 0);
        std::vector<V3> corners;
        if (c.rising) corners = c.tri == 0 ? std::vector<V3>{p0, p1, p2} : std::vector<V3>{p0, p2, p3};
        else corners = c.tri == 0 ? std::vector<V3>{p0, p1, p3} : std::vector<V3>{p1, p2, p3};
        Points<double> pnts;
        for (const V3& p : corners) pnts.AddPoint(p, 4);
        Pol face(pnts, Ints({0, 1, 2}));
        DynamicArray<Rec> out;
        ASSERT_TRUE(face.intersectPolygonEdge(out, V3(0, 0, 0), V3(3, 0, 0), tol));
        SortArray<Rec>(out.m_array, 0, out.m_count - 1);
        EXPECT_EQ(PolPntIs(out), c.polPntI);
    }
}

TEST_F(CutSquare, CollinearCutsFollowTheOverlapRules)
{
    const double tol = 1e-6;
    struct Case {
        V3 a, b;
        std::vector<int> polPntI;
        std::vector<double> cut_t;
    };
    const Case cases[] = {
        // longer than edge 0 on both sides: its two vertices
        {V3(-1, 0, 0), V3(2, 0, 0), {0, 1}, {1.0 / 3.0, 2.0 / 3.0}},
        // from inside edge 0 past its second vertex: the start and that vertex
        {V3(0.5, 0, 0), V3(2, 0, 0), {-1, 1}, {0.0, 1.0 / 3.0}},
        // starting within tol of the vertex it runs towards: nothing from edge 0, the vertex from edge 1
        {V3(1 - tol / 2, 0, 0), V3(2, 0, 0), {1}, {0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.polPntI.size());
        ASSERT_TRUE(sq->intersectPolygonEdge(out, c.a, c.b, tol));
        SortArray<Rec>(out.m_array, 0, out.m_count - 1);
        EXPECT_EQ(PolPntIs(out), c.polPntI);
        for (int k = 0; k < out.m_count && k < int(c.cut_t.size()); ++k) EXPECT_NEAR(out[k].cut_t, c.cut_t[k], 1e-9);
    }
    ASSERT_TRUE(sq->intersectPolygonEdge(out, V3(1 - tol / 2, 0, 0), V3(2, 0, 0), tol));
    EXPECT_EQ(out[0].edgI, 1);
}

TEST_F(CutSquare, NearlyParallelCutsGoToTheOverlapRules)
{
    // A cut of length 3 through the middle of edge 0, turned by the angle; tol 0.01.
    const auto cut = [this](double angle) {
        const V3 d(std::cos(angle), std::sin(angle), 0);
        sq->intersectPolygonEdge(out, V3(0.5, 0, 0) - d * 1.5, V3(0.5, 0, 0) + d * 1.5, 0.01);
    };
    cut(0.005);  // within 0.01 rad: the cut covers edge 0, which gives its two vertices
    SortArray<Rec>(out.m_array, 0, out.m_count - 1);
    EXPECT_EQ(PolPntIs(out), (std::vector<int>{0, 1}));
    cut(0.05);  // a crossing: edge 0 is met in its middle
    ASSERT_GE(out.m_count, 1);
    EXPECT_EQ(out[0].edgI, 0);
    EXPECT_EQ(out[0].polPntI, -1);
    EXPECT_NEAR(out[0].edg_t, 0.5, 1e-12);
}

TEST_F(CutSquare, ZeroLengthCutsAndEdgesGiveNoCrossing)
{
    out.Add(Rec{}, 1);
    EXPECT_FALSE(sq->intersectPolygonEdge(out, V3(0, 0, 0), V3(0, 0, 0), 1e-6));
    EXPECT_EQ(out.m_count, 0);
    EXPECT_FALSE(sq->intersectPolygonEdge(out, V3(0.5, 0, 0), V3(0.5, 5e-11, 0), 1e-6));
    // A point repeated at the same position: the zero-length edge 1 (from point 1 to point 4) adds nothing.
    const int dup = pnts.AddPoint(V3(1, 0, 0), 8);
    Pol p(pnts, Ints({0, 1, dup, 2, 3}));
    ASSERT_TRUE(p.intersectPolygonEdge(out, V3(0.5, -1, 0), V3(1.5, 1, 0), 1e-6));
    for (int k = 0; k < out.m_count; ++k) {
        EXPECT_NE(out[k].edgI, 1);
        EXPECT_TRUE(std::isfinite(out[k].cut_t) && std::isfinite(out[k].edg_t));
    }
}

TEST(IntersectLines2D, CrossingsRangesAndParallelLines)
{
    double p = 7, q = 7;
    EXPECT_TRUE(intersectLines2D_inside(p, q, V2(0, 0), V2(2, 0), V2(1, -1), V2(1, 3), 0, 0));
    EXPECT_DOUBLE_EQ(p, 0.5);
    EXPECT_DOUBLE_EQ(q, 0.25);
    EXPECT_FALSE(intersectLines2D_inside(p, q, V2(0, 0), V2(2, 0), V2(3, -1), V2(3, 1), 0, 0));  // p = 1.5
    EXPECT_TRUE(intersectLines2D_inside(p, q, V2(0, 0), V2(2, 0), V2(3, -1), V2(3, 1), 0.5, 0));
    // Parallel and nearly parallel (|det| below 1e-10): false, p and q untouched.
    p = q = 7;
    EXPECT_FALSE(intersectLines2D_inside(p, q, V2(0, 0), V2(1, 0), V2(0, 1), V2(1, 1), 1, 1));
    EXPECT_FALSE(intersectLines2D_inside(p, q, V2(0, 0), V2(1, 0), V2(0, 0), V2(1, 5e-11), 1, 1));
    EXPECT_EQ(p, 7);
    EXPECT_EQ(q, 7);
}

TEST(IntersectAddCut, RejectsOutOfRangeAndSnapsToVerticesOnce)
{
    VectorArray<V3, double> pos;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}) pos.Add(p, 4);
    const int chain[] = {0, 1, 2};
    DynamicArray<Rec> l;
    const V3 a(0, 0, 0), b(0, 0, 0);
    intersectPolygonEdge_template_addCut(pos, chain, 3, l, 0, a, b, 1.2, 0.5, 0.1, 0.1);   // cut_t beyond 1 + rc
    intersectPolygonEdge_template_addCut(pos, chain, 3, l, 0, a, b, 0.5, -0.2, 0.1, 0.1);  // edg_t below -re
    EXPECT_EQ(l.m_count, 0);
    intersectPolygonEdge_template_addCut(pos, chain, 3, l, 0, a, b, 0.3, 0.95, 0.1, 0.1);  // vertex 1
    intersectPolygonEdge_template_addCut(pos, chain, 3, l, 1, a, b, 0.4, 0.05, 0.1, 0.1);  // vertex 1 again
    intersectPolygonEdge_template_addCut(pos, chain, 3, l, 2, a, b, 0.6, 0.5, 0.1, 0.1);   // inside edge 2
    ASSERT_EQ(l.m_count, 2);
    EXPECT_EQ(l[0].pntI, 1);
    EXPECT_EQ(l[0].polPntI, 1);
    EXPECT_EQ(l[0].edgI, 0);
    EXPECT_EQ(l[0].edg_t, 0.95);
    EXPECT_EQ(l[0].cut_t, 0.3);
    ExpectNear(l[0].pnt, V3(1, 0, 0));
    EXPECT_EQ(l[1].pntI, -1);
    EXPECT_EQ(l[1].polPntI, -1);
    EXPECT_EQ(l[1].edgI, 2);
    ExpectNear(l[1].pnt, V3(0.5, 0.5, 0));
}

// ---- plane against polygon ------------------------------------------------------------------

TEST_F(CutSquare, PlaneCrossingsRunAlongThePlanesLine)
{
    ASSERT_TRUE(sq->intersectPolygonPlanePrecise(out, Plane(V3(0.5, 0, 0), V3(1, 0, 0)), 1e-6));
    ASSERT_EQ(out.m_count, 2);
    EXPECT_EQ(out[0].edgI, 0);
    EXPECT_EQ(out[1].edgI, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(out[k].pntI, -1);
        EXPECT_NEAR(out[k].edg_t, 0.5, 1e-12);
    }
    ExpectNear(out[0].pnt, V3(0.5, 0, 0));
    ExpectNear(out[1].pnt, V3(0.5, 1, 0));
    EXPECT_EQ(out[0].cut_t, 0.0);  // measured from the first record
    EXPECT_NEAR(std::fabs(out[1].cut_t), 1.0, 1e-12);
}

TEST_F(CutSquare, PlaneThroughVerticesGivesEachVertexOnce)
{
    const double r = std::sqrt(0.5);
    struct Case {
        V3 origin, normal;
        std::vector<int> polPntI;
    };
    const Case cases[] = {
        {V3(0, 0, 0), V3(r, r, 0), {0}},              // touching vertex 0 only
        {V3(0, 0, 0), V3(r, -r, 0), {0, 2}},          // the diagonal
        {V3(0, 0, 0), V3(0, 1, 0), {0, 1}},           // edge 0 lies in the plane: no interior crossing
        {V3(0, 0.5, 0), V3(0, 1, 0), {-1, -1}},       // crossing edges 1 and 3
        {V3(0, 0, 2e-6), V3(0, 0, 1), {}},            // parallel, 2 tol away
        {V3(0, 0, 1e-6), V3(0, 0, 1), {0, 1, 2, 3}},  // exactly tol away: on the plane
        {V3(0, 0, 0), V3(0, 0, 1), {0, 1, 2, 3}},     // coplanar: every vertex, no line to order along
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.x << " " << c.normal.y << " " << c.origin.y);
        EXPECT_EQ(sq->intersectPolygonPlanePrecise(out, Plane(c.origin, c.normal), 1e-6), !c.polPntI.empty());
        EXPECT_EQ(PolPntIs(out), c.polPntI);
        for (int k = 0; k < out.m_count; ++k)
            if (out[k].polPntI >= 0) {
                EXPECT_EQ(out[k].edg_t, 0.0);
                EXPECT_EQ(out[k].pntI, out[k].polPntI);
            }
    }
    for (int k = 0; k < out.m_count; ++k) EXPECT_EQ(out[k].cut_t, 0.0);
}

// ---- piercing -------------------------------------------------------------------------------

TEST_F(CutSquare, SegmentsPierceWithTheirEndButNotTheirStart)
{
    struct Case {
        V3 a, b;
        bool pierces;
    };
    const Case cases[] = {
        {V3(0.5, 0.5, 0), V3(0.5, 0.5, 1), false},  // starts on the plane
        {V3(0.5, 0.5, 1), V3(0.5, 0.5, 0), true},   // ends on it
        {V3(0.5, 0.5, 1), V3(0.5, 0.5, -1), true},
        {V3(0.5, 0.5, 2), V3(0.5, 0.5, 1), false},  // would meet it beyond b
        {V3(2, 2, 1), V3(2, 2, -1), false},         // outside the polygon
        // 0.0009 and 0.002 rad off the plane, through (0.5, 0.5)
        {V3(0, 0.5, 0.5 * std::tan(0.0009)), V3(1, 0.5, -0.5 * std::tan(0.0009)), false},
        {V3(0, 0.5, 0.5 * std::tan(0.002)), V3(1, 0.5, -0.5 * std::tan(0.002)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << " " << c.a.z << " " << c.b.z);
        V3 hit(9, 9, 9);
        EXPECT_EQ(sq->intersectPolygonAbscissa(hit, c.a, c.b, 1e-6), c.pierces);
        if (c.pierces) ExpectNear(hit, V3(0.5, 0.5, 0), 1e-9);
    }
    V3 hit;
    EXPECT_FALSE(sq->intersectPolygonAbscissa(hit, V3(0.5, 0.5, 1), V3(0.5, 0.5, 1), 1e-6));
}

TEST_F(CutSquare, LinesPierceWithoutARange)
{
    V3 hit;
    ASSERT_TRUE(sq->IntersectPolygonAxis(hit, V3(0.25, 0.75, 5), V3(0, 0, 1), 1e-6));
    ExpectNear(hit, V3(0.25, 0.75, 0));
    EXPECT_FALSE(sq->IntersectPolygonAxis(hit, V3(0.25, 0.75, 5), V3(1, 0, 0), 1e-6));
    EXPECT_FALSE(sq->IntersectPolygonAxis(hit, V3(0.25, 0.75, 5), V3(0, 0, 0), 1e-6));
    EXPECT_FALSE(sq->IntersectPolygonAxis(hit, V3(3, 0.75, 5), V3(0, 0, -1), 1e-6));
}

// ---- counting crossings ---------------------------------------------------------------------

TEST_F(CutSquare, OpenEdgeCountsASharedVertexOnce)
{
    struct Case {
        V3 a, b;
        int count;
    };
    const Case cases[] = {
        {V3(0.5, 0.5, 0), V3(-1, -1, 0), 1},   // through vertex 0, the chain's first
        {V3(0.5, 0.5, 0), V3(2, -1, 0), 1},    // through vertex 1
        {V3(0.5, 0.5, 0), V3(-1, 2, 0), 1},    // through vertex 3, shared with the closing edge
        {V3(-1, -1, 0), V3(2, 2, 0), 2},       // vertices 0 and 2
        {V3(0.5, 0.5, 0), V3(0.5, -1, 0), 1},  // inside edge 0
        {V3(-1, 0.5, 0), V3(2, 0.5, 0), 2},    {V3(0.2, 0.5, 0), V3(0.8, 0.5, 0), 0},
        {V3(0.5, 0.5, 0), V3(0.5, 0.5, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << " " << c.b.y);
        EXPECT_EQ(sq->intersectPolygonOpenEdge(c.a, c.b, 1e-6), c.count);
    }
}

// ---- does a cut enter the polygon -----------------------------------------------------------

TEST_F(CutSquare, CutsFromTheBoundaryEnterInsideTheCorner)
{
    struct Case {
        Rec e0, e1;
        bool inside;
    };
    const Case cases[] = {
        {AtVertex(*sq, 0), Free(V3(0.5, 0.5, 0)), true},
        {AtVertex(*sq, 0), Free(V3(-0.5, -0.5, 0)), false},
        {AtVertex(*sq, 0), Free(V3(0.5, -0.5, 0)), false},
        {AtVertex(*sq, 0), AtVertex(*sq, 1), true},  // along the boundary counts as entering
        {AtVertex(*sq, 0), AtVertex(*sq, 3), true},
        {AtVertex(*sq, 2), Free(V3(0.5, 0.5, 0)), true},
        {Free(V3(0.5, 0.5, 0)), AtVertex(*sq, 2), true},  // a foreign e0: e1 is the base
        {Free(V3(0.5, 0.5, 0)), Free(V3(0.6, 0.5, 0)), false},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sq->IsCutEdgInsidePolygon(cases[k].e0, cases[k].e1, 1e-6), cases[k].inside);
    }
    // From inside edge 0: inwards enters, outwards does not.
    Rec mid = Free(V3(0.5, 0, 0));
    mid.edgI = 0;
    mid.edg_t = 0.5;
    EXPECT_TRUE(sq->IsCutEdgInsidePolygon(mid, Free(V3(0.5, 0.5, 0)), 1e-6));
    EXPECT_FALSE(sq->IsCutEdgInsidePolygon(mid, Free(V3(0.5, -0.5, 0)), 1e-6));
}

TEST_F(CutSquare, CutsAtSpikesAndJumpersAlwaysEnter)
{
    // The chain 0 1 2 c 2 3 runs out to the centre c and back: c is a spike, 2 -> c a jumper.
    const int c = pnts.AddPoint(V3(0.5, 0.5, 0), 8);
    Pol p(pnts, Ints({0, 1, 2, c, 2, 3}));
    EXPECT_TRUE(p.IsCutEdgInsidePolygon(AtVertex(p, 3), Free(V3(0.5, 5, 0)), 1e-6));
    Rec onJumper = Free(V3(0.75, 0.75, 0));
    onJumper.edgI = 2;
    EXPECT_TRUE(p.IsCutEdgInsidePolygon(onJumper, Free(V3(5, 5, 0)), 1e-6));
    Rec onEdge = onJumper;
    onEdge.edgI = 0;
    onEdge.pnt = V3(0.5, 0, 0);
    EXPECT_FALSE(p.IsCutEdgInsidePolygon(onEdge, Free(V3(0.5, -5, 0)), 1e-6));
}

TEST_F(CutSquare, MeshTriesEveryOccurrenceOfThePoint)
{
    FakeElements host;
    Polys m(host);
    for (const V3& q : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0.5, 0.5, 0)}) m.pnts.AddPoint(q, 8);
    ASSERT_TRUE(m.AddPol(Ints({0, 1, 2, 4, 2, 3}), 1));
    // Point 2 sits at positions 2 and 4; a cut towards (0.2, 0.8) runs in the corner of position 4 only.
    Rec e0;
    e0.pntI = 2;
    e0.pnt = V3(1, 1, 0);
    const Rec e1 = Free(V3(0.2, 0.8, 0));
    Rec at2 = e0;
    at2.polPntI = 2;
    EXPECT_FALSE(m.pols[0]->IsCutEdgInsidePolygon(at2, e1, 1e-6));
    EXPECT_TRUE(m.IsCutEdgInsidePolygon(0, e0, e1, 1e-6));
    EXPECT_FALSE(m.IsCutEdgInsidePolygon(0, e0, Free(V3(2, 2, 0)), 1e-6));
    EXPECT_FALSE(m.IsCutEdgInsidePolygon(1, e0, e1, 1e-6));  // no such polygon
}

// ---- small queries --------------------------------------------------------------------------

TEST_F(CutSquare, BoundaryRecordQueries)
{
    Rec inEdge1;
    inEdge1.edgI = 1;
    Rec inEdge3 = inEdge1;
    inEdge3.edgI = 3;
    struct Case {
        Rec e0, e1;
        int edge;
    };
    const Case cases[] = {
        {AtVertex(*sq, 0), AtVertex(*sq, 1), 0},
        {AtVertex(*sq, 1), AtVertex(*sq, 0), 0},
        {AtVertex(*sq, 0), AtVertex(*sq, 3), 3},
        {AtVertex(*sq, 0), AtVertex(*sq, 2), -1},
        {AtVertex(*sq, 1), inEdge1, 1},
        {AtVertex(*sq, 0), inEdge3, 3},
        {inEdge1, AtVertex(*sq, 2), 1},
        {inEdge1, inEdge1, 1},
        {inEdge1, inEdge3, -1},
        {Rec{}, inEdge1, -1},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sq->checkPointsEdge(cases[k].e0, cases[k].e1), cases[k].edge);
    }

    EXPECT_TRUE(sq->checkEdgeDirection(3, 0, 3));
    EXPECT_FALSE(sq->checkEdgeDirection(0, 3, 3));
    EXPECT_TRUE(sq->checkEdgeDirection(3, 0));
    EXPECT_FALSE(sq->checkEdgeDirection(0, 2));
    EXPECT_FALSE(sq->checkEdgeDirection(9, 0));

    int pntI = -5, polPntI = -5;
    EXPECT_TRUE(sq->roundPntToEdgePoints(pntI, polPntI, nullptr, V3(1, 5e-7, 0), 0, 1e-6));
    EXPECT_EQ(pntI, 1);
    EXPECT_EQ(polPntI, 1);
    EXPECT_TRUE(sq->roundPntToEdgePoints(pntI, polPntI, nullptr, V3(0, 0, 0), 3, 1e-6));
    EXPECT_EQ(polPntI, 0);  // the second vertex of the closing edge
    EXPECT_FALSE(sq->roundPntToEdgePoints(pntI, polPntI, nullptr, V3(0.5, 0, 0), 0, 1e-6));

    int next = -5, prev = -5;
    EXPECT_FALSE(sq->GetEdgPnt0_PolPnt_next_previous(Ints({1}), 0, 2, next, prev));
    // Runs 0 1 and 2 3 (positions 0..1, 2..3): point 3 ends the second.
    ASSERT_TRUE(sq->GetEdgPnt0_PolPnt_next_previous(Ints({0, 2}), 0, 3, next, prev));
    EXPECT_EQ(next, 3);
    EXPECT_EQ(prev, 3);
    ASSERT_TRUE(sq->GetEdgPnt0_PolPnt_next_previous(Ints({0, 3}), 0, 1, next, prev));
    EXPECT_EQ(next, 1);
    EXPECT_EQ(prev, 2);
}

}  // namespace
