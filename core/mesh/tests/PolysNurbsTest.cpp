// NURBS surfaces in a mesh: polygons to free-form surfaces sharing their edges, surfaces back to
// bridged polygons, merging coplanar groups, thickening, hole loops and the plane export.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/Crc.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/BoxScene.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::FrameXY;
using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;

void AddPoints(Polys& m, std::initializer_list<V3> pts)
{
    for (const V3& p : pts) m.pnts.AddPoint(p, 8);
}

// Two unit squares sharing the edge 1-4, both anticlockwise about +Z, host elements 0 and 1.
void TwoSquares(Polys& m)
{
    AddPoints(m, {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)});
    m.AddPol(Ints({0, 1, 4, 3}), 4);
    m.AddPol(Ints({1, 2, 5, 4}), 4);
    for (int p = 0; p < 2; ++p) m.pols[p]->SetElemSketchMat(p, 10 + p, 20 + p, -1);
}

void BuildSurfTopo(Polys& m)
{
    m.ReAllocEdgSeg();
    m.surfTopo.Reset();
    m.surfTopo.AllocPntSurfI();
    m.surfTopo.AllocEdges();
}

const FSurf& F(const Polys& m, int s) { return static_cast<const FSurf&>(*m.surfs[s]); }

V3 Normal(const Surf& s)
{
    V3 n(0, 0, 0);
    s.CalcNorm(n);
    return n;
}

// A closed polyline over new points of pool.
NurbsCurve<double>* Loop(Points<double>& pool, std::initializer_list<V3> pts)
{
    DynamicArray<int> idx;
    for (const V3& p : pts) idx.Add(pool.AddPoint(p, -1, 8), 8);
    NurbsCurve<double>* c = new NurbsCurve<double>(pool, idx, true);
    c->RefreshBox();
    return c;
}

// A rectangle; its probes do not run through corners of the others.
NurbsCurve<double>* Rect(Points<double>& pool, double x0, double y0, double x1, double y1)
{
    return Loop(pool, {V3(x0, y0, 0), V3(x1, y0, 0), V3(x1, y1, 0), V3(x0, y1, 0)});
}

// A strip of rows x 2 control points on new points: row i at (x[i], 0 and 1, z[i]) with weight
// w[i], clamped knots of degree rows - 1 (knots: its inner knots) along the rows, 1 across.
NSurf* Strip(Polys& m, const std::vector<double>& x, const std::vector<double>& z, const std::vector<double>& w,
             std::initializer_list<double> inner = {})
{
    const int rows = int(x.size());
    NSurf* b = new NSurf(m.pnts);
    NurbsSurface<double>& s = *b->surface;
    EXPECT_TRUE(s.Pw.Alloc(rows, 2) && s.pntIdx.Alloc(rows, 2));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < 2; ++j) {
            s.pntIdx.rows[i][j] = m.pnts.AddPoint(V3(x[i], j, z[i]), -1, 8);
            s.Pw.rows[i][j] = Vec4<double>(x[i] * w[i], j * w[i], z[i] * w[i], w[i]);
        }
    const int p = rows - 1 - int(inner.size());
    s.knotU.degree = p;
    for (int k = 0; k <= p; ++k) s.knotU.Add(0, 8);
    for (const double t : inner) s.knotU.Add(t, 8);
    for (int k = 0; k <= p; ++k) s.knotU.Add(1, 8);
    s.knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.AllocEdgSeg();
    s.RefreshBox();
    m.surfs.Move(b, 4);
    return b;
}

}  // namespace

