// Cutting meshes against each other and with free segments: paired cut-edge numbering, closed cut
// lines without duplicate points, point reuse, the point records and degenerate input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/BBtree.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/Polys.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using V3 = Vec3<double>;
using Rec = PNTEDGPARAMPARAM;
constexpr double kTol = 1e-6;

// The box [o, o + s] with outward faces: point x + 2y + 4z; bottom, top, front, back, left, right.
void AddBox(Polys& m, const V3& o, const V3& s)
{
    const int b = m.pnts.Count();
    for (int k = 0; k < 8; ++k) m.pnts.AddPoint(o + V3((k & 1) * s.x, ((k >> 1) & 1) * s.y, ((k >> 2) & 1) * s.z), 8);
    const int f[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : f) m.AddPol(Ints({b + q[0], b + q[1], b + q[2], b + q[3]}), 8);
}

// A quad through the four positions.
void AddQuad(Polys& m, std::initializer_list<V3> corners)
{
    const int b = m.pnts.Count();
    for (const V3& p : corners) m.pnts.AddPoint(p, 8);
    m.AddPol(Ints({b, b + 1, b + 2, b + 3}), 8);
}

Rec Free(const V3& p)
{
    Rec r;
    r.pnt = p;
    return r;
}

bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Near(const V3& a, const V3& b, double tol = 1e-9)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// Cuts a against b the way the volumes do: both reset, b's polygon tree, a's polygons in order.
void Cut(CutEdg& a, CutEdg& b, double tol = kTol)
{
    a.ReAllocEdgesMem();
    b.ReAllocEdgesMem();
    BBtree<Pol> tree(b.pols);
    a.CUT_A_B(b, tree, tol);
}

// Every cut point of the mesh ends exactly two cut edges, and no two distinct points used by cut
// edges coincide: the cut edges form closed lines that share their points across polygon borders.
void ExpectClosedLines(const CutEdg& m, const char* what)
{
    std::map<int, int> degree;
    for (int k = 0; k < m.EdgCount(); ++k) {
        EXPECT_NE(m.edgPnt0[k], m.edgPnt1[k]) << what << " edge " << k;
        ++degree[m.edgPnt0[k]];
        ++degree[m.edgPnt1[k]];
    }
    for (const auto& [p, d] : degree)
        EXPECT_EQ(d, 2) << what << " point " << p << " at " << m.edgPnts[p].x << ' ' << m.edgPnts[p].y << ' '
                        << m.edgPnts[p].z;
    for (auto i = degree.begin(); i != degree.end(); ++i)
        for (auto j = std::next(i); j != degree.end(); ++j)
            EXPECT_FALSE(Near(m.edgPnts[i->first], m.edgPnts[j->first], kTol))
                << what << " duplicate points " << i->first << ' ' << j->first;
}

// The places the point is registered at: (polygon, edge, parameter).
std::vector<std::tuple<int, int, double>> Places(const CutEdg& m, int p)
{
    std::vector<std::tuple<int, int, double>> v;
    for (int k = 0; k < m.pntPolEdgT.Count(p); ++k) {
        const st_POLEDGPARAM& r = m.pntPolEdgT.Row(p)[k];
        v.emplace_back(r.polI, r.edgI, r.edg_t);
    }
    return v;
}

std::vector<int> Row(const DynamicArray2D<int, 1, 16>& t, int r)
{
    std::vector<int> v;
    for (int k = 0; k < t.Count(r); ++k) v.push_back(t.Row(r)[k]);
    return v;
}

}  // namespace

// ---- two meshes ----------------------------------------------------------------------------

TEST(CutEdgMeshes, CrossingBoxesGetPairedEdgesAndOneClosedLine)
{
    FakeElements host;
    Polys pa(host), pb(host);
    AddBox(pa, V3(0, 0, 0), V3(2, 2, 2));
    AddBox(pb, V3(1, 1, 1), V3(2, 2, 2));
    CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
    Cut(a, b);

    // The surfaces meet in six segments around the corner (2, 2, 2) of A.
    ASSERT_EQ(a.EdgCount(), 6);
    ASSERT_EQ(b.EdgCount(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(Near(a.edgPnts[a.edgPnt0[k]], b.edgPnts[b.edgPnt0[k]])) << "edge " << k;
        EXPECT_TRUE(Near(a.edgPnts[a.edgPnt1[k]], b.edgPnts[b.edgPnt1[k]])) << "edge " << k;
    }
    ExpectClosedLines(a, "A");
    ExpectClosedLines(b, "B");

    std::set<std::tuple<double, double, double>> want = {{2, 1, 1}, {2, 1, 2}, {2, 2, 1},
                                                         {1, 2, 2}, {1, 2, 1}, {1, 1, 2}};
    std::set<std::tuple<double, double, double>> got;
    for (int k = 0; k < 6; ++k)
        for (int p : {a.edgPnt0[k], a.edgPnt1[k]}) got.emplace(a.edgPnts[p].x, a.edgPnts[p].y, a.edgPnts[p].z);
    EXPECT_EQ(got, want);

    // The pairing relates the points of both meshes.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(a.findEquivalentEdgePnt(b, b.edgPnt0[k]), a.edgPnt0[k]);
        EXPECT_EQ(b.findEquivalentEdgePnt(a, a.edgPnt1[k]), b.edgPnt1[k]);
    }
    EXPECT_EQ(a.findEquivalentEdgePnt(b, 0), -1);  // a box corner ends no cut edge

    // Only the three faces of each box at the other's corner are cut, their neighbours marked
    // through the points on shared edges.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(a.polCut[p], p == 1 || p == 3 || p == 5) << "A face " << p;
    for (int p = 0; p < 6; ++p) EXPECT_EQ(b.polCut[p], p == 0 || p == 2 || p == 4) << "B face " << p;

    // The point on A's edge x = y = 2 lies on both faces of that edge, with opposite parameters.
    int onEdge = -1;
    for (int p = a.PntCount(); p < a.edgPnts.m_count; ++p)
        if (Near(a.edgPnts[p], V3(2, 2, 1))) onEdge = p;
    ASSERT_GE(onEdge, 0);
    const auto places = Places(a, onEdge);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_NEAR(std::get<2>(places[0]) + std::get<2>(places[1]), 1.0, 1e-12);

    // Cutting the same pair again adds nothing.
    BBtree<Pol> tree(b.pols);
    a.CUT_A_B(b, tree, kTol);
    EXPECT_EQ(a.EdgCount(), 6);
    EXPECT_EQ(b.EdgCount(), 6);
}

