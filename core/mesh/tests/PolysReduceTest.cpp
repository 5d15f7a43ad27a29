// Mesh reduction: coplanar neighbours merged into outlines (host selection respected, polygons
// without a normal never merging), straight corners dropped unless a host polygon outside the mesh
// uses them, UVs carried from the first member holding each corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V2 = Vec2<double>;
using V3 = Vec3<double>;

// Host points and faces mirrored into the mesh: point k is host point k, polygon i host element i.
struct HostMesh {
    FakeElements host;
    Polys m{host};

    void Pnts(std::initializer_list<V3> pts)
    {
        for (const V3& p : pts) m.pnts.AddPoint(p, host.AddPnt(p), 8);
    }
    void Face(std::initializer_list<int> chain, bool selected)
    {
        const int e = host.AddElem(chain, FakeElements::Face);
        if (selected) host.selected.Add(e, 4);
        m.AddPol(Ints(chain), 4);
        m.pols[m.pols.Count() - 1]->elemI = e;
        m.pols[m.pols.Count() - 1]->matI = 10 + e;
    }
};

// The 3 x 3 points of a flat 2 x 2 grid of unit quads, anticlockwise seen from +Z.
void Grid(HostMesh& h, bool allSelected)
{
    h.Pnts({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0), V3(0, 2, 0), V3(1, 2, 0),
            V3(2, 2, 0)});
    h.Face({0, 1, 4, 3}, true);
    h.Face({1, 2, 5, 4}, allSelected);
    h.Face({3, 4, 7, 6}, true);
    h.Face({4, 5, 8, 7}, true);
}

// A map in which polygon p's corner at point k has the UV (x + 10 p, y) of the point.
void MapPerPolygon(Polys& m)
{
    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("UV", 0));
    for (int p = 0; p < m.pols.Count(); ++p) {
        DynamicArray<int> c;
        for (int k = 0; k < m.pols[p]->chain.m_count; ++k) {
            const V3& q = m.pnts.pos[m.pols[p]->chain[k]];
            c.Add(map->AddUV(V2(q.x + 10 * p, q.y)), 4);
        }
        map->polUV.AddArray(c, 4);
    }
}

// (corner point, UV) of polygon p in map 0.
std::vector<std::pair<int, V2>> CornerUV(const Polys& m, int p)
{
    std::vector<std::pair<int, V2>> out;
    const PolysUVMap* map = m.uvMaps.MapAt(0);
    const DynamicArray<int>& c = m.pols[p]->chain;
    const UVChainC u = map->Chain(p);
    EXPECT_EQ(u.m_count, c.m_count);
    for (int k = 0; k < c.m_count && k < u.m_count; ++k) out.emplace_back(c[k], map->uv[u[k]]);
    return out;
}

V3 Normal(const Polys& m, int p)
{
    V3 n(0, 0, 0);
    CalculatePolNormTempl(m.pnts.pos, m.pols[p]->chain, n);
    return n;
}

// The UV of a point from the quad that first holds it: quads 0 to 3 in the grid's order.
V2 FirstHolderUV(int pt)
{
    const int holder[9] = {0, 0, 1, 0, 0, 1, 2, 2, 3};
    const double x = pt % 3, y = pt / 3;
    return V2(x + 10 * holder[pt], y);
}

}  // namespace

TEST(PolysReduce, FlatGridMergesIntoOneOutlineThenLosesItsStraightCorners)
{
    HostMesh h;
    Grid(h, true);
    MapPerPolygon(h.m);

    Polys out(h.host);
    DynamicArray<int> removed;
    h.m.ReducePolysUV(out, removed, false, true, 0.001);
    EXPECT_EQ(Vec(removed), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(out.pols.Count(), 1);
    EXPECT_EQ(out.pols[0]->chain.m_count, 8);
    EXPECT_EQ(out.pols[0]->matI, 10);  // the first member's attributes
    EXPECT_EQ(out.pols[0]->elemI, 0);
    EXPECT_GT(Normal(out, 0).z, 0.999);
    for (const auto& [pt, uv] : CornerUV(out, 0)) {
        EXPECT_NE(pt, 4);
        EXPECT_EQ(uv, FirstHolderUV(pt)) << "point " << pt;
    }

    HostMesh h2;
    Grid(h2, true);
    MapPerPolygon(h2.m);
    h2.m.ReducePolysUV(true, true, 0.001);
    ASSERT_EQ(h2.m.pols.Count(), 1);
    std::vector<int> corners;
    for (const auto& [pt, uv] : CornerUV(h2.m, 0)) {
        corners.push_back(pt);
        EXPECT_EQ(uv, FirstHolderUV(pt)) << "point " << pt;
    }
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<int>{0, 2, 6, 8}));
    EXPECT_GT(Normal(h2.m, 0).z, 0.999);
}

