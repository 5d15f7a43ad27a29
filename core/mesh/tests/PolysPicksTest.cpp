// Picks in a mesh: the point and position of a pick, the picks of every polygon and surface that
// shares a picked edge (parameters mirrored on reversed edges, finite on an empty parameter range)
// and the edge-point moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using V3 = Vec3<double>;
constexpr double kNoT = GeomPick<double>::kNoT;

// Two unit quads side by side, A {0, 1, 4, 3} and B {1, 2, 5, 4}, sharing the edge 1-4 (A's edge 1
// runs 1 to 4, B's edge 3 runs 4 to 1); with surfaces, a free-form surface over each quad as well.
void AddTwoQuads(Polys& m, bool withSurfs)
{
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)})
        m.pnts.AddPoint(p, 8);
    m.AddPol(Ints({0, 1, 4, 3}), 4);
    m.AddPol(Ints({1, 2, 5, 4}), 4);
    if (withSurfs)
        for (DynamicArray<int> c : {Ints({0, 1, 4, 3}), Ints({1, 2, 5, 4})}) {
            FSurf* s = new FSurf(m.pnts);
            s->AllocPolygon(c);
            m.surfs.Move(s, 4);
        }
    m.polTopo.AllocPntPolI();
    m.surfTopo.AllocPntSurfI();
}

// (surface pick?, item, loop, edge, edge point, t) of every pick, sorted.
using PickRow = std::tuple<bool, int, int, int, int, double>;
std::vector<PickRow> Rows(const Container<GeomPick<double>>& picks)
{
    std::vector<PickRow> out;
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>& p = *picks[k];
        out.emplace_back(p.IsSurfPick(), p.ItemI(), p.Ih(), p.EdgI(), p.EdgPntI(), p.EdgT());
    }
    std::sort(out.begin(), out.end());
    return out;
}

SurfPick<double> SurfEdgPick(int s, int ih, int e, int edgPnt, double t)
{
    SurfPick<double> p(s, e, t);
    p.m_ih = ih;
    p.m_edgPnt = edgPnt;
    return p;
}

}  // namespace

TEST(PolysPicks, PickPntNamesTheCornerOfTheEdgePoint)
{
    FakeElements host;
    Polys m(host);
    AddTwoQuads(m, true);
    struct Case {
        int pol, edg, edgPnt, want;
    };
    const Case cases[] = {
        {0, 3, 1, 0},  // the last edge's end wraps to corner 0
        {0, 3, 0, 3},  {0, 1, 1, 4}, {1, 0, 0, 1}, {0, 1, -1, -1}, {0, 4, 1, -1},  // no such edge
        {2, 0, 0, -1},                                                             // no such polygon
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.PickPnt(PolPick<double>(c.pol, c.edg, c.edgPnt, kNoT)), c.want)
            << c.pol << " " << c.edg << " " << c.edgPnt;
    }
    // A surface pick stands on the control point of its edge; other picks on none.
    EXPECT_EQ(m.PickPnt(SurfEdgPick(1, 0, 2, 1, kNoT)), 4);
    EXPECT_EQ(m.PickPnt(SurfEdgPick(1, 0, 2, -1, 0.5)), -1);
    EXPECT_EQ(m.PickPnt(SurfEdgPick(5, 0, 0, 0, kNoT)), -1);
    EXPECT_EQ(m.PickPnt(CurPick<double>()), -1);
}

TEST(PolysPicks, CalculatePickPosOnEdgesAndSurfaces)
{
    FakeElements host;
    Polys m(host);
    AddTwoQuads(m, true);
    V3 p(9, 9, 9);
    ASSERT_TRUE(m.CalculatePickPos(p, PolPick<double>(0, 1, -1, 0.25)));
    EXPECT_EQ(p, V3(1, 0.25, 0));
    // Without a parameter the edge point places the pick.
    ASSERT_TRUE(m.CalculatePickPos(p, PolPick<double>(0, 3, 1, kNoT)));
    EXPECT_EQ(p, V3(0, 0, 0));
    ASSERT_TRUE(m.CalculatePickPos(p, SurfEdgPick(1, 0, 0, -1, 0.5)));
    EXPECT_EQ(p, V3(1.5, 0, 0));

    p = V3(9, 9, 9);
    EXPECT_FALSE(m.CalculatePickPos(p, PolPick<double>(0, 1, -1, kNoT)));
    EXPECT_FALSE(m.CalculatePickPos(p, PolPick<double>(0, 7, -1, 0.5)));
    EXPECT_FALSE(m.CalculatePickPos(p, PolPick<double>(-1, 0, -1, 0.5)));
    EXPECT_FALSE(m.CalculatePickPos(p, SurfEdgPick(2, 0, 0, -1, 0.5)));
    EXPECT_FALSE(m.CalculatePickPos(p, CurPick<double>()));
    EXPECT_EQ(p, V3(9, 9, 9));
}