TEST(CutEdgMeshes, BoxesInGeneralPositionGiveClosedLines)
{
    // A box through another (two separate loops) and boxes crossing at a slant; the cut lines are
    // closed in both meshes and the pairs agree.
    struct Case {
        const char* name;
        V3 ao, as, bo, bs;
        int loops;
    } cases[] = {
        {"through", V3(0, 0, 0), V3(2, 2, 2), V3(0.5, 0.5, -1), V3(1, 1, 4), 2},
        {"corner", V3(0, 0, 0), V3(1, 1, 1), V3(0.3, 0.4, 0.5), V3(1, 1, 1), 1},
        {"bar", V3(0, 0, 0), V3(3, 1, 1), V3(1, -1, 0.25), V3(1, 3, 0.5), 2},
    };
    for (const Case& c : cases) {
        FakeElements host;
        Polys pa(host), pb(host);
        AddBox(pa, c.ao, c.as);
        AddBox(pb, c.bo, c.bs);
        CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
        Cut(a, b);
        ASSERT_EQ(a.EdgCount(), b.EdgCount()) << c.name;
        ASSERT_GT(a.EdgCount(), 0) << c.name;
        for (int k = 0; k < a.EdgCount(); ++k) {
            EXPECT_TRUE(Near(a.edgPnts[a.edgPnt0[k]], b.edgPnts[b.edgPnt0[k]])) << c.name << " edge " << k;
            EXPECT_TRUE(Near(a.edgPnts[a.edgPnt1[k]], b.edgPnts[b.edgPnt1[k]])) << c.name << " edge " << k;
        }
        ExpectClosedLines(a, c.name);
        ExpectClosedLines(b, c.name);
        // loops = points - edges + components; with degree 2 everywhere, count the components.
        std::map<int, int> next;
        for (int k = 0; k < a.EdgCount(); ++k) next[a.edgPnt0[k]] = a.edgPnt1[k];
        std::set<int> seen;
        int loops = 0;
        for (const auto& [p, q] : next) {
            if (seen.count(p)) continue;
            ++loops;
            for (int r = p; !seen.count(r) && next.count(r); r = next[r]) seen.insert(r);
        }
        EXPECT_EQ(loops, c.loops) << c.name;
    }
}

TEST(CutEdgMeshes, CoplanarPolygonsAreNotCut)
{
    FakeElements host;
    Polys pa(host), pb(host);
    AddQuad(pa, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)});
    AddQuad(pb, {V3(1, 1, 0), V3(3, 1, 0), V3(3, 3, 0), V3(1, 3, 0)});
    // Facing the other way and within tol of the plane count as coplanar as well.
    AddQuad(pb, {V3(1, 1, 0.5 * kTol), V3(1, 3, 0), V3(3, 3, 0), V3(3, 1, 0.5 * kTol)});
    // Exactly tol off the plane is on it, as for the plane crossings.
    AddQuad(pb, {V3(1, 1, kTol), V3(3, 1, kTol), V3(3, 3, kTol), V3(1, 3, kTol)});
    CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
    Cut(a, b);
    EXPECT_EQ(a.EdgCount(), 0);
    EXPECT_EQ(b.EdgCount(), 0);
    EXPECT_EQ(a.edgPnts.m_count, a.PntCount());
    EXPECT_FALSE(a.polCut[0]);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(b.polCut[k]) << k;
}

