// Mesh analysis: connectivity through shared points, open loops, the normals and mitre vectors of
// faces, edges and corners (finite for opposite and coplanar normals), angles across edges,
// areas and the exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;
constexpr double kPi = 3.14159265358979323846;
constexpr double kNoT = GeomPick<double>::kNoT;

// The cube [0, 1]^3 shifted by o, faces outward: point x + 2y + 4z; bottom, top, front, back,
// left, right.
void AddCube(Polys& m, const V3& o = V3(0, 0, 0))
{
    const int b = m.pnts.Count();
    for (int k = 0; k < 8; ++k) m.pnts.AddPoint(o + V3(k & 1, (k >> 1) & 1, (k >> 2) & 1), 8);
    const int f[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : f) m.AddPol(Ints({b + q[0], b + q[1], b + q[2], b + q[3]}), 8);
}

// The incidence tables and the surface topology (open edges are tested against surfaces too).
void Topo(Polys& m)
{
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
    m.surfTopo.Reset();
    m.surfTopo.AllocPntSurfI();
}

// The edge of polygon p that runs from point a to point b.
int EdgeOf(const Polys& m, int p, int a, int b)
{
    const DynamicArray<int>& c = m.pols[p]->chain;
    for (int e = 0; e < c.m_count; ++e)
        if (c[e] == a && c[(e + 1) % c.m_count] == b) return e;
    return -1;
}

bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ExpectVec(const V3& got, const V3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
    EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

}  // namespace

// ---- connectivity ------------------------------------------------------------------------

