// Solids swept along a vector: bases, caps and walls on the open edges, closed and outward for
// either direction; removed bases leave no empty slot; curves swept into walls with or without caps.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;

// Points are appended in list order, so an empty mesh numbers them from 0. The literal corner
// numbers in the chains below depend on that order.
void AddPoints(Polys& m, std::initializer_list<V3> pts)
{
    for (const V3& p : pts) m.pnts.AddPoint(p, 8);
}

// The corners run anticlockwise seen from +Z, so the face starts with normal +Z and area 1. The
// signature has to match the build pointer in the case table.
void Square(Polys& m)
{
    AddPoints(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    m.AddPol(Ints({0, 1, 2, 3}), 4);
}

// The first square runs the shared edge as 1 to 4 and the second closes its chain with 4 to 1. Of
// the 8 directed edges, 6 are therefore open.
void TwoSquares(Polys& m)
{
    AddPoints(m, {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)});
    m.AddPol(Ints({0, 1, 4, 3}), 4);
    m.AddPol(Ints({1, 2, 5, 4}), 4);
}

// Signed volume (outward faces positive), each polygon fanned from corner 0.
double Volume(const Polys& m)
{
    // Each fan triangle adds the signed volume of its tetrahedron with the origin; the parts
    // outside the solid cancel only when the mesh is closed. For the unit box the cap adds 2 *
    // 1/6, the walls x = 1 and y = 1 add 1/3 each, and the faces through the origin add 0, which
    // makes 1. No slot may be null here.
    double v = 0;
    for (int p = 0; p < m.pols.Count(); ++p) {
        const DynamicArray<int>& c = m.pols[p]->chain;
        const V3& o = m.pnts.pos[c[0]];
        for (int k = 1; k + 1 < c.m_count; ++k) v += o.Dot(m.pnts.pos[c[k]].Cross(m.pnts.pos[c[k + 1]])) / 6;
    }
    return v;
}