TEST(PolysPicks, EdgIncidPicksMirrorTheParameterOnReversedEdges)
{
    FakeElements host;
    Polys m(host);
    AddTwoQuads(m, true);
    struct Case {
        const char* what;
        const GeomPick<double>* pick;
        bool surfOnly;
        std::vector<PickRow> want;
    };
    const PolPick<double> onShared(0, 1, 0, 0.25);
    const PolPick<double> onOuter(1, 1, -1, 0.4);
    const SurfPick<double> surfShared = SurfEdgPick(1, 0, 3, 1, 0.75);
    const PolPick<double> noT(0, 1, -1, kNoT);
    const Case cases[] = {
        // A polygon has one loop: its picks answer loop 0.
        {"polygon edge", &onShared, false, {{false, 0, 0, 1, -1, 0.25}, {false, 1, 0, 3, -1, 0.75}}},
        {"polygon edge to surfaces", &onShared, true, {{true, 0, 0, 1, -1, 0.25}, {true, 1, 0, 3, -1, 0.75}}},
        {"surface edge", &surfShared, false, {{true, 0, 0, 1, -1, 0.25}, {true, 1, 0, 3, -1, 0.75}}},
        {"open edge", &onOuter, false, {{false, 1, 0, 1, -1, 0.4}}},
        {"no parameter", &noT, false, {{false, 0, 0, 1, -1, kNoT}, {false, 1, 0, 3, -1, kNoT}}},
    };
    for (const Case& c : cases) {
        Container<GeomPick<double>> out;
        m.CalculateEdgIncidPicks(out, *c.pick, c.surfOnly);
        EXPECT_EQ(Rows(out), c.want) << c.what;
        for (int k = 0; k < out.Count(); ++k)
            EXPECT_EQ(out[k]->IsPolPick(), !std::get<0>(c.want[0])) << c.what << ": pick kind";
    }
    // Appends to what the list holds; a pick of nothing adds nothing.
    Container<GeomPick<double>> out;
    m.CalculateEdgIncidPicks(out, onOuter, false);
    m.CalculateEdgIncidPicks(out, PolPick<double>(4, 0, -1, 0.5), false);
    m.CalculateEdgIncidPicks(out, SurfEdgPick(0, 1, 0, -1, 0.5), false);
    m.CalculateEdgIncidPicks(out, CurPick<double>(), false);
    EXPECT_EQ(out.Count(), 1);
}

TEST(PolysPicks, EdgIncidPicksOnAnEmptyParameterRangeTakeTheStart)
{
    // Surface 0's first edge (0 to 1) has the parameter range [5, 5]; surface 1 runs 1 to 0 over a
    // straight edge.
    FakeElements host;
    Polys m(host);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, -1, 0)}) m.pnts.AddPoint(p, 8);
    FSurf* a = new FSurf(m.pnts);
    NurbsCurve<double>* la = a->AddEmptyCurM(1);
    NurbsSegment<double>* flat = new NurbsSegment<double>(m.pnts.pos, 0, 1);
    for (int k = 0; k < flat->knot.m_count; ++k) flat->knot.m_array[k] = 5;
    la->MoveSegBB(flat, false, false, 4);
    la->MoveSegBB(new LineSegment<double>(m.pnts.pos, 1, 2), false, false, 4);
    la->MoveSegBB(new LineSegment<double>(m.pnts.pos, 2, 0), false, false, 4);
    m.surfs.Move(a, 4);
    FSurf* b = new FSurf(m.pnts);
    DynamicArray<int> chain = Ints({1, 0, 3});
    b->AllocPolygon(chain);
    m.surfs.Move(b, 4);
    m.surfTopo.AllocPntSurfI();
    ASSERT_EQ(m.surfs[0]->operator[](0)[0]->StartT(), m.surfs[0]->operator[](0)[0]->EndT());

    Container<GeomPick<double>> out;
    m.CalculateEdgIncidPicks(out, SurfEdgPick(0, 0, 0, -1, 5), false);
    EXPECT_EQ(Rows(out), (std::vector<PickRow>{{true, 0, 0, 0, -1, 5.0}, {true, 1, 0, 0, -1, 1.0}}));
}