TEST(PolysNurbs, NSurfToFSurfTurnsTheClampedNetsIsFlatFinds)
{
    // A strip bent by h at its middle row lies 2h / sqrt(1 + h^2) off its first corner's tangent
    // plane: flat within tol = 0.01 up to h = 0.005.
    const double tol = 0.01;
    struct Case {
        const char* what;
        double h;
        // 1 first leg collapsed (IsFlat's frame then comes from the next row), 2 a point without a
        // pool position, 3 closed along u
        int edit;
        bool turned;
    };
    const Case cases[] = {
        {"plane", 0, 0, true},   {"just within", 0.0049, 0, true},      {"just beyond", 0.0051, 0, false},
        {"bent", 0.5, 0, false}, {"first leg collapsed", 0.5, 1, true}, {"no pool point", 0, 2, false},
        {"closed", 0, 3, false},
    };
    for (const Case& c : cases) {
        FakeElements host;
        Polys m(host);
        NSurf* b = Strip(m, {0, 1, 2}, {0, c.h, 0}, {1, 1, 1});
        NurbsSurface<double>& s = *b->surface;
        if (c.edit == 1) {
            s.Pw.rows[1][0] = s.Pw.rows[0][0];
            s.pntIdx.rows[1][0] = s.pntIdx.rows[0][0];
        }
        if (c.edit == 2) s.pntIdx.rows[2][1] = -1;
        if (c.edit == 3) s.knotU.AllocDefKnot(2, KNOT_UNCLAMPED, 3);
        const bool flat = b->IsFlat(tol);
        m.NSurfToFSurf(tol);
        ASSERT_EQ(m.surfs.Count(), 1) << c.what;
        EXPECT_EQ(m.surfs[0]->IsFSurf(), c.turned) << c.what;
        // Only clamped nets IsFlat finds flat turn.
        EXPECT_EQ(m.surfs[0]->IsFSurf(), flat && c.edit != 3) << c.what;
    }
}

TEST(PolysNurbs, FreezeSamplesEverySurfaceAsItsCalcPnt)
{
    // A rational quarter circle and a cubic strip with an inner knot, frozen together: the points
    // each adds are, bit for bit, its own CalcPnt at the span divisions (the corners are its own).
    FakeElements host;
    Polys m(host);
    const double r = std::sqrt(0.5);
    Strip(m, {1, 1, 0}, {0, 1, 1}, {1, r, 1});
    Strip(m, {3, 4, 5, 6, 7}, {0, 2, -1, 0.5, 0}, {1, 1, 1, 1, 1}, {0.25});
    std::vector<const NurbsSurface<double>*> body;
    for (int k = 0; k < 2; ++k) body.push_back(static_cast<const NSurf&>(*m.surfs[k]).surface.Obj());
    const int before = m.pnts.Count();
    const int div = 3;
    m.SurfToReducedPolysUV(div, 0.001);
    std::vector<V3> expected;
    for (const NurbsSurface<double>* s : body) {
        DynamicArray<double> tu;
        s->knotU.CalcSpanDivT(tu, div, false);
        for (int j = 0; j < tu.m_count; ++j)
            for (const double v : {0.0, 1.0}) {
                if (j == 0 || j == tu.m_count - 1) continue;
                V3 q;
                s->CalcPnt(q, tu[j], v);
                expected.push_back(q);
            }
    }
    ASSERT_EQ(m.pnts.Count() - before, int(expected.size()));
    ASSERT_EQ(expected.size(), size_t(14));  // 2 and 5 inner divisions, two points each
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(std::memcmp(&m.pnts.pos[before + int(k)], &expected[k], sizeof(V3)), 0) << k;
}

TEST(PolysNurbs, PolysToFSurfSkipsTwoPointPolygonsAndSharesEdges)
{
    FakeElements host;
    Polys m(host);
    TwoSquares(m);
    m.AddPol(Ints({0, 2}), 4);  // two corners: no surface
    DynamicArray<int> made;
    m.PolysToFSurf(&made);
    ASSERT_EQ(m.surfs.Count(), 2);
    EXPECT_EQ(Vec(made), (std::vector<int>{0, 1}));
    EXPECT_EQ(m.pols.Count(), 3);  // the polygons stay
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(m.surfs[s]->elem, s);
        EXPECT_EQ(m.surfs[s]->sketch, 10 + s);
        EXPECT_EQ(m.surfs[s]->mat, 20 + s);
        EXPECT_GT(Normal(*m.surfs[s]).z, 0.99);
        EXPECT_EQ(m.surfs[s]->EdgCount(0), 4);
    }
    // Registered at once: the shared edge is one unique edge, 4 + 4 - 1.
    EXPECT_EQ(m.surfTopo.EdgCount(), 7);
    BuildSurfTopo(m);
    EXPECT_EQ(m.surfTopo.EdgCount(), 7);
    EXPECT_FALSE(m.surfTopo.IsSurfEdgOpen(0, 0, 1));  // edge 1-4
}

