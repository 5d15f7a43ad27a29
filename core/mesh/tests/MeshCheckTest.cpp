// The validators: sound meshes, cut records and trees pass; each planted fault is named by its
// text. In the sanitizer build the cutting, splitting and the boolean abort on a broken record or
// a stale table at their entry.
#include "core/mesh/MeshCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mesh/BBtree.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/mesh/tests/VolumeFixtures.h"

namespace {

using volume_test::AddMeshFaces;
using volume_test::BoxFaces;
using V2 = Vec2<double>;
using V3 = Vec3<double>;
constexpr double kTol = 1e-6;

// "" when the check passed, else its text.
std::string PolysFault(const Polys& m)
{
    const char* why = "";
    const bool ok = CheckPolys(m, &why);
    return ok ? std::string() : std::string(why);
}

std::string RecordsFault(const CutEdg& c, const CutEdg* twin)
{
    const char* why = "";
    const bool ok = CheckCutRecords(c, twin, &why);
    return ok ? std::string() : std::string(why);
}

std::string TreeFault(const BBtree<Pol>& t, const Container<Pol>& pols)
{
    const char* why = "";
    const bool ok = CheckTree(t, pols, &why);
    return ok ? std::string() : std::string(why);
}

// A box's faces (points by first use: face 0 is 0 1 2 3), one map "uv" with a pool entry per
// corner, and the incidence table.
struct BoxMesh {
    FakeElements host;
    Polys m{host};
    BoxMesh()
    {
        AddMeshFaces(m, BoxFaces({0, 0, 0}, {1, 1, 1}));
        PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("uv", 0));
        for (int p = 0; p < m.pols.Count(); ++p) {
            DynamicArray<int> c;
            for (int k = 0; k < m.pols[p]->Count(); ++k) c.Add(map->AddUV(V2(p, k)), 4);
            map->polUV.AddArray(c, 4);
        }
        m.polTopo.AllocPntPolI();
    }
    PolysUVMap& Map() { return *m.uvMaps[0]; }
};

// Two boxes cut against each other: a (the unit cube) through b's tree. b stands through a's top
// and right faces, so that a gets cut points on those faces and on the edge between them.
struct CutPair {
    FakeElements host;
    Polys ma{host}, mb{host};
    std::unique_ptr<CutEdg> a, b;
    std::unique_ptr<BBtree<Pol>> tree;
    CutPair()
    {
        AddMeshFaces(ma, BoxFaces({0, 0, 0}, {1, 1, 1}));
        AddMeshFaces(mb, BoxFaces({0.5, 0.2, 0.5}, {1.5, 0.8, 1.5}));
        a = std::make_unique<CutEdg>(ma, false, nullptr);
        b = std::make_unique<CutEdg>(mb, false, nullptr);
        tree = std::make_unique<BBtree<Pol>>(b->pols);
        a->CUT_A_B(*b, *tree, kTol);
    }
    // The first new point of a with a place on a polygon's boundary, and that polygon.
    bool BoundaryPoint(int& p, int& f) const
    {
        for (p = a->pnts.Count(); p < a->edgPnts.m_count; ++p)
            for (int r = 0; r < a->pntPolEdgT.Count(p); ++r)
                if (a->pntPolEdgT.Row(p)[r].edgI >= 0) {
                    f = a->pntPolEdgT.Row(p)[r].polI;
                    return true;
                }
        return false;
    }
};

// Removes the first entry of the row that has cut edge e ending there with end.
void DropEnd(DynamicArray2D<EDGPNTI, 1, 4>& t, int row, int e, int end)
{
    EDGPNTI* items = t.RowM(row);
    for (int i = 0; i < t.Count(row); ++i)
        if (items[i].cutEdgI == e && items[i].isEnd == end) {
            items[i] = items[t.Count(row) - 1];
            --t.m_counts[row];
            return;
        }
}

