// The surface topology: which surface edges pass through each point, the unique edges, their
// incidence and orientation queries, boundary walks of surface groups and offset directions.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/curves/SurfPick.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;
using Order = IdxItem<e_Order>;

// (surface, loop, edge, order) as a comparable value.
using EdgKey = std::tuple<int, int, int, int>;
std::vector<EdgKey> Keys(const DynamicArray<SurfEdgI>& l)
{
    std::vector<EdgKey> v;
    for (int k = 0; k < l.m_count; ++k) v.emplace_back(l[k].surf, l[k].ih, l[k].edg, int(l[k].order));
    return v;
}

// Unit squares in the XY plane: A = 0 1 2 3 and, on its right, 1 4 5 2 (sharing the edge 1-2 the
// other way) or 1 2 5 4 (sharing it the same way); points 8 to 11 an isolated square; 12 unused.
struct SurfTopoSquares : ::testing::Test {
    Points<double> pnts;
    Container<Surf> surfs;
    SurfTopoD topo;

    void SetUp() override
    {
        for (const V3& q :
             {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1.5, 0.5, 0),
              V3(0.5, 0.5, 1), V3(5, 5, 0), V3(6, 5, 0), V3(6, 6, 0), V3(5, 6, 0), V3(9, 9, 9)})
            pnts.AddPoint(q, 16);
        topo.surfs = &surfs;
        topo.pnts = &pnts;
    }
    int Add(std::initializer_list<int> idx)
    {
        FSurf* s = new FSurf(pnts);
        DynamicArray<int> l = Ints(idx);
        s->AllocPolygon(l);
        surfs.Move(s, 4);
        return surfs.Count() - 1;
    }
    // A surface whose one loop is the given segments.
    int AddLoop(std::initializer_list<BaseSegment<double>*> segs)
    {
        FSurf* s = new FSurf(pnts);
        NurbsCurve<double>* l = s->AddEmptyCurM(1);
        for (BaseSegment<double>* g : segs) l->MoveSegBB(g, false, false, 4);
        l->RefreshPwBox();
        surfs.Move(s, 4);
        return surfs.Count() - 1;
    }
    NurbsSegment<double>* Curve(std::initializer_list<int> idx, int degree, bool closed)
    {
        return new NurbsSegment<double>(pnts.pos, Ints(idx), DynamicArray<double>(), degree, closed);
    }
    LineSegment<double> Line(int a, int b) { return LineSegment<double>(pnts.pos, a, b); }
    void Fill()
    {
        topo.Reset();
        topo.AllocPntSurfI();
        topo.AllocEdges();
    }
    int Entries(int p) const { return topo.pntSurfI[p]->m_count; }
    // Per unique edge its one carrying surface edge; an edge on two surfaces is inside (all -1).
    void BoundaryTable(Container<SurfEdgI>& table) const
    {
        for (int u = 0; u < topo.EdgCount(); ++u) {
            DynamicArray<SurfEdgI> inc;
            topo.EdgPntIncidNurbs(inc, topo.Edg(u));
            table.Move(new SurfEdgI(inc.m_count == 1 ? inc[0] : SurfEdgI{}), topo.EdgCount());
        }
    }
};

