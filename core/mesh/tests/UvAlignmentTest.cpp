// UV chains stay in step with their polygons through the mesh's edits: a fixture whose map gives
// every corner the planar map of its point, and a table of edits after each of which chain i
// still belongs to polygon i corner by corner. Add a row for every edit that moves, copies,
// removes or reorders polygons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "testing/host/TestSysIO.h"

namespace {

using mesh_test::Frame;
using mesh_test::Ints;
using V2 = Vec2<double>;
using V3 = Vec3<double>;

// The planar map of the fixture: the rectangle from the origin, 4 along X and 2 along Y.
V2 Planar(const V3& p) { return V2(p.x / 4, p.y / 2); }

// Every polygon mapped through the rectangle, one pool entry per corner.
void MapAll(Polys& m, const char* name)
{
    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap(name, 0));
    ASSERT_NE(map, nullptr);
    // The map needs a chain per polygon before the loop, which then fills them one at a time
    // through rect.pol.
    map->AddEmptyUVPolys(m);
    st_UV_OPTIONS opt;
    for (int p = 0; p < m.pols.Count(); ++p) {
        PlanarUVCS<double> rect;
        // The three corners are points, not directions, and must span the same rectangle as
        // Planar. Point 4 at (1, 1, 0) maps to (0.25, 0.5), and height plays no part: point 2 at
        // (2, 0, 0.5) maps to (0.5, 0).
        rect.origin = V3(0, 0, 0);
        rect.uPnt = V3(4, 0, 0);
        rect.vPnt = V3(0, 2, 0);
        rect.pol = p;
        map->MapPlanar(rect, m, opt);
    }
}

// Two quads and a triangle, not all in one plane; point UVs follow the positions at build time.
void Build(Polys& m, const V3& shift)
{
    // The order here fixes the point indices 0 to 6 that the chains below and the rows' edits rely
    // on, so a point added by a row becomes 7.
    for (const V3& p :
         {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0.5), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0.5), V3(3, 0.5, 1)})
        m.pnts.AddPoint(p + shift, 8);
    // The faces share sides 1-4 and 2-5, each run in opposite directions by its two owners, so the
    // fixture starts consistently wound. Polygon 0 lies in z = 0; the other two lie in the plane z
    // = (x - 1) / 2.
    m.AddPol(Ints({0, 1, 4, 3}), 4);
    m.AddPol(Ints({1, 2, 5, 4}), 4);
    m.AddPol(Ints({2, 6, 5}), 4);
}

std::vector<V2> PointUV(const Polys& m)
{
    // Reads the positions as they are now, so an edit that moves points must have this called
    // before it, and one that adds points after they are added.
    std::vector<V2> out;
    for (int k = 0; k < m.pnts.Count(); ++k) out.push_back(Planar(m.pnts.pos.m_array[k]));
    return out;
}