TEST(PolysNurbs, PolysToFSurfAndBackFaceTheWayTheLoopRunsWhateverItsFirstCorner)
{
    // An L anticlockwise about +z, listed from each corner; corner 3 is the reflex one, whose
    // corner normal points down.
    const V3 l[] = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(1, 2, 0), V3(0, 2, 0)};
    for (int start = 0; start < 6; ++start)
        for (int down = 0; down < 2; ++down) {
            FakeElements host;
            Polys m(host);
            for (int k = 0; k < 6; ++k) m.pnts.AddPoint(l[(k + start) % 6], 8);
            m.AddPol(Ints({0, 1, 2, 3, 4, 5}), 4);
            m.PolysToFSurf(nullptr);
            ASSERT_EQ(m.surfs.Count(), 1);
            EXPECT_GT(Normal(*m.surfs[0]).z, 0.99) << start;
            EXPECT_EQ((*F(m, 0).loops[0]->segs[0])[1], 1) << start;  // the loop runs as the polygon
            // And back, facing up or turned down first: the polygon faces as the surface.
            if (down) m.surfs[0]->AlignSurf(V3(0, 0, -1));
            m.pols.Reset();
            ASSERT_TRUE(m.FSurfToPolys());
            ASSERT_EQ(m.pols.Count(), 1);
            const V3 area = CalcNewellSum(m.pnts.pos.m_array, m.pols[0]->chain.m_array, m.pols[0]->chain.m_count);
            EXPECT_DOUBLE_EQ(area.z, down ? -6.0 : 6.0) << start;
        }
}

TEST(PolysNurbs, FSurfToPolysBridgesHolesLeavesCurvesAndKeepsUvChains)
{
    FakeElements host;
    Polys m(host);
    AddPoints(m, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(1, 1, 0), V3(1, 3, 0), V3(3, 3, 0),
                  V3(3, 1, 0), V3(10, 0, 0), V3(11, 1, 0), V3(12, 0, 0)});
    m.AddPol(Ints({8, 9, 10}), 4);
    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("UV", 0));
    ASSERT_NE(map, nullptr);
    map->AddEmptyUVPolys(m);

    FSurf* holed = new FSurf(m.pnts);
    Container<DynamicArray<int>> loops;
    loops.Move(new DynamicArray<int>(Ints({0, 1, 2, 3})), 2);
    loops.Move(new DynamicArray<int>(Ints({4, 5, 6, 7})), 2);
    holed->AllocPolygon(loops);
    holed->SetElemSketchMat(7, 3, 5);
    m.surfs.Move(holed, 2);
    FSurf* curved = new FSurf(m.pnts);
    NurbsCurve<double>* l = curved->AddEmptyCurM(1);
    ASSERT_GE(l->AddArcSeg(8, 9, 10, 2), 0);
    ASSERT_GE(l->AddLineSeg(10, 8, 2), 0);
    m.surfs.Move(curved, 2);

    EXPECT_TRUE(m.FSurfToPolys());
    ASSERT_EQ(m.surfs.Count(), 1);
    EXPECT_FALSE(m.surfs[0]->IsLinear());
    ASSERT_EQ(m.pols.Count(), 2);
    const Pol& p = *m.pols[1];
    EXPECT_EQ(p.chain.m_count, 4 + 4 + 2);  // outer, hole and the bridge walked both ways
    EXPECT_EQ(p.elemI, 7);
    EXPECT_EQ(p.sketchColor, 3);
    EXPECT_EQ(p.matI, 5);
    EXPECT_EQ(p.polGroup, -1);
    Container<DynamicArray<int>> sep;
    p.SeparateIh(sep, false, false);
    EXPECT_EQ(sep.Count(), 2);
    ASSERT_EQ(map->polUV.Count(), m.pols.Count());
    EXPECT_EQ(map->Chain(1).m_count, p.chain.m_count);
    // Nothing left to convert.
    EXPECT_FALSE(m.FSurfToPolys());
}

