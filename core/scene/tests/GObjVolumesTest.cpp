#include "core/mesh/tests/VolumeFixtures.h"
#include "core/scene/Wrap.h"
#include "core/scene/tests/GObjEditHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace gobj_test;
using volume_test::AddHostFaces;
using volume_test::AddMeshFaces;
using volume_test::BoxFaces;

namespace {

// The unit cube (elements 0..5) and the box 0.5..1.5 (elements 6..11) as separate volumes.
void TwoBoxes(RecElements& host)
{
    AddHostFaces(host, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
    AddHostFaces(host, BoxFaces(V3(0.5, 0.5, 0.5), V3(1.5, 1.5, 1.5)));
}

}  // namespace

TEST(GObjVolumes, BoolVolumesSubtractsAndKeepsTheToolOnRequest)
{
    std::vector<size_t> written;
    for (int keep : {0, 1}) {
        RecElements host;
        TwoBoxes(host);
        GObj obj(host);
        obj.AllocVolumesUV(false, false);
        ASSERT_EQ(obj.VolumeCount(), 2);
        obj.BoolVolumes(1, RTBOOL_SUB, keep, 1e-6);
        std::vector<int> removed = host.Removed();
        for (int e = 6; e < 12; ++e) EXPECT_NE(std::find(removed.begin(), removed.end(), e), removed.end()) << e;
        written.push_back(host.polCorners.size());
        if (keep == 1) {
            ASSERT_GE(host.polWrites, 2);
            // The last write is the tool again: six new faces.
            EXPECT_EQ(host.polMats.size(), host.polCorners.size());
        }
    }
    EXPECT_GT(written[0], 0u);
    EXPECT_EQ(written[1], written[0] + 6);

    RecElements host;
    TwoBoxes(host);
    GObj obj(host);
    obj.AllocVolumesUV(false, false);
    obj.BoolVolumes(-1, RTBOOL_SUB, 1, 1e-6);
    obj.BoolVolumes(7, RTBOOL_SUB, 1, 1e-6);
    EXPECT_TRUE(host.Removed().empty());
    EXPECT_EQ(host.polWrites, 0);
}

// Unit cubes overlapping by half, sharing four faces' planes, the second the tool: closed
// results of the regions' volumes; "keep cut object" writes the whole tool again.
TEST(GObjVolumes, BoolVolumesOfCubesSharingFacePlanes)
{
    const struct {
        e_RTBOOL mode;
        int keep;
        double volume;
    } rows[] = {
        {RTBOOL_ADD, 0, 1.5}, {RTBOOL_SUB, 0, 0.5}, {RTBOOL_INT, 0, 0.5}, {RTBOOL_SUB, 1, 1.5}, {RTBOOL_ADD, 1, 1.5}};
    for (const auto& r : rows) {
        RecElements host;
        AddHostFaces(host, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
        AddHostFaces(host, BoxFaces(V3(0.5, 0, 0), V3(1.5, 1, 1)));
        GObj obj(host);
        obj.AllocVolumesUV(false, false);
        ASSERT_EQ(obj.VolumeCount(), 2);
        obj.BoolVolumes(1, r.mode, r.keep, 1e-6);
        std::vector<volume_test::Loop> loops;
        volume_test::CollectHostLoops(loops, host, host.removed);
        for (const auto& c : host.polCorners) loops.push_back(c);
        const volume_test::Report rep = volume_test::Check(loops, 1e-6);
        EXPECT_NEAR(rep.volume, r.volume, 1e-9) << r.mode << " " << r.keep << " " << rep.Text();
        EXPECT_EQ(rep.openEdges, 0) << r.mode << " " << r.keep;
        EXPECT_EQ(rep.crossings, 0) << r.mode << " " << r.keep;
    }
}

TEST(GObjVolumes, SliceWithPolygons)
{
    RecElements host;
    AddHostFaces(host, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
    GObj obj(host);
    obj.AllocVolumesUV(false, false);
    ASSERT_EQ(obj.VolumeCount(), 1);

    // No tool polygons, or a tool that misses the volume: nothing.
    Polys none(host), far(host);
    obj.SliceWithPolygons(none, 1e-6);
    AddMeshFaces(far, {{V3(5, 5, 5), V3(6, 5, 5), V3(6, 6, 5), V3(5, 6, 5)}});
    obj.SliceWithPolygons(far, 1e-6);
    EXPECT_TRUE(host.Removed().empty());
    EXPECT_EQ(host.polWrites, 0);

    // A plane across the middle splits the four sides.
    Polys knife(host);
    AddMeshFaces(knife, {{V3(-1, -1, 0.5), V3(2, -1, 0.5), V3(2, 2, 0.5), V3(-1, 2, 0.5)}});
    obj.SliceWithPolygons(knife, 1e-6);
    std::vector<int> removed = host.Removed();
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(host.polCorners.size(), 8u);
}

TEST(GObjVolumes, TrimPolygon)
{
    {
        // Nothing crosses the cube: the whole region leaves the host, nothing is written.
        RecElements host;
        AddHostFaces(host, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_POLYS | OBJ_ALLOC_TOPO);
        Wrap wrap;
        obj.TrimPolygon(wrap, PolPick<double>(2, -1, -1, PolPick<double>::kNoT, V3(0, 0.5, 0.5)), 1e-6);
        std::vector<int> removed = host.Removed();
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(host.polWrites, 0);
    }
    {
        // A plane at z = 0.5 across the cube: the picked lower part goes, the upper part stays.
        RecElements host;
        AddHostFaces(host, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
        AddHostFaces(host, {{V3(-1, -1, 0.5), V3(2, -1, 0.5), V3(2, 2, 0.5), V3(-1, 2, 0.5)}});
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_POLYS | OBJ_ALLOC_TOPO);
        Wrap wrap;
        obj.TrimPolygon(wrap, PolPick<double>(2, -1, -1, PolPick<double>::kNoT, V3(0, 0.5, 0.25)), 1e-6);
        std::vector<int> removed = host.Removed();
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        ASSERT_FALSE(host.polCorners.empty());
        for (const auto& pol : host.polCorners)
            for (const V3& p : pol) EXPECT_GE(p.z, 0.5 - 1e-9);
    }
    {
        // The same on new polygons (no host elements): only the part at the pick goes.
        RecElements host;
        GObj obj(host);
        AddMeshFaces(obj.m_polys, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
        AddMeshFaces(obj.m_polys, {{V3(-1, -1, 0.5), V3(2, -1, 0.5), V3(2, 2, 0.5), V3(-1, 2, 0.5)}});
        obj.AllocTopo();
        Wrap wrap;
        obj.TrimPolygon(wrap, PolPick<double>(2, -1, -1, PolPick<double>::kNoT, V3(0, 0.5, 0.25)), 1e-6);
        ASSERT_FALSE(host.polCorners.empty());
        for (const auto& pol : host.polCorners)
            for (const V3& p : pol) EXPECT_GE(p.z, 0.5 - 1e-9);
    }
}

TEST(GObjVolumes, SlicePolyLineAlongALoopRoundTheCube)
{
    const std::vector<V3> ring = {V3(0, 0, 0.5), V3(1, 0, 0.5), V3(1, 1, 0.5), V3(0, 1, 0.5)};
    for (int mode : {0, 1, 2}) {
        RecElements host;
        AddHostFaces(host, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
        GObj obj(host);
        obj.AllocVolumesUV(false, false);
        Curs curs(&host);
        AddLoop(curs, ring);
        obj.SlicePolyLine(curs, mode, 0.01, 1e-6);
        std::vector<int> removed = host.Removed();
        std::sort(removed.begin(), removed.end());
        if (mode == 0) {
            EXPECT_TRUE(removed.empty());
            EXPECT_EQ(host.polWrites, 0);
            continue;
        }
        EXPECT_EQ(removed, (std::vector<int>{2, 3, 4, 5})) << mode;
        EXPECT_EQ(host.polCorners.size(), 8u) << mode;
        // Whole: one write; exploded: the lower and the upper ring apart.
        EXPECT_EQ(host.polWrites, mode == 1 ? 1 : 2) << mode;
        EXPECT_EQ(curs.curs.Count(), 1);  // the caller's curves stay
    }
}

TEST(GObjVolumes, KnifeCutsCurvesAndVolumes)
{
    {
        // No volumes: the curves are still cut.
        RecElements host;
        const int sq = AddHostLoop(host, Square(0, 0, 2, 2));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS | OBJ_ALLOC_VOLUMES);
        EXPECT_EQ(obj.VolumeCount(), 0);
        Curs loops(&host);
        obj.Knife(V3(1, -1, 0), V3(1, 3, 0), loops, 1e-6, PlaneXY());
        EXPECT_EQ(host.Removed(), std::vector<int>{sq});
        EXPECT_EQ(host.curves.size(), 2u);
        EXPECT_NEAR(host.Length(), 8.0, 1e-9);
    }
    {
        // Through the cube at x = 0.5: top, bottom and the two sides across the knife are cut.
        RecElements host;
        AddHostFaces(host, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
        GObj obj(host);
        obj.AllocVolumesUV(false, false);
        Curs loops(&host);
        obj.Knife(V3(0.5, -1, 0), V3(0.5, 2, 0), loops, 1e-6, PlaneXY());
        std::vector<int> removed = host.Removed();
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, (std::vector<int>{0, 1, 4, 5}));
        EXPECT_EQ(host.polCorners.size(), 8u);
        for (const auto& pol : host.polCorners) {
            double lo = 1e30, hi = -1e30;
            for (const V3& p : pol) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
            EXPECT_TRUE(hi <= 0.5 + 1e-9 || lo >= 0.5 - 1e-9);
        }
    }
}