// Every directed edge has exactly one partner running the other way.
bool ClosedAndConsistent(const Polys& m)
{
    // Counts how often each directed edge (from, to) occurs over all chains; the modulo below adds
    // the closing edge from the last corner to the first.
    std::map<std::pair<int, int>, int> edges;
    for (int p = 0; p < m.pols.Count(); ++p) {
        if (!m.pols[p]) return false;
        const DynamicArray<int>& c = m.pols[p]->chain;
        for (int k = 0; k < c.m_count; ++k) ++edges[{c[k], c[(k + 1) % c.m_count]}];
    }
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        // A count above 1 means two faces run an edge the same way, so one of them is turned over.
        // A missing reverse edge means a border: a lone square has 0 to 1 but no 1 to 0. A mesh
        // without polygons passes.
        if (n != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

bool NoNullSlots(const Polys& m)
{
    for (int p = 0; p < m.pols.Count(); ++p)
        if (!m.pols[p]) return false;
    for (int s = 0; s < m.surfs.Count(); ++s)
        if (!m.surfs[s]) return false;
    // A UV map holds one chain per polygon slot, so squeezing out polygons must squeeze out their
    // UV chains as well.
    for (int j = 0; j < m.uvMaps.Count(); ++j)
        if (m.uvMaps.MapAt(j)->polUV.Count() != m.pols.Count()) return false;
    return true;
}

}  // namespace

TEST(PolysExtrudeSolid, MinimumLengthDecides)
{
    // The vector below has length 2. A minimum of exactly 2 still extrudes, so the limit is
    // inclusive; a minimum just above 2 must leave the mesh as it was.
    struct Case {
        double minLen;
        int pols;
    };
    for (const Case& c : {Case{2.0, 6}, Case{2.0000001, 1}, Case{0.0, 6}}) {
        FakeElements host;
        Polys m(host);
        Square(m);
        m.ExtrudeSolidUV(nullptr, V3(0, 0, 2), 0, c.minLen, nullptr);
        EXPECT_EQ(m.pols.Count(), c.pols) << c.minLen;
        // An extruded square has 4 base points and 4 moved ones, while the refused case keeps its
        // 4 points and gains none.
        EXPECT_EQ(m.pnts.Count(), c.pols == 1 ? 4 : 8) << c.minLen;
    }
}

TEST(PolysExtrudeSolid, SolidsAreClosedAndOutwardEitherWay)
{
    struct Case {
        const char* name;
        void (*build)(Polys&);
        V3 vec;
        bool flipBase;
        int pols;
        double volume;
    };
    // Volume is the base area times the part of the vector along the base normal, so the sideways
    // vector (0.5, 0, 1) still gives 1. Ten polygons for two squares are 2 bases, 2 caps and 6
    // walls.
    const Case cases[] = {
        {"square up", Square, V3(0, 0, 1), false, 6, 1},
        {"square down", Square, V3(0, 0, -2), false, 6, 2},
        {"square facing down, up", Square, V3(0, 0, 1), true, 6, 1},
        {"square sideways", Square, V3(0.5, 0, 1), false, 6, 1},
        {"two squares: the shared edge gets no wall", TwoSquares, V3(0, 0, 1), false, 2 + 2 + 6, 2},
        {"two squares down", TwoSquares, V3(0, 0, -1), false, 10, 2},
    };
    for (const Case& c : cases) {
        FakeElements host;
        Polys m(host);
        c.build(m);
        // Starts the base facing -Z, to show that the result does not depend on how the base was
        // turned beforehand.
        if (c.flipBase) m.FlipPolysUV();
        // Taken before the extrusion, because afterwards the count also includes caps and walls.
        const int P = m.pols.Count();
        m.ExtrudeSolidUV(nullptr, c.vec, 0, 0, nullptr);
        ASSERT_EQ(m.pols.Count(), c.pols) << c.name;
        EXPECT_TRUE(ClosedAndConsistent(m)) << c.name;
        EXPECT_NEAR(Volume(m), c.volume, 1e-12) << c.name;
        // The incidence table is rebuilt from the final polygons, so that the volume test does not
        // work from entries made before them.
        m.polTopo.Reset();
        m.polTopo.AllocPntPolI();
        EXPECT_TRUE(m.IsPolVolumeObj()) << c.name;
        // Caps follow the bases, base j's cap j + P running over the moved points.
        for (int j = 0; j < P; ++j) {
            const DynamicArray<int>& b = m.pols[j]->chain;
            const DynamicArray<int>& t = m.pols[j + P]->chain;
            ASSERT_EQ(b.m_count, t.m_count) << c.name;
            V3 nb, nt;
            m.pols[j]->CalcPolNorm(nb);
            m.pols[j + P]->CalcPolNorm(nt);
            // Measuring against the vector rather than +Z lets one check serve both directions:
            // for (0, 0, -2) a base normal of +Z gives -2, which is negative as required.
            EXPECT_LT(nb.Dot(c.vec), 0) << c.name;
            EXPECT_GT(nt.Dot(c.vec), 0) << c.name;
        }
        EXPECT_EQ(m.polTopo.pntPolI.Count(), m.pnts.Count());
    }
}

TEST(PolysExtrudeSolid, RemovedBaseLeavesAnOpenBoxWithoutSlotsOrWallMapping)
{
    FakeElements host;
    Polys m(host);
    Square(m);
    // The map pointer is taken before the extrusion and read after it, so the mesh has to keep the
    // same map object throughout.
    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("UV", 0));
    map->AddEmptyUVPolys(m);
    st_UV_OPTIONS uv;
    uv.Active = 1;
    // The third argument asks for the base to be removed; the tests that pass 0 there keep it.
    m.ExtrudeSolidUV(nullptr, V3(0, 0, 1), 1, 0, &uv);
    ASSERT_EQ(m.pols.Count(), 5);  // cap and 4 walls
    EXPECT_TRUE(NoNullSlots(m));
    V3 n;
    m.pols[0]->CalcPolNorm(n);
    EXPECT_GT(n.z, 0.99);  // the cap, now first
    for (int p = 1; p < 5; ++p) {
        const UVChainC c = map->Chain(p);
        ASSERT_EQ(c.m_count, 4);
        // The walls do have UV chains of full length, but each corner holds -1, meaning no UV,
        // even though mapping is active in the options.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(c[k], -1) << "wall " << p;
    }
}

TEST(PolysExtrudeSolid, MappedWallsAndSourceMesh)
{
    FakeElements host;
    Polys src(host);
    Square(src);
    PolysUVMap* sm = src.uvMaps.MapAt(src.uvMaps.AddEmptyMap("UV", 0));
    sm->AddEmptyUVPolys(src);
    Polys m(host);
    // This point takes number 0 in the target, where number 0 of the source is a corner of the
    // square. Source corner numbers therefore cannot simply be taken as target numbers.
    m.pnts.AddPoint(V3(7, 7, 7), 1);  // an unused point of the target
    st_UV_OPTIONS uv;
    uv.Active = 1;
    m.ExtrudeSolidUV(&src, V3(0, 0, 1), 0, 0, &uv);
    ASSERT_EQ(m.pols.Count(), 6);
    EXPECT_TRUE(NoNullSlots(m));
    EXPECT_TRUE(ClosedAndConsistent(m));
    EXPECT_EQ(uv.StretchMode.Value(), 1);
    // The target had no map of its own, so map 0 exists here only because the extrusion supplied
    // it.
    const PolysUVMap* map = m.uvMaps.MapAt(0);
    // Slot 0 is the base and slot 1 its cap, so the walls start at 2. With the base kept, their
    // corners do get UVs.
    for (int p = 2; p < 6; ++p) {
        const UVChainC c = map->Chain(p);
        ASSERT_EQ(c.m_count, 4);
        for (int k = 0; k < 4; ++k) EXPECT_GE(c[k], 0) << "wall " << p;
    }
}