TEST_F(SurfTopoSquares, EdgeSharedInOppositeDirections)
{
    const int a = Add({0, 1, 2, 3}), b = Add({1, 4, 5, 2});
    Fill();
    EXPECT_EQ(topo.EdgCount(), 7);
    const LineSegment<double> shared = Line(1, 2), outer = Line(0, 1);
    DynamicArray<SurfEdgI> inc;
    topo.EdgPntIncidNurbs(inc, shared);
    EXPECT_EQ(Keys(inc), (std::vector<EdgKey>{{a, 0, 1, ORDER_FWD}, {b, 0, 3, ORDER_REV}}));
    EXPECT_FALSE(topo.IsOpenEdg(shared));
    EXPECT_TRUE(topo.IsOpenEdg(outer));

    // Both loops run anticlockwise, so each keeps the other as a consistent neighbour.
    for (bool consistent : {false, true}) {
        DynamicArray<SurfEdgI> n;
        topo.SurfEdgIncidNurbs(n, a, 0, 1, consistent);
        EXPECT_EQ(Keys(n), (std::vector<EdgKey>{{b, 0, 3, ORDER_REV}})) << consistent;
        n.m_count = 0;
        topo.SurfEdgIncidNurbs(n, b, 0, 3, consistent);
        EXPECT_EQ(Keys(n), (std::vector<EdgKey>{{a, 0, 1, ORDER_FWD}})) << consistent;
        n.m_count = 0;
        topo.SurfEdgIncidNurbs(n, a, 0, 0, consistent);
        EXPECT_EQ(n.m_count, 0);
    }

    DynamicArray<SurfEdgI> two;
    topo.TwoPntIncidNurbs(1, 2, two);
    EXPECT_EQ(Keys(two), (std::vector<EdgKey>{{a, 0, 1, ORDER_FWD}, {b, 0, 3, ORDER_REV}}));
    two.m_count = 0;
    topo.TwoPntIncidNurbs(2, 1, two);
    EXPECT_EQ(Keys(two), (std::vector<EdgKey>{{a, 0, 1, ORDER_REV}, {b, 0, 3, ORDER_FWD}}));
    two.m_count = 0;
    topo.TwoPntIncidNurbs(0, 5, two);
    EXPECT_EQ(two.m_count, 0);
}

TEST_F(SurfTopoSquares, NeighbourRunningTheSameWayIsNotConsistent)
{
    const int a = Add({0, 1, 2, 3}), c = Add({1, 2, 5, 4});
    Fill();
    DynamicArray<SurfEdgI> n;
    topo.SurfEdgIncidNurbs(n, a, 0, 1, false);
    EXPECT_EQ(Keys(n), (std::vector<EdgKey>{{c, 0, 0, ORDER_FWD}}));
    n.m_count = 0;
    topo.SurfEdgIncidNurbs(n, a, 0, 1, true);
    EXPECT_EQ(n.m_count, 0);
}

TEST_F(SurfTopoSquares, ClosedEdgesAreRegisteredWithoutTheirClosingPoints)
{
    // One open segment returning to its start, and a periodic one whose last points wrap its first.
    const int loop = AddLoop({Curve({0, 1, 2, 3, 0}, 3, false)});
    const int ring = AddLoop({Curve({8, 9, 10, 11}, 2, true)});
    Fill();
    const BaseSegment<double>& l = *(*surfs[loop])[0][0];
    const BaseSegment<double>& r = *(*surfs[ring])[0][0];
    ASSERT_EQ(l.Count(), 5);
    ASSERT_TRUE(r.IsClosed());
    ASSERT_EQ(r.Count(), 6);
    for (int p : {0, 1, 2, 3, 8, 9, 10, 11}) EXPECT_EQ(Entries(p), 1) << p;
    EXPECT_EQ(topo.pntSurfI[0]->m_array[0].pos, 0);
    EXPECT_EQ(topo.pntSurfI[9]->m_array[0].pos, 1);
    EXPECT_EQ(topo.EdgCount(), 2);

    // Matched forward only: its reverse starts at the same point and is not found.
    DynamicArray<SurfEdgI> inc;
    topo.EdgPntIncidNurbs(inc, l);
    EXPECT_EQ(Keys(inc), (std::vector<EdgKey>{{loop, 0, 0, ORDER_FWD}}));
    SObject<BaseSegment<double>> back(l.Clone());
    back->Reverse();
    inc.m_count = 0;
    topo.EdgPntIncidNurbs(inc, *back);
    EXPECT_EQ(inc.m_count, 0);
    EXPECT_TRUE(topo.IsOpenEdg(*back));
    EXPECT_EQ(topo.FindEdg(l).value, ORDER_FWD);
    EXPECT_EQ(topo.FindEdg(*back).index, -1);

    // Its one point both ends the edge and starts it.
    DynamicArray<IdxItem<e_Order>> at;
    EXPECT_TRUE(topo.PntIncidEdg(at, 0, -1));
    ASSERT_EQ(at.m_count, 1);
    EXPECT_EQ(at[0].value, ORDER_FWD);
}

