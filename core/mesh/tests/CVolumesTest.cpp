// Closed volumes: reading objects from the host, flags, boxes, transforms, the point-inside test
// and the ray and axis hits.

#include "core/mesh/CVolumes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/mesh/tests/BooleanCorpus.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/mesh/tests/SolidCheck.h"
#include "core/mesh/tests/VolumeFixtures.h"

using volume_test::V3;

namespace {

constexpr double kTol = 1e-6;

TEST(CVolumes, BooleanModeLabels)
{
    const char* labels[] = {"off", "add", "sub", "int", "cut"};
    const e_RTBOOL modes[] = {RTBOOL_OFF, RTBOOL_ADD, RTBOOL_SUB, RTBOOL_INT, RTBOOL_CUT};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(int(modes[k]), k);
        ASSERT_NE(RtBoolLabel(k), nullptr);
        EXPECT_STREQ(RtBoolLabel(k), labels[k]);
    }
    EXPECT_EQ(RtBoolLabel(-1), nullptr);
    EXPECT_EQ(RtBoolLabel(5), nullptr);
}

// A closed unit cube (elements 0 to 5, sketch colour 7), a curve and a two-point face, and a box
// open at its top at x 3 to 4 (elements 8 to 12; the curve is 6,
// the two-point face 7).
struct CVolumesScene : ::testing::Test {
    FakeElements host;
    void SetUp() override
    {
        volume_test::AddHostFaces(host, volume_test::BoxFaces({0, 0, 0}, {1, 1, 1}), 7);
        const int a = host.AddPnt({5, 5, 5}), b = host.AddPnt({6, 5, 5});
        host.AddElem({a, b}, FakeElements::NurbsCurve);
        host.AddElem({a, b}, FakeElements::Face);
        std::vector<volume_test::Loop> open = volume_test::BoxFaces({3, 0, 0}, {4, 1, 1});
        open.erase(open.begin() + 1);  // no top
        volume_test::AddHostFaces(host, open);
    }
};

TEST_F(CVolumesScene, ReadsOneObjectPerConnectedGroupOfFaces)
{
    int reads = host.uvReads;
    CVolumes vol(host, true, false);
    ASSERT_EQ(vol.Count(), 2);
    ASSERT_EQ(vol.trees.Count(), 2);
    EXPECT_EQ(host.uvReads, reads);  // the constructor reads no UVs

    const CutEdg& cube = *vol.objs[0];
    ASSERT_EQ(cube.pols.Count(), 6);
    EXPECT_EQ(cube.pnts.Count(), 8);
    EXPECT_EQ(cube.pols[0]->elemI, 0);  // the group starts at its first element
    std::vector<int> elems;
    for (int p = 0; p < 6; ++p) {
        const Pol& pol = *cube.pols[p];
        elems.push_back(pol.elemI);
        EXPECT_EQ(pol.sketchColor, 7);
        EXPECT_EQ(pol.matI, -1);
        EXPECT_EQ(pol.polGroup, -1);
        // The chain runs through the host's points: the positions agree with the element's.
        const int* src = host.elemPnts.Row(pol.elemI);
        ASSERT_EQ(pol.chain.m_count, host.elemPnts.Count(pol.elemI));
        for (int k = 0; k < pol.chain.m_count; ++k) {
            const int local = pol.chain.m_array[k];
            EXPECT_EQ(cube.pnts.elemI.m_array[local], src[k]);
            EXPECT_EQ(cube.pnts.pos.m_array[local], host.inPnts.m_array[src[k]]);
        }
    }
    std::sort(elems.begin(), elems.end());
    EXPECT_EQ(elems, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(vol.objs[1]->pols.Count(), 5);
    EXPECT_EQ(vol.objs[1]->pols[0]->elemI, 8);

    EXPECT_TRUE(vol.IsObjVolume(0));
    EXPECT_FALSE(vol.IsObjVolume(1));
    EXPECT_FALSE(vol.IsObjVolume(2));

    // Reading again appends, with UVs read once per object.
    reads = host.uvReads;
    vol.AllocVolumesUV(host, true, false, false);
    EXPECT_EQ(vol.Count(), 4);
    EXPECT_EQ(host.uvReads, reads + 2);
    EXPECT_TRUE(vol.IsObjVolume(2));
}

// A closed group turned inwards inside another's solid is a hollow of it: one object, so that a
// point in the hollow lies outside. The nearest enclosing solid takes it (not the island lying in
// it, nor a box beside); one turned inwards in no solid stays an object of its own.
TEST(CVolumesHollows, AHollowJoinsTheSolidAroundIt)
{
    const auto inwards = [](std::vector<volume_test::Loop> faces) {
        for (volume_test::Loop& l : faces) std::reverse(l.begin(), l.end());
        return faces;
    };
    FakeElements host;
    volume_test::AddHostFaces(host, volume_test::BoxFaces({1.25, 1.25, 1.25}, {1.75, 1.75, 1.75}));  // island
    volume_test::AddHostFaces(host, inwards(volume_test::BoxFaces({1, 1, 1}, {2, 2, 2})));           // hollow
    volume_test::AddHostFaces(host, volume_test::BoxFaces({6, 0, 0}, {7, 1, 1}));                    // beside
    volume_test::AddHostFaces(host, volume_test::BoxFaces({0, 0, 0}, {4, 4, 4}));                    // solid
    volume_test::AddHostFaces(host, inwards(volume_test::BoxFaces({10, 0, 0}, {11, 1, 1})));         // alone
    CVolumes vol(host, true, false);
    ASSERT_EQ(vol.Count(), 4);
    ASSERT_EQ(vol.trees.Count(), 4);
    const int counts[] = {6, 6, 12, 6};  // island, beside, solid with its hollow, alone
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(vol.objs[j]->pols.Count(), counts[j]) << j;
        EXPECT_TRUE(vol.IsObjVolume(j)) << j;
        EXPECT_EQ(volume_test::MeshFault(*vol.objs[j]), "") << j;
    }
    EXPECT_EQ(vol.objs[2]->pnts.Count(), 16);
    EXPECT_TRUE(vol.CalcPointInside(2, {0.5, 0.5, 0.5}, kTol));
    EXPECT_TRUE(vol.CalcPointInside(2, {3, 3, 3}, kTol));
    EXPECT_FALSE(vol.CalcPointInside(2, {1.1, 1.1, 1.1}, kTol));
    EXPECT_FALSE(vol.CalcPointInside(2, {1.5, 1.5, 1.5}, kTol));
    EXPECT_TRUE(vol.CalcPointInside(0, {1.5, 1.5, 1.5}, kTol));
    // The solid's faces first, then its hollow's, each with its host element.
    EXPECT_EQ(vol.objs[2]->pols[0]->elemI, 18);
    std::vector<int> elems;
    for (int p = 0; p < 12; ++p) elems.push_back(vol.objs[2]->pols[p]->elemI);
    std::sort(elems.begin(), elems.end());
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(elems[size_t(p)], 6 + p);
        EXPECT_EQ(elems[size_t(6 + p)], 18 + p);
    }
}