TEST(PolysPicks, FlipAndAlignMoveTheEdgePoint)
{
    FakeElements host;
    Polys m(host);
    AddTwoQuads(m, true);
    // A cubic edge of four control points on surface 1: its last control point is 3.
    FSurf* c = new FSurf(m.pnts);
    NurbsCurve<double>* l = c->AddEmptyCurM(1);
    l->MoveSegBB(new NurbsSegment<double>(m.pnts.pos, Ints({0, 1, 2, 5}), DynamicArray<double>(), 3, false), false,
                 false, 4);
    l->MoveSegBB(new LineSegment<double>(m.pnts.pos, 5, 0), false, false, 4);
    m.surfs.Move(c, 4);
    ASSERT_EQ((*m.surfs[2])[0][0]->Count(), 4);

    struct Case {
        bool surf;
        int item, edg, edgPnt;
        double t;
        int flipped, aligned;
    };
    const double mid = (*m.surfs[2])[0][0]->MidT();
    const Case cases[] = {
        {false, 0, 1, 0, kNoT, 1, 0},   {false, 0, 1, 1, kNoT, 0, 1},
        {false, 0, 1, -1, 0.5, -1, -1}, {true, 2, 0, 0, kNoT, 3, 0},
        {true, 2, 0, 3, kNoT, 0, 0},    {true, 2, 0, 1, kNoT, 1, 0},
        {true, 2, 0, -1, mid, -1, 3},   {true, 2, 0, -1, mid - 1e-3, -1, 0},
        {true, 0, 1, 1, kNoT, 0, 0},  // a straight edge's last point is 1
        {true, 7, 0, 0, 0.9, 0, 0},   // no such surface: kept
    };
    for (const Case& k : cases) {
        PolPick<double> pp(k.item, k.edg, k.edgPnt, k.t);
        SurfPick<double> sp = SurfEdgPick(k.item, 0, k.edg, k.edgPnt, k.t);
        GeomPick<double>& p = k.surf ? static_cast<GeomPick<double>&>(sp) : pp;
        m.FlipEndSegPntI(p);
        EXPECT_EQ(p.EdgPntI(), k.flipped) << k.item << " " << k.edgPnt;
        p.SetEdgPntI(k.edgPnt);
        m.AlignToEndSegPntI(p);
        EXPECT_EQ(p.EdgPntI(), k.aligned) << k.item << " " << k.edgPnt << " " << k.t;
    }
}

namespace {

// The positions of a polygon's corners.
std::vector<V3> Corners(const Polys& m, const Pol& p)
{
    std::vector<V3> out;
    for (int k = 0; k < p.chain.m_count; ++k) out.push_back(m.pnts.pos[p.chain[k]]);
    return out;
}

// A bilinear NURBS patch over the unit square at (x, 0), its corners taken from (or added to) the
// mesh's points so that neighbours share them.
void AddPatch(Polys& m, double x)
{
    NSurf* body = new NSurf(m.pnts);
    NurbsSurface<double>& s = *body->surface;
    ASSERT_TRUE(s.Pw.Alloc(2, 2));
    ASSERT_TRUE(s.pntIdx.Alloc(2, 2));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const V3 p(x + i, j, 0);
            int at = m.pnts.FindPntPos(p, 1e-9);
            if (at < 0) at = m.pnts.AddPoint(p, 8);
            s.pntIdx.rows[i][j] = at;
            s.Pw.rows[i][j] = Vec4<double>(p.x, p.y, p.z, 1);
        }
    s.knotU.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
    m.surfs.Move(body, 4);
}

}  // namespace

TEST(PolysPicks, IncludePicksOnASharedEdgeMakesOnePointAndTwoPentagons)
{
    FakeElements host;
    Polys m(host);
    AddTwoQuads(m, false);
    Container<GeomPick<double>> picks;
    picks.Move(new PolPick<double>(0, 1, -1, 0.5), 4);
    picks.Move(new PolPick<double>(1, 3, -1, 0.5 + 1e-8), 4);
    picks.Move(new PolPick<double>(1, 1, 0, kNoT), 4);  // no parameter: left out
    Polys out(host);
    DynamicArray<int> outPols, outSurfs;
    m.IncludePicks(out, outPols, outSurfs, picks, 1e-6);

    EXPECT_EQ(out.pnts.Count(), 7);  // the six corners once each and one new point
    std::vector<int> listed(outPols.m_array, outPols.m_array + outPols.m_count);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int>{0, 1}));
    EXPECT_EQ(outSurfs.m_count, 0);
    ASSERT_EQ(out.pols.Count(), 2);
    const std::vector<V3> a = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0.5, 0), V3(1, 1, 0), V3(0, 1, 0)};
    const std::vector<V3> b = {V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(1, 0.5, 0)};
    int newPnt[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        const Pol& p = *out.pols[k];
        ASSERT_EQ(p.chain.m_count, 5);
        const std::vector<V3> got = Corners(out, p);
        EXPECT_TRUE(got == a || got == b) << k;
        for (int j = 0; j < 5; ++j)
            if (got[j] == V3(1, 0.5, 0)) newPnt[k] = p.chain[j];
    }
    EXPECT_GE(newPnt[0], 0);
    EXPECT_EQ(newPnt[0], newPnt[1]);
    EXPECT_EQ(m.pols[0]->chain.m_count, 4);  // this mesh is not changed
}