TEST(PolysConnectivity, TwoDisjointCubesGiveTwoGroupsOfSix)
{
    FakeElements host;
    Polys m(host);
    AddCube(m);
    AddCube(m, V3(3, 0, 0));
    Topo(m);
    DynamicArray<int> all;
    for (int p = 0; p < 12; ++p) all.Add(p, 12);
    Container<DynamicArray<int>> groups;
    m.CalculateConnectedGroups(groups, all);
    ASSERT_EQ(groups.Count(), 2);
    EXPECT_EQ(groups[0]->m_count, 6);
    EXPECT_EQ(groups[1]->m_count, 6);
    EXPECT_EQ((*groups[0])[0], 0);
    EXPECT_EQ((*groups[1])[0], 6);
    for (int i = 0; i < 6; ++i) EXPECT_GE((*groups[1])[i], 6);

    // Only listed polygons take part: without the bottom face the rest still connect.
    Container<DynamicArray<int>> some;
    m.CalculateConnectedGroups(some, Ints({1, 2, 7}));
    ASSERT_EQ(some.Count(), 2);
    EXPECT_EQ(Vec(*some[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(Vec(*some[1]), (std::vector<int>{7}));

    DynamicArray<int> conn, rest;
    m.CalculateConnected_slow(conn, &rest, 7);
    EXPECT_EQ(conn.m_count, 6);
    EXPECT_EQ(conn[0], 7);
    EXPECT_EQ(Vec(rest), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    DynamicArray<int> none;
    m.CalculateConnected_slow(none, nullptr, 12);
    EXPECT_EQ(none.m_count, 0);
}

TEST(PolysConnectivity, ConnectedPolygonsListEachNeighbourOnceWithoutItself)
{
    FakeElements host;
    Polys m(host);
    AddCube(m);
    Topo(m);
    DynamicArray<PolPntI> out;
    m.CalculateConnectedPol(out, 1);  // the top touches the four sides
    std::vector<int> got;
    for (int i = 0; i < out.m_count; ++i) {
        got.push_back(out[i].pol);
        const Pol& q = *m.pols[out[i].pol];
        ASSERT_GE(out[i].pos, 0);
        const int pt = q.chain[out[i].pos];
        EXPECT_GE(ArrayFind(m.pols[1]->chain, pt, 0), 0) << "a shared corner";
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{2, 3, 4, 5}));
}

TEST(PolysConnectivity, OpenLoopsOfGroups)
{
    FakeElements host;
    Polys box(host);
    AddCube(box);
    box.pols.Delete(1);  // no top: an open box
    Topo(box);
    Container<DynamicArray<int>> one;
    one.Move(new DynamicArray<int>(Ints({0, 1, 2, 3, 4})), 1);
    DynamicArray<bool> flags;
    box.CalculateGroupsOpenLoops(flags, one);
    ASSERT_EQ(flags.m_count, 1);
    EXPECT_TRUE(flags[0]);

    // Split into two groups across closed edges: the first is no longer separate.
    Container<DynamicArray<int>> two;
    two.Move(new DynamicArray<int>(Ints({0, 1})), 2);
    two.Move(new DynamicArray<int>(Ints({2, 3, 4})), 2);
    box.CalculateGroupsOpenLoops(flags, two);
    ASSERT_EQ(flags.m_count, 2);
    EXPECT_FALSE(flags[0]);
    EXPECT_FALSE(flags[1]);

    VectorArray<V3, double> starts, ends;
    EXPECT_EQ(box.ExportOpenEdges(starts, ends), 5);
    EXPECT_EQ(starts.m_count, 4);  // the rim
    EXPECT_EQ(ends.m_count, 4);
    for (int i = 0; i < starts.m_count; ++i) {
        EXPECT_EQ(starts[i].z, 1);
        EXPECT_EQ(ends[i].z, 1);
    }
}

// ---- normals -----------------------------------------------------------------------------

TEST(PolysNormals, FaceEdgeAndCornerOfACube)
{
    FakeElements host;
    Polys m(host);
    AddCube(m);
    Topo(m);
    V3 n(9, 9, 9);
    // Corner 7 of the top (4 5 7 6) at t = 0 of edge 2: each face plane moves by 1 along (1, 1, 1).
    ASSERT_TRUE(m.objectNormal(n, PolPick<double>(1, 2, -1, 0.0)));
    ExpectVec(n, V3(1, 1, 1), "corner");
    // t = 1 of edge 1 (5 -> 7) is the same corner.
    ASSERT_TRUE(m.objectNormal(n, PolPick<double>(1, 1, -1, 1.0)));
    ExpectVec(n, V3(1, 1, 1), "edge end");
    // Mid-edge between the top and the right face: bisecting, length sqrt(2).
    ASSERT_TRUE(m.objectNormal(n, PolPick<double>(1, 1, -1, 0.5)));
    ExpectVec(n, V3(1, 0, 1), "mid-edge");
    EXPECT_NEAR(n.Length(), std::sqrt(2.0), 1e-12);
    // The face itself.
    ASSERT_TRUE(m.objectNormal(n, PolPick<double>(1, -1, -1, kNoT)));
    ExpectVec(n, V3(0, 0, 1), "face");
    // Not a polygon pick: false, n untouched.
    n = V3(9, 9, 9);
    EXPECT_FALSE(m.objectNormal(n, SurfPick<double>(0, 0, 0.5)));
    ExpectVec(n, V3(9, 9, 9), "surface pick");

    m.pnts.AddPoint(V3(5, 5, 5), 1);  // used by no polygon
    Topo(m);
    VectorArray<V3, double> pn;
    m.CalculatePointsNormals(pn);
    ASSERT_EQ(pn.m_count, 9);
    for (int k = 0; k < 8; ++k) {
        const V3 want((k & 1) ? 1 : -1, (k >> 1) & 1 ? 1 : -1, (k >> 2) & 1 ? 1 : -1);
        ExpectVec(pn[k], want, "point mitre");
    }
    ExpectVec(pn[8], V3(0, 0, 0), "unused point");

    VectorArray<V3, double> fn;
    fn.Add(V3(7, 7, 7), 1);
    EXPECT_EQ(m.CalculatePolysNormals(fn, Ints({0, 5})), 2);
    ExpectVec(fn[0], V3(0, 0, -1), "bottom");
    ExpectVec(fn[1], V3(1, 0, 0), "right");
}

TEST(PolysNormals, EdgeNormalStaysFinite)
{
    FakeElements host;
    Polys m(host);
    const double e = 1e-7;
    const V3 a(0, 0, 1), x(1, 0, 0);
    struct Case {
        const char* name;
        V3 a, b;
        bool constrained;
        V3 c, want;
    } cases[] = {
        {"coplanar", a, a, false, V3(), a},
        {"opposite", a, V3(0, 0, -1), false, V3(), a},
        {"nearly opposite", a, V3(std::sin(e), 0, -std::cos(e)), false, V3(), a},
        {"right angle", a, x, false, V3(), V3(1, 0, 1)},
        {"constraint in the plane of both (singular)", a, x, true, a + x, V3(1, 0, 1)},
        {"constraint across", a, x, true, V3(0, 1, 0), V3(1, 0, 1)},
    };
    for (const Case& c : cases) {
        V3 n(0, 0, 0);
        m.EdgeNormal(n, c.a, c.b, c.constrained ? &c.c : nullptr);
        ASSERT_TRUE(Finite(n)) << c.name;
        ExpectVec(n, c.want, c.name);
    }
}

// A fold of three triangles on one edge (normals in one plane: the three-normal system is
// singular) and a double-sided sheet (opposite normals at every corner).
TEST(PolysNormals, SingularCornersGiveFiniteMitres)
{
    FakeElements host;
    Polys fold(host);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, -1, 1)}) fold.pnts.AddPoint(p, 8);
    fold.AddPol(Ints({0, 1, 2}), 4);
    fold.AddPol(Ints({0, 1, 3}), 4);
    fold.AddPol(Ints({0, 1, 4}), 4);
    Topo(fold);
    VectorArray<V3, double> pn;
    fold.CalculatePointsNormals(pn);
    ASSERT_EQ(pn.m_count, 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(Finite(pn[k])) << k;
        EXPECT_NEAR(pn[k].x, 0, 1e-12) << "every normal is perpendicular to the fold edge";
    }

    Polys sheet(host);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) sheet.pnts.AddPoint(p, 8);
    sheet.AddPol(Ints({0, 1, 2, 3}), 4);
    sheet.AddPol(Ints({0, 3, 2, 1}), 4);
    Topo(sheet);
    sheet.CalculatePointsNormals(pn);
    ASSERT_EQ(pn.m_count, 9);  // appended
    for (int k = 5; k < 9; ++k) {
        EXPECT_TRUE(Finite(pn[k])) << k;
        EXPECT_NEAR(pn[k].Length(), 1, 1e-12) << k;
    }
    V3 n;
    ASSERT_TRUE(sheet.objectNormal(n, PolPick<double>(0, 0, -1, 0.5)));
    EXPECT_TRUE(Finite(n));
}