// One step on the cube [0, 4]^3 with the hollow [1, 3]^3 (volume 56): a tool holding the hollow
// inside the cube, one holding the cube, one through its wall away from the hollow, one through the
// wall holding the hollow, an island in the hollow. Hollows no cut reaches go where the tool fills
// or removes them and stay where an intersection keeps them.
TEST(CVolumesHollows, OneStepOnASolidWithAHollow)
{
    using volume_test::BoxFaces;
    const volume_test::Solid holds = BoxFaces({0.5, 0.5, 0.5}, {3.5, 3.5, 3.5}),
                             all = BoxFaces({-1, -1, -1}, {5, 5, 5}), wall = BoxFaces({3.5, -1, -1}, {5, 5, 5}),
                             through = BoxFaces({0.5, 0.5, 0.5}, {5, 3.5, 3.5}),
                             island = BoxFaces({1.5, 1.5, 1.5}, {2.5, 2.5, 2.5});
    const struct {
        const char* what;
        const volume_test::Solid* b;
        e_RTBOOL mode;
        double volume;
        int shells;
    } rows[] = {
        {"holds the hollow", &holds, RTBOOL_ADD, 64, 1},
        {"holds the hollow", &holds, RTBOOL_SUB, 64 - 27, 2},
        {"holds the hollow", &holds, RTBOOL_INT, 27 - 8, 2},
        {"holds the cube", &all, RTBOOL_ADD, 216, 1},
        {"holds the cube", &all, RTBOOL_SUB, 0, 0},
        {"holds the cube", &all, RTBOOL_INT, 56, 2},
        {"through the wall", &wall, RTBOOL_ADD, 64 + 54 - 8 - 8, 2},
        {"through the wall", &wall, RTBOOL_SUB, 56 - 8, 2},
        {"through the wall", &wall, RTBOOL_INT, 8, 1},
        {"through the wall, holding the hollow", &through, RTBOOL_SUB, 56 - (31.5 - 8), 1},
        {"through the wall, holding the hollow", &through, RTBOOL_INT, 31.5 - 8, 2},
        {"an island", &island, RTBOOL_ADD, 57, 3},
        {"an island", &island, RTBOOL_SUB, 56, 2},
        {"an island", &island, RTBOOL_INT, 56, 2},
    };
    for (const auto& row : rows) {
        volume_test::Case c;
        c.name = "hollow";
        c.existing = {BoxFaces({0, 0, 0}, {4, 4, 4})};
        c.steps = {{BoxFaces({1, 1, 1}, {3, 3, 3}), RTBOOL_SUB}, {*row.b, row.mode}};
        const volume_test::Outcome o = volume_test::RunCase(c);
        const volume_test::SolidReport r = volume_test::CheckSolid(o.faces, c.tol);
        const std::string what = std::string(row.what) + " " + RtBoolLabel(row.mode);
        EXPECT_FALSE(o.refused) << what << ": " << o.refusal;
        EXPECT_EQ(r.badEdges, 0) << what << r.Text();
        EXPECT_EQ(r.negativeShells, 0) << what << r.Text();
        EXPECT_EQ(r.shells, row.shells) << what << r.Text();
        EXPECT_NEAR(r.volume, row.volume, 1e-9) << what << r.Text();
    }
}

// A difference by a box strictly inside leaves a hollow; later steps meet it as part of the solid:
// a union through the hollow and the wall out of the solid, then an intersection holding the
// hollow whole. Each result closed, its volume by hand, the hollow a shell of its own.
TEST(CVolumesHollows, StepsThroughAHollow)
{
    using volume_test::BoxFaces;
    volume_test::Case c;
    c.name = "hollow";
    c.existing = {BoxFaces({0, 0, 0}, {4, 4, 4})};
    const struct {
        volume_test::Solid b;
        e_RTBOOL mode;
        double volume;
        int shells;
    } steps[] = {
        {BoxFaces({1, 1, 1}, {3, 3, 3}), RTBOOL_SUB, 56, 2},
        // 1 of it fills the hollow, 1 lies beyond the solid.
        {BoxFaces({2, 1.5, 1.5}, {5, 2.5, 2.5}), RTBOOL_ADD, 58, 2},
        // The cube to 3.5 less the hollow left in it, 8 - 1.
        {BoxFaces({-1, -1, -1}, {3.5, 3.5, 3.5}), RTBOOL_INT, 42.875 - 7, 2},
        // Through the solid's face at x 0 into the hollow: one shell.
        {BoxFaces({-1, 1.2, 1.2}, {1.5, 1.4, 1.4}), RTBOOL_SUB, 42.875 - 7 - 0.04, 1},
    };
    for (const auto& st : steps) {
        c.steps.push_back({st.b, st.mode});
        const volume_test::Outcome o = volume_test::RunCase(c);
        const volume_test::SolidReport r = volume_test::CheckSolid(o.faces, c.tol);
        const std::string what = std::string(RtBoolLabel(st.mode)) + " " + std::to_string(c.steps.size());
        EXPECT_FALSE(o.refused) << what << ": " << o.refusal;
        EXPECT_EQ(r.badEdges, 0) << what << r.Text();
        EXPECT_EQ(r.negativeShells, 0) << what << r.Text();
        EXPECT_EQ(r.shells, st.shells) << what << r.Text();
        EXPECT_EQ(r.hollows, st.shells - 1) << what << r.Text();
        EXPECT_NEAR(r.volume, st.volume, 1e-9) << what << r.Text();
    }
}