// One chain per polygon in every map; polygons from firstUV on carry their point's UV at every
// corner, those before it (added without UV) an empty chain, those from firstFree on (mapped
// otherwise) a chain of one entry per corner.
void ExpectAligned(const Polys& m, const std::vector<V2>& pointUV, int firstUV, const std::string& row,
                   int firstFree = 1 << 30)
{
    // Without a map the loop below would check nothing and the row would pass.
    ASSERT_GT(m.uvMaps.Count(), 0) << row;
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        const PolysUVMap* map = m.uvMaps.MapAt(j);
        ASSERT_NE(map, nullptr) << row;
        // Chains are matched to polygons by index alone, so a missing or surplus chain would put
        // the later ones out of step.
        ASSERT_EQ(map->polUV.Count(), m.pols.Count()) << row << " map " << j;
        for (int p = 0; p < m.pols.Count(); ++p) {
            const DynamicArray<int>& pc = m.pols[p]->chain;
            const UVChainC uc = map->Chain(p);
            // A chain of no entries must still convert to true; emptiness is tested through its
            // count, not through this.
            ASSERT_TRUE(uc) << row << " polygon " << p;
            if (p < firstUV) {
                EXPECT_EQ(uc.m_count, 0) << row << " polygon " << p;
                continue;
            }
            // Equal lengths come first because the corner loop indexes the UV chain with the
            // polygon's corner count.
            ASSERT_EQ(uc.m_count, pc.m_count) << row << " polygon " << p;
            if (p >= firstFree) continue;
            for (int k = 0; k < pc.m_count; ++k) {
                const int e = uc[k];
                // The pool index is range checked before it is used, so a stale index ends the
                // check with a message rather than reading outside the pool.
                ASSERT_GE(e, 0) << row << " polygon " << p << " corner " << k;
                ASSERT_LT(e, map->uv.m_count) << row;
                // Looked up by point index, not by corner position, so a polygon may be rotated or
                // reversed freely as long as its UV chain turns with it. pointUV must cover the
                // points of the polygons checked here.
                const V2 want = pointUV[pc[k]];
                EXPECT_DOUBLE_EQ(map->uv[e].x, want.x) << row << " polygon " << p << " corner " << k;
                EXPECT_DOUBLE_EQ(map->uv[e].y, want.y) << row << " polygon " << p << " corner " << k;
            }
        }
    }
}

// Polygon over chain with a chain of planar UVs in every map.
void AddMappedPol(Polys& m, std::initializer_list<int> chain)
{
    m.AddPol(Ints(chain), 4);
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        PolysUVMap* map = m.uvMaps.MapAt(j);
        DynamicArray<int> c;
        // Each corner gets its own pool entry, as in the fixture, even when the point already has
        // a UV from another polygon.
        for (int k : chain) c.Add(map->AddUV(Planar(m.pnts.pos.m_array[k])), 4);
        map->polUV.AddArray(c, 4);
    }
}

// Point pt enters polygon p's chain at position at, with its planar UV in every map.
void InsertCorner(Polys& m, int p, int at, int pt)
{
    DynamicArray<int>& c = m.pols[p]->chain;
    // The result is stored back because growing the array may move it. Items from position at on
    // shift up by one: point 7 put at 2 in {0, 1, 4, 3} gives {0, 1, 7, 4, 3}.
    c.m_array = IncludeItemToArray(c.m_array, c.m_count, c.m_capacity, pt, at);
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        PolysUVMap* map = m.uvMaps.MapAt(j);
        // Uses the same polygon and position as the insertion above; any other position would
        // shift the UVs against the corners.
        map->polUV.Insert(p, at, map->AddUV(Planar(m.pnts.pos.m_array[pt])));
    }
}

// What an edit leaves: the mesh to check (the fixture's own or a new one), the UV of each of its
// points when the edit says (copied points carry their source's), the first polygon that must
// carry UVs and the first one mapped otherwise (extrusion walls).
struct Result {
    // Null means the edit worked on the fixture's own mesh.
    std::unique_ptr<Polys> made;
    // Left empty, the test works out the expected UVs itself from the point counts and the row's
    // name.
    std::vector<V2> pointUV;
    int firstUV = 0;
    // Larger than the index of any polygon here, so by default none is exempt from the UV
    // comparison.
    int firstFree = 1 << 30;
};

// Rebuilds the point to polygon incidence from the current polygons; call it after the last change
// to the chains and before an edit that reads the table.
void Topo(Polys& m)
{
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
}

// Point UVs after an offset copy: point n + i carries point i's.
std::vector<V2> Doubled(const Polys& m)
{
    std::vector<V2> uv = PointUV(m);
    // Copied first because a vector must not insert a range of its own elements. Seven points give
    // 14 entries, with entry 7 + i equal to entry i.
    const std::vector<V2> copy = uv;
    uv.insert(uv.end(), copy.begin(), copy.end());
    return uv;
}