TEST(PolysReduce, DifferentlySelectedCoplanarQuadsStayApart)
{
    HostMesh h;
    h.Pnts({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)});
    h.Face({0, 1, 4, 3}, true);
    h.Face({1, 2, 5, 4}, false);
    Polys out(h.host);
    DynamicArray<int> removed;
    h.m.ReducePolysUV(out, removed, false, true, 0.001);
    EXPECT_EQ(out.pols.Count(), 0);
    EXPECT_EQ(removed.m_count, 0);

    // Polygons from outside the host (index -1) are not asked about.
    h.m.pols[1]->elemI = -1;
    Polys out2(h.host);
    h.m.ReducePolysUV(out2, removed, false, true, 0.001);
    EXPECT_EQ(out2.pols.Count(), 1);
    EXPECT_EQ(out2.pols[0]->chain.m_count, 6);
}

TEST(PolysReduce, MidpointIsDroppedUnlessAnOutsideHostPolygonUsesIt)
{
    for (const bool outsideUser : {false, true}) {
        HostMesh h;
        h.Pnts({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)});
        h.Face({0, 1, 2, 3, 4}, true);
        if (outsideUser) {
            const int p = h.host.AddPnt(V3(1, -1, 0));
            h.host.AddElem({0, p, 1}, FakeElements::Face);  // in the host, not in the mesh
        }
        MapPerPolygon(h.m);
        h.m.ReducePolysUV(true, false, 0.001);
        ASSERT_EQ(h.m.pols.Count(), 1);
        std::vector<int> corners;
        for (const auto& [pt, uv] : CornerUV(h.m, 0)) {
            corners.push_back(pt);
            EXPECT_EQ(uv, V2(h.m.pnts.pos[pt].x, h.m.pnts.pos[pt].y));
        }
        std::sort(corners.begin(), corners.end());
        EXPECT_EQ(corners, outsideUser ? (std::vector<int>{0, 1, 2, 3, 4}) : (std::vector<int>{0, 2, 3, 4}));
        EXPECT_GT(Normal(h.m, 0).z, 0.999);
        EXPECT_EQ(h.m.pols[0]->matI, 10);
    }
}

TEST(PolysReduce, PolygonWithoutNormalNeverMergesAndSmallPolygonsAreRemoved)
{
    HostMesh h;
    h.Pnts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, 0), V3(3, 0, 0)});
    h.Face({0, 1, 2, 3}, true);
    h.Face({0, 1, 4, 5}, true);  // every corner on one line, sharing edge 0-1
    h.Face({2, 3}, true);
    Polys out(h.host);
    DynamicArray<int> removed;
    h.m.ReducePolysUV(out, removed, false, true, 0.001);
    EXPECT_EQ(out.pols.Count(), 0);
    EXPECT_EQ(removed.m_count, 0);
    ASSERT_EQ(h.m.pols.Count(), 3);
    EXPECT_NE(h.m.pols[1], nullptr);
    EXPECT_EQ(h.m.pols[2], nullptr);  // left empty for the caller
}

namespace {

// Coplanar faces of a concave outline: their points and chains, all anticlockwise seen from the
// side they face (+Z, or -Y for the upright stair side).
struct ConcaveCase {
    const char* name;
    std::vector<V3> pts;
    std::vector<std::vector<int>> faces;
    V3 facing;
    int corners;  // of the outline once its straight corners are dropped
};

std::vector<ConcaveCase> ConcaveCases()
{
    // An L of three unit quads; its reflex corner is point 4.
    const std::vector<V3> l = {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0),
                               V3(1, 1, 0), V3(2, 1, 0), V3(0, 2, 0), V3(1, 2, 0)};
    // The side of three steps 1 deep and 1 high: a column of 1, 2 and 3 quads, seen from -Y.
    std::vector<V3> side;
    for (int z = 0; z <= 3; ++z)
        for (int x = 0; x <= 3; ++x) side.push_back(V3(x, 0, z));
    const auto s = [](int x, int z) { return z * 4 + x; };
    std::vector<std::vector<int>> sideFaces;
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z <= x; ++z) sideFaces.push_back({s(x, z), s(x + 1, z), s(x + 1, z + 1), s(x, z + 1)});
    return {
        {"L from its reflex corner", l, {{4, 3, 0, 1}, {1, 2, 5, 4}, {3, 4, 7, 6}}, V3(0, 0, 1), 6},
        {"L from a convex corner", l, {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}}, V3(0, 0, 1), 6},
        // A concave member beginning at its reflex corner, and a quad beside it.
        {"concave member", l, {{4, 7, 6, 3, 0, 1}, {1, 2, 5, 4}}, V3(0, 0, 1), 6},
        {"stair side", side, sideFaces, V3(0, -1, 0), 8},
    };
}

}  // namespace