TEST(MeshCheck, SoundStructuresPass)
{
    BoxMesh box;
    EXPECT_EQ(PolysFault(box.m), "");
    CutPair cut;
    ASSERT_GT(cut.a->EdgCount(), 0);
    EXPECT_EQ(PolysFault(*cut.a), "");
    EXPECT_EQ(RecordsFault(*cut.a, cut.b.get()), "");
    EXPECT_EQ(RecordsFault(*cut.b, cut.a.get()), "");
    EXPECT_EQ(TreeFault(*cut.tree, cut.b->pols), "");
    // A tree whose nodes have leaf indexes (many leaves straddle the middle) and a flat copy.
    FakeElements host;
    Polys sphere(host);
    AddMeshFaces(sphere, volume_test::SphereFaces({0, 0, 0}, 1, 64, 32));
    BBtree<Pol> tree(sphere.pols);
    EXPECT_EQ(TreeFault(tree, sphere.pols), "");
    // Without polygons: nothing to hold.
    Polys empty(host);
    BBtree<Pol> none(empty.pols);
    EXPECT_EQ(TreeFault(none, empty.pols), "");
    EXPECT_EQ(PolysFault(empty), "");
}

TEST(MeshCheck, EachFaultOfAMeshIsNamed)
{
    Points<double> other;
    struct Row {
        std::function<void(BoxMesh&)> plant;
        std::string why;
    };
    const std::vector<Row> rows = {
        {[](BoxMesh& b) { b.m.pols[2]->chain.m_array[1] = 8; }, "polygon 2, corner 1: point 8 of 8"},
        {[](BoxMesh& b) { b.m.pols[5]->chain.m_array[0] = -1; }, "polygon 5, corner 0: point -1 of 8"},
        {[](BoxMesh& b) { --b.m.pnts.elemI.m_count; }, "points: 8 positions, 7 host indices"},
        {[&other](BoxMesh& b) { b.m.pols[1]->pnts = &other; }, "polygon 1 is bound to another point list"},
        {[](BoxMesh& b) { b.Map().polUV.DeleteLast(); }, "UV map 0 \"uv\": 5 chains for 6 polygons"},
        {[](BoxMesh& b) { b.Map().polUV.Resize(3, 3, -1); }, "UV map 0 \"uv\", chain 3: 3 entries for 4 corners"},
        {[](BoxMesh& b) { b.Map().Chain(4)[2] = 24; }, "UV map 0 \"uv\", chain 4, corner 2: UV 24 of 24"},
        {[](BoxMesh& b) { b.m.uvMaps.SetPolNull(0); }, ""},  // an empty chain is no UV
        // The table follows no chain edit: corners 1 and 3 of polygon 0 (points 1 and 3) swapped.
        {[](BoxMesh& b) { std::swap(b.m.pols[0]->chain.m_array[1], b.m.pols[0]->chain.m_array[3]); },
         "incidence: point 1 lists corner 1 of polygon 0, which is point 3"},
        // Nor an added polygon (its chain added as the contract asks).
        {[](BoxMesh& b) {
             b.m.AddPol(mesh_test::Ints({0, 1, 2}), 8);
             b.m.uvMaps.AddEmptyUVPol(3, 8);
         },
         "incidence: corner 0 of polygon 6 is missing from the list of point 0"},
        {[](BoxMesh& b) { b.m.polTopo.pntPolI.Add(1, b.m.polTopo.pntPolI[1]->m_array[0], 4); },
         "incidence: point 1 lists corner 1 of polygon 0 twice"},
        {[](BoxMesh& b) { b.m.polTopo.pntPolI[2]->m_array[0].pos = 9; },
         "incidence: point 2 lists corner 9 of polygon 0, which has no such corner"},
        // A table not current (one list short of the points) is not compared.
        {[](BoxMesh& b) {
             b.m.polTopo.pntPolI.DeleteLast();
             std::swap(b.m.pols[0]->chain.m_array[1], b.m.pols[0]->chain.m_array[3]);
         },
         ""},
    };
    for (const Row& row : rows) {
        BoxMesh box;
        ASSERT_EQ(box.m.polTopo.pntPolI[1]->m_array[0].pol, 0);  // the fixture the texts assume
        ASSERT_EQ(box.m.polTopo.pntPolI[1]->m_array[0].pos, 1);
        row.plant(box);
        EXPECT_EQ(PolysFault(box.m), row.why);
    }
}

