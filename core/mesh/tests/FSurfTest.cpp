// Free-form surfaces: building from indices, polygons and chains, repair, equality, orientation,
// freezing, extrusion and the surface topology they fill.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;

// Two unit squares side by side in the XY plane: 0 1 2 3 and 1 4 5 2; the curved variant bends
// their common edge 1-2 through point 6.
struct TwoSquares : ::testing::Test {
    Points<double> pnts;
    Container<Surf> surfs;

    void SetUp() override
    {
        for (const V3& q :
             {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1.3, 0.5, 0)})
            pnts.AddPoint(q, 8);
    }
    FSurf* Add(std::initializer_list<int> idx)
    {
        FSurf* s = new FSurf(pnts);
        DynamicArray<int> l = Ints(idx);
        s->AllocPolygon(l);
        surfs.Move(s, 4);
        return s;
    }
    // The closed loop of straight segments through the points.
    FSurf* AddLines(std::initializer_list<int> idx)
    {
        FSurf* s = new FSurf(pnts);
        NurbsCurve<double>* l = s->AddEmptyCurM(1);
        const std::vector<int> v(idx);
        for (size_t k = 0; k < v.size(); ++k)
            l->MoveSegBB(new LineSegment<double>(pnts.pos, v[k], v[(k + 1) % v.size()]), false, false, 4);
        l->RefreshPwBox();
        surfs.Move(s, 4);
        return s;
    }
    static NurbsSegment<double>* Curve(const Points<double>& p, std::initializer_list<int> idx)
    {
        return new NurbsSegment<double>(p.pos, Ints(idx), DynamicArray<double>(), 2, false);
    }
    // Both squares with the common edge curved: the left one runs 1, 6, 2, the right one 2, 6, 1.
    void AddCurved()
    {
        FSurf* a = new FSurf(pnts);
        NurbsCurve<double>* la = a->AddEmptyCurM(1);
        la->MoveSegBB(new LineSegment<double>(pnts.pos, 0, 1), false, false, 4);
        la->MoveSegBB(Curve(pnts, {1, 6, 2}), false, false, 4);
        la->MoveSegBB(new LineSegment<double>(pnts.pos, 2, 3), false, false, 4);
        la->MoveSegBB(new LineSegment<double>(pnts.pos, 3, 0), false, false, 4);
        la->RefreshPwBox();
        surfs.Move(a, 4);
        FSurf* b = new FSurf(pnts);
        NurbsCurve<double>* lb = b->AddEmptyCurM(1);
        lb->MoveSegBB(new LineSegment<double>(pnts.pos, 1, 4), false, false, 4);
        lb->MoveSegBB(new LineSegment<double>(pnts.pos, 4, 5), false, false, 4);
        lb->MoveSegBB(new LineSegment<double>(pnts.pos, 5, 2), false, false, 4);
        lb->MoveSegBB(Curve(pnts, {2, 6, 1}), false, false, 4);
        lb->RefreshPwBox();
        surfs.Move(b, 4);
    }
};