TEST(PolysReduce, ConcaveOutlineKeepsTheFacingOfItsFacesAndStartsAtAConvexCorner)
{
    for (const ConcaveCase& c : ConcaveCases())
        for (int first = 0; first < 4; ++first)
            for (const bool dropCorners : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", first face from corner " << first
                                                << (dropCorners ? ", straight corners dropped" : ""));
                HostMesh h;
                for (const V3& p : c.pts) h.m.pnts.AddPoint(p, h.host.AddPnt(p), 8);
                for (size_t f = 0; f < c.faces.size(); ++f) {
                    std::vector<int> chain = c.faces[f];
                    if (f == 0) std::rotate(chain.begin(), chain.begin() + first % chain.size(), chain.end());
                    const int e = h.host.AddElem({}, FakeElements::Face);
                    DynamicArray<int> d;
                    for (int v : chain) d.Add(v, 4);
                    h.m.AddPol(d, 4);
                    h.m.pols[h.m.pols.Count() - 1]->elemI = e;
                }
                MapPerPolygon(h.m);
                h.m.ReducePolysUV(dropCorners, true, 0.001);
                ASSERT_EQ(h.m.pols.Count(), 1);
                const DynamicArray<int>& out = h.m.pols[0]->chain;
                const V3 area = CalcNewellSum(h.m.pnts.pos.m_array, out.m_array, out.m_count);
                EXPECT_GT(area.Dot(c.facing), 0);
                EXPECT_GT(Normal(h.m, 0).Dot(c.facing), 0.999);  // the first corner turns with it
                if (dropCorners) {
                    EXPECT_EQ(out.m_count, c.corners);
                }
                for (const auto& [pt, uv] : CornerUV(h.m, 0)) {  // the UVs still follow their corners
                    EXPECT_EQ(uv.y, h.m.pnts.pos[pt].y);
                    EXPECT_EQ(std::remainder(uv.x - h.m.pnts.pos[pt].x, 10.0), 0.0);
                }
            }
}

namespace {

// An extruded bend: rows of 3 control points (x = 0, 1, 2 at heights 0, h, 0) at the given y
// levels, one NURBS strip (degree 2 along x, 1 along y) between each two levels, the levels'
// points shared; or one flat bilinear patch per level pair when flat. Upright: y and z swapped (a
// wall bent in y, its levels rising in z).
void Strips(Polys& m, const std::vector<double>& levels, double h, bool flat, bool upright = false)
{
    std::vector<std::vector<int>> rows;
    const int across = flat ? 2 : 3;
    for (const double y : levels) {
        std::vector<int> r;
        for (int i = 0; i < across; ++i) {
            const V3 p(flat ? 2.0 * i : i, y, flat || i != 1 ? 0 : h);
            r.push_back(m.pnts.AddPoint(upright ? V3(p.x, p.z, p.y) : p, -1, 8));
        }
        rows.push_back(r);
    }
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        NSurf* b = new NSurf(m.pnts);
        NurbsSurface<double>& s = *b->surface;
        ASSERT_TRUE(s.Pw.Alloc(across, 2));
        ASSERT_TRUE(s.pntIdx.Alloc(across, 2));
        for (int i = 0; i < across; ++i)
            for (int j = 0; j < 2; ++j) {
                const int p = rows[k + size_t(j)][size_t(i)];
                const V3 P = m.pnts.pos[p];
                s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
                s.pntIdx.rows[i][j] = p;
            }
        s.knotU.AllocDefKnot(across - 1, KNOT_CLAMPED, across);
        s.knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
        s.AllocEdgSeg();
        s.RefreshBox();
        b->SetElemSketchMat(-1, 3, 7);
        m.surfs.Move(b, 4);
    }
}