TEST(PolysNurbs, ReduceNurbsMergesSelectedCoplanarGroups)
{
    struct Case {
        bool grow;
        bool reduceLines;
        double angle;
        std::vector<int> loopEdges;  // per surface of out
    };
    const Case cases[] = {
        {true, false, 0.01, {6}},    {true, true, 0.01, {4}},    {false, false, 0.01, {4, 4}},
        {false, true, 0.01, {4, 4}}, {true, false, 0.0, {4, 4}},
    };
    for (const Case& c : cases) {
        FakeElements host;
        host.selected = Ints({0, 1});
        Polys m(host);
        TwoSquares(m);
        m.PolysToFSurf(nullptr);
        BuildSurfTopo(m);
        Polys out(host);
        DynamicArray<int> used;
        m.ReduceNurbs(out, used, Ints({0, 1}), DynamicArray<bool>(), c.grow, c.reduceLines, c.angle, 1e-6);
        SCOPED_TRACE(testing::Message() << "grow " << c.grow << " reduce " << c.reduceLines << " angle " << c.angle);
        EXPECT_EQ(Vec(used), (std::vector<int>{0, 1}));
        EXPECT_EQ(out.pnts.Count(), m.pnts.Count());
        ASSERT_EQ(out.surfs.Count(), static_cast<int>(c.loopEdges.size()));
        for (int s = 0; s < out.surfs.Count(); ++s) {
            const FSurf& f = F(out, s);
            ASSERT_EQ(f.loops.Count(), 1);
            EXPECT_EQ(f.loops[0]->segs.Count(), c.loopEdges[s]);
            EXPECT_TRUE(f.loops[0]->IsClosed());
            EXPECT_EQ(f.pnts, &out.pnts);
            EXPECT_GT(Normal(f).z, 0.99);
            EXPECT_EQ(f.elem, s);
        }
    }
}

TEST(PolysNurbs, ReduceNurbsNeedsSelectionToGrow)
{
    FakeElements host;
    host.selected = Ints({0});  // the neighbour's host element is not selected
    Polys m(host);
    TwoSquares(m);
    m.PolysToFSurf(nullptr);
    BuildSurfTopo(m);
    Polys out(host);
    DynamicArray<int> used;
    m.ReduceNurbs(out, used, DynamicArray<int>(), DynamicArray<bool>(), true, true, 0.01, 1e-6);
    EXPECT_EQ(out.surfs.Count(), 0);  // nothing selected, nothing happens
    EXPECT_EQ(out.pnts.Count(), 0);
    m.ReduceNurbs(out, used, Ints({0}), DynamicArray<bool>(), true, false, 0.01, 1e-6);
    ASSERT_EQ(out.surfs.Count(), 1);
    EXPECT_EQ(F(out, 0).loops[0]->segs.Count(), 4);
    EXPECT_EQ(Vec(used), (std::vector<int>{0}));
}