TEST_F(CVolumesScene, FlagsFollowEveryChangeOfTheObjects)
{
    CVolumes vol(host, true, true);
    vol.CalculateVolumes_bool();
    EXPECT_EQ(vol.isVolume.m_count, 2);
    vol.RefreshBB(0);
    EXPECT_EQ(vol.isVolume.m_count, 0);
    vol.CalculateVolumes_bool();
    ASSERT_TRUE(vol.AddObject(*vol.objs[1], false, 4, nullptr));
    EXPECT_EQ(vol.isVolume.m_count, 0);
    EXPECT_FALSE(vol.IsObjVolume(2));
    EXPECT_EQ(vol.isVolume.m_count, 3);
    // A mesh without polygons is no volume.
    Polys empty(host);
    ASSERT_TRUE(vol.AddObject(empty, false, 4, nullptr));
    EXPECT_FALSE(vol.IsObjVolume(3));
}

TEST_F(CVolumesScene, LocatesBoxesCopiesAndFrees)
{
    CVolumes vol(host, false, false);
    EXPECT_EQ(vol.Count(), 0);
    BBox<double, false> box;
    vol.CalcBox(box);
    EXPECT_FALSE(box.IsValid());

    vol.AllocVolumesUV(host, false, false, false);
    int o = 9, p = 9;
    EXPECT_TRUE(vol.LocateElemPol(o, p, 9));
    EXPECT_EQ(o, 1);
    EXPECT_EQ(vol.objs[1]->pols[p]->elemI, 9);
    EXPECT_FALSE(vol.LocateElemPol(o, p, 7));  // the two-point face is no polygon of any object
    EXPECT_EQ(o, -1);
    EXPECT_EQ(p, -1);

    vol.CalcBox(box);
    ASSERT_TRUE(box.IsValid());
    EXPECT_EQ(box.min, V3(0, 0, 0));
    EXPECT_EQ(box.max, V3(4, 1, 1));

    CVolumes copy(host, false, false);
    copy.Copy(vol, true);
    ASSERT_EQ(copy.Count(), 2);
    ASSERT_EQ(copy.trees.Count(), 2);
    for (int j = 0; j < 2; ++j) {
        ASSERT_EQ(copy.objs[j]->pols.Count(), vol.objs[j]->pols.Count());
        for (int k = 0; k < copy.objs[j]->pols.Count(); ++k) EXPECT_EQ(copy.objs[j]->pols[k]->elemI, -1);
    }
    EXPECT_TRUE(copy.CalcPointInside(0, {0.5, 0.5, 0.5}, kTol));

    vol.FreeVolumes();
    EXPECT_EQ(vol.Count(), 0);
    EXPECT_EQ(vol.trees.Count(), 0);
    EXPECT_EQ(copy.Count(), 2);
}

TEST_F(CVolumesScene, TransformsMoveMeshesAndTrees)
{
    CVolumes vol(host, true, false);
    const CSys<double> cs = mesh_test::Frame({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 5});
    vol.TransfCStoWORLD(cs);
    const BBtree<Pol>& t = *vol.Tree(0);
    EXPECT_NEAR(t.box.min.x, 9, 1e-12);
    EXPECT_NEAR(t.box.max.y, 1, 1e-12);
    EXPECT_NEAR(t.box.min.z, 5, 1e-12);
    EXPECT_TRUE(vol.CalcPointInside(0, {9.5, 0.5, 5.5}, kTol));
    EXPECT_FALSE(vol.CalcPointInside(0, {0.5, 0.5, 0.5}, kTol));
    vol.TransfWORLDtoCS(cs);
    EXPECT_NEAR(vol.Tree(0)->box.min.x, 0, 1e-12);
    EXPECT_NEAR(vol.Tree(0)->box.max.z, 1, 1e-12);
    EXPECT_TRUE(vol.CalcPointInside(0, {0.5, 0.5, 0.5}, kTol));

    // A mesh added through a system arrives in the world.
    Polys cube(host);
    volume_test::AddMeshFaces(cube, volume_test::BoxFaces({0, 0, 0}, {1, 1, 1}));
    ASSERT_TRUE(vol.AddObject(cube, false, 4, &cs));
    EXPECT_TRUE(vol.CalcPointInside(2, {9.5, 0.5, 5.5}, kTol));
}

// The trees come with their first use: reading the host's volumes builds none, a query builds
// the one it reads, a refresh drops it, and each built one is the tree over the object's polygons.
TEST_F(CVolumesScene, TreesAreBuiltOnFirstUse)
{
    CVolumes vol(host, true, false);
    ASSERT_EQ(vol.trees.Count(), 2);
    EXPECT_EQ(vol.trees[0], nullptr);
    EXPECT_EQ(vol.trees[1], nullptr);
    EXPECT_TRUE(vol.CalcPointInside(0, {0.5, 0.5, 0.5}, kTol));
    ASSERT_NE(vol.trees[0], nullptr);
    EXPECT_EQ(vol.trees[1], nullptr);
    EXPECT_EQ(vol.Tree(0), vol.trees[0]);  // built once
    BBox<double, false> box;
    vol.CalcBox(box);  // reads every tree's box
    ASSERT_NE(vol.trees[1], nullptr);
    EXPECT_NEAR(box.min.x, 0, 1e-12);
    EXPECT_NEAR(box.max.x, 4, 1e-12);
    for (int j = 0; j < 2; ++j) {
        const BBtree<Pol> eager(vol.objs[j]->pols);
        EXPECT_EQ(vol.Tree(j)->Depth(), eager.Depth());
        EXPECT_EQ(vol.Tree(j)->box.min, eager.box.min);
        EXPECT_EQ(vol.Tree(j)->box.max, eager.box.max);
    }
    vol.RefreshBB(0);
    EXPECT_EQ(vol.trees[0], nullptr);
    EXPECT_EQ(vol.Tree(5), nullptr);
    EXPECT_EQ(vol.Tree(-1), nullptr);
    vol.BuildTrees();
    EXPECT_NE(vol.trees[0], nullptr);
}