// Bit for bit: the points, and per polygon its corners, attributes and box.
void ExpectSameMesh(const Polys& a, const Polys& b, const char* what)
{
    ASSERT_EQ(a.pnts.Count(), b.pnts.Count()) << what;
    for (int k = 0; k < a.pnts.Count(); ++k)
        EXPECT_EQ(std::memcmp(&a.pnts.pos[k], &b.pnts.pos[k], sizeof(V3)), 0) << what << " point " << k;
    ASSERT_EQ(a.pols.Count(), b.pols.Count()) << what;
    for (int p = 0; p < a.pols.Count(); ++p) {
        const Pol& x = *a.pols[p];
        const Pol& y = *b.pols[p];
        EXPECT_EQ(std::vector<int>(x.chain.m_array, x.chain.m_array + x.chain.m_count),
                  std::vector<int>(y.chain.m_array, y.chain.m_array + y.chain.m_count))
            << what << " polygon " << p;
        EXPECT_EQ(x.elemI, y.elemI) << what;
        EXPECT_EQ(x.sketchColor, y.sketchColor) << what;
        EXPECT_EQ(x.matI, y.matI) << what;
        EXPECT_EQ(x.polGroup, y.polGroup) << what;
        EXPECT_EQ(std::memcmp(&x.box, &y.box, sizeof x.box), 0) << what << " polygon " << p;
    }
    EXPECT_EQ(a.uvMaps.Count(), b.uvMaps.Count()) << what;
}

}  // namespace

TEST(PolysReduce, FrozenAndReducedInOneGoAsFrozenThenReduced)
{
    // Stacked bent strips merge by columns of cells; a flat strip beside a coplanar polygon forms a
    // group of a cell and a polygon; a UV map; a strip on its own (nothing merges); unbent strips
    // merge as one grid of cells (a group that is not a column). Upright walls of stacked strips
    // (each column of cells in one vertical plane): alone, with a polygon beside the first column
    // in its plane (it joins that column), or one turned away from it.
    struct Case {
        const char* what;
        std::vector<double> levels;
        bool flat, side, uv;
        int div, polygons;
        double bend;
        bool upright = false;
        double beside = 0;      // the polygon beside the upright wall's first column: 1 in its plane, -1 turned away
        bool hostFace = false;  // the host holds a polygon (of none of these points)
    } const cases[] = {
        {"stack of three", {0, 1, 2, 3}, false, false, false, 4, 4, 0.5},
        {"stack of two, coarse", {0, 0.5, 2}, false, false, false, 1, 1, 0.5},
        {"one strip", {0, 1}, false, false, false, 4, 4, 0.5},
        {"flat strip beside a polygon", {0, 1}, true, true, false, 4, 1, 0.5},
        {"stack with a map", {0, 1, 2}, false, false, true, 2, 2, 0.5},
        {"unbent stack of two", {0, 1, 2}, false, false, false, 4, 1, 0},
        {"upright stack of three", {0, 1, 2, 3}, false, false, false, 4, 4, 0.5, true},
        {"upright stack of five, falling", {4, 3, 2, 1, 0}, false, false, false, 8, 8, 0.5, true},
        {"upright stack beside a polygon in its plane", {0, 1, 2, 3}, false, false, false, 4, 4, 0.5, true, 1},
        {"upright stack beside a polygon turned away", {0, 1, 2, 3}, false, false, false, 4, 5, 0.5, true, -1},
        {"upright stack of three, a host polygon", {0, 1, 2, 3}, false, false, false, 4, 4, 0.5, true, 0, true},
    };
    for (const Case& c : cases) {
        FakeElements host;
        if (c.hostFace) host.AddElem({}, FakeElements::Face);
        Polys once(host), twice(host);
        for (Polys* m : {&once, &twice}) {
            Strips(*m, c.levels, c.bend, c.flat, c.upright);
            if (c.beside != 0) {
                // Points 0 and 3 are the wall's first column of control points at its lowest two
                // levels; the bend's first quarter runs along (0.5, 0.1875) from there.
                const double z0 = c.levels[0], z1 = c.levels[1];
                const V3 back = V3(-0.5, c.beside > 0 ? -0.1875 : 0.4, 0);
                const int a = m->pnts.AddPoint(V3(0, 0, z0) + back, -1, 8),
                          b = m->pnts.AddPoint(V3(0, 0, z1) + back, -1, 8);
                m->AddPol(Ints({3, 0, a, b}), 4);
            }
            if (c.side) {
                const int a = m->pnts.AddPoint(V3(0, -1, 0), -1, 8), b = m->pnts.AddPoint(V3(2, -1, 0), -1, 8);
                // The strip's first level row is points 0 (x = 0) and 1 (x = 2); its cell faces -Z.
                m->AddPol(Ints({0, 1, b, a}), 4);
            }
            if (c.uv) m->uvMaps.AddEmptyMap("UV", m->pols.Count());
            m->ReAllocEdgSeg();
            m->surfTopo.AllocPntSurfI();
            m->surfTopo.AllocEdges();
        }
        twice.SurfToPolys(c.div);
        twice.ReducePolysUV(true, true, 0.001);
        once.SurfToReducedPolysUV(c.div, 0.001);
        ExpectSameMesh(once, twice, c.what);
        EXPECT_EQ(once.pols.Count(), c.polygons) << c.what;
        EXPECT_EQ(once.surfs.Count(), twice.surfs.Count()) << c.what;
    }
}