TEST(CalculateArrayACWvalue, SquareTurns)
{
    VectorArray<Vec2<double>, double> acw = mesh_test::Pts2({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    VectorArray<Vec2<double>, double> cw = mesh_test::Pts2({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    const double pi = 3.14159265358979323846;
    EXPECT_NEAR(CalculateArrayACWvalue(acw), pi, 1e-15);
    EXPECT_NEAR(CalculateArrayACWvalue(cw), -pi, 1e-15);
    EXPECT_EQ(CalculateArrayACWvalue(mesh_test::Pts2({{0, 0}, {1, 0}})), 0);
    // A straight run subtracts its zero angle: still 0.
    EXPECT_EQ(CalculateArrayACWvalue(mesh_test::Pts2({{0, 0}, {1, 0}, {2, 0}})), 0);
}

TEST_F(TwoSquares, BasicAnswers)
{
    FSurf* s = Add({0, 1, 2, 3});
    EXPECT_TRUE(s->IsValid());
    EXPECT_TRUE(s->IsFSurf());
    EXPECT_FALSE(s->IsNSurf());
    EXPECT_TRUE(s->IsLinear());
    EXPECT_FALSE(s->IsFlat(1));
    EXPECT_EQ(s->IhCount(), 1);
    EXPECT_EQ(s->EdgCount(0), 4);
    // Loops read in the outer loop's own frame, whose Y is X x Z: the outer loop turns clockwise there,
    // a hole running the other way anticlockwise.
    EXPECT_EQ(s->CalcOrient(0), ORIENT_CW);
    DynamicArray<int> hole = Ints({6, 5, 4});
    FSurf holed(pnts);
    DynamicArray<int> outer = Ints({0, 4, 5, 3});
    holed.AllocPolygon(outer);
    holed.AllocPolygon(hole);
    EXPECT_EQ(holed.CalcOrient(0), ORIENT_CW);
    EXPECT_EQ(holed.CalcOrient(1), ORIENT_ACW);
    EXPECT_EQ(holed.CalcOrient(2), ORIENT_NONE);
    V3 n;
    ASSERT_TRUE(s->CalcNorm(n));
    EXPECT_NEAR(n.z, 1, 1e-15);
    SurfPick<double> in(0, 1, 0.5), out;
    in.m_ih = 0;
    EXPECT_FALSE(s->CalculateOppositeEdgPick(out, in));
    V3 p;
    EXPECT_TRUE(s->CalcPnt(p, in));
    EXPECT_DOUBLE_EQ(p.x, 1);
    EXPECT_DOUBLE_EQ(p.y, 0.5);
    BRay<double> perp;
    ASSERT_TRUE(s->CalcEdgPerpOut(perp, ORIENT_ACW, IhEdgT<double>{0, 1, 0.5}));
    EXPECT_NEAR(perp.direction.x, -1, 1e-15);  // normal x tangent points into an anticlockwise face
    V3 c;
    s->CalcCenter(c);
    EXPECT_DOUBLE_EQ(c.x, 0.5);
    EXPECT_DOUBLE_EQ(c.y, 0.5);
    bool bad = true;
    EXPECT_FALSE(s->FixDegeneratedNorm(bad));
    EXPECT_FALSE(bad);
    s->AlignSurf(V3(0, 0, -1));
    ASSERT_TRUE(s->CalcNorm(n));
    EXPECT_LT(n.z, 0);
    Container<DynamicArray<int>> lists;
    s->ExportPnt(lists);
    ASSERT_EQ(lists.Count(), 1);
    EXPECT_EQ(lists[0]->m_count, 4);
}

TEST_F(TwoSquares, AllocPatchRemap)
{
    FSurf s(pnts);
    Container<BaseSegment<double>> segs;
    EXPECT_FALSE(s.AllocPatchRemap(segs, pnts, false));
    segs.Move(new LineSegment<double>(pnts.pos, 0, 1), 4);
    EXPECT_FALSE(s.AllocPatchRemap(segs, pnts, false));
    EXPECT_EQ(s.IhCount(), 0);
    // An open chain 0-1-2 is closed by a straight edge back to its start.
    segs.Move(new LineSegment<double>(pnts.pos, 1, 2), 4);
    EXPECT_TRUE(s.AllocPatchRemap(segs, pnts, true));
    ASSERT_EQ(s.IhCount(), 1);
    ASSERT_EQ(s.EdgCount(0), 3);
    const BaseSegment<double>& last = *s[0][2];
    EXPECT_EQ(last[last.Count() - 1], (*s[0][0])[0]);
    // Without remap the points are fresh ones.
    FSurf t(pnts);
    const int before = pnts.Count();
    EXPECT_TRUE(t.AllocPatchRemap(segs, pnts, false));
    EXPECT_GT(pnts.Count(), before);
}

TEST_F(TwoSquares, FixSingular)
{
    FSurf s(pnts);
    NurbsCurve<double>* l = s.AddEmptyCurM(2);
    l->MoveSegBB(new LineSegment<double>(pnts.pos, 1, 1), false, false, 2);
    l->MoveSegBB(new LineSegment<double>(pnts.pos, 2, 2), false, false, 2);
    DynamicArray<int> hole = Ints({4, 5, 6});
    s.AllocPolygon(hole);
    bool empty = false;
    EXPECT_TRUE(s.FixSingular(empty));
    EXPECT_TRUE(empty);
    EXPECT_EQ(s.IhCount(), 2);  // not compacted
    EXPECT_EQ(s.loops[0], nullptr);

    FSurf t(pnts);
    DynamicArray<int> outer = Ints({0, 1, 2, 3});
    t.AllocPolygon(outer);
    NurbsCurve<double>* h = t.AddEmptyCurM(2);
    h->MoveSegBB(new LineSegment<double>(pnts.pos, 6, 6), false, false, 2);
    EXPECT_TRUE(t.FixSingular(empty));
    EXPECT_FALSE(empty);
    EXPECT_EQ(t.IhCount(), 1);
    EXPECT_FALSE(t.FixSingular(empty));
}

TEST_F(TwoSquares, IsEqualRotatedAndReversed)
{
    FSurf* a = Add({0, 1, 2, 3});
    FSurf* rotated = Add({2, 3, 0, 1});
    FSurf* reversed = Add({3, 2, 1, 0});
    FSurf* other = Add({1, 4, 5, 2});
    FSurf* withHole = Add({1, 2, 3, 0});
    DynamicArray<int> hole = Ints({6, 4, 5});
    withHole->AllocPolygon(hole);
    EXPECT_TRUE(a->IsEqual(*rotated));
    EXPECT_TRUE(a->IsEqual(*reversed));
    EXPECT_TRUE(a->IsEqual(*withHole));
    EXPECT_FALSE(a->IsEqual(*other));
}

TEST_F(TwoSquares, TopologyOfASharedEdge)
{
    Add({0, 1, 2, 3});
    Add({1, 4, 5, 2});
    SurfTopoD topo(surfs, pnts);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    EXPECT_EQ(topo.EdgCount(), 7);
    LineSegment<double> shared(pnts.pos, 1, 2), back(pnts.pos, 2, 1), outer(pnts.pos, 0, 1), none(pnts.pos, 0, 5);
    const IdxItem<e_Order> f = topo.FindEdg(shared), r = topo.FindEdg(back);
    EXPECT_GE(f.index, 0);
    EXPECT_EQ(f.index, r.index);
    EXPECT_EQ(f.value, ORDER_FWD);
    EXPECT_EQ(r.value, ORDER_REV);
    EXPECT_EQ(topo.FindEdg(none).index, -1);
    DynamicArray<SurfEdgI> inc;
    topo.EdgPntIncidNurbs(inc, shared);
    ASSERT_EQ(inc.m_count, 2);
    EXPECT_EQ(inc[0].surf, 0);
    EXPECT_EQ(inc[0].order, ORDER_FWD);
    EXPECT_EQ(inc[1].surf, 1);
    EXPECT_EQ(inc[1].order, ORDER_REV);
    EXPECT_FALSE(topo.IsOpenEdg(shared));
    EXPECT_TRUE(topo.IsOpenEdg(outer));
    SObject<BaseSegment<double>> seg;
    topo.ExportEdgNSeg(seg, r);
    ASSERT_TRUE(seg);
    EXPECT_EQ((*seg)[0], 2);
    topo.ExportEdgNSeg(seg, IdxItem<e_Order>{99, ORDER_FWD});
    EXPECT_FALSE(seg);

    // A polygon on the same points takes over the shared edge.
    Pol pol(pnts, Ints({2, 1, 4, 5}));
    FSurf fromPol(pnts);
    fromPol.AllocPolygon(pol, topo);
    ASSERT_EQ(fromPol.EdgCount(0), 4);
    EXPECT_EQ((*fromPol[0][0])[0], 2);
    EXPECT_EQ((*fromPol[0][0])[1], 1);
}

TEST_F(TwoSquares, FreezeSharesTheCurvedEdgesPoints)
{
    AddCurved();
    SurfTopoD topo(surfs, pnts);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    Container<Pol> pols;
    Container<DynamicArray<int>> edgePnts;
    const int before = pnts.Count();
    for (int s = 0; s < surfs.Count(); ++s) surfs[s]->Freeze(pols, pnts, edgePnts, topo, 4);
    ASSERT_EQ(pols.Count(), 2);
    EXPECT_EQ(edgePnts.Count(), topo.EdgCount());
    // The curved edge is divided once; both polygons hold all of its new points.
    const int added = pnts.Count() - before;
    EXPECT_GT(added, 0);
    for (int p = 0; p < 2; ++p) {
        const std::vector<int> c = Vec(pols[p]->chain);
        const std::set<int> in(c.begin(), c.end());
        for (int k = before; k < pnts.Count(); ++k) EXPECT_TRUE(in.count(k)) << "polygon " << p << " point " << k;
        EXPECT_EQ(in.size(), c.size());  // no point twice
        V3 n;
        ASSERT_TRUE(CalculatePolNormTempl(pnts.pos, pols[p]->chain, n));
        EXPECT_GT(n.z, 0);
        EXPECT_EQ(pols[p]->polGroup, 0);
    }
}

TEST_F(TwoSquares, ExtrudeOneSquare)
{
    FSurf* s = AddLines({0, 1, 2, 3});
    s->SetElemSketchMat(7, 8, 9);
    SurfTopoD topo(surfs, pnts);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    DynamicArray<BRay<double>> rays;
    for (int k = 0; k < pnts.Count(); ++k) rays.Add(BRay<double>(pnts.pos[k], V3(0, 0, 1)), 8);
    Container<BaseSegment<double>> edges;
    edges.AllocNull(topo.EdgCount());
    DynamicArray<bool> sel;
    sel.Add(true, 1);
    DynamicArray<int> map;
    for (int k = 0; k < pnts.Count(); ++k) map.Add(-1, 8);
    Points<double> outPnts;
    Container<Surf> out;
    EXPECT_TRUE(s->Extrude(out, outPnts, map, edges, topo, sel, rays, 2, 8));
    ASSERT_EQ(out.Count(), 5);  // the top and four walls
    EXPECT_EQ(out[0]->elem, 7);
    V3 c;
    out[0]->CalcCenter(c);
    EXPECT_DOUBLE_EQ(c.z, 2);
    for (int k = 1; k < 5; ++k) {
        EXPECT_TRUE(out[k]->IsFSurf());
        EXPECT_EQ(out[k]->EdgCount(0), 4);
    }
    EXPECT_EQ(outPnts.Count(), 8);  // the walls share the top's and the moved bottom's points
    for (int t = 0; t < edges.Count(); ++t) EXPECT_NE(edges[t], nullptr);
}

TEST_F(TwoSquares, ExtrudeCurvedEdgeMakesACurvedTop)
{
    AddCurved();
    SurfTopoD topo(surfs, pnts);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    DynamicArray<BRay<double>> rays;
    for (int k = 0; k < pnts.Count(); ++k) rays.Add(BRay<double>(pnts.pos[k], V3(0, 0, 1)), 8);
    Container<BaseSegment<double>> edges;
    edges.AllocNull(topo.EdgCount());
    DynamicArray<bool> sel;
    sel.Add(true, 2);
    sel.Add(false, 2);
    DynamicArray<int> map;
    for (int k = 0; k < pnts.Count(); ++k) map.Add(-1, 8);
    Points<double> outPnts;
    Container<Surf> out;
    const FSurf& src = *static_cast<const FSurf*>(surfs[0]);
    // The curved edge is shared with the unselected square, so it is not open: the flag is false.
    EXPECT_FALSE(src.Extrude(out, outPnts, map, edges, topo, sel, rays, 2, 8));
    ASSERT_GE(out.Count(), 1);
    ASSERT_TRUE(out[0]->IsFSurf());
    ASSERT_EQ(out[0]->EdgCount(0), 4);  // the curved edge has its top copy
    const BaseSegment<double>& bottom = *src[0][1];
    const BaseSegment<double>& top = *(*out[0])[0][1];
    ASSERT_TRUE(top.IsNSEG());
    ASSERT_EQ(top.Count(), 3);
    // The top copy runs through each control point's moved pool point at its iso parameter.
    DynamicArray<double> ts;
    bottom.CalcIsoT(ts, false);
    ASSERT_EQ(ts.m_count, 3);
    for (int k = 0; k < 3; ++k) {
        V3 q;
        top.CalcPnt(q, ts[k]);
        const V3 want = pnts.pos[bottom[k]] + V3(0, 0, 2);
        EXPECT_NEAR(std::sqrt((q - want).Length2()), 0, 1e-9) << k;
    }
    EXPECT_NEAR(top.box.min.z, 2, 1e-12);
    EXPECT_NEAR(top.box.max.z, 2, 1e-12);
    // The top copy's points are pool points, its middle one new.
    for (int k = 0; k < top.Count(); ++k) EXPECT_GE(top[k], 0);
    // The shared curved edge is on the selection's boundary: a ruled wall stands on it.
    int ruled = 0;
    for (int k = 1; k < out.Count(); ++k) ruled += out[k]->IsNSurf() ? 1 : 0;
    EXPECT_EQ(out.Count(), 5);
    EXPECT_EQ(ruled, 1);
}

// A 2 x 1 rectangle 0 4 5 3 with a square hole 7 8 9 10.
TEST_F(TwoSquares, PointInsideTheFace)
{
    FSurf empty(pnts);
    EXPECT_FALSE(empty.IsPntInsideFSurf(V3(0.5, 0.5, 0), PAXIS_Z, 1e-9));
    FSurf* s = AddLines({0, 4, 5, 3});
    for (const V3& q : {V3(0.2, 0.2, 0), V3(0.6, 0.2, 0), V3(0.6, 0.8, 0), V3(0.2, 0.8, 0)}) pnts.AddPoint(q, 8);
    NurbsCurve<double>* hole = s->AddEmptyCurM(2);
    for (int k = 0; k < 4; ++k)
        hole->MoveSegBB(new LineSegment<double>(pnts.pos, 7 + k, 7 + (k + 1) % 4), false, false, 4);
    hole->RefreshPwBox();
    const struct {
        V3 p;
        bool inside;
    } cases[] = {
        {V3(1.5, 0.5, 0), true},    // in the face
        {V3(0.1, 0.5, 0), true},    // between the rim and the hole
        {V3(0.4, 0.5, 0), false},   // in the hole
        {V3(2.5, 0.5, 0), false},   // beyond the rim
        {V3(1.5, -0.3, 0), false},  // below it
        {V3(1.5, 0.5, 3), false},   // off the plane: outside the box
    };
    for (const auto& c : cases) EXPECT_EQ(s->IsPntInsideFSurf(c.p, PAXIS_Z, 1e-9), c.inside) << c.p.x << " " << c.p.y;
}

TEST_F(TwoSquares, IncludePicksSplitsEdgesAtThePickedPoints)
{
    FSurf* s = AddLines({0, 1, 2, 3});
    NurbsCurve<double>* second = s->AddEmptyCurM(2);  // a loop without picks
    for (int k = 0; k < 3; ++k)
        second->MoveSegBB(new LineSegment<double>(pnts.pos, 4 + k, 4 + (k + 1) % 3), false, false, 3);
    const BaseSegment<double>* kept = second->segs[1];
    const int a = pnts.AddPoint(V3(0.5, 0, 0), 8);
    const int b = pnts.AddPoint(V3(2.0 / 3, 1, 0), 8);
    const int c = pnts.AddPoint(V3(1.0 / 3, 1, 0), 8);
    using Entry = ItemObj<int, ItemObj<int, SurfPick<double>>>;
    auto entry = [](int edg, int pnt, double t) {
        return new Entry(edg, new ItemObj<int, SurfPick<double>>(pnt, new SurfPick<double>(0, edg, t)));
    };
    Container<Container<Entry>> picks;
    picks.Move(new Container<Entry>(), 2);
    Container<Entry>& l = *picks.ArrayM()[0];
    l.Move(entry(0, a, 0.5), 4);
    l.Move(entry(0, 3, 0.0), 4);      // at the start: ignored
    l.Move(entry(2, c, 2.0 / 3), 4);  // out of parameter order
    l.Move(entry(2, b, 1.0 / 3), 4);
    l.Move(entry(3, 1, 1.0), 4);  // at the end: ignored
    picks.Move(new Container<Entry>(), 2);
    s->IncludePicks(picks);
    ASSERT_EQ(s->IhCount(), 2);
    ASSERT_EQ(s->EdgCount(0), 7);
    const int want[7][2] = {{0, a}, {a, 1}, {1, 2}, {2, b}, {b, c}, {c, 3}, {3, 0}};
    for (int k = 0; k < 7; ++k) {
        const BaseSegment<double>& g = *(*s)[0][k];
        EXPECT_EQ(g[0], want[k][0]) << k;
        EXPECT_EQ(g[g.Count() - 1], want[k][1]) << k;
        V3 p, q;
        g.CalcPnt(p, g.StartT());
        g.CalcPnt(q, g.EndT());
        EXPECT_NEAR(std::sqrt((p - pnts.pos[want[k][0]]).Length2()), 0, 1e-12) << k;
        EXPECT_NEAR(std::sqrt((q - pnts.pos[want[k][1]]).Length2()), 0, 1e-12) << k;
    }
    ASSERT_EQ(s->EdgCount(1), 3);
    EXPECT_EQ((*s)[1][1], kept);
}

// An L-shaped hexagon, anticlockwise about +Z: 0 (0 0) 1 (2 0) 2 (2 1) 3 (1 1) 4 (1 2) 5 (0 2);
// corner 3 is reflex. Point 6 lies halfway along edge 0-1.
TEST(FSurfNormal, FollowsTheLoopWhereverItStarts)
{
    Points<double> pnts;
    for (const V3& q : {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(1, 2, 0), V3(0, 2, 0), V3(1, 0, 0)})
        pnts.AddPoint(q, 8);
    struct Case {
        const char* name;
        std::vector<int> loop;
        double z;  // 0: no normal
    };
    const Case cases[] = {
        {"square", {0, 6, 3, 5}, 1},
        {"square clockwise", {0, 5, 3, 6}, -1},
        {"L from a convex corner", {0, 1, 2, 3, 4, 5}, 1},
        {"L from the reflex corner", {3, 4, 5, 0, 1, 2}, 1},
        {"L clockwise from a convex corner", {0, 5, 4, 3, 2, 1}, -1},
        {"L clockwise from the reflex corner", {3, 2, 1, 0, 5, 4}, -1},
        {"start on a straight run", {6, 1, 2, 3, 4, 5, 0}, 0},
    };
    // One work array for every case, each taking it as the case before left it.
    VectorArray<V3, double> work;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FSurf s(pnts);
        DynamicArray<int> l;
        for (int i : k.loop) l.Add(i, 8);
        s.AllocPolygon(l);
        V3 n, w;
        CSys<double> cs;
        if (k.z == 0) {
            EXPECT_FALSE(s.CalcNorm(n));
            EXPECT_FALSE(s.CalcNorm(w, work));
            continue;
        }
        ASSERT_TRUE(s.CalcNorm(n));
        EXPECT_EQ(n.x, 0);
        EXPECT_EQ(n.y, 0);
        EXPECT_EQ(n.z, k.z);
        ASSERT_TRUE(s.CalcNorm(w, work));
        EXPECT_EQ(w.z, k.z);
        ASSERT_TRUE(s.CalcCSys(cs));
        EXPECT_EQ(cs.K.z, k.z);
        EXPECT_EQ(cs.I.Cross(cs.K).Dot(cs.J), 1) << "J stays I x K";
        // Read in a frame about its own normal, every outer loop turns the same way.
        EXPECT_EQ(s.CalcOrient(0), ORIENT_CW);
        s.AlignSurf(V3(0, 0, 1));
        ASSERT_TRUE(s.CalcNorm(n));
        EXPECT_EQ(n.z, 1);
        DynamicArray<int> out;
        s.ExportPnt(out, 0);
        EXPECT_GT(CalcNewellSum(pnts.pos.m_array, out.m_array, out.m_count).z, 0) << "anticlockwise about +Z";
    }
}

}  // namespace