TEST_F(SurfTopoSquares, PointQueries)
{
    const int a = Add({0, 1, 2, 3}), b = Add({1, 4, 5, 2});
    // The left square's right side bends through point 6, the right one runs it back.
    const int curved = AddLoop({new LineSegment<double>(pnts.pos, 0, 1), Curve({1, 6, 2}, 2, false),
                                new LineSegment<double>(pnts.pos, 2, 3), new LineSegment<double>(pnts.pos, 3, 0)});
    Fill();
    // a == b: order 1 where the point is inside its edge.
    DynamicArray<SurfEdgI> self;
    topo.TwoPntIncidNurbs(6, 6, self);
    EXPECT_EQ(Keys(self), (std::vector<EdgKey>{{curved, 0, 1, ORDER_REV}}));
    self.m_count = 0;
    topo.TwoPntIncidNurbs(1, 1, self);
    EXPECT_EQ(Keys(self), (std::vector<EdgKey>{{a, 0, 1, ORDER_FWD}, {b, 0, 0, ORDER_FWD}, {curved, 0, 1, ORDER_FWD}}));

    // Each surface once, in the point's order; what out holds already counts.
    DynamicArray<SurfPntI> uniq;
    topo.PntIncidUniqueNurbs(1, uniq);
    ASSERT_EQ(uniq.m_count, 3);
    EXPECT_EQ(uniq[0].surf, a);
    EXPECT_EQ(uniq[1].surf, b);
    EXPECT_EQ(uniq[2].surf, curved);
    topo.PntIncidUniqueNurbs(0, uniq);
    EXPECT_EQ(uniq.m_count, 3);

    // The unique edges at 1: 0-1 ends there, 1-2, 1-4 and the curve start there.
    DynamicArray<IdxItem<e_Order>> at;
    const int e01 = topo.FindEdg(Line(0, 1)).index, e12 = topo.FindEdg(Line(1, 2)).index;
    ASSERT_TRUE(topo.PntIncidEdg(at, 1, e12));
    ASSERT_EQ(at.m_count, 3);
    EXPECT_EQ(at[0].index, e01);
    EXPECT_EQ(at[0].value, ORDER_REV);
    for (int k = 1; k < 3; ++k) EXPECT_EQ(at[k].value, ORDER_FWD);
    EXPECT_FALSE(topo.PntIncidEdg(at, 12, -1));
    EXPECT_EQ(at.m_count, 0);
}

TEST_F(SurfTopoSquares, ConnectedSurfaces)
{
    const int a = Add({0, 1, 2, 3}), b = Add({1, 4, 5, 2}), d = Add({8, 9, 10, 11}), copy = Add({2, 3, 0, 1});
    Fill();
    const struct {
        std::initializer_list<int> seeds;
        std::vector<int> out;
    } cases[] = {
        {{d}, {d}},
        {{a}, {a, copy, b}},
        {{b, d}, {b, d, a, copy}},
        {{d, d, 99}, {d}},
    };
    for (const auto& c : cases) {
        DynamicArray<int> out;
        topo.SurfConnectNurbs(out, Ints(c.seeds));
        EXPECT_EQ(Vec(out), c.out);
    }

    EXPECT_TRUE(topo.IsSurfConnected(a));
    EXPECT_FALSE(topo.IsSurfConnected(d));
    EXPECT_FALSE(topo.IsSurfConnected(99));

    DynamicArray<SurfPntI> touching;
    topo.CalculateConnectedSurf(touching, a);
    ASSERT_EQ(touching.m_count, 2);
    EXPECT_EQ(touching[0].surf + touching[1].surf, b + copy);
    DynamicArray<int> same;
    topo.CalculateRedundantSurf(same, a);
    EXPECT_EQ(Vec(same), std::vector<int>{copy});
    same.m_count = 0;
    topo.CalculateRedundantSurf(same, b);
    EXPECT_EQ(same.m_count, 0);

    // Through a point after the first of an edge: B touches A at 1 and 2, D touches nothing.
    EXPECT_TRUE(topo.IsSurfPicksConnected(a, b));
    EXPECT_TRUE(topo.IsSurfPicksConnected(b, a));
    EXPECT_FALSE(topo.IsSurfPicksConnected(a, d));
    EXPECT_TRUE(topo.IsSurfPicksConnected(SurfPick<double>(a, 0, 0.5), SurfPick<double>(b, 1, 0.5)));

    DynamicArray<bool> marks;
    topo.ExportEdgSel(marks, Ints({b, 99}));
    ASSERT_EQ(marks.m_count, topo.EdgCount());
    int set = 0;
    for (int k = 0; k < marks.m_count; ++k) set += marks[k];
    EXPECT_EQ(set, 4);
    EXPECT_TRUE(marks[topo.FindEdg(Line(2, 1)).index]);
    EXPECT_FALSE(marks[topo.FindEdg(Line(0, 1)).index]);
}