TEST(PolysPicks, IncludePicksRunsAcrossAStripOfPatches)
{
    FakeElements host;
    Polys m(host);
    for (int j = 0; j < 3; ++j) AddPatch(m, j);
    ASSERT_EQ(m.pnts.Count(), 8);
    m.ReAllocEdgSeg();
    m.surfTopo.AllocPntSurfI();
    // The first patch's outer edge lies on x = 0.
    int outer = -1;
    for (int e = 0; e < m.surfs[0]->EdgCount(0); ++e) {
        const BaseSegment<double>& s = *(*m.surfs[0])[0][e];
        V3 mid;
        s.CalcPnt(mid, s.MidT());
        if (mid.x == 0) outer = e;
    }
    ASSERT_GE(outer, 0);
    const BaseSegment<double>& seg = *(*m.surfs[0])[0][outer];
    Container<GeomPick<double>> picks;
    picks.Move(new SurfPick<double>(SurfEdgPick(0, 0, outer, -1, seg.StartT() + 0.25 * (seg.EndT() - seg.StartT()))),
               4);
    V3 at0;
    ASSERT_TRUE(m.CalculatePickPos(at0, *picks[0]));
    Polys out(host);
    DynamicArray<int> outPols, outSurfs;
    m.IncludePicks(out, outPols, outSurfs, picks, 1e-6);

    std::vector<int> listed(outSurfs.m_array, outSurfs.m_array + outSurfs.m_count);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(out.surfs.Count(), 6);  // every patch split in two
    // One new point on each of the four cross lines, shared by the neighbouring patches.
    ASSERT_EQ(out.pnts.Count(), 12);
    for (int k = 0; k < out.pnts.Count(); ++k)
        for (int x = 0; x <= 3; ++x) {
            V3 want(x, at0.y, 0);
            const int at = out.pnts.FindPntPos(want, 1e-9);
            EXPECT_GE(at, 0) << x;
            int users = 0;
            for (int s = 0; s < out.surfs.Count(); ++s) {
                DynamicArray<int> loop;
                out.surfs[s]->ExportPnt(loop, 0);
                for (int k = 0; k < loop.m_count; ++k)
                    if (loop[k] == at) {
                        ++users;
                        break;
                    }
            }
            EXPECT_EQ(users, x == 0 || x == 3 ? 2 : 4) << x;
        }
}

TEST(PolysPicks, IncludePicksSplitsAFreeFormSurfaceEdge)
{
    FakeElements host;
    Polys m(host);
    AddTwoQuads(m, true);
    Container<GeomPick<double>> picks;
    picks.Move(new SurfPick<double>(SurfEdgPick(0, 0, 1, -1, 0.5)), 4);
    picks.Move(new SurfPick<double>(SurfEdgPick(0, 3, 1, -1, 0.5)), 4);  // no such loop: dropped
    picks.Move(new PolPick<double>(7, 0, -1, 0.5), 4);                   // no such polygon
    Polys out(host);
    DynamicArray<int> outPols, outSurfs;
    m.IncludePicks(out, outPols, outSurfs, picks, 1e-6);
    EXPECT_EQ(outPols.m_count, 0);
    ASSERT_EQ(outSurfs.m_count, 1);
    EXPECT_EQ(outSurfs[0], 0);
    ASSERT_EQ(out.surfs.Count(), 1);
    ASSERT_EQ(out.surfs[0]->EdgCount(0), 5);
    std::vector<V3> loop;
    for (int e = 0; e < 5; ++e) loop.push_back(out.pnts.pos[(*(*out.surfs[0])[0][e])[0]]);
    EXPECT_EQ(loop, (std::vector<V3>{V3(0, 0, 0), V3(1, 0, 0), V3(1, 0.5, 0), V3(1, 1, 0), V3(0, 1, 0)}));
    EXPECT_EQ(out.pnts.Count(), 5);
}