// The objects near a box, through the index over the trees' root boxes, are those a test of every
// object finds, in ascending order: boxes that touch within tol, share a corner or hold the query,
// a large box over many small ones; and they follow the objects when a tree is dropped, an object
// moves or another is added.
TEST(CVolumesIndex, ObjectsNearAreThoseEveryObjectTestFinds)
{
    FakeElements host;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 20), size(0.1, 2);
    for (int k = 0; k < 300; ++k) {
        const V3 lo{k % 3 == 0 ? std::floor(at(rng)) : at(rng), at(rng) * 0.2, at(rng)};
        volume_test::AddHostFaces(host, volume_test::BoxFaces(lo, lo + V3{size(rng), size(rng), size(rng)}));
    }
    volume_test::AddHostFaces(host, volume_test::BoxFaces({-1, -1, -1}, {21, 5, 21}));
    CVolumes vol(host, true, false);
    ASSERT_EQ(vol.Count(), 301);
    const auto check = [&vol](const BBox<double, false>& q, double tol, const std::string& name) {
        const auto enter = [&](const BBox<double, false>& b) { return b.IsBoxOverlap(q, tol); };
        std::vector<int> every;
        for (int j = 0; j < vol.Count(); ++j)
            if (vol.Tree(j) != nullptr && vol.Tree(j)->box.IsValid() && enter(vol.Tree(j)->box)) every.push_back(j);
        DynamicArray<int> near;
        vol.ObjectsNear(near, enter);
        EXPECT_EQ(std::vector<int>(near.m_array, near.m_array + near.m_count), every) << name;
        EXPECT_TRUE(vol.ObjIndexHolds()) << name;
    };
    for (int k = 0; k < 200; ++k) {
        BBox<double, false> q;
        const V3 lo{at(rng), at(rng) * 0.2, at(rng)};
        q.Set2Pnt(lo, lo + V3{size(rng), size(rng), size(rng)} * (k % 4 == 0 ? 0.0 : 1.0));
        check(q, k % 2 == 0 ? 0.0 : kTol, "query " + std::to_string(k));
    }
    // Touching within tol, and a tol short of it, at a small box's faces and corners.
    const BBox<double, false> b0 = vol.Tree(1)->box;
    for (const double gap : {0.0, 0.5 * kTol, kTol, 2 * kTol})
        for (const V3& d : {V3(1, 0, 0), V3(0, -1, 0), V3(1, 1, 1)}) {
            BBox<double, false> q;
            const V3 c = b0.max + d * gap;
            q.Set2Pnt(c, c + d * 0.3);
            check(q, kTol, "gap " + std::to_string(gap));
        }
    BBox<double, false> all;
    vol.CalcBox(all);
    check(all, 0.0, "every object");
    // Object 1 moved far off: its tree dropped and built again, the index with it.
    const CSys<double> away = mesh_test::Frame({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {100, 0, 0});
    vol.objs[1]->TransfCStoWORLD(away);
    vol.RefreshBB(1);
    BBox<double, false> there;
    there.Set2Pnt({99, -1, -1}, {125, 10, 25});
    check(there, 0.0, "moved");
    check(b0, 0.0, "where it was");
    Polys cube(host);
    volume_test::AddMeshFaces(cube, volume_test::BoxFaces({200, 0, 0}, {201, 1, 1}));
    ASSERT_TRUE(vol.AddObject(cube, false, 4, nullptr));
    there.Set2Pnt({150, -1, -1}, {250, 10, 25});
    check(there, 0.0, "added");
    vol.TransfCStoWORLD(away);
    check(there, kTol, "all moved");
}

// Parity of the single test ray: the ray from the cube's centre meets the corner shared by three
// faces (six triangles when the faces are split), which counts once.
TEST(CVolumesPointInside, CountsEachCrossingOnce)
{
    FakeElements host;
    std::vector<volume_test::Loop> tris;
    for (const volume_test::Loop& q : volume_test::BoxFaces({0, 0, 0}, {1, 1, 1})) {
        tris.push_back({q[0], q[1], q[2]});
        tris.push_back({q[0], q[2], q[3]});
    }
    for (int split = 0; split < 2; ++split) {
        CVolumes vol(host, false, false);
        Polys m(host);
        volume_test::AddMeshFaces(m, split ? tris : volume_test::BoxFaces({0, 0, 0}, {1, 1, 1}));
        ASSERT_TRUE(vol.AddObject(m, false, 4, nullptr));
        struct Case {
            V3 p;
            bool inside;
        };
        const Case cases[] = {
            {{0.5, 0.5, 0.5}, true},       {{0.25, 0.75, 0.1}, true},  {{0.5, 0.5, 1.5}, false},
            {{-0.5, 0.5, 0.5}, false},     {{2, 2, 2}, false},         {{0.5, 0.5, 1 - 1e-3}, true},
            {{0.5, 0.5, 1 + 1e-3}, false}, {{1e-3, 1e-3, 1e-3}, true}, {{-1e-3, 0.5, 0.5}, false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(vol.CalcPointInside(0, c.p, kTol), c.inside)
                << "split " << split << " at " << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_FALSE(vol.CalcPointInside(1, {0.5, 0.5, 0.5}, kTol));
        EXPECT_FALSE(vol.CalcPointInside(-1, {0.5, 0.5, 0.5}, kTol));
    }
}

TEST_F(CVolumesScene, RayHitsCarryObjectPolygonElementNormalAndParameter)
{
    CVolumes vol(host, true, false);
    CutEdg& cube = *vol.objs[0];
    struct Hit {
        int elem;
        V3 norm;
        double t;
    };
    auto hits = [&](const CRay& r) {
        std::vector<Hit> out;
        for (int k = 0; k < r.cuts.m_count; ++k) {
            const RayObjCut& c = r.cuts.m_array[k];
            EXPECT_EQ(cube.pols[c.polI]->elemI, c.elemI);
            out.push_back({c.elemI, c.norm, c.t});
        }
        std::sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) { return a.t < b.t; });
        return out;
    };

    // A direction of length 2 through the cube: hits at t 0.5 and 1, the faces x 0 and x 1.
    CRay ray({-1, 0.5, 0.5}, {2, 0, 0});
    EXPECT_EQ(ray.CutRay(0, cube, kTol), 2);
    std::vector<Hit> h = hits(ray);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_NEAR(h[0].t, 0.5, 1e-12);
    EXPECT_NEAR(h[1].t, 1.0, 1e-12);
    EXPECT_EQ(h[0].elem, 2);
    EXPECT_EQ(h[1].elem, 3);
    EXPECT_NEAR(h[0].norm.x, -1, 1e-12);
    EXPECT_NEAR(h[1].norm.x, 1, 1e-12);
    EXPECT_EQ(ray.cuts.m_array[0].objI, 0);
    // The list is never emptied.
    EXPECT_EQ(ray.CutRay(0, cube, kTol), 4);

    // Starting on a face reports it at t 0; a hit within tol behind the origin too, one farther not.
    struct Case {
        double x;
        int count;
    };
    for (const Case& c : {Case{0.0, 2}, Case{0.5 * kTol, 2}, Case{2 * kTol, 1}}) {
        CRay r({c.x, 0.5, 0.5}, {1, 0, 0});
        EXPECT_EQ(r.CutRay(0, cube, kTol), c.count) << c.x;
    }
    // Through two vertical edges: each face on either side reports the hit on its boundary.
    CRay diag({-1, -1, 0.5}, {1, 1, 0});
    EXPECT_EQ(diag.CutRay(0, cube, kTol), 4);

    // The axis runs both ways and skips the faces it runs along; the ray only forwards.
    CRay axis({0.5, 0.5, 0.5}, {0, 0, 1});
    EXPECT_EQ(axis.CutAxis(cube, kTol), 2);
    h = hits(axis);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_NEAR(h[0].t, -0.5, 1e-12);
    EXPECT_NEAR(h[1].t, 0.5, 1e-12);
    EXPECT_EQ(axis.cuts.m_array[0].objI, -1);
    CRay up({0.5, 0.5, 0.5}, {0, 0, 1});
    EXPECT_EQ(up.CutRay(0, cube, kTol), 1);

    // Over the volumes every object reports with its index.
    CRay across({-1, 0.5, 0.5}, {1, 0, 0});
    EXPECT_EQ(across.CutRay(vol, kTol), 4);
    int perObj[2] = {0, 0};
    for (int k = 0; k < across.cuts.m_count; ++k) ++perObj[across.cuts.m_array[k].objI];
    EXPECT_EQ(perObj[0], 2);
    EXPECT_EQ(perObj[1], 2);
}