TEST(MeshCheck, EachFaultOfTheCutRecordsIsNamed)
{
    struct Row {
        std::function<std::string(CutPair&)> plant;  // plants a fault, gives its text
    };
    const std::vector<Row> rows = {
        {[](CutPair& c) {
            --c.a->edgPnt1.m_count;
            return "cut records: " + std::to_string(c.a->EdgCount()) + " first and " +
                   std::to_string(c.a->EdgCount() - 1) + " second edge points";
        }},
        {[](CutPair& c) {
            --c.a->polCut.m_count;
            return std::string("cut records: 5 cut flags for 6 polygons");
        }},
        {[](CutPair& c) {
            c.a->edgPnts.m_array[3].x += 1e-12;
            return std::string("cut records: point 3 is not where the mesh has it");
        }},
        {[](CutPair& c) {
            c.a->polInPnts.Add(6, c.a->pnts.Count());
            return std::string("polInPnts: row 6 is not empty, beyond the 6 polygons");
        }},
        {[](CutPair& c) {
            c.a->edgPnt0.m_array[0] = c.a->edgPnts.m_count;
            const std::string n = std::to_string(c.a->edgPnts.m_count);
            return "cut edge 0: end 0 is point " + n + " of " + n;
        }},
        {[](CutPair& c) {
            const int p = c.a->edgPnt0[0];
            DropEnd(c.a->pntEdgPntI, p, 0, 0);
            return "cut edge 0 is missing from the row of its end 0, point " + std::to_string(p);
        }},
        {[](CutPair& c) {
            const int p = c.a->edgPnt0[0];
            c.a->pntEdgPntI.Add(p, EDGPNTI{0, 1});
            return "point " + std::to_string(p) + " ends cut edge 0, whose end 1 is point " +
                   std::to_string(c.a->edgPnt1[0]);
        }},
        {[](CutPair& c) {
            c.a->pntPolEdgT.Add(0, st_POLEDGPARAM{2, -1, -1.0});
            return std::string("mesh point 0 has a place on polygon 2");
        }},
        {[](CutPair& c) {
            int p = -1, f = -1;
            if (!c.BoundaryPoint(p, f)) return std::string("no boundary point");
            int* row = c.a->polEdgPnts.RowM(f);
            for (int i = 0; i < c.a->polEdgPnts.Count(f); ++i)
                if (row[i] == p) row[i] = row[--c.a->polEdgPnts.m_counts[f]];
            return "point " + std::to_string(p) + " lies on the boundary of polygon " + std::to_string(f) +
                   " but is missing from its row";
        }},
        {[](CutPair& c) {
            int p = -1, f = -1;
            if (!c.BoundaryPoint(p, f)) return std::string("no boundary point");
            c.a->polInPnts.Add(f, p);
            return "polygon " + std::to_string(f) + " lists point " + std::to_string(p) +
                   " inside, which has no such place";
        }},
        {[](CutPair& c) {
            int f = 0;
            while (f + 1 < c.a->pols.Count() && c.a->polEdgPnts.Count(f) == 0) ++f;
            c.a->polCut.m_array[f] = false;
            return "polygon " + std::to_string(f) + " holds cut points but is not marked cut";
        }},
    };
    for (const Row& row : rows) {
        CutPair cut;
        const std::string why = row.plant(cut);
        EXPECT_EQ(RecordsFault(*cut.a, nullptr), why);
    }
    // The partner of a cut has the same cut edges; an uncut mesh has none.
    CutPair cut;
    CutEdg fresh(cut.ma, false, nullptr);
    EXPECT_EQ(RecordsFault(fresh, nullptr), "");
    EXPECT_EQ(RecordsFault(*cut.a, &fresh),
              "cut records: " + std::to_string(cut.a->EdgCount()) + " cut edges, 0 in the mesh cut against");
}