// Dropping straight corners in place gives the mesh the reduction gives: the shortened polygons in
// their own records behind the others, turned to face as before, the points outside polygons use
// kept; with UV maps the reduction itself runs.
TEST(PolysReduce, StraightCornersDroppedInPlaceAsByTheReduction)
{
    struct Case {
        const char* what;
        bool outsideUser, nullSlot, mapped;
    };
    const Case cases[] = {
        {"plain", false, false, false},
        {"a midpoint an outside polygon uses", true, false, false},
        {"an empty slot", false, true, false},
        {"with a UV map", false, false, true},
    };
    for (const Case& c : cases) {
        HostMesh h[2];
        for (HostMesh& x : h) {
            // A square with a midpoint on each of two sides (one clockwise), a plain square between.
            x.Pnts({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0), V3(3, 0, 0), V3(4, 0, 0),
                    V3(4, 1, 0), V3(3, 1, 0), V3(5, 0, 0), V3(7, 0, 0), V3(7, 2, 0), V3(6, 2, 0), V3(5, 2, 0)});
            x.Face({0, 1, 2, 3, 4}, true);
            x.Face({5, 6, 7, 8}, true);
            x.Face({9, 13, 12, 11, 10}, false);
            if (c.outsideUser) {
                const int p = x.host.AddPnt(V3(1, -1, 0));
                x.host.AddElem({0, p, 1}, FakeElements::Face);
            }
            if (c.nullSlot) SetNullInCont(x.m.pols.m_array, x.m.pols.m_count, 1);
            if (c.mapped) MapPerPolygon(x.m);
        }
        h[0].m.ReducePolysUV(true, false, 0.001);
        h[1].m.DropStraightCornersUV(0.001);
        ExpectSameMesh(h[0].m, h[1].m, c.what);
        ASSERT_EQ(h[1].m.pols.Count(), c.nullSlot ? 2 : 3) << c.what;
        for (int p = 0; p < h[1].m.pols.Count(); ++p) {
            const BBubble<double>&a = h[0].m.pols[p]->bubble, &b = h[1].m.pols[p]->bubble;
            EXPECT_TRUE(a.axis == b.axis && std::memcmp(&a.center, &b.center, sizeof a.center) == 0 &&
                        std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0 &&
                        std::memcmp(&a.radius2, &b.radius2, sizeof a.radius2) == 0)
                << c.what;
            EXPECT_EQ(h[1].m.pols[p]->pol2D.Obj(), nullptr) << c.what;
        }
        // The polygons left as they were stay first; the shortened ones follow.
        const std::vector<int> first = c.nullSlot      ? Vec(h[1].m.pols[0]->chain)
                                       : c.outsideUser ? std::vector<int>{0, 1, 2, 3, 4}
                                                       : std::vector<int>{5, 6, 7, 8};
        EXPECT_EQ(Vec(h[1].m.pols[0]->chain), first) << c.what;
        for (int p = c.outsideUser ? 2 : c.nullSlot ? 0 : 1; p < h[1].m.pols.Count(); ++p)
            EXPECT_EQ(h[1].m.pols[p]->chain.m_count, 4) << c.what << " polygon " << p;
        if (c.mapped) {
            EXPECT_EQ(CornerUV(h[1].m, 0), CornerUV(h[0].m, 0)) << c.what;
        }
    }
}