void Extrude(Polys& m, Result& r, double d, bool removeBase, bool mapWalls)
{
    // Taken before the extrusion, since the copies keep their source's UV whatever their new
    // position maps to.
    r.pointUV = Doubled(m);
    Topo(m);
    st_UV_OPTIONS opt;
    opt.Active = 1;
    m.ExtrudePolysUV(nullptr, nullptr, d, nullptr, nullptr, removeBase, mapWalls ? &opt : nullptr, 0);
    if (removeBase) m.ShrinkPolNull();
    // Three polygons and their three offset copies come before the walls, hence 6. With the bases
    // removed and the null slots closed up, the walls begin at 3.
    r.firstFree = removeBase ? 3 : 6;
}

struct Row {
    const char* name;
    SysIO::e_HostBuild build;
    std::function<void(Polys& m, FakeElements& host, Result& r)> edit;
};

// The first two vectors cross to (0, 0, 1), which is the third one here and its opposite in kLeft,
// so the two frames differ in handedness alone.
const CSys<double> kRight = Frame(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(5, 0, 0));
const CSys<double> kLeft = Frame(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, -1), V3(5, 0, 0));

// The names are more than labels: the test picks the expected UVs for merged meshes by the prefix
// AddPolysNurbsUV, so renaming such a row can change what it is checked against.
const Row kRows[] = {
    {"Copy", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements& host, Result& r) {
         r.made.reset(new Polys(host));
         // Gives the target a point of its own, so that Copy is tried on a mesh that is not empty.
         r.made->pnts.AddPoint(V3(9, 9, 9), 1);
         r.made->Copy(m, true);
     }},
    {"copy constructor into a system", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) { r.made.reset(new Polys(m, false, &kRight)); }},
    {"ShrinkPolNull", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) {
         // Polygon and chain must be nulled at the same index before compaction; polygon 2 then
         // moves to index 1 and its chain has to follow.
         m.pols.SetNull(Ints({1}));
         m.uvMaps.SetPolNull(1);
         m.ShrinkPolNull();
     }},
    {"TransfRightCStoPlatfCS right-handed, LightWave", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) { m.TransfRightCStoPlatfCS(kRight); }},
    {"TransfRightCStoPlatfCS left-handed, Cinema 4D", SysIO::HostBuild_Cinema4D,
     [](Polys& m, FakeElements&, Result&) { m.TransfRightCStoPlatfCS(kLeft); }},
    {"TransfRightCStoPlatfCS right-handed, 3ds Max", SysIO::HostBuild_Max,
     [](Polys& m, FakeElements&, Result&) { m.TransfRightCStoPlatfCS(kRight); }},
    {"Mirror", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) { m.Mirror(kRight, V3(1, 0, 0), V3(1, 3, 0)); }},
    {"Flip", SysIO::HostBuild_LightWave, [](Polys& m, FakeElements&, Result&) { m.Flip(); }},
    {"FlipPolysUV of a list", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) {
         m.FlipPolysUV(Ints({2, 0}));
     }},
    {"FlipPolygonUV with a current incidence table", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) {
         m.polTopo.AllocPntPolI();
         m.FlipPolygonUV(1);
     }},
    {"AddPolysNurbsUV into an empty mesh", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements& host, Result& r) {
         r.made.reset(new Polys(host));
         r.made->AddPolysNurbsUV(m, true, true, true);
     }},
    {"AddPolysNurbsUV into a mapped mesh with points", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements& host, Result& r) {
         r.made.reset(new Polys(host));
         // The target has seven points and a map of the same name, so the source's points arrive
         // at 7 to 13 and its polygons at 3 to 5.
         Build(*r.made, V3(0, 4, 0));
         MapAll(*r.made, "UV");
         r.made->AddPolysNurbsUV(m, true, false, false);
     }},
    {"AddPolysNurbsUV into a mesh without maps", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements& host, Result& r) {
         r.made.reset(new Polys(host));
         Build(*r.made, V3(0, 4, 0));
         r.made->AddPolysNurbsUV(m, true, false, false);
         // The target's own three polygons were never mapped, so they must end with empty chains
         // in the map the source brings.
         r.firstUV = 3;
     }},
    {"AddPolysEqualPntsUV of a list", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements& host, Result& r) {
         r.made.reset(new Polys(host));
         // Sharing the source's points keeps the point indices equal, so the polygons can be taken
         // over by list. The list is out of order on purpose of the check: polygon 2 becomes 0 and
         // polygon 0 becomes 1.
         r.made->pnts = m.pnts;
         r.made->uvMaps.Unify(m.uvMaps, 0);  // the caller names the maps first
         r.made->AddPolysEqualPntsUV(m, Ints({2, 0}));
     }},
    {"OffsetPolysUV with point mitres", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) {
         r.pointUV = Doubled(m);
         Topo(m);
         VectorArray<V3, double> nrm;
         m.CalculatePointsNormals(nrm);
         m.OffsetPolysUV(nullptr, nullptr, 0.5, nrm);
     }},
    {"ExtrudePolysUV upwards", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) { Extrude(m, r, 1, false, false); }},
    {"ExtrudePolysUV downwards with mapped walls", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) { Extrude(m, r, -1, false, true); }},
    {"ExtrudePolysUV removing the bases, then compaction", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) { Extrude(m, r, 1, true, true); }},
    {"AlignPolygonUV shifting and reversing", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) {
         m.pnts.AddPoint(V3(0.5, 0, 0), 1);  // a straight first corner
         // Covers the same area as polygon 0 but starts at point 7, midway between 0 and 1. It
         // runs counter-clockwise seen from +Z, while the alignment below asks for -Z.
         m.AddPol(Ints({7, 1, 4, 3, 0}), 1);
         PolysUVMap* map = m.uvMaps.MapAt(0);
         map->AddEmptyUVPol(5, 1);
         PlanarUVCS<double> rect;
         rect.origin = V3(0, 0, 0);
         rect.uPnt = V3(4, 0, 0);
         rect.vPnt = V3(0, 2, 0);
         rect.pol = 3;
         map->MapPlanar(rect, m, st_UV_OPTIONS());
         Topo(m);
         m.AlignPolygonUV(3, V3(0, 0, -1));
     }},
    {"AlignPolysUV from a seed", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) {
         // Polygon 1 now runs side 1-4 the same way as polygon 0, which gives the alignment from
         // seed 0 something to turn back.
         m.FlipPolygonUV(1);
         Topo(m);
         m.Alloc2d();
         m.AlignPolysUV(Ints({0}));
     }},
    {"Align", SysIO::HostBuild_LightWave, [](Polys& m, FakeElements&, Result&) { m.Align(V3(0, 0, -1)); }},
    {"TriplePolygonUV, then compaction", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) {
         m.TriplePolygonUV(0, 0);
         m.TriplePolygonUV(1, 0);
         // The check dereferences each polygon slot, so null ones must be gone before the row
         // ends.
         m.ShrinkPolNull();
     }},
    {"_ConvertPolygonUV, then compaction", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) {
         DynamicArray<int> out;
         m._ConvertPolygonUV(out, 1, 3, 0, 0);
         m.ShrinkPolNull();
     }},
    {"MergePolyPointsUV of a coincident neighbour", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) {
         // Polygon 0 becomes {0, 1, 7, 4, 3} with 7 on top of 1. Whichever of the two corners
         // goes, the remaining one has the same UV.
         InsertCorner(m, 0, 2, m.pnts.AddPoint(m.pnts.pos.m_array[1], 8));
         r.pointUV = PointUV(m);
         EXPECT_EQ(m.MergePolyPointsUV(0, 1e-9), 1);
     }},
    {"FixPolygonCracksUV of a spike", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) {
         // The two insertions turn {0, 1, 4, 3} into {0, 1, 6, 1, 4, 3}, a trip from 1 to 6 and
         // back. Removing it takes two corners, the count expected below.
         InsertCorner(m, 0, 2, 6);
         InsertCorner(m, 0, 3, 1);
         EXPECT_EQ(m.FixPolygonCracksUV(0), 2);
     }},
    {"FixDegeneratePolyUV", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) {
         // Point 7 is midway between 3 and 0 and goes in at the front, so the straight corner is
         // the chain's first and its previous neighbour is the last item.
         InsertCorner(m, 0, 0, m.pnts.AddPoint(V3(0, 0.5, 0), 8));
         r.pointUV = PointUV(m);
         bool remove = false;
         EXPECT_TRUE(m.FixDegeneratePolyUV(0, remove));
     }},
    {"Join with compaction", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) {
         // Polygon 1 is detached from its neighbour by a coincident point. Its UV chain needs no
         // change because the position, and so the planar UV, is the same.
         m.pols[1]->chain[3] = m.pnts.AddPoint(m.pnts.pos.m_array[4], 8);
         const int twin = m.pnts.AddPoint(m.pnts.pos.m_array[1], 8);
         r.pointUV = PointUV(m);
         AddMappedPol(m, {1, 4, 3, 0});  // polygon 0 again
         AddMappedPol(m, {0, 1, twin});  // two corners coincide
         AddMappedPol(m, {4, 5, 6});
         EXPECT_EQ(m.Join(1e-9), 3u);
         // Of six polygons the repeat of polygon 0 and the one with coincident corners go. The
         // last one moves from index 5 to 3 and must bring its chain along.
         EXPECT_EQ(m.pols.Count(), 4);
     }},
    {"FixPOlygons", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result&) {
         // A polygon of two corners placed before a valid one: dropping it leaves 3 + 2 - 1 = 4
         // and shifts the last chain from index 4 to 3.
         AddMappedPol(m, {0, 1});
         AddMappedPol(m, {4, 5, 6});
         m.FixPOlygons();
         EXPECT_EQ(m.pols.Count(), 4);
     }},
    {"ReducePolysUV merging and dropping a midpoint", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) {
         InsertCorner(m, 0, 1, m.pnts.AddPoint(V3(0.5, 0, 0), 8));
         r.pointUV = PointUV(m);
         m.ReducePolysUV(true, true, 0.001);
         // Polygons 1 and 2 share the plane z = (x - 1) / 2 and merge; polygon 0 in z = 0 stays
         // separate.
         EXPECT_EQ(m.pols.Count(), 2);
     }},
    {"splitPolysUV of a quad cut mid-side to mid-side", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements& host, Result& r) {
         CutEdg ce(m, false, nullptr);
         PNTEDGPARAMPARAM r0, r1;
         // The cut runs from the middle of side 0 (points 0-1) to the middle of side 2 (points
         // 4-3). Since the planar map is linear, UVs halfway along these sides equal the map of
         // the cut points, (0.125, 0) and (0.125, 0.5).
         r0.pnt = V3(0.5, 0, 0);
         r0.edgI = 0;
         r0.edg_t = 0.5;
         r1.pnt = V3(0.5, 1, 0);
         r1.edgI = 2;
         r1.edg_t = 0.5;
         ce.addEdge(0, r0, r1, 1e-9);
         r.made.reset(new Polys(host));
         DynamicArray<int> list;
         ce.splitPolysUV(list, *r.made, true, 1e-9);
         EXPECT_EQ(r.made->pols.Count(), 2);
     }},
    {"FSurfToPolys appending an empty chain", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) {
         FSurf* f = new FSurf(m.pnts);
         DynamicArray<int> idx = Ints({0, 1, 4, 3});
         f->AllocPolygon(idx);
         m.surfs.Move(f, 1);
         EXPECT_TRUE(m.FSurfToPolys());
         EXPECT_EQ(m.pols.Count(), 4);
         // The new polygon's chain is checked for its length, not for its values.
         r.firstFree = 3;
     }},
    {"SurfToPolys appending empty chains", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) {
         m.PolysToFSurf(nullptr);
         m.SurfToPolys(2);
         EXPECT_EQ(m.pols.Count(), 6);
         r.firstFree = 3;
     }},
    {"AddPolyLines appending a cleaned polygon", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) {
         Curs curs;
         VectorArray<V3, double> pts;
         // The point (1, 3, 0) comes twice in a row, so the polygon's corners and its UV chain
         // must agree in number after the cleaning.
         for (const V3& p : {V3(0, 3, 0), V3(1, 3, 0), V3(1, 3, 0), V3(1, 4, 0)}) pts.Add(p, 4);
         curs.AddPolyLine(pts, true, -1, 1);
         m.AddPolyLines(curs, 1e-9, nullptr);
         EXPECT_EQ(m.pols.Count(), 4);
         r.firstFree = 3;
     }},
    {"ExtrudeSolidUV with mapped walls", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements&, Result& r) {
         r.pointUV = Doubled(m);
         st_UV_OPTIONS opt;
         opt.Active = 1;
         m.ExtrudeSolidUV(nullptr, V3(0, 0, 2), 0, 0, &opt);
         r.firstFree = 6;
     }},
    {"ExtrudeSolidUV from a source, removing the bases", SysIO::HostBuild_LightWave,
     [](Polys& m, FakeElements& host, Result& r) {
         r.made.reset(new Polys(host));
         r.pointUV = Doubled(m);
         r.made->ExtrudeSolidUV(&m, V3(0, 0, -1), 1, 0, nullptr);
         // Three moved copies plus the walls: the faces have 4 + 4 + 3 = 11 sides, and the two
         // shared ones count twice, leaving 11 - 4 = 7 on the boundary.
         EXPECT_EQ(r.made->pols.Count(), 3 + 7);
         r.firstFree = 3;
     }},
};

}  // namespace