TEST(MeshCheck, EachFaultOfATreeIsNamed)
{
    struct Row {
        std::function<void(Polys&)> plant;
        std::string why;
    };
    const std::vector<Row> rows = {
        // A polygon whose box grew after the build.
        {[](Polys& m) { m.pols[3]->box.max.x += 1; }, "tree: the box of polygon 3's leaf does not hold it"},
        // A polygon added after the build.
        {[](Polys& m) {
             m.AddPol(mesh_test::Ints({0, 1, 2}), 8);
         },
         "tree: polygon 6 has 0 leaves"},
        // A chain restarted after the build: the flat copy keeps the old first corner.
        {[](Polys& m) { ShiftArray(m.pols[0]->chain.m_array, 4, 1); },
         "tree: the flat frame of polygon 0 is not the polygon's"},
        // A polygon gone: its leaf names nothing.
        {[](Polys& m) { m.pols.SetNull(mesh_test::Ints({4})); }, "tree: a leaf names polygon 4, which does not exist"},
    };
    for (const Row& row : rows) {
        FakeElements host;
        Polys m(host);
        AddMeshFaces(m, BoxFaces({0, 0, 0}, {1, 1, 1}));
        BBtree<Pol> tree(m.pols);
        row.plant(m);
        EXPECT_EQ(TreeFault(tree, m.pols), row.why);
    }
}

#if defined(KALDO_ASSERTS)

// A planted broken record stops the split at its entry.
TEST(MeshCheckDeathTest, ABrokenCutRecordStopsTheSplit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CutPair cut;
    const int p = cut.a->edgPnt0[0];
    DropEnd(cut.a->pntEdgPntI, p, 0, 0);
    FakeElements host;
    Polys split(host);
    DynamicArray<int> list;
    EXPECT_DEATH(cut.a->splitPolysUV(list, split, true, kTol),
                 "cut edge 0 is missing from the row of its end 0, point " + std::to_string(p));
}

// A table marked current that no longer follows the chains stops the boolean at its entry.
TEST(MeshCheckDeathTest, AStaleTableStopsTheBoolean)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeElements host, tool;
    volume_test::AddHostFaces(host, BoxFaces({0, 0, 0}, {1, 1, 1}));
    CVolumes vol(host, true, false);
    Pol& pol = *vol.objs[0]->pols[0];
    const int p1 = pol.chain[1], p3 = pol.chain[3];
    std::swap(pol.chain.m_array[1], pol.chain.m_array[3]);
    const std::string why =
        p1 < p3 ? "point " + std::to_string(p1) + " lists corner 1 of polygon 0, which is point " + std::to_string(p3)
                : "point " + std::to_string(p3) + " lists corner 3 of polygon 0, which is point " + std::to_string(p1);
    Polys b(tool), out(host);
    AddMeshFaces(b, BoxFaces({0.5, 0.2, 0.2}, {1.5, 0.8, 0.8}));
    DynamicArray<int> removed;
    EXPECT_DEATH(vol.BooleanRT_UV(out, &removed, b, nullptr, RTBOOL_SUB, kTol), "incidence: " + why);
}

// A tree left behind by its polygons stops the cut.
TEST(MeshCheckDeathTest, AStaleTreeStopsTheCut)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CutPair cut;
    cut.a->ReAllocEdgesMem();
    cut.b->ReAllocEdgesMem();
    cut.b->pols[3]->box.max.x += 1;
    EXPECT_DEATH(cut.a->CUT_A_B(*cut.b, *cut.tree, kTol), "tree: the box of polygon 3's leaf does not hold it");
}

#endif

}  // namespace