// ---- the real-time boolean --------------------------------------------------------------

// A unit cube in the host and a new box B; the result is what the host keeps plus what is written.
struct Bool {
    FakeElements host;
    FakeElements tool;
    Polys out{host};
    DynamicArray<int> removed;
    std::vector<volume_test::Loop> result;
    volume_test::Report report;

    Bool(const std::vector<volume_test::Loop>& existing, const std::vector<volume_test::Loop>& b, e_RTBOOL mode,
         bool withRemoveList = true)
    {
        volume_test::AddHostFaces(host, existing);
        CVolumes vol(host, true, false);
        Polys nb(tool);
        volume_test::AddMeshFaces(nb, b);
        EXPECT_TRUE(vol.BooleanRT_UV(out, withRemoveList ? &removed : nullptr, nb, nullptr, mode, kTol));
        EXPECT_EQ(volume_test::MeshFault(out), "");
        EXPECT_EQ(volume_test::VolumesFault(vol), "");
        volume_test::CollectHostLoops(result, host, removed);
        volume_test::CollectLoops(result, out);
        report = volume_test::Check(result, kTol);
    }
    std::vector<int> Removed() const
    {
        std::vector<int> r(removed.m_array, removed.m_array + removed.m_count);
        std::sort(r.begin(), r.end());
        return r;
    }
};

const std::vector<volume_test::Loop> kCube = volume_test::BoxFaces({0, 0, 0}, {1, 1, 1});

TEST(CVolumesBoolean, BoxHalfIntoACubeInEachMode)
{
    // B covers x 0.5 to 1.5: the faces z 0, z 1, y 0, y 1 of the cube are cut, x 1 lies inside B.
    const std::vector<volume_test::Loop> b = volume_test::BoxFaces({0.5, 0.2, 0.2}, {1.5, 0.8, 0.8});
    struct Row {
        e_RTBOOL mode;
        double volume;
        std::vector<int> removed;
    };
    const double inter = 0.5 * 0.6 * 0.6, vb = 0.36;
    // Union and subtraction remove the cut face x 1; intersection every face outside B.
    const Row rows[] = {
        {RTBOOL_ADD, 1 + vb - inter, {3}}, {RTBOOL_SUB, 1 - inter, {3}}, {RTBOOL_INT, inter, {0, 1, 2, 3, 4, 5}}};
    for (const Row& row : rows) {
        Bool r(kCube, b, row.mode);
        EXPECT_EQ(r.report.openEdges, 0) << RtBoolLabel(row.mode) << ": " << r.report.Text();
        EXPECT_EQ(r.report.crossings, 0) << RtBoolLabel(row.mode);
        EXPECT_NEAR(r.report.volume, row.volume, 1e-9) << RtBoolLabel(row.mode);
        EXPECT_EQ(r.Removed(), row.removed) << RtBoolLabel(row.mode);
        // New polygons carry no host index but the cut host face's pieces keep it.
        for (int p = 0; p < r.out.pols.Count(); ++p)
            EXPECT_TRUE(r.out.pols[p]->elemI == -1 || r.out.pols[p]->elemI == 3);
    }
}

TEST(CVolumesBoolean, CubeMinusHalfCubeAtACorner)
{
    Bool r(kCube, volume_test::BoxFaces({0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}), RTBOOL_SUB);
    EXPECT_NEAR(r.report.volume, 0.875, 1e-9);
    EXPECT_EQ(r.report.openEdges, 0);
    EXPECT_EQ(r.Removed(), (std::vector<int>{1, 3, 5}));
}

// B inside, far away or set onto a face, and the modes that need no objects. B set onto the top
// is cut along its foot only: the footprint leaves the top face, and both touching faces vanish. B
// inside in an intersection gives B alone, in a difference B reversed.
TEST(CVolumesBoolean, UncutNewGeometryByPlacement)
{
    const auto inside = volume_test::BoxFaces({0.25, 0.25, 0.25}, {0.75, 0.75, 0.75});
    const auto far = volume_test::BoxFaces({5, 5, 5}, {6, 6, 6});
    const auto onTop = volume_test::BoxFaces({0.25, 0.25, 1}, {0.75, 0.75, 1.5});
    struct Row {
        const std::vector<volume_test::Loop>* b;
        e_RTBOOL mode;
        int added, removed;
        double volume;
    };
    const Row rows[] = {
        {&inside, RTBOOL_ADD, 0, 0, 1}, {&inside, RTBOOL_INT, 6, 6, 0.125}, {&inside, RTBOOL_SUB, 6, 0, 0.875},
        {&far, RTBOOL_ADD, 6, 0, 2},    {&far, RTBOOL_INT, 0, 0, 1},        {&onTop, RTBOOL_ADD, 6, 1, 1.125},
        {&far, RTBOOL_OFF, 6, 0, 2},    {&inside, RTBOOL_OFF, 6, 0, 1.125}, {&far, RTBOOL_CUT, 0, 0, 1},
    };
    for (const Row& row : rows) {
        Bool r(kCube, *row.b, row.mode);
        EXPECT_EQ(r.out.pols.Count(), row.added) << RtBoolLabel(row.mode);
        EXPECT_EQ(r.removed.m_count, row.removed) << RtBoolLabel(row.mode);
        EXPECT_NEAR(r.report.volume, row.volume, 1e-9) << RtBoolLabel(row.mode);
    }
    {
        Bool r(kCube, onTop, RTBOOL_ADD);
        EXPECT_EQ(r.report.openEdges, 0) << r.report.Text();
    }
    // Mode 4 with no objects adds B unchanged; no B adds nothing.
    Bool none({}, far, RTBOOL_CUT);
    EXPECT_EQ(none.out.pols.Count(), 6);
    Bool empty(kCube, {}, RTBOOL_ADD);
    EXPECT_EQ(empty.out.pols.Count(), 0);
}