TEST(PolysNurbs, ExtrudeNurbsCapsByMode)
{
    auto run = [](Polys::e_ThicknessMode mode, double t, int& walls) {
        FakeElements host;
        Polys m(host);
        AddPoints(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
        m.AddPol(Ints({0, 1, 2, 3}), 4);
        m.PolysToFSurf(nullptr);
        BuildSurfTopo(m);
        Polys out(host);
        DynamicArray<int> map, list;
        m.ExtrudeNurbs(out, map, list, mode, t);
        walls = out.surfs.Count();
        return list.m_count;
    };
    int zero = -1, caps = -1, only = -1;
    EXPECT_EQ(run(Polys::THICKNESS_CAPS, 0.0, zero), 0);  // nothing, the list is not even filled
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(run(Polys::THICKNESS_CAPS, 0.5, caps), 1);
    EXPECT_EQ(run(Polys::THICKNESS_WALLS, 0.5, only), 1);
    EXPECT_GT(only, 0);
    EXPECT_EQ(caps, only + 1);  // the one cap
}

namespace {

std::uint64_t Mix(std::uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = Fnv1a64Step(h, b[i]);
    return h;
}
template <class T>
std::uint64_t MixValue(std::uint64_t h, const T& v)
{
    return Mix(h, &v, sizeof v);
}

// A seeded mesh thickened zone by zone as the extrude tool does, every zone into one out and one
// point map: a grid of quads in z = 0 beside a cube, and a bent strip. Hashes out's points, its
// surfaces' kinds, control points and point indices, the map and the polygons the surfaces freeze
// into. With work, every call takes its tables from it.
std::uint64_t ZonedExtrudeHash(std::uint64_t seed, Polys::ExtrudeWork* work)
{
    volume_test::SceneRng rng(seed * 0x9E3779B97F4A7C15ull + 17);
    FakeElements host;
    Polys m(host);
    const int g = 2 + rng.Int(4);
    for (int j = 0; j <= g; ++j)
        for (int i = 0; i <= g; ++i) m.pnts.AddPoint(V3(i, j, 0.0), 8);
    for (int j = 0; j < g; ++j)
        for (int i = 0; i < g; ++i) {
            const int a = j * (g + 1) + i;
            m.AddPol(Ints({a, a + 1, a + g + 2, a + g + 1}), 8);
        }
    const double x0 = g + 1.0 + rng.Unit(), s = 0.5 + rng.Unit();
    const int c = m.pnts.Count();
    for (int k = 0; k < 8; ++k) m.pnts.AddPoint(V3(x0 + s * (k & 1), s * ((k >> 1) & 1), s * (k >> 2)), 8);
    for (std::initializer_list<int> f : {std::initializer_list<int>{0, 2, 3, 1},
                                         {4, 5, 7, 6},
                                         {0, 1, 5, 4},
                                         {2, 6, 7, 3},
                                         {0, 4, 6, 2},
                                         {1, 3, 7, 5}}) {
        DynamicArray<int> q;
        for (int k : f) q.Add(c + k, 4);
        m.AddPol(q, 8);
    }
    m.PolysToFSurf(nullptr);
    m.pols.Reset();
    if (rng.Chance(0.5)) {
        const double b = 0.2 + rng.Unit();
        Strip(m, {-3, -2, -1}, {0, b, 0}, {1, 1, 1});
    }
    BuildSurfTopo(m);
    Polys out(host);
    DynamicArray<int> map;
    const Polys::e_ThicknessMode mode = Polys::e_ThicknessMode(rng.Int(3));
    const int zones = 1 + rng.Int(5);
    if (seed % 5 == 0) {
        DynamicArray<int> all;  // empty: every surface
        const double d = 0.25 + rng.Unit();
        if (work) m.ExtrudeNurbs(out, map, all, mode, d, *work);
        else m.ExtrudeNurbs(out, map, all, mode, d);
    } else {
        DynamicArray<int> of;
        for (int k = 0; k < m.surfs.Count(); ++k) of.Add(rng.Chance(0.75) ? rng.Int(zones) : -1, 8);
        for (int z = 0; z < zones; ++z) {
            DynamicArray<int> list;
            for (int k = 0; k < of.m_count; ++k)
                if (of[k] == z) list.Add(k, 8);
            const double d = (rng.Chance(0.3) ? -1.0 : 1.0) * (0.1 + rng.Unit());
            if (list.m_count == 0) continue;
            if (work) m.ExtrudeNurbs(out, map, list, mode, d, *work);
            else m.ExtrudeNurbs(out, map, list, mode, d);
        }
    }
    std::uint64_t h = Fnv1a64Basis;
    h = MixValue(h, out.pnts.Count());
    for (int k = 0; k < out.pnts.Count(); ++k) h = MixValue(h, out.pnts.pos[k]);
    h = Mix(h, map.m_array, sizeof(int) * size_t(map.m_count));
    h = MixValue(h, out.surfs.Count());
    for (int k = 0; k < out.surfs.Count(); ++k) {
        const Surf* f = out.surfs[k];
        h = MixValue(h, f ? int(f->IsFSurf()) + 2 * int(f->IsNSurf()) : -1);
        if (!f) continue;
        VectorArray<V3, double> cps;
        f->ExportCP(cps);
        for (int i = 0; i < cps.m_count; ++i) h = MixValue(h, cps[i]);
        for (int ih = 0; ih < f->IhCount(); ++ih) {
            DynamicArray<int> idx;
            f->ExportPnt(idx, ih);
            h = Mix(h, idx.m_array, sizeof(int) * size_t(idx.m_count));
        }
    }
    out.FSurfToPolys();
    for (int p = 0; p < out.pols.Count(); ++p) {
        const Pol* x = out.pols[p];
        h = MixValue(h, x ? x->chain.m_count : -1);
        if (x) h = Mix(h, x->chain.m_array, sizeof(int) * size_t(x->chain.m_count));
    }
    return h;
}

}  // namespace

// Thickening zone by zone over seeded meshes gives the same surfaces, points and map as it did,
// with fresh tables per call and with one set of tables kept through every call of every mesh.
TEST(PolysNurbs, ExtrudeNurbsByZonesKeepsItsOutputs)
{
    Polys::ExtrudeWork work;
    for (Polys::ExtrudeWork* w : {static_cast<Polys::ExtrudeWork*>(nullptr), &work}) {
        std::uint64_t total = Fnv1a64Basis;
        for (std::uint64_t seed = 0; seed < 40; ++seed) total = MixValue(total, ZonedExtrudeHash(seed, w));
        std::printf("zoned extrude%s %016llx\n", w ? " (kept tables)" : "", static_cast<unsigned long long>(total));
        EXPECT_EQ(total, 0x60eeb46823756e17ull);
    }
}

TEST(PolysNurbs, AddFSurfsHolesTakesTheOuterOfNestedCurves)
{
    FakeElements host;
    Polys m(host);
    m.surfs.Move(new FSurf(m.pnts), 2);
    static_cast<FSurf*>(m.surfs[0])->loops.Move(Rect(m.pnts, 0, 0, 10, 10), 1);
    m.surfs.Move(new FSurf(m.pnts), 2);
    static_cast<FSurf*>(m.surfs[1])->loops.Move(Rect(m.pnts, 3, 4, 7, 5), 1);  // inside curve A
    Container<NurbsCurve<double>> holes;
    holes.Move(Rect(m.pnts, 4, 4.5, 6, 5.5), 2);  // B, inside A, listed first
    holes.Move(Rect(m.pnts, 2, 2.5, 8, 8), 2);    // A
    DynamicArray<int> list = Ints({0, 1});
    m.AddFSurfsHoles(list, holes, true, 1e-9);
    ASSERT_EQ(m.surfs.Count(), 1);  // the surface inside A is deleted
    const FSurf& f = F(m, 0);
    ASSERT_EQ(f.loops.Count(), 2);
    EXPECT_DOUBLE_EQ(f.loops[1]->box.min.x, 2);
    ASSERT_EQ(holes.Count(), 2);   // not shrunk
    EXPECT_EQ(holes[0], nullptr);  // A sorted before B and taken
    ASSERT_NE(holes[1], nullptr);
    EXPECT_DOUBLE_EQ(holes[1]->box.min.x, 4);
}

TEST(PolysNurbs, ExportSurfOnCSKeepsWhatLiesOnThePlane)
{
    FakeElements host;
    Polys m(host);
    AddPoints(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 1)});
    m.AddPol(Ints({0, 1, 2, 3}), 4);
    m.AddPol(Ints({0, 1, 5, 4}), 4);  // stands up from the plane
    m.RefreshBB();
    for (std::initializer_list<int> loop : {std::initializer_list<int>{0, 1, 2, 3}, {0, 1, 5, 4}}) {
        FSurf* f = new FSurf(m.pnts);
        DynamicArray<int> idx = Ints(loop);
        f->AllocPolygon(idx);
        f->RefreshPwBox();
        m.surfs.Move(f, 2);
    }
    Polys out(host);
    m.ExportSurfOnCS(out, FrameXY(), 1e-9);
    EXPECT_EQ(out.pnts.Count(), m.pnts.Count());
    ASSERT_EQ(out.pols.Count(), 1);
    EXPECT_EQ(Vec(out.pols[0]->chain), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(out.surfs.Count(), 1);
    EXPECT_EQ(F(out, 0).loops[0]->segs.Count(), 4);
    EXPECT_EQ(F(out, 0).pnts, &out.pnts);
}