TEST(CutEdgMeshes, CutThroughVerticesUsesTheirPoints)
{
    // The vertical square in the plane x = y cuts A's unit square along its diagonal from vertex 0
    // to vertex 2: one record per vertex, the cut edge joins the two mesh points.
    FakeElements host;
    Polys pa(host), pb(host);
    AddQuad(pa, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    AddQuad(pb, {V3(-1, -1, -1), V3(2, 2, -1), V3(2, 2, 1), V3(-1, -1, 1)});
    CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
    Cut(a, b);
    ASSERT_EQ(a.EdgCount(), 1);
    ASSERT_EQ(b.EdgCount(), 1);
    EXPECT_EQ(a.edgPnts.m_count, 4);  // no new point in A
    EXPECT_EQ(std::set<int>({a.edgPnt0[0], a.edgPnt1[0]}), std::set<int>({0, 2}));
    // In B the ends are new points inside its face, at A's corners.
    for (int p : {b.edgPnt0[0], b.edgPnt1[0]}) {
        EXPECT_GE(p, b.PntCount());
        EXPECT_EQ(Row(b.polInPnts, 0).size(), 2u);
    }
    EXPECT_TRUE(Near(b.edgPnts[b.edgPnt0[0]], a.edgPnts[a.edgPnt0[0]]));
    EXPECT_TRUE(a.polCut[0]);
}

TEST(CutEdgMeshes, CutAlongAPartnerEdgeGivesTwinsOnThatEdge)
{
    // A's square stands on B's square so that A's bottom edge lies along the middle of B: the cut
    // runs along an edge of A, its ends are A's vertices and B's twins lie inside B.
    FakeElements host;
    Polys pa(host), pb(host);
    AddQuad(pa, {V3(0.25, 0.5, 0), V3(0.75, 0.5, 0), V3(0.75, 0.5, 1), V3(0.25, 0.5, 1)});
    AddQuad(pb, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
    Cut(a, b);
    ASSERT_EQ(a.EdgCount(), 1);
    ASSERT_EQ(b.EdgCount(), 1);
    EXPECT_EQ(std::set<int>({a.edgPnt0[0], a.edgPnt1[0]}), std::set<int>({0, 1}));
    for (int p : {b.edgPnt0[0], b.edgPnt1[0]}) EXPECT_GE(p, b.PntCount());
}

TEST(CutEdgMeshes, SegmentAlongAPartnerEdgeGivesTwinsWithTheirEdgeParameter)
{
    // B's vertical square has its bottom edge in A's plane, half inside A's square: the crossing
    // with A's boundary gets a twin on that edge of B, at the edge's parameter.
    FakeElements host;
    Polys pa(host), pb(host);
    AddQuad(pa, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    AddQuad(pb, {V3(-0.5, 0.5, 0), V3(0.5, 0.5, 0), V3(0.5, 0.5, 1), V3(-0.5, 0.5, 1)});
    CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
    Cut(a, b);
    ASSERT_EQ(a.EdgCount(), 1);
    ASSERT_EQ(b.EdgCount(), 1);
    // The segment's direction follows the planes' line: order the ends by x.
    int a0 = a.edgPnt0[0], a1 = a.edgPnt1[0], b0 = b.edgPnt0[0], b1 = b.edgPnt1[0];
    if (a.edgPnts[a0].x > a.edgPnts[a1].x) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    // In A: a new point on the left edge and a new point inside, at B's corner.
    EXPECT_TRUE(Near(a.edgPnts[a0], V3(0, 0.5, 0)));
    EXPECT_TRUE(Near(a.edgPnts[a1], V3(0.5, 0.5, 0)));
    ASSERT_NE(a.find_pntpoledgt(a0, 0), nullptr);
    EXPECT_EQ(a.find_pntpoledgt(a0, 0)->edgI, 3);
    EXPECT_EQ(Row(a.polInPnts, 0), std::vector<int>({a1}));
    // In B: the twin on its bottom edge at 0.5, and its corner 1.
    EXPECT_GE(b0, b.PntCount());
    EXPECT_EQ(b1, 1);
    const auto places = Places(b, b0);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(std::get<1>(places[0]), 0);
    EXPECT_NEAR(std::get<2>(places[0]), 0.5, 1e-12);
}

// ---- free segments -------------------------------------------------------------------------

TEST(CutEdgSegments, KnifeCutsRegisterTheirPoints)
{
    // Two squares sharing the edge x = 1; a knife from inside the left one crosses that edge at
    // 0.9999 of its length: the new point keeps the parameter on both polygons.
    FakeElements host;
    Polys p(host);
    for (int k = 0; k < 6; ++k) p.pnts.AddPoint(V3(k % 3, k / 3, 0), 8);  // 0 1 2 / 3 4 5
    p.AddPol(Ints({0, 1, 4, 3}), 8);
    p.AddPol(Ints({1, 2, 5, 4}), 8);
    CutEdg m(p, true, nullptr);
    const V3 s(0.5, 0.9999, 0), e(1.5, 0.9999, 0);
    m.cutPolygonWithEdge(0, m, -1, Free(s), Free(e), kTol);
    ASSERT_EQ(m.EdgCount(), 1);
    const int in = m.edgPnt0[0], out = m.edgPnt1[0];
    EXPECT_EQ(in, 6);
    EXPECT_EQ(out, 7);
    EXPECT_TRUE(Near(m.edgPnts[out], V3(1, 0.9999, 0), 1e-12));
    EXPECT_EQ(Row(m.polInPnts, 0), std::vector<int>({6}));
    EXPECT_EQ(Row(m.polEdgPnts, 0), std::vector<int>({7}));
    EXPECT_EQ(Row(m.polEdgPnts, 1), std::vector<int>({7}));
    const auto places = Places(m, out);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(std::get<0>(places[0]), 0);
    EXPECT_EQ(std::get<1>(places[0]), 1);
    EXPECT_NEAR(std::get<2>(places[0]), 0.9999, 1e-12);
    EXPECT_EQ(std::get<0>(places[1]), 1);
    EXPECT_EQ(std::get<1>(places[1]), 3);
    EXPECT_NEAR(std::get<2>(places[1]), 1 - 0.9999, 1e-12);
    EXPECT_TRUE(m.polCut[0] && m.polCut[1]);

    // A second knife in the right polygon from the boundary point on joins it; one from the inner
    // point on reuses that one.
    m.cutPolygonWithEdge(1, m, -1, Free(V3(1, 0.9999, 0)), Free(V3(1.5, 0.5, 0)), kTol);
    ASSERT_EQ(m.EdgCount(), 2);
    EXPECT_EQ(m.edgPnt0[1], out);
    m.cutPolygonWithEdge(0, m, -1, Free(s + V3(0.5 * kTol, 0, 0)), Free(V3(0.25, 0.25, 0)), kTol);
    ASSERT_EQ(m.EdgCount(), 3);
    EXPECT_EQ(m.edgPnt0[2], in);
    EXPECT_EQ(m.edgPnts.m_count, 10);

    // The same knife again adds nothing.
    m.cutPolygonWithEdge(0, m, -1, Free(s), Free(e), kTol);
    EXPECT_EQ(m.EdgCount(), 3);
}

TEST(CutEdgSegments, KnifeFromAVertexUsesItsPoint)
{
    FakeElements host;
    Polys p(host);
    AddQuad(p, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    CutEdg m(p, true, nullptr);
    m.cutPolygonWithEdge(0, m, -1, Free(V3(1, 1, 0)), Free(V3(0.5, 0.25, 0)), kTol);
    ASSERT_EQ(m.EdgCount(), 1);
    EXPECT_EQ(m.edgPnt0[0], 2);
    EXPECT_EQ(m.edgPnt1[0], 4);
    EXPECT_EQ(m.edgPnts.m_count, 5);
}

TEST(CutEdgSegments, DegenerateInputGivesNoCutAndNoNaN)
{
    FakeElements host;
    Polys p(host);
    // A square with its second corner repeated: a zero-length edge.
    for (const V3& q : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) p.pnts.AddPoint(q, 8);
    p.AddPol(Ints({0, 1, 2, 3, 4}), 8);
    CutEdg m(p, true, nullptr);
    // Zero-length knives, inside and on the boundary.
    m.cutPolygonWithEdge(0, m, -1, Free(V3(0.5, 0.5, 0)), Free(V3(0.5, 0.5, 0)), kTol);
    m.cutPolygonWithEdge(0, m, -1, Free(V3(1, 0, 0)), Free(V3(1, 0, 0)), kTol);
    EXPECT_EQ(m.EdgCount(), 0);
    // A knife through the zero-length edge's point crosses the boundary once there.
    m.cutPolygonWithEdge(0, m, -1, Free(V3(1.5, -0.5, 0)), Free(V3(0.5, 0.5, 0)), kTol);
    EXPECT_LE(m.EdgCount(), 1);
    for (int k = 0; k < m.edgPnts.m_count; ++k) EXPECT_TRUE(Finite(m.edgPnts[k])) << k;
    for (int r = 0; r < m.edgPnts.m_count; ++r)
        for (const auto& [pol, e, t] : Places(m, r)) EXPECT_TRUE(std::isfinite(t)) << r;

    // Partners that fold to a line (no normal, no projection) or to a sliver give finite records.
    Polys q(host);
    AddQuad(q, {V3(0.5, 0.5, -1), V3(0.5, 0.5, 1), V3(0.5, 0.5, 1), V3(0.5, 0.5, -1)});
    AddQuad(q, {V3(0.2, 0.5, -1), V3(0.8, 0.5, -1), V3(0.8, 0.5 + 1e-12, 1), V3(0.2, 0.5 + 1e-12, 1)});
    CutEdg a(p, true, nullptr), b(q, true, nullptr);
    Cut(a, b);
    for (const CutEdg* c : {&a, &b})
        for (int k = 0; k < c->edgPnts.m_count; ++k) EXPECT_TRUE(Finite(c->edgPnts[k])) << k;
    EXPECT_EQ(a.EdgCount(), b.EdgCount());
}

// ---- records -------------------------------------------------------------------------------

TEST(CutEdgRecords, RegisterMoveMergeAndReset)
{
    FakeElements host;
    Polys p(host);
    for (int k = 0; k < 6; ++k) p.pnts.AddPoint(V3(k % 3, k / 3, 0), 8);
    p.AddPol(Ints({0, 1, 4, 3}), 8);
    p.AddPol(Ints({1, 2, 5, 4}), 8);
    CutEdg m(p, true, nullptr);

    Rec r0 = Free(V3(0.5, 0.5, 0)), r1 = Free(V3(1, 0.25, 0));
    r1.edgI = 1;
    r1.edg_t = 0.25;
    EXPECT_EQ(m.addEdge(0, r0, r1, kTol), 0);
    EXPECT_EQ(r0.pntI, 6);
    EXPECT_EQ(r1.pntI, 7);
    EXPECT_TRUE(m.edgeAlreadyExist(-1, 7, 6));
    EXPECT_FALSE(m.edgeAlreadyExist(-1, 6, -1));
    ASSERT_NE(m.find_pntpoledgt(7, 1), nullptr);
    EXPECT_EQ(m.find_pntpoledgt(7, 1)->edgI, 3);
    EXPECT_NEAR(m.find_pntpoledgt(7, 1)->edg_t, 0.75, 1e-15);
    EXPECT_EQ(m.find_pntpoledgt(6, 1), nullptr);
    EXPECT_EQ(m.findPntInsidePol_threshold(0, V3(0.5, 0.5 + 0.5 * kTol, 0), kTol), 6);
    EXPECT_EQ(m.findPntInsidePol_threshold(0, V3(0.5, 0.5 + 2 * kTol, 0), kTol), -1);
    EXPECT_EQ(m.findConnectionPntOnPolygonEdges(1, -1, V3(1, 0.25, 0), kTol), 7);

    // Moving the inner point onto polygon 1's inside.
    const st_POLEDGPARAM to{1, -1, -1};
    m.modifyExistingEdgPnt(6, -1, &to);
    EXPECT_TRUE(Row(m.polInPnts, 0).empty());
    EXPECT_EQ(Row(m.polInPnts, 1), std::vector<int>({6}));
    // Mesh points are never moved or merged.
    m.modifyExistingEdgPnt(4, 6, nullptr);
    EXPECT_EQ(m.edgPnt0[0], 6);

    // Merging the boundary point into corner 4 redirects its edge and unregisters it.
    m.modifyExistingEdgPnt(7, 4, nullptr);
    EXPECT_EQ(m.edgPnt1[0], 4);
    EXPECT_EQ(m.pntEdgPntI.Count(7), 0);
    ASSERT_EQ(m.pntEdgPntI.Count(4), 1);
    EXPECT_EQ(m.pntEdgPntI.Row(4)[0].cutEdgI, 0);
    EXPECT_EQ(m.pntEdgPntI.Row(4)[0].isEnd, 1);
    EXPECT_TRUE(Row(m.polEdgPnts, 0).empty());
    EXPECT_TRUE(Row(m.polEdgPnts, 1).empty());
    EXPECT_TRUE(m.edgeAlreadyExist(-1, 6, 4));

    // Reset empties everything and takes in the mesh as it now is.
    m.pnts.AddPoint(V3(5, 5, 5), 8);
    m.ReAllocEdgesMem();
    EXPECT_EQ(m.EdgCount(), 0);
    EXPECT_EQ(m.edgPnts.m_count, 7);
    EXPECT_EQ(m.pntEdgPntI.Count(4), 0);
    EXPECT_EQ(m.pntPolEdgT.Count(6), 0);
    EXPECT_TRUE(Row(m.polInPnts, 1).empty());
    EXPECT_FALSE(m.polCut[0] || m.polCut[1]);

    // A copy keeps the records.
    Rec q0 = Free(V3(0.5, 0.5, 0)), q1 = Free(V3(0.6, 0.5, 0));
    m.addEdge(0, q0, q1, kTol);
    CutEdg c(m);
    EXPECT_EQ(c.EdgCount(), 1);
    EXPECT_EQ(Row(c.polInPnts, 0), std::vector<int>({7, 8}));
    EXPECT_TRUE(c.edgeAlreadyExist(-1, 7, 8));
}

TEST(CutEdgRecords, PntPosSortsByDistance)
{
    DynamicArray<PntPosT<double>> a;
    for (double d : {3.0, 0.0, 2.0, 1.0}) {
        PntPosT<double> c;
        c.pntI = static_cast<int>(d);
        c.dist = d;
        a.Add(c, 4);
    }
    SortArray<PntPosT<double>>(a.m_array, 0, a.m_count - 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k].pntI, k);
}

// ---- robustness ----------------------------------------------------------------------------

namespace {

// Rotates the mesh's points about the origin by angles (radians) about x, then y, then z, and
// moves them by t.
void Turn(Polys& m, const V3& ang, const V3& t)
{
    for (int k = 0; k < m.pnts.Count(); ++k) {
        V3 p = m.pnts.pos[k];
        const double cx = std::cos(ang.x), sx = std::sin(ang.x), cy = std::cos(ang.y), sy = std::sin(ang.y);
        const double cz = std::cos(ang.z), sz = std::sin(ang.z);
        p = V3(p.x, cx * p.y - sx * p.z, sx * p.y + cx * p.z);
        p = V3(cy * p.x + sy * p.z, p.y, -sy * p.x + cy * p.z);
        p = V3(cz * p.x - sz * p.y, sz * p.x + cz * p.y, p.z);
        m.pnts.pos[k] = p + t;
    }
    m.RefreshBB();
}

void ExpectPaired(const CutEdg& a, const CutEdg& b, const std::string& what)
{
    ASSERT_EQ(a.EdgCount(), b.EdgCount()) << what;
    for (int k = 0; k < a.EdgCount(); ++k) {
        EXPECT_TRUE(Near(a.edgPnts[a.edgPnt0[k]], b.edgPnts[b.edgPnt0[k]], 10 * kTol)) << what << " edge " << k;
        EXPECT_TRUE(Near(a.edgPnts[a.edgPnt1[k]], b.edgPnts[b.edgPnt1[k]], 10 * kTol)) << what << " edge " << k;
    }
    for (const CutEdg* m : {&a, &b})
        for (int k = 0; k < m->edgPnts.m_count; ++k) EXPECT_TRUE(Finite(m->edgPnts[k])) << what;
}

}  // namespace

TEST(CutEdgRobustness, TurnedBoxesGiveClosedPairedLines)
{
    unsigned seed = 12345;
    const auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 65535.0;
    };
    for (int trial = 0; trial < 40; ++trial) {
        FakeElements host;
        Polys pa(host), pb(host);
        AddBox(pa, V3(0, 0, 0), V3(1, 1, 1));
        AddBox(pb, V3(-0.5, -0.5, -0.5), V3(1, 0.7, 0.9));
        Turn(pb, V3(rnd() * 3, rnd() * 3, rnd() * 3), V3(0.2 + 0.6 * rnd(), 0.2 + 0.6 * rnd(), 0.2 + 0.6 * rnd()));
        CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
        Cut(a, b);
        const std::string what = "trial " + std::to_string(trial);
        EXPECT_GT(a.EdgCount(), 0) << what;
        ExpectPaired(a, b, what);
        ExpectClosedLines(a, what.c_str());
        ExpectClosedLines(b, what.c_str());
    }
}

TEST(CutEdgRobustness, ToolsTurnedByTinyAnglesGiveClosedLines)
{
    // A box through a wall flush with its front and back faces, turned about z by a tiny angle:
    // where its front face crosses the wall's, the cuts meeting at its bottom and top edges must
    // end in one point (a point already made there within tol is reused even though the edge lies
    // almost in the wall's plane).
    for (const double angle : {1e-5, 1e-4, -1e-4, 1e-3}) {
        FakeElements host;
        Polys pa(host), pb(host);
        AddBox(pa, V3(0, 0, 0), V3(2.25, 0.3, 2));
        AddBox(pb, V3(-0.725, -0.15, -0.375), V3(1.45, 0.3, 0.75));
        Turn(pb, V3(0, 0, angle), V3(0.9125, 0.15, 0.875));
        CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
        Cut(b, a);
        const std::string what = "angle " + std::to_string(angle);
        ExpectPaired(a, b, what);
        ExpectClosedLines(a, what.c_str());
        ExpectClosedLines(b, what.c_str());
    }
}

TEST(CutEdgRobustness, CornersWithinTolOnEveryAxisAreOnePoint)
{
    // A box in a wall's corner, its end, bottom and back faces off the wall's by up to tol on each
    // axis: its corners lie within tol of the wall's faces and edges on every axis, though farther
    // than tol from them in distance. Each place the cuts meet is one point of each mesh.
    const double t = kTol;
    const V3 offsets[] = {V3(0.25 * t, t, t), V3(t, t, t), V3(0.5 * t, 0.5 * t, 0.5 * t), V3(-t, -t, -t)};
    for (const V3& d : offsets) {
        FakeElements host;
        Polys pa(host), pb(host);
        AddBox(pa, V3(0, 0, 0), V3(5.75, 0.1, 2));
        AddBox(pb, V3(d.x, 0.05, d.z), V3(3.0125 - d.x, 0.05 + d.y, 0.25 - d.z));
        CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
        Cut(b, a);
        const std::string what = "offset " + std::to_string(d.x / t) + " tol";
        ExpectPaired(a, b, what);
        for (const CutEdg* m : {&a, &b}) {
            std::set<int> used;
            for (int k = 0; k < m->EdgCount(); ++k) used.insert({m->edgPnt0[k], m->edgPnt1[k]});
            for (auto i = used.begin(); i != used.end(); ++i)
                for (auto j = std::next(i); j != used.end(); ++j)
                    EXPECT_FALSE(Near(m->edgPnts[*i], m->edgPnts[*j], t)) << what << " points " << *i << ' ' << *j;
        }
    }
}

TEST(CutEdgRobustness, OpeningsFlushProudAndTouching)
{
    // A wall and an opening box: through, flush with one or both faces, and proud of them by
    // fractions of tol; boxes touching at an edge or a corner.
    const double t = kTol;
    struct Case {
        const char* name;
        V3 bo, bs;
        int edges;  // -1: a closed line of any length
    } cases[] = {
        {"through", V3(1, -0.1, 1), V3(1, 0.5, 1), 8},
        {"flush front", V3(1, 0, 1), V3(1, 0.5, 1), 8},
        {"flush both", V3(1, 0, 1), V3(1, 0.3, 1), 8},
        {"proud half tol", V3(1, -0.5 * t, 1), V3(1, 0.3 + t, 1), 8},
        {"proud tol", V3(1, -t, 1), V3(1, 0.3 + 2 * t, 1), 8},
        {"proud two tol", V3(1, -2 * t, 1), V3(1, 0.3 + 4 * t, 1), 8},
        {"blind", V3(1, -0.1, 1), V3(1, 0.25, 1), 4},
        {"corner", V3(4, 0.3, 3), V3(1, 1, 1), 0},
        {"on top", V3(1, 0, 3), V3(1, 0.3, 1), 4},
    };
    for (const Case& c : cases) {
        FakeElements host;
        Polys pa(host), pb(host);
        AddBox(pa, V3(0, 0, 0), V3(4, 0.3, 3));
        AddBox(pb, c.bo, c.bs);
        CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
        Cut(a, b);
        ExpectPaired(a, b, c.name);
        EXPECT_EQ(a.EdgCount(), c.edges) << c.name;
        ExpectClosedLines(a, c.name);
        ExpectClosedLines(b, c.name);
    }

    // Boxes sharing an edge meet along it only: one cut edge joining the edge's mesh points.
    FakeElements host;
    Polys pa(host), pb(host);
    AddBox(pa, V3(0, 0, 0), V3(4, 0.3, 3));
    AddBox(pb, V3(4, 0.3, 0), V3(1, 1, 3));
    CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
    Cut(a, b);
    ASSERT_EQ(a.EdgCount(), 1);
    ExpectPaired(a, b, "edge");
    EXPECT_EQ(std::set<int>({a.edgPnt0[0], a.edgPnt1[0]}), std::set<int>({3, 7}));
    EXPECT_EQ(std::set<int>({b.edgPnt0[0], b.edgPnt1[0]}), std::set<int>({0, 4}));
    EXPECT_EQ(a.edgPnts.m_count, a.PntCount());
}

TEST(CutEdgMeshes, CutAcrossABridgeJoinsBothSidesInOnePoint)
{
    // A square with a square hole, bridged from corner (0, 0) to the hole's corner (1, 1); the
    // plane x = 0.5 crosses the bridge once on each of its two edges.
    FakeElements host;
    Polys pa(host), pb(host);
    for (const V3& p :
         {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(1, 1, 0), V3(1, 3, 0), V3(3, 3, 0), V3(3, 1, 0)})
        pa.pnts.AddPoint(p, 8);
    pa.AddPol(Ints({0, 1, 2, 3, 0, 4, 5, 6, 7, 4}), 8);
    AddQuad(pb, {V3(0.5, -1, -1), V3(0.5, 5, -1), V3(0.5, 5, 1), V3(0.5, -1, 1)});
    CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
    ASSERT_TRUE(a.pols[0]->IsJumperEdg(4, 9));
    Cut(a, b);
    ASSERT_EQ(a.EdgCount(), 2);
    ExpectPaired(a, b, "bridge");
    // One line through three points in each mesh, the middle one at the bridge.
    for (const CutEdg* m : {&a, &b}) {
        std::map<int, int> degree;
        for (int k = 0; k < 2; ++k) {
            ++degree[m->edgPnt0[k]];
            ++degree[m->edgPnt1[k]];
        }
        ASSERT_EQ(degree.size(), 3u);
        int mid = -1;
        for (const auto& [p, d] : degree)
            if (d == 2) mid = p;
        ASSERT_GE(mid, 0);
        EXPECT_TRUE(Near(m->edgPnts[mid], V3(0.5, 0.5, 0)));
    }
    // In A the bridge point lies on both bridge edges.
    int mid = a.edgPnt1[0] == a.edgPnt0[1] || a.edgPnt1[0] == a.edgPnt1[1] ? a.edgPnt1[0] : a.edgPnt0[0];
    std::set<int> edges;
    for (const auto& [pol, e, t] : Places(a, mid)) edges.insert(e);
    EXPECT_EQ(edges, std::set<int>({4, 9}));
}

TEST(CutEdgMeshes, CutAlongAnEdgeEndingAtABridgedVertexRegistersItsPointOnThatEdge)
{
    // B: an end face, then a face with a hole bridged from its corner (0, -2), which the chain
    // visits twice; A: a quad in the plane y = -2 that cuts the end face first (so the corner ends a
    // cut edge and is found again at its first visit), then holds B's edge from that corner to
    // (2.25, -2) and ends at x = 1.5 on it. The point there lies on that edge of B, so that the
    // polygon across the edge finds it again instead of making a second point at the same place.
    FakeElements host;
    Polys pa(host), pb(host);
    for (const V3& p : {V3(0, 0, 0), V3(0, -2, 0), V3(0.25, -1.25, 0), V3(0.25, -0.75, 0), V3(1.25, -0.75, 0),
                        V3(1.25, -1.25, 0), V3(2.25, -2, 0), V3(2.25, 0, 0), V3(0, 0, -0.25), V3(0, -2, -0.25)})
        pb.pnts.AddPoint(p, 8);
    pb.AddPol(Ints({8, 9, 1, 0}), 8);
    pb.AddPol(Ints({0, 1, 2, 3, 4, 5, 2, 1, 6, 7}), 8);
    AddQuad(pa, {V3(-0.5, -2, -0.25), V3(-0.5, -2, 0.5), V3(1.5, -2, 0.5), V3(1.5, -2, -0.25)});
    CutEdg a(pa, true, nullptr), b(pb, true, nullptr);
    Cut(a, b);
    ASSERT_EQ(b.EdgCount(), 2);
    ExpectPaired(a, b, "along");
    int at = -1;
    for (int k = 0; k < b.EdgCount(); ++k)
        for (int p : {b.edgPnt0[k], b.edgPnt1[k]})
            if (Near(b.edgPnts[p], V3(1.5, -2, 0))) at = p;
    ASSERT_GE(at, 0);
    ASSERT_EQ(Places(b, at).size(), 1u);
    EXPECT_EQ(std::get<0>(Places(b, at)[0]), 1);
    EXPECT_EQ(std::get<1>(Places(b, at)[0]), 7);
    EXPECT_NEAR(std::get<2>(Places(b, at)[0]), 1.5 / 2.25, 1e-12);
    EXPECT_EQ(Row(b.polEdgPnts, 1), std::vector<int>({at}));
    EXPECT_EQ(Row(b.polInPnts, 1), std::vector<int>());
}

TEST(CutEdgSnap, PointsWithinTolOfTheOtherMeshLieOnItAndFacesStayFlat)
{
    // A wall [0, 3] x [0, 0.3] x [0, 2.5] and a tool box placed against it: how far its faces
    // stand off the wall's and what the snap must make of its corners.
    const double t = kTol;
    struct Row {
        const char* what;
        V3 lo, hi;
        std::vector<V3> expected;  // corners of the tool after the snap (x + 2y + 4z order)
    };
    const V3 lo1(1, -0.5 * t, 2.5 - 0.5 * t), hi1(2, 0.2, 2.7);
    const Row rows[] = {
        // The bottom lies 0.5 tol under the top face: the whole bottom face moves onto it; the
        // front stands 0.5 tol proud of the wall's front and, overhanging it, moves onto it too.
        {"ledge on the top",
         lo1,
         hi1,
         {V3(1, 0, 2.5), V3(2, 0, 2.5), V3(1, 0.2, 2.5), V3(2, 0.2, 2.5), V3(1, 0, 2.7), V3(2, 0, 2.7), V3(1, 0.2, 2.7),
          V3(2, 0.2, 2.7)}},
        // Beyond the wall's end by 0.5 tol: the end face moves onto the wall's end plane.
        {"over the end",
         V3(2.5, 0.1, 1),
         V3(3 + 0.5 * t, 0.2, 2),
         {V3(2.5, 0.1, 1), V3(3, 0.1, 1), V3(2.5, 0.2, 1), V3(3, 0.2, 1), V3(2.5, 0.1, 2), V3(3, 0.1, 2),
          V3(2.5, 0.2, 2), V3(3, 0.2, 2)}},
        // 2 tol off: nothing within tol, nothing moves.
        {"2 tol off",
         V3(1, -2 * t, 2.5 + 2 * t),
         V3(2, 0.2, 2.7),
         {V3(1, -2 * t, 2.5 + 2 * t), V3(2, -2 * t, 2.5 + 2 * t), V3(1, 0.2, 2.5 + 2 * t), V3(2, 0.2, 2.5 + 2 * t),
          V3(1, -2 * t, 2.7), V3(2, -2 * t, 2.7), V3(1, 0.2, 2.7), V3(2, 0.2, 2.7)}},
        // A box 1.5 tol thick across the top face: both its faces lie within tol of the top, but
        // moving them would fold its sides to nothing, so it stays as it is.
        {"sliver",
         V3(1, 0.1, 2.5 - 0.75 * t),
         V3(2, 0.2, 2.5 + 0.75 * t),
         {V3(1, 0.1, 2.5 - 0.75 * t), V3(2, 0.1, 2.5 - 0.75 * t), V3(1, 0.2, 2.5 - 0.75 * t),
          V3(2, 0.2, 2.5 - 0.75 * t), V3(1, 0.1, 2.5 + 0.75 * t), V3(2, 0.1, 2.5 + 0.75 * t),
          V3(1, 0.2, 2.5 + 0.75 * t), V3(2, 0.2, 2.5 + 0.75 * t)}},
    };
    for (const Row& r : rows) {
        FakeElements host;
        Polys pa(host), pb(host);
        AddBox(pa, V3(0, 0, 0), V3(3, 0.3, 2.5));
        AddBox(pb, r.lo, r.hi - r.lo);
        CutEdg wall(pa, true, nullptr), tool(pb, true, nullptr);
        BBtree<Pol> tree(wall.pols);
        tool.SnapOnto(wall, tree, t);
        for (int k = 0; k < 8; ++k) {
            const V3& p = tool.pnts.pos[k];
            EXPECT_TRUE(Near(p, r.expected[size_t(k)], 1e-12))
                << r.what << " corner " << k << " at " << p.x << ' ' << p.y << ' ' << p.z;
            EXPECT_TRUE(Near(tool.edgPnts[k], p, 0)) << r.what << " corner " << k;
        }
        for (int f = 0; f < tool.pols.Count(); ++f)
            EXPECT_LE(tool.pols[f]->CalcPlanarDist(), 1e-12) << r.what << " face " << f;
    }
}

TEST(CutEdgSnap, AStepNarrowerThanTwoTolFoldsIntoOnePlane)
{
    // A wall with a ledge on its top standing 2 tol proud of its front: the profile (y, z) drawn
    // over x in [0, 3], the step a strip 2 tol wide at z = 2.5. The object's front lies tol off
    // both fronts: both move onto it whole, the strip goes and its corners pair up, so the fronts
    // join in one plane without a step and the mesh stays closed. Kept, the strip would hold the
    // fronts' corners off the plane and give the cut two points at each of its ends.
    const double t = kTol;
    const V3 profile[6] = {V3(0, 0, 0),        V3(0, 0.3, 0),      V3(0, 0.3, 2.7),
                           V3(0, -2 * t, 2.7), V3(0, -2 * t, 2.5), V3(0, 0, 2.5)};
    FakeElements host;
    Polys pa(host), pb(host);
    AddBox(pa, V3(1, -t, -0.5), V3(1, 0.8 + t, 3.1));
    for (double x : {0.0, 3.0})
        for (const V3& p : profile) pb.pnts.AddPoint(V3(x, p.y, p.z), 8);
    for (int i = 0; i < 6; ++i) pb.AddPol(Ints({i, (i + 1) % 6, 6 + (i + 1) % 6, 6 + i}), 8);  // side 4: the strip
    pb.AddPol(Ints({6, 7, 8, 9, 10, 11}), 8);
    pb.AddPol(Ints({5, 4, 3, 2, 1, 0}), 8);
    CutEdg ledge(pb, true, nullptr), object(pa, true, nullptr);
    BBtree<Pol> tree(object.pols);
    EXPECT_EQ(ledge.SnapOnto(object, tree, t), 8);
    EXPECT_EQ(ledge.pols[4], nullptr);
    const std::vector<std::vector<int>> chains = {{0, 1, 7, 6}, {1, 2, 8, 7},  {2, 3, 9, 8},     {3, 4, 11, 9},
                                                  {},           {4, 0, 6, 11}, {6, 7, 8, 9, 11}, {4, 3, 2, 1, 0}};
    std::map<std::pair<int, int>, int> uses;  // directed edges
    for (int f = 0; f < 8; ++f) {
        std::vector<int> chain;
        if (ledge.pols[f] != nullptr)
            chain.assign(ledge.pols[f]->chain.m_array, ledge.pols[f]->chain.m_array + ledge.pols[f]->Count());
        EXPECT_EQ(chain, chains[size_t(f)]) << "face " << f;
        for (size_t c = 0; c < chain.size(); ++c) ++uses[{chain[c], chain[(c + 1) % chain.size()]}];
    }
    for (const auto& u : uses) {
        EXPECT_EQ(u.second, 1) << u.first.first << '-' << u.first.second;
        EXPECT_EQ(uses.count({u.first.second, u.first.first}), 1u) << u.first.first << '-' << u.first.second;
    }
    for (int p : {0, 3, 4, 6, 9, 11}) {
        EXPECT_NEAR(ledge.pnts.pos[p].y, -t, 1e-18) << "corner " << p;
        EXPECT_TRUE(Near(ledge.edgPnts[p], ledge.pnts.pos[p], 0)) << "corner " << p;
    }
    for (int f : {3, 5}) EXPECT_LE(ledge.pols[f]->CalcPlanarDist(), 1e-18) << "face " << f;
}

TEST(CutEdgSnap, AStepFoldsAlsoAsTrianglesOrWithAPointAlongIt)
{
    // The step of the test above, its strip given as two triangles, or with a point along it that
    // an earlier cut made on the wall's front and the strip but not on the ledge's front, or with
    // an end of triangles, one of them holding the strip's folding edge. Each way the strip goes;
    // the point along it becomes a corner of the ledge's front too, the triangle left a segment
    // goes, so the mesh stays closed point for point.
    const double t = kTol;
    const V3 profile[6] = {V3(0, 0, 0),        V3(0, 0.3, 0),      V3(0, 0.3, 2.7),
                           V3(0, -2 * t, 2.7), V3(0, -2 * t, 2.5), V3(0, 0, 2.5)};
    struct Row {
        const char* what;
        std::vector<std::vector<int>> strip;
        std::vector<int> wallFront;
        std::vector<std::vector<int>> end;  // the end at x = 0
        size_t alongEdges;                  // edges between the point along the strip and the wall's end
        int left;                           // polygons left
    };
    const std::vector<std::vector<int>> hexagon = {{5, 4, 3, 2, 1, 0}};
    const Row rows[] = {
        {"triangles", {{4, 5, 11}, {4, 11, 10}}, {5, 0, 6, 11}, hexagon, 0, 7},
        {"a point along it", {{4, 5, 12, 11, 10}}, {5, 0, 6, 11, 12}, hexagon, 2, 7},
        {"an end of triangles", {{4, 5, 11, 10}}, {5, 0, 6, 11}, {{4, 3, 2}, {4, 2, 1}, {4, 1, 0}, {4, 0, 5}}, 0, 9},
    };
    for (const Row& r : rows) {
        FakeElements host;
        Polys pa(host), pb(host);
        AddBox(pa, V3(1, -t, -0.5), V3(1, 0.8 + t, 3.1));
        for (double x : {0.0, 3.0})
            for (const V3& p : profile) pb.pnts.AddPoint(V3(x, p.y, p.z), 8);
        pb.pnts.AddPoint(V3(1.5, 0, 2.5), 8);
        for (int i : {0, 1, 2, 3}) pb.AddPol(Ints({i, i + 1, 7 + i, 6 + i}), 8);
        const auto chain = [](const std::vector<int>& v) {
            DynamicArray<int> c;
            for (int i : v) c.Add(i, 8);
            return c;
        };
        pb.AddPol(chain(r.wallFront), 8);
        pb.AddPol(Ints({6, 7, 8, 9, 10, 11}), 8);
        for (const std::vector<int>& q : r.end) pb.AddPol(chain(q), 8);
        for (const std::vector<int>& q : r.strip) pb.AddPol(chain(q), 8);
        CutEdg ledge(pb, true, nullptr), object(pa, true, nullptr);
        BBtree<Pol> tree(object.pols);
        EXPECT_EQ(ledge.SnapOnto(object, tree, t), 9) << r.what;
        std::map<std::pair<int, int>, int> uses;  // directed edges
        int left = 0;
        for (int f = 0; f < ledge.pols.Count(); ++f) {
            if (f >= 6 + int(r.end.size())) {
                EXPECT_EQ(ledge.pols[f], nullptr) << r.what << ", strip " << f;
            }
            if (ledge.pols[f] == nullptr) continue;
            ++left;
            const DynamicArray<int>& c = ledge.pols[f]->chain;
            for (int k = 0; k < c.m_count; ++k) ++uses[{c[k], c[(k + 1) % c.m_count]}];
        }
        for (const auto& u : uses) {
            EXPECT_EQ(u.second, 1) << r.what << ", " << u.first.first << '-' << u.first.second;
            EXPECT_EQ(uses.count({u.first.second, u.first.first}), 1u)
                << r.what << ", " << u.first.first << '-' << u.first.second;
        }
        EXPECT_EQ(left, r.left) << r.what;
        EXPECT_EQ(uses.count({12, 11}) + uses.count({11, 12}), r.alongEdges) << r.what;
        for (int f : {3, 4}) {
            EXPECT_LE(ledge.pols[f]->CalcPlanarDist(), 1e-18) << r.what << ", face " << f;
            for (int k = 0; k < ledge.pols[f]->Count(); ++k)
                EXPECT_NEAR(ledge.pnts.pos[ledge.pols[f]->chain[k]].y, -t, 1e-18) << r.what << ", face " << f;
        }
    }
}

TEST(CutEdgMeshes, AVertexWithinTolOfADiagonalIsOnePointOfTheCutLine)
{
    // A ledge of triangles on a wall's top, beyond the wall's end by 2 tol: the diagonal of its
    // bottom passes 0.55 tol from the wall's corner (3, 0.3, 2.5), where the cut along the wall's
    // end edge meets the ledge's back edge. That corner is one cut point of the ledge, on the
    // diagonal and the back edge alike, and the cut from (3, 0, 2.5), outside the triangle that
    // only the tip of the diagonal crosses, puts no point inside it.
    const double t = kTol;
    FakeElements host;
    Polys pa(host), pb(host);
    AddBox(pa, V3(2, 0, 2.5), V3(1 + 2 * t, 0.3, 0.2));
    for (int i = 0; i < pa.pnts.Count(); ++i) pb.pnts.AddPoint(pa.pnts.pos[i], 8);
    for (int f = 0; f < 6; ++f) {
        const DynamicArray<int>& q = pa.pols[f]->chain;
        pb.AddPol(Ints({q[0], q[1], q[2]}), 8);
        pb.AddPol(Ints({q[0], q[2], q[3]}), 8);
    }
    Polys pw(host);
    AddBox(pw, V3(0, 0, 0), V3(3, 0.3, 2.5));
    CutEdg ledge(pb, true, nullptr), wall(pw, true, nullptr);
    Cut(ledge, wall);
    std::vector<int> atCorner;
    for (int k = 0; k < ledge.EdgCount(); ++k)
        for (int p : {ledge.edgPnt0[k], ledge.edgPnt1[k]})
            if (Near(ledge.edgPnts[p], V3(3, 0.3, 2.5), t) &&
                std::find(atCorner.begin(), atCorner.end(), p) == atCorner.end())
                atCorner.push_back(p);
    ASSERT_EQ(atCorner.size(), 1u);
    std::set<std::pair<int, int>> places;  // (polygon, edge)
    for (const auto& [pol, edge, param] : Places(ledge, atCorner[0])) places.emplace(pol, edge);
    // Bottom triangles 0 (0, 2, 3) and 1 (0, 3, 1): the diagonal is edge 2 of 0 and 0 of 1, the
    // back edge edge 1 of 0; back triangle 7 (2, 7, 3) has it as edge 2.
    EXPECT_EQ(places, (std::set<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 0}, {7, 2}}));
    for (int f = 0; f < ledge.pols.Count(); ++f) EXPECT_EQ(Row(ledge.polInPnts, f), std::vector<int>()) << f;
}