// Containment without a surface crossing, decided on a sample off the other surface: a union keeps
// the enclosing solid only, a difference by a tool enclosing the object removes the object, an
// intersection gives the inner one alone. A tool strictly inside a difference adds its faces
// reversed: a hollow. An object the tool neither crosses nor touches stays,
// 2 tol away too; an open object keeps the method's answer (the tool added in a union only).
TEST(CVolumesBoolean, ContainmentWithoutACrossing)
{
    using Solid = std::vector<volume_test::Loop>;
    const Solid inside = volume_test::BoxFaces({0.25, 0.25, 0.25}, {0.75, 0.75, 0.75});
    const Solid encloses = volume_test::BoxFaces({-1, -1, -1}, {2, 2, 2});
    const Solid far = volume_test::BoxFaces({5, 5, 5}, {6, 6, 6});
    const Solid near = volume_test::BoxFaces({1 + 2 * kTol, 0.2, 0.2}, {2, 0.8, 0.8});
    // Touching the cube only at its corner (1, 1, 1), there or within tol, and only along an edge.
    const Solid corner = volume_test::BoxFaces({1, 1, 1}, {1.01, 1.01, 1.01});
    const Solid cornerNear = volume_test::BoxFaces({1 + kTol / 2, 1 + kTol / 2, 1 - kTol / 2}, {1.01, 1.01, 1.01});
    const Solid edge = volume_test::BoxFaces({1, 1, 0.25}, {2, 2, 0.75});
    Solid two = kCube, open = kCube;
    for (const volume_test::Loop& l : volume_test::BoxFaces({3, 0, 0}, {4, 1, 1})) two.push_back(l);
    open.erase(open.begin() + 1);  // no top
    const std::vector<int> cube = {0, 1, 2, 3, 4, 5}, none;
    const double vNear = (1 - 2 * kTol) * 0.36;
    struct Row {
        const char* name;
        const Solid* existing;
        const Solid* b;
        e_RTBOOL mode;
        int added;
        std::vector<int> removed;
        double volume;  // -1: the object is open, no volume
    };
    const Row rows[] = {
        {"inside", &kCube, &inside, RTBOOL_ADD, 0, none, 1},
        {"inside", &kCube, &inside, RTBOOL_SUB, 6, none, 0.875},
        {"inside", &kCube, &inside, RTBOOL_INT, 6, cube, 0.125},
        {"encloses", &kCube, &encloses, RTBOOL_ADD, 6, cube, 27},
        {"encloses", &kCube, &encloses, RTBOOL_SUB, 0, cube, 0},
        {"encloses", &kCube, &encloses, RTBOOL_INT, 0, none, 1},
        {"far", &kCube, &far, RTBOOL_ADD, 6, none, 2},
        {"far", &kCube, &far, RTBOOL_SUB, 0, none, 1},
        {"far", &kCube, &far, RTBOOL_INT, 0, none, 1},
        {"near", &kCube, &near, RTBOOL_ADD, 6, none, 1 + vNear},
        {"near", &kCube, &near, RTBOOL_SUB, 0, none, 1},
        {"near", &kCube, &near, RTBOOL_INT, 0, none, 1},
        {"corner", &kCube, &corner, RTBOOL_ADD, 6, none, 1.000001},
        {"corner", &kCube, &corner, RTBOOL_SUB, 0, none, 1},
        {"corner", &kCube, &corner, RTBOOL_INT, 0, cube, 0},
        {"corner within tol", &kCube, &cornerNear, RTBOOL_INT, 0, cube, 0},
        {"edge", &kCube, &edge, RTBOOL_INT, 0, cube, 0},
        {"two, inside the first", &two, &inside, RTBOOL_INT, 6, cube, 1.125},
        {"two, enclosing the first", &two, &encloses, RTBOOL_ADD, 6, cube, 28},
        {"two, enclosing the first", &two, &encloses, RTBOOL_SUB, 0, cube, 1},
        {"two, enclosing the first", &two, &encloses, RTBOOL_INT, 0, none, 2},
        {"open, enclosed", &open, &encloses, RTBOOL_ADD, 6, none, -1},
        {"open, enclosed", &open, &encloses, RTBOOL_SUB, 0, none, -1},
        {"open, enclosed", &open, &encloses, RTBOOL_INT, 0, none, -1},
    };
    for (const Row& row : rows) {
        Bool r(*row.existing, *row.b, row.mode);
        const std::string what = std::string(row.name) + " " + RtBoolLabel(row.mode);
        EXPECT_EQ(r.out.pols.Count(), row.added) << what;
        EXPECT_EQ(r.Removed(), row.removed) << what;
        if (row.volume < 0) continue;
        EXPECT_NEAR(r.report.volume, row.volume, 1e-9) << what;
        EXPECT_EQ(r.report.openEdges, 0) << what << ": " << r.report.Text();
    }
}