TEST_F(SurfTopoSquares, OpenSurfaceEdges)
{
    const int a = Add({0, 1, 2, 3}), b = Add({1, 4, 5, 2});
    // A collapsed edge (point 3 twice) takes no part.
    const int s = AddLoop({new LineSegment<double>(pnts.pos, 3, 2), new LineSegment<double>(pnts.pos, 2, 7),
                           new LineSegment<double>(pnts.pos, 7, 7), new LineSegment<double>(pnts.pos, 7, 3)});
    Fill();
    const auto none = [](int, int) { return false; };
    const auto pol01 = [](int p, int q) { return (p == 0 && q == 1) || (p == 1 && q == 0); };
    EXPECT_TRUE(topo.IsSurfEdgOpen(a, 0, 0));
    EXPECT_FALSE(topo.IsSurfEdgOpen(a, 0, 1));  // shared with B
    EXPECT_FALSE(topo.IsSurfEdgOpen(a, 0, 2));  // shared with the third surface
    EXPECT_FALSE(topo.IsSurfEdgOpen(s, 0, 2));  // collapsed
    EXPECT_FALSE(topo.IsSurfEdgOpen(a, 0, 9));
    EXPECT_FALSE(topo.IsSurfEdgOpen(99, 0, 0));
    EXPECT_TRUE(topo.IsSurfEdgOpen(a, 0, 0, true, none));
    EXPECT_FALSE(topo.IsSurfEdgOpen(a, 0, 0, true, pol01));
    EXPECT_TRUE(topo.IsSurfEdgOpen(a, 0, 0, false, pol01));
    EXPECT_TRUE(topo.IsSurfEdgOpen(b, 0, 1, true, pol01));

    SurfPick<double> pick(a, 0, 0.5);
    pick.m_ih = 0;
    EXPECT_TRUE(topo.IsSurfEdgOpen(pick, true, none));
    EXPECT_FALSE(topo.IsSurfEdgOpen(pick, true, pol01));
    pick.m_edg = -1;
    EXPECT_FALSE(topo.IsSurfEdgOpen(pick, false, none));
    PolPick<double> other(a, 0, -1, GeomPick<double>::kNoT);  // another family
    EXPECT_FALSE(topo.IsSurfEdgOpen(other, false, none));
}

TEST_F(SurfTopoSquares, StepsToTheNextEdgeOfTheLoop)
{
    const int a = Add({0, 1, 2, 3}), b = Add({1, 4, 5, 2});
    const int s = AddLoop({new LineSegment<double>(pnts.pos, 8, 9), new LineSegment<double>(pnts.pos, 9, 9),
                           new LineSegment<double>(pnts.pos, 9, 10), new LineSegment<double>(pnts.pos, 10, 8)});
    Fill();
    const int e01 = topo.FindEdg(Line(0, 1)).index, e12 = topo.FindEdg(Line(1, 2)).index;
    const int e30 = topo.FindEdg(Line(3, 0)).index, e89 = topo.FindEdg(Line(8, 9)).index;
    struct Case {
        Order cur;
        SurfEdgI se;
        SurfEdgI result;
        Order next;
    };
    const Case cases[] = {
        // along A's edge 0 forward to its edge 1, and backward to its edge 3
        {{e01, ORDER_FWD}, {a, 0, 0, ORDER_FWD}, {a, 0, 1, ORDER_FWD}, {e12, ORDER_FWD}},
        {{e01, ORDER_REV}, {a, 0, 0, ORDER_FWD}, {a, 0, 3, ORDER_FWD}, {e30, ORDER_REV}},
        // B's edge 3 runs the shared edge backwards: following it leads to B's edge 0
        {{e12, ORDER_REV}, {b, 0, 3, ORDER_REV}, {b, 0, 0, ORDER_FWD}, {topo.FindEdg(Line(1, 4)).index, ORDER_FWD}},
        // onto a collapsed edge: next stays, the order is se's
        {{e89, ORDER_FWD}, {s, 0, 0, ORDER_FWD}, {s, 0, 1, ORDER_FWD}, {-7, ORDER_REV}},
        // an unusable surface edge
        {{e01, ORDER_FWD}, {99, 0, 0, ORDER_FWD}, {}, {-7, ORDER_REV}},
    };
    for (const Case& c : cases) {
        Order next{-7, ORDER_REV};
        const SurfEdgI r = topo.CalcNextSurfEdgI(next, c.cur, c.se);
        EXPECT_EQ(std::make_tuple(r.surf, r.ih, r.edg, int(r.order)),
                  std::make_tuple(c.result.surf, c.result.ih, c.result.edg, int(c.result.order)))
            << c.se.surf << " " << c.se.edg;
        EXPECT_EQ(next.index, c.next.index);
        EXPECT_EQ(next.value, c.next.value);
    }
}