TEST(PolysExtrudeSolid, SurfacesGetCapsAndRuledWalls)
{
    FakeElements host;
    Polys m(host);
    // Square() is not used, because it would also add a polygon and this mesh should hold a
    // surface only.
    AddPoints(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    FSurf* f = new FSurf(m.pnts);
    DynamicArray<int> idx = Ints({0, 1, 2, 3});
    f->AllocPolygon(idx);
    f->SetElemSketchMat(-1, 4, 2);
    // The container takes the surface over, so the test does not delete it.
    m.surfs.Move(f, 1);
    m.ExtrudeSolidUV(nullptr, V3(0, 0, 1), 0, 0, nullptr);
    ASSERT_EQ(m.surfs.Count(), 2 + 4);
    V3 nb, nt;
    ASSERT_TRUE(m.surfs[0]->CalcNorm(nb));
    ASSERT_TRUE(m.surfs[1]->CalcNorm(nt));
    // The outline was given anticlockwise about +Z, so the base has been turned to face away from
    // the vector.
    EXPECT_LT(nb.z, -0.99);
    EXPECT_GT(nt.z, 0.99);
    // The 4 walls follow the base and the cap, one for each outline edge, and take the sketch and
    // material numbers of the base surface.
    for (int s = 2; s < 6; ++s) {
        EXPECT_TRUE(m.surfs[s]->IsNSurf());
        EXPECT_EQ(m.surfs[s]->sketch, 4);
        EXPECT_EQ(m.surfs[s]->mat, 2);
    }
}

TEST(PolysExtrudeSolid, CurvesBecomeWalls)
{
    struct Case {
        const char* name;
        Pos pts;
        bool closed;
        V3 vec;
        int quads;
        int caps;
    };
    auto pts = [](std::initializer_list<V3> v) {
        Pos p;
        for (const V3& q : v) p.Add(q, 8);
        return p;
    };
    // Each straight segment gives one quad: 3 open points make 2, a closed triangle makes 3. Only
    // closed curves get the 2 caps. The downward and clockwise rows check that neither direction
    // turns the solid inside out.
    const Case cases[] = {
        {"open polyline of 3 points", pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, V3(0, 0, 1), 2, 0},
        {"closed triangle", pts({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}), true, V3(0, 0, 1), 3, 2},
        {"closed triangle down", pts({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}), true, V3(0, 0, -1), 3, 2},
        {"clockwise triangle", pts({V3(0, 0, 0), V3(0, 1, 0), V3(1, 0, 0)}), true, V3(0, 0, 1), 3, 2},
    };
    for (const Case& c : cases) {
        FakeElements host;
        Curs curs;
        ASSERT_GE(curs.AddPolyLine(c.pts, c.closed, 9, 1), 0) << c.name;
        Polys m(host);
        m.ExtrudeCursPolys(curs, 0.01, c.vec);
        ASSERT_EQ(m.pols.Count(), c.quads + c.caps) << c.name;
        // Caps come first, in slots 0 and 1, and the walls after them; with no caps the walls
        // start at slot 0.
        for (int p = c.caps; p < m.pols.Count(); ++p) {
            EXPECT_EQ(m.pols[p]->chain.m_count, 4) << c.name;
            EXPECT_EQ(m.pols[p]->sketchColor, 9) << c.name;
        }
        EXPECT_EQ(curs.curs.Count(), 1) << c.name;  // read, not changed
        // An open curve gives a sheet with border edges, for which the closedness and volume
        // checks below would not hold.
        if (c.caps == 0) continue;
        EXPECT_TRUE(ClosedAndConsistent(m)) << c.name;
        EXPECT_GT(Volume(m), 0) << c.name;
        // The caps do not inherit the curve's sketch colour 9; they stay at -1.
        EXPECT_EQ(m.pols[0]->sketchColor, -1) << c.name;
    }
}

TEST(PolysExtrudeSolid, OpenCurvesBecomeNurbsWalls)
{
    FakeElements host;
    Curs curs;
    Pos p;
    for (const V3& q : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}) p.Add(q, 4);
    ASSERT_GE(curs.AddPolyLine(p, false, 3, 1), 0);
    Polys m(host);
    m.ExtrudeCursNurbs(curs, V3(0, 0, 2));
    ASSERT_EQ(m.surfs.Count(), 2);
    // Three curve points and their three moved copies. Two separate walls of 4 points each would
    // have made 8.
    EXPECT_EQ(m.pnts.Count(), 6);  // the joint shared
    for (int s = 0; s < 2; ++s) {
        EXPECT_TRUE(m.surfs[s]->IsNSurf());
        EXPECT_EQ(m.surfs[s]->sketch, 3);
        VectorArray<V3, double> cps;
        m.surfs[s]->ExportCP(cps);
        // Each wall is spanned by its 4 corners alone: the two ends of a segment and their moved
        // copies.
        EXPECT_EQ(cps.m_count, 4);
    }
}