// A tool of two shells, one strictly inside the cube and one crossing it or off it beside (listed
// after the inner one: the first sample lies inside), as quads, as triangles and in a turned frame:
// a union keeps the enclosing solid only, so the inner shell goes and the other stays; a difference
// adds nothing for it; an intersection keeps it whole beside the crossing part.
TEST(CVolumesBoolean, ToolShellInsideTheObjectBesideAnother)
{
    using volume_test::SceneBox;
    const SceneBox inner{{0.1, 0.1, 0.1}, {0.3, 0.3, 0.3}, 0}, crossing{{0.5, 0.2, 0.2}, {1.5, 0.8, 0.8}, 0},
        beside{{1.5, 0.2, 0.2}, {2, 0.8, 0.8}, 0};
    struct Row {
        const SceneBox* first;
        const SceneBox* second;
        e_RTBOOL mode;
        double volume;
        int shells;
    };
    const Row rows[] = {
        {&crossing, &inner, RTBOOL_ADD, 1.18, 1},  {&crossing, &inner, RTBOOL_SUB, 0.82, 1},
        {&crossing, &inner, RTBOOL_INT, 0.188, 2}, {&inner, &beside, RTBOOL_ADD, 1.18, 2},
        {&inner, &beside, RTBOOL_SUB, 1, 1},       {&inner, &beside, RTBOOL_INT, 0.008, 1},
    };
    for (int variant = 0; variant < 3; ++variant) {
        const bool triangles = variant > 0;
        double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        if (variant == 2) volume_test::FrameRotation(m, 5);
        auto faces = [&](const SceneBox& b, unsigned diagonals) {
            std::vector<volume_test::Loop> f = volume_test::SceneBoxFaces(b, triangles, diagonals);
            for (volume_test::Loop& l : f)
                for (V3& p : l) p = volume_test::Rotate(p, m);
            return f;
        };
        const std::vector<volume_test::Loop> cube = faces({{0, 0, 0}, {1, 1, 1}, 0}, 1);
        for (const Row& row : rows) {
            std::vector<volume_test::Loop> tool = faces(*row.first, 2);
            for (const volume_test::Loop& l : faces(*row.second, 3)) tool.push_back(l);
            Bool r(cube, tool, row.mode);
            const std::string what = std::string(row.first == &inner ? "inner first " : "crossing first ") +
                                     RtBoolLabel(row.mode) + " variant " + std::to_string(variant);
            const volume_test::SolidReport s = volume_test::CheckSolid(r.result, kTol);
            EXPECT_NEAR(s.volume, row.volume, 1e-12) << what << ": " << s.Text();
            EXPECT_EQ(s.shells, row.shells) << what;
            EXPECT_EQ(s.badEdges, 0) << what << ": " << s.Text();
            EXPECT_EQ(s.negativeShells, 0) << what;
        }
    }
}

// An open object is cut, but B's pieces are not classified against it: in mode 1 they all stay.
// Two objects already passing through each other, both notched by a difference: the result still
// crosses, and the check refuses it. A bar passes through a slab whose faces' triangles contain its
// cross-section whole: the only crossings are the bar's edges through those triangles. With five
// points on each edge the bar's faces have 24 corners, too many to be triangulated by the check.
// With a row of 40 notches along the bar, the crossing lies among many triangles near the cuts.
TEST(CVolumesBoolean, ACrossingThroughTheEdgeOfAFaceOfManyCornersIsRefused)
{
    for (const auto& [points, row] : {std::pair{0, 1}, {5, 1}, {0, 40}, {5, 40}}) {
        std::vector<volume_test::Loop> existing;
        for (const volume_test::Loop& f : volume_test::BoxFaces({0, 2, 0}, {4, 3, 1})) {
            volume_test::Loop l;
            for (size_t k = 0; k < f.size(); ++k) {
                // Each edge's points from its lesser end, so that both faces along it get the same.
                const V3 &a = f[k], &b = f[(k + 1) % f.size()];
                const bool fromA = std::make_tuple(a.x, a.y, a.z) < std::make_tuple(b.x, b.y, b.z);
                const V3 &lo = fromA ? a : b, &hi = fromA ? b : a;
                l.push_back(a);
                for (int i = 1; i <= points; ++i)
                    l.push_back(lo + (hi - lo) * ((fromA ? i : points + 1 - i) / (points + 1.0)));
            }
            existing.push_back(l);
        }
        for (const volume_test::Loop& f : volume_test::BoxFaces({3.5, -5, -5}, {3.7, 5, 5})) existing.push_back(f);
        FakeElements host, tool;
        volume_test::AddHostFaces(host, existing);
        CVolumes vol(host, true, false);
        ASSERT_EQ(vol.objs.Count(), 2);
        // Notches far from the crossing: one in the bar's top edge, one in a corner of the slab.
        std::vector<volume_test::Loop> notches;
        for (int k = 0; k < row; ++k) {
            const double x = row == 1 ? 0.8 : 0.1 + 0.08 * k;
            for (const volume_test::Loop& f :
                 volume_test::BoxFaces({x, 1.5, 0.5}, {x + (row == 1 ? 0.4 : 0.04), 2.5, 1.5}))
                notches.push_back(f);
        }
        for (const volume_test::Loop& f : volume_test::BoxFaces({3.4, -5.5, -5.5}, {3.8, -4, -4})) notches.push_back(f);
        Polys b(tool), out(host);
        volume_test::AddMeshFaces(b, notches);
        DynamicArray<int> removed;
        EXPECT_FALSE(vol.BooleanRT_UV(out, &removed, b, nullptr, RTBOOL_SUB, kTol))
            << points << " points per edge, " << row << " notches";
        EXPECT_EQ(out.pols.Count() + out.pnts.Count(), 0);
        EXPECT_EQ(removed.m_count, 0);
    }
}

TEST(CVolumesBoolean, OpenObjectKeepsEveryPieceOfTheNewGeometryInUnion)
{
    std::vector<volume_test::Loop> open = kCube;
    open.erase(open.begin() + 1);  // no top
    const auto b = volume_test::BoxFaces({0.5, 0.2, 0.2}, {1.5, 0.8, 0.8});
    Bool add(open, b, RTBOOL_ADD);
    // B's faces, the parts inside and outside the old box, make up its whole surface once.
    double bArea = 0;
    int fromB = 0;
    BBox<double, false> bBox;
    bBox.Set2Pnt({0.5, 0.2, 0.2}, {1.5, 0.8, 0.8});
    for (int p = 0; p < add.out.pols.Count(); ++p) {
        const Pol& pol = *add.out.pols[p];
        bool onB = true;
        for (int k = 0; k < pol.chain.m_count; ++k)
            onB = onB && bBox.IsPntInside(add.out.pnts.pos.m_array[pol.chain.m_array[k]], kTol);
        if (!onB) continue;
        ++fromB;
        V3 a(0, 0, 0);
        for (int k = 0; k < pol.chain.m_count; ++k)
            a = a + add.out.pnts.pos.m_array[pol.chain.m_array[k]].Cross(
                        add.out.pnts.pos.m_array[pol.chain.m_array[(k + 1) % pol.chain.m_count]]);
        bArea += a.Length() / 2;
    }
    EXPECT_GT(fromB, 0);
    EXPECT_NEAR(bArea, 4 * 1.0 * 0.6 + 2 * 0.36, 1e-9);  // the whole surface of B
}