// ---- angles and areas --------------------------------------------------------------------

TEST(PolysAngles, CoplanarConvexAndConcaveEdges)
{
    FakeElements host;
    Polys flat(host);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)})
        flat.pnts.AddPoint(p, 8);
    flat.AddPol(Ints({0, 1, 4, 3}), 4);
    flat.AddPol(Ints({1, 2, 5, 4}), 4);
    EXPECT_NEAR(flat.CalculateTwoPolygonsAngle(0, 1, 1, 3), kPi, 1e-12);

    Polys box(host);
    AddCube(box);  // top (4 5 7 6) and back (2 6 7 3) meet on 6-7
    EXPECT_NEAR(box.CalculateTwoPolygonsAngle(1, 3, EdgeOf(box, 1, 7, 6), EdgeOf(box, 3, 6, 7)), kPi / 2, 1e-12);
    box.FlipPolysUV();
    EXPECT_NEAR(box.CalculateTwoPolygonsAngle(1, 3, EdgeOf(box, 1, 6, 7), EdgeOf(box, 3, 7, 6)), 3 * kPi / 2, 1e-12);
}

TEST(PolysAreas, RectangleConcaveOutlineAndHole)
{
    FakeElements host;
    Polys m(host);
    for (const V3& p : {V3(0, 0, 0), V3(2, 0, 0), V3(2, 3, 0), V3(0, 3, 0)}) m.pnts.AddPoint(p, 8);
    m.AddPol(Ints({0, 1, 2, 3}), 4);
    EXPECT_NEAR(m.CalculatePolygonArea(0), 6, 1e-12);
    // An L of 3 unit squares, tilted out of the XY plane.
    const int b = m.pnts.Count();
    for (const V3& p : {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(1, 2, 0), V3(0, 2, 0)})
        m.pnts.AddPoint(V3(p.x, p.y * 0.6, p.y * 0.8), 8);
    m.AddPol(Ints({b, b + 1, b + 2, b + 3, b + 4, b + 5}), 4);
    EXPECT_NEAR(m.CalculatePolygonArea(1), 3, 1e-12);
    // A 4 x 4 square with a 2 x 2 hole.
    mesh_test::PlanarShape s;
    s.AddLoop({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    s.AddLoop({{1, 1}, {1, 3}, {3, 3}, {3, 1}});
    Polys h(host);
    h.pnts.pos = s.pnts;
    h.pnts.elemI.m_count = 0;
    for (int k = 0; k < s.pnts.m_count; ++k) h.pnts.elemI.Add(-1, 8);
    Container<DynamicArray<int>> loops;
    for (const DynamicArray<int>& l : s.loops) loops.Move(new DynamicArray<int>(l), 2);
    Pol holed(h.pnts, loops, 1e-9);
    ASSERT_GT(holed.chain.m_count, 8);
    h.AddPol(holed, 1);
    EXPECT_NEAR(h.CalculatePolygonArea(0), 12, 1e-12);
    EXPECT_EQ(h.CalculatePolygonArea(5), 0);
}

// ---- selections and exports --------------------------------------------------------------

TEST(PolysExports, OverlapOrientationElementsAndCopies)
{
    FakeElements host;
    Polys m(host);
    AddCube(m);
    m.AddPol(Ints({0, 1}), 1);  // two corners: no normal, never oriented
    m.RefreshBB();
    for (int p = 0; p < m.pols.Count(); ++p) m.pols[p]->elemI = 10 + p;

    DynamicArray<int> near;
    Polys::Box b;
    b.min = V3(0.5, 0.5, 1.05);
    b.max = V3(2, 2, 2);
    m.CalculateOverlapPolI(near, b, 0.1);  // within tol: the faces that reach z = 1, x = 1 and y = 1
    EXPECT_EQ(Vec(near), (std::vector<int>{1, 3, 5}));
    near.m_count = 0;
    m.CalculateOverlapPolI(near, b, 0.01);
    EXPECT_EQ(near.m_count, 0);

    DynamicArray<int> up;
    EXPECT_EQ(m.ExportOrientedPoly(up, V3(0, 0, 1), kPi / 2, -1), 1);
    EXPECT_EQ(Vec(up), (std::vector<int>{1}));
    EXPECT_EQ(m.ExportOrientedPoly(up, V3(0, 0, 1), kPi / 2 + 0.1, 0), 4);  // strict bounds: the top is out

    DynamicArray<int> elems;
    m.ExportElemPolys(elems, Ints({5, 0}));
    EXPECT_EQ(Vec(elems), (std::vector<int>{15, 10}));

    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("UV", 0));
    ASSERT_NE(map, nullptr);
    map->AddEmptyUVPolys(m);
    for (int k = 0; k < 4; ++k) map->Chain(3)[k] = map->uv.m_count, map->uv.Add(Vec2<double>(k, 1), 4);
    m.pnts.elemI[2] = 42;
    Polys out(host);
    m.ExportPolysUVslow(out, Ints({3, 1}));
    EXPECT_EQ(out.pnts.Count(), 8);
    EXPECT_EQ(out.pnts.elemI[2], 42);
    ASSERT_EQ(out.pols.Count(), 2);
    EXPECT_EQ(Vec(out.pols[0]->chain), Vec(m.pols[3]->chain));
    EXPECT_EQ(out.pols[0]->elemI, 13);
    ASSERT_EQ(out.uvMaps.Count(), 1);
    const PolysUVMap* om = out.uvMaps.MapAt(0);
    ASSERT_EQ(om->polUV.Count(), 2);
    ASSERT_EQ(om->Chain(0).m_count, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(om->uv[om->Chain(0)[k]].x, k);
}