TEST_F(SurfTopoSquares, BoundaryWalkOfAGroup)
{
    Add({0, 1, 2, 3});
    Add({1, 4, 5, 2});
    Fill();
    Container<SurfEdgI> table;
    BoundaryTable(table);
    const DynamicArray<int> group = Ints({0, 0});
    // Round the outline 0 1 4 5 2 3 and back to the start, either way.
    const std::vector<std::pair<int, int>> outline = {{0, 1}, {1, 4}, {4, 5}, {5, 2}, {2, 3}, {3, 0}};
    for (e_Order dir : {ORDER_FWD, ORDER_REV}) {
        const int n = int(outline.size());
        const int first = dir == ORDER_FWD ? 0 : n - 1;
        Order cur{topo.FindEdg(Line(outline[first].first, outline[first].second)).index, dir};
        for (int k = 1; k <= n; ++k) {
            cur = topo.CalcNextGrEdg(cur, table, group);
            const int i = dir == ORDER_FWD ? k % n : (first - k + n) % n;
            const Order want = topo.FindEdg(Line(outline[i].first, outline[i].second));
            EXPECT_EQ(cur.index, want.index) << dir << " step " << k;
            EXPECT_EQ(cur.value, dir == ORDER_FWD ? want.value : 1 - want.value) << dir << " step " << k;
        }
    }
    // B in another group: no neighbour to cross to, so the walk turns back along where it came.
    const int e01 = topo.FindEdg(Line(0, 1)).index;
    const Order back = topo.CalcNextGrEdg(Order{e01, ORDER_FWD}, table, Ints({0, 1}));
    EXPECT_EQ(back.index, e01);
    EXPECT_EQ(back.value, ORDER_REV);
}

TEST_F(SurfTopoSquares, InconsistentGroupEndsTheWalk)
{
    Add({0, 1, 2, 3});
    Add({1, 4, 5, 2});
    Fill();
    const int e01 = topo.FindEdg(Line(0, 1)).index;
    // Only the start is a boundary entry, and it names A's edge 2, which does not carry it: the
    // walk swings between A's edges 2 and 3 and never meets a boundary entry.
    Container<SurfEdgI> table;
    for (int u = 0; u < topo.EdgCount(); ++u)
        table.Move(new SurfEdgI(u == e01 ? SurfEdgI{0, 0, 2, ORDER_FWD} : SurfEdgI{}), 8);
    const Order none = topo.CalcNextGrEdg(Order{e01, ORDER_FWD}, table, Ints({0, 0}));
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.value, -1);
    // Starts that name no entry.
    for (const Order bad : {Order{-1, ORDER_FWD}, Order{99, ORDER_FWD}, Order{e01, static_cast<e_Order>(-1)}}) {
        const Order r = topo.CalcNextGrEdg(bad, table, Ints({0, 0}));
        EXPECT_EQ(r.index, -1);
    }
}

// ---- offset directions ----

bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(SurfTopoNormals, OffsetDirectionFromTheSurfaceNormals)
{
    SurfTopoD topo;
    const double r = 1 / std::sqrt(2.0), tiny = 1e-7;
    const struct {
        std::vector<V3> normals;
        V3 want;
    } cases[] = {
        {{V3(0, 0, 1)}, V3(0, 0, 1)},
        {{V3(1, 0, 0), V3(0, 1, 0)}, V3(1, 1, 0)},                              // length sqrt(2) on the bisector
        {{V3(1, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}, V3(1, 1, 0)},                 // a repeated normal counts once
        {{V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)}, V3(1, 1, 1)},                 // their sum
        {{V3(1, 0, 0), V3(-1, 0, 0)}, V3(1, 0, 0)},                             // opposite: the first
        {{V3(1, 0, 0), V3(-std::cos(tiny), std::sin(tiny), 0)}, V3(1, 0, 0)},   // nearly opposite: the first
        {{V3(0, 0, 0), V3(0, 0, 1)}, V3(0, 0, 1)},                              // a zero normal is passed over
        {{V3(r, 0, r), V3(0, r, r), V3(-r, 0, r), V3(0, -r, r)}, V3(0, 0, 1)},  // four: mean / cos(mean angle)
    };
    for (const auto& c : cases) {
        Container<Pair<SurfPntI, BRay<double>>> normals;
        for (size_t k = 0; k < c.normals.size(); ++k)
            normals.Move(new Pair<SurfPntI, BRay<double>>{SurfPntI{int(k), 0, 0, 0},
                                                          BRay<double>(V3(double(k) + 3, 2, 1), c.normals[k])},
                         4);
        BRay<double> out(V3(-1, -1, -1), V3(-1, -1, -1));
        topo.CalcPntObjNorm(out, normals, 7);
        EXPECT_EQ(out.origin, V3(3, 2, 1));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out.direction[i], c.want[i], 1e-12) << c.normals.size();
    }
    EXPECT_NEAR(V3(1, 1, 0).Length(), std::sqrt(2.0), 1e-15);

    // Nothing usable: out unchanged.
    Container<Pair<SurfPntI, BRay<double>>> empty;
    BRay<double> out(V3(1, 2, 3), V3(4, 5, 6));
    topo.CalcPntObjNorm(out, empty, 0);
    EXPECT_EQ(out.direction, V3(4, 5, 6));
    empty.Move(new Pair<SurfPntI, BRay<double>>{SurfPntI{}, BRay<double>(V3(0, 0, 0), V3(0, 0, 0))}, 1);
    topo.CalcPntObjNorm(out, empty, 0);
    EXPECT_EQ(out.origin, V3(1, 2, 3));
}

TEST(SurfTopoNormals, MovesByTheSameDistanceAlongEachNormal)
{
    SurfTopoD topo;
    auto unit = [](V3 v) {
        v.Normalize();
        return v;
    };
    const std::vector<std::vector<V3>> sets = {
        {unit(V3(1, 0, 0.2)), unit(V3(-0.3, 1, 0.1))},
        {unit(V3(1, 0.1, 0)), unit(V3(0.2, 1, 0.3)), unit(V3(-0.1, 0.4, 1))},
        {unit(V3(1, 0, 0)), unit(V3(-1, 1e-3, 0))},  // sharp, still within the bound
    };
    for (const std::vector<V3>& set : sets) {
        Container<Pair<SurfPntI, BRay<double>>> normals;
        for (const V3& n : set)
            normals.Move(new Pair<SurfPntI, BRay<double>>{SurfPntI{}, BRay<double>(V3(0, 0, 0), n)}, 4);
        BRay<double> out;
        topo.CalcPntObjNorm(out, normals, 0);
        ASSERT_TRUE(Finite(out.direction));
        for (const V3& n : set) EXPECT_NEAR(out.direction.Dot(n), 1.0, 1e-9);
    }
    // Three normals without a single common point fall back to the mean, finite.
    Container<Pair<SurfPntI, BRay<double>>> flat;
    for (const V3& n : {V3(1, 0, 0), V3(0, 1, 0), unit(V3(1, 1, 0))})
        flat.Move(new Pair<SurfPntI, BRay<double>>{SurfPntI{}, BRay<double>(V3(0, 0, 0), n)}, 4);
    BRay<double> out;
    topo.CalcPntObjNorm(out, flat, 0);
    ASSERT_TRUE(Finite(out.direction));
    EXPECT_NEAR(out.direction.x, out.direction.y, 1e-12);
    EXPECT_GT(out.direction.x, 0);
    EXPECT_EQ(out.direction.z, 0);
}

}  // namespace