// A boolean leaves cut records in the objects it cut; those objects are dropped.
TEST(CVolumesBoolean, FreeingCutObjects)
{
    FakeElements host, tool;
    volume_test::AddHostFaces(host, kCube);
    volume_test::AddHostFaces(host, volume_test::BoxFaces({3, 0, 0}, {4, 1, 1}));
    CVolumes vol(host, true, false);
    Polys b(tool), out(host);
    volume_test::AddMeshFaces(b, volume_test::BoxFaces({3.5, 0.2, 0.2}, {4.5, 0.8, 0.8}));
    vol.BooleanRT_UV(out, nullptr, b, nullptr, RTBOOL_SUB, kTol);
    vol.FreeVolumesWithCuts();
    ASSERT_EQ(vol.Count(), 1);
    EXPECT_EQ(vol.trees.Count(), 1);
    EXPECT_EQ(vol.objs[0]->pols[0]->elemI, 0);
}

}  // namespace

namespace {

// The point test done plainly: the bubble candidates in tree order, each pierced inside or on an
// edge, crossings merged within tol, odd parity.
bool PlainPointInside(CVolumes& vol, int j, const V3& p, double tol)
{
    const BBtree<Pol>& tree = *vol.Tree(j);
    const V3 far = tree.box.max + (tree.box.max - tree.box.min) * 2.0, d = far - p;
    DynamicArray<int> cand;
    tree.CalculateOverlapedAbscissa(cand, p, far, tol);
    std::vector<V3> hits;
    for (int k = 0; k < cand.m_count; ++k) {
        Pol& pol = *vol.objs[j]->pols[cand.m_array[k]];
        V3 h(0, 0, 0);
        bool hit = pol.intersectPolygonAbscissa(h, p, far, tol);
        if (!hit && pol.pol2D && pol.chain.m_count >= 3) {
            const V3& n = pol.pol2D.Obj()->cs.K;
            const double u = d.Dot(n), ang = d.Angle(n);
            const double t = u == 0.0 ? -1.0 : (pol.pnts->pos[pol.chain[0]] - p).Dot(n) / u;
            if (t > 1e-10 && t <= 1.0 && ang >= 0.0 && std::fabs(ang - 0.5 * 3.141592653589793) >= 0.001) {
                h = p + d * t;
                hit = pol.IsPntOnEdgePolygon(h, tol);
            }
        }
        if (!hit) continue;
        bool seen = false;
        for (const V3& q : hits)
            seen = seen || (std::fabs(q.x - h.x) <= tol && std::fabs(q.y - h.y) <= tol && std::fabs(q.z - h.z) <= tol);
        if (!seen) hits.push_back(h);
    }
    return hits.size() % 2 == 1;
}

}  // namespace

// The test through the tree's flat copy answers as the plain test on triangles, planar and warped
// quads, n-gons, closed and open objects, at random points and just off the faces; a point beyond
// the box of a closed object is outside.
TEST(CVolumesPointInside, AgreesWithThePlainTest)
{
    FakeElements host;
    std::vector<volume_test::Loop> warped = volume_test::BoxFaces({0, 0, 0}, {1, 1, 1});
    for (volume_test::Loop& f : warped)
        for (V3& v : f)
            if (v.x == 1 && v.y == 1 && v.z == 1) v = V3(1.1, 1.2, 1.3);
    std::vector<volume_test::Loop> open = volume_test::BoxFaces({0, 0, 0}, {1, 2, 1});
    open.erase(open.begin() + 1);  // no top
    const std::vector<volume_test::Loop> shapes[] = {warped, open, volume_test::PrismFaces(0.2, 0.1, 1.1, -1, 1.2, 13),
                                                     volume_test::SphereFaces({0.1, -0.2, 0.3}, 1, 24, 12)};
    CVolumes vol(host, false, false);
    for (const auto& faces : shapes) {
        Polys m(host);
        volume_test::AddMeshFaces(m, faces);
        ASSERT_TRUE(vol.AddObject(m, false, 4, nullptr));
    }
    ASSERT_TRUE(vol.IsObjVolume(0));
    ASSERT_FALSE(vol.IsObjVolume(1));
    ASSERT_TRUE(vol.IsObjVolume(2));
    ASSERT_TRUE(vol.IsObjVolume(3));  // the sphere is closed at both poles
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> at(-1.6, 1.8), off(-1e-3, 1e-3);
    for (int j = 0; j < 4; ++j) {
        std::vector<V3> pts;
        for (int q = 0; q < 1500; ++q) pts.push_back(V3{at(rng), at(rng), at(rng)});
        const Polys& m = *vol.objs[j];
        for (int k = 0; k < m.pols.Count(); ++k) {
            V3 c(0, 0, 0);
            for (int i = 0; i < m.pols[k]->chain.m_count; ++i) c = c + m.pnts.pos[m.pols[k]->chain[i]];
            c = c * (1.0 / m.pols[k]->chain.m_count);
            pts.push_back(c + V3{off(rng), off(rng), off(rng)});
        }
        int inside = 0;
        const BBox<double, false>& box = vol.Tree(j)->box;
        for (const V3& p : pts) {
            const bool got = vol.CalcPointInside(j, p, kTol);
            inside += got;
            const bool beyond = p.x < box.min.x || p.y < box.min.y || p.z < box.min.z || p.x > box.max.x ||
                                p.y > box.max.y || p.z > box.max.z;
            // Beyond the box of a closed object: outside, also where the crossings on the warped faces
            // do not pair up.
            const bool want = beyond && vol.IsObjVolume(j) ? false : PlainPointInside(vol, j, p, kTol);
            EXPECT_EQ(got, want) << j << " at " << p.x << " " << p.y << " " << p.z;
        }
        EXPECT_GT(inside, 10) << j;
    }
}