TEST(UvAlignment, ChainsFollowEveryEdit)
{
    for (const Row& row : kRows) {
        // Global state, set before the mesh is built so that the whole row runs under one host's
        // conventions.
        TheTestSysIO().hostBuild = row.build;
        FakeElements host;
        Polys m(host);
        Build(m, V3(0, 0, 0));
        MapAll(m, "UV");
        const std::vector<V2> before = PointUV(m);
        ExpectAligned(m, before, 0, std::string(row.name) + " (before)");

        // Declared after host and m, so a mesh made on the host is destroyed before it.
        Result r;
        row.edit(m, host, r);
        const Polys& out = r.made ? *r.made : m;
        // Point indices are kept by every edit but the merges, which append the source's points
        // after the target's: the expected UVs are those of the points at build time (or those an
        // edit that adds points gives).
        std::vector<V2> expected;
        const int nBefore = static_cast<int>(before.size());
        if (!r.pointUV.empty()) {
            expected = r.pointUV;
        } else if (r.made && out.pnts.Count() > nBefore && std::string(row.name).find("AddPolysNurbsUV") == 0) {
            // Points of the target come first, then the source's: with 14 points and 7 before, n
            // is 7. A merge into an empty mesh keeps the count at 7 and takes the other branch.
            const int n = out.pnts.Count() - nBefore;
            for (int k = 0; k < n; ++k) expected.push_back(Planar(out.pnts.pos.m_array[k]));
            expected.insert(expected.end(), before.begin(), before.end());
        } else {
            expected = r.pointUV.empty() ? PointUV(out) : r.pointUV;
            // With the count unchanged the build-time UVs are expected, because edits such as
            // Mirror move points while the UVs must stay as they were.
            if (r.pointUV.empty() && out.pnts.Count() == nBefore) expected = before;
        }
        ExpectAligned(out, expected, r.firstUV, row.name, r.firstFree);
    }
    // Puts the host back for tests that run later in the same process.
    TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
}
