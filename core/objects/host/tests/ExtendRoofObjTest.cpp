// The extended roof: which faces it takes (the upward slopes strictly between 0.001 rad and
// pi/2 - 0.001 from up), how the rims of a single pitched face are sorted and extended, and end to
// end on the object bench over the 4 x 2 gabled roof at 45 degrees: a closed slab Thickness thick
// whose eaves and gable ends stand out by Extend; with "Reduce" off every extruded polygon stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/foundation/SObject.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/PickParents.h"
#include "testing/objects/RoofDraw.h"
#include "testing/objects/WallDraw.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/TestGObj.h"

namespace {

using V3 = Vec3<double>;

constexpr double kPi = 3.141592653589793;

// A rectangle of 2 x 1 through the origin, turned about the x axis by angle (its normal leans from
// +z towards -y), as the only face of a source mesh.
void PitchedRectangle(GObj& src, double angle)
{
    const V3 j(0, std::cos(angle), std::sin(angle));
    const V3 corners[4] = {V3(-1, 0, 0), V3(1, 0, 0), V3(1, 0, 0) + j, V3(-1, 0, 0) + j};
    int chain[4];
    for (int k = 0; k < 4; ++k) chain[k] = src.m_polys.pnts.AddPoint(corners[k], 4);
    src.m_polys.AddPol(chain, 4, 4);
}

int NullSlots(const Polys& m)
{
    int n = 0;
    for (int p = 0; p < m.pols.Count(); ++p) n += m.pols[p] == nullptr;
    return n;
}

}  // namespace

// Faces by their tilt from up: flat, barely tilted and near-vertical ones are left out; a face
// looking down is never taken.
TEST(ExtendRoofObj, FacesTakenByTheirSlope)
{
    struct Case {
        double angle;
        bool taken;
    } const cases[] = {
        {0.0, false},     {0.0009, false},      {0.0011, true},
        {kPi / 4, true},  {1.5697, true},       {89.95 * kPi / 180, false},
        {kPi / 2, false}, {3 * kPi / 4, false}, {kPi, false},
    };
    for (const Case& c : cases) {
        TestGObj src;
        PitchedRectangle(src, c.angle);
        ExtendRoofObj roof;
        DynamicArray<int> faces;
        roof.AllocExtendRoof(faces, src, 0.5, 0.1, true, PAXIS_Z);
        EXPECT_EQ(faces.m_count, c.taken ? 1 : 0) << c.angle;
        EXPECT_EQ(roof.m_polys.pols.Count() > 0, c.taken) << c.angle;
        if (!c.taken) continue;
        EXPECT_EQ(faces[0], 0);
        const MeshReport r = CheckMesh(ObjectBench::Mesh(roof));
        EXPECT_TRUE(r.Solid()) << c.angle << ": " << r.Text();
    }
}

// A single pitched rectangle: its two horizontal edges give the rims extended first, its two
// sloping edges the vertical rims extended second, with the four vertical ends of the first
// extension. The slab is a box of 2 x 1 x 0.1 grown by 0.5 on every side: 3 x 2 x 0.1.
TEST(ExtendRoofObj, APitchedRectangleExtendsOnEverySide)
{
    for (bool reduce : {false, true}) {
        TestGObj src;
        PitchedRectangle(src, kPi / 6);
        ExtendRoofObj roof;
        DynamicArray<int> faces;
        roof.AllocExtendRoof(faces, src, 0.5, 0.1, reduce, PAXIS_Z);
        EXPECT_EQ(roof.m_rims.other, 2);
        EXPECT_EQ(roof.m_rims.vertical, 2);
        EXPECT_EQ(roof.m_rims.verticalSides, 4);
        const MeshReport r = CheckMesh(ObjectBench::Mesh(roof));
        EXPECT_TRUE(r.Solid()) << reduce << ": " << r.Text();
        EXPECT_NEAR(r.volume, 3 * 2 * 0.1, 1e-12) << reduce;
        V3 lo, hi;
        FacePointBox(ObjectBench::Mesh(roof), lo, hi);
        EXPECT_NEAR(lo.x, -1.5, 1e-12);
        EXPECT_NEAR(hi.x, 1.5, 1e-12);
        EXPECT_EQ(NullSlots(roof.m_polys) > 0, !reduce);
    }
}

// The thickness and overhang at the ends of their ranges on the pitched rectangle (2 x 1, its
// diagonal 2.24): below 1e-7 of the slab's extent an overhang is left out (the slab 2 x 1 x 0.1)
// and a thickness gives nothing; sizes whose faces overflow give nothing. Where nothing is built no
// face is listed as taken.
TEST(ExtendRoofObj, SizesAtTheEndsOfTheirRanges)
{
    const double big = std::numeric_limits<double>::max();
    struct Case {
        double extend, thickness;
        double volume;  // 0: nothing built
    } const cases[] = {
        {0, 0.1, 0.2}, {1e-9, 0.1, 0.2},  {2e-7, 0.1, 0.2}, {1e-6, 0.1, (2 + 2e-6) * (1 + 2e-6) * 0.1},
        {0.5, 0, 0},   {0.5, 1e-9, 0},    {0, 0, 0},        {0.5, big, 0},
        {big, 0.1, 0}, {1e300, 1e300, 0}, {0.5, -0.1, 0.6},
    };
    for (const Case& c : cases) {
        TestGObj src;
        PitchedRectangle(src, kPi / 6);
        ExtendRoofObj roof;
        DynamicArray<int> faces;
        roof.AllocExtendRoof(faces, src, c.extend, c.thickness, true, PAXIS_Z);
        const MeshReport r = CheckMesh(ObjectBench::Mesh(roof));
        if (c.volume == 0) {
            EXPECT_EQ(r.faces, 0) << c.extend << " " << c.thickness << ": " << r.Text();
            EXPECT_EQ(faces.m_count, 0) << c.extend << " " << c.thickness;
            continue;
        }
        EXPECT_TRUE(r.Solid()) << c.extend << " " << c.thickness << ": " << r.Text();
        EXPECT_NEAR(r.volume, c.volume, 1e-12) << c.extend << " " << c.thickness;
        EXPECT_EQ(faces.m_count, 1);
    }
}

// Flat faces (a floor slab or the box's top and bottom) and walls give no roof.
TEST(ExtendRoofObj, FlatFacesAndWallsGiveNothing)
{
    ObjectBench bench;
    WallObj* wall = dynamic_cast<WallObj*>(bench.Make(WallObj::kShortKey, "wall"));
    ASSERT_NE(wall, nullptr);
    DrawWall(*wall, {{V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true}, 2, 0.2, true, 2.2);
    ASSERT_TRUE(bench.Build(*wall));
    GObj* roof = bench.Make(ExtendRoofObj::kShortKey, "roof", dynamic_cast<RecWrap*>(wall->m_wrap.Obj()));
    ASSERT_NE(roof, nullptr);
    ASSERT_TRUE(bench.Build(*roof));
    EXPECT_TRUE(roof->IsEmpty());
    EXPECT_EQ(CheckMesh(ObjectBench::Output(*roof)).faces, 0);

    // Without a parent nothing is built either.
    GObj* lone = bench.Make(ExtendRoofObj::kShortKey, "lone");
    ASSERT_TRUE(bench.Build(*lone));
    EXPECT_TRUE(lone->IsEmpty());
}

// The 4 x 2 gabled roof at 45 degrees: both slopes are taken; the slab stands Thickness above the
// slopes, its eaves run on down the slopes by Extend and its gable ends lie Extend beyond x = +-2.
// Its section is the same over x from -2.5 to 2.5: the two slope bands (0.1 wide, mitred at the
// ridge) and the two eave blocks 0.1 x 0.5.
TEST(ExtendRoofObj, AGabledRoofEndToEnd)
{
    const double section = 2 * 0.1 * (std::sqrt(2.0) + 0.05) + 2 * 0.1 * 0.5;
    for (int reduce : {1, 0}) {
        ObjectBench bench;
        RecWrap* parent = BuildGableParent(bench);
        ASSERT_NE(parent, nullptr);
        ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Roof/Reduce", reduce));
        ExtendRoofObj* roof = dynamic_cast<ExtendRoofObj*>(bench.Make(ExtendRoofObj::kShortKey, "roof", parent));
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(bench.Build(*roof));
        // The faces taken are the two slopes (as the host's triangles), not the gables or the base.
        SObject<GObj> copy;
        double tol = 1e-10;
        roof->m_wrap.Obj()->CalcParentGObjCs_npol(copy, true, tol);
        ASSERT_TRUE(copy);
        DynamicArray<int> faces;
        ExtendRoofObj probe;
        probe.AllocExtendRoof(faces, *copy, 0.5, 0.1, true, PAXIS_Z);
        ASSERT_EQ(faces.m_count, 4);
        VectorArray<V3, double> normals;
        copy->m_polys.CalculatePolysNormals(normals, faces);
        for (int i = 0; i < normals.m_count; ++i) EXPECT_NEAR(normals[i].Angle(V3(0, 0, 1)), kPi / 4, 1e-12) << i;
        EXPECT_EQ(roof->m_rims.other, 2);
        EXPECT_EQ(roof->m_rims.vertical, 4);
        EXPECT_EQ(roof->m_rims.verticalSides, 4);
        for (const MeshFaces& faces : {ObjectBench::Mesh(*roof), ObjectBench::Output(*roof)}) {
            const MeshReport r = CheckMesh(faces);
            EXPECT_TRUE(r.Solid()) << reduce << ": " << r.Text();
            EXPECT_EQ(r.genus, 0);
            EXPECT_NEAR(r.volume, 5 * section, 1e-9) << reduce;
            V3 lo, hi;
            FacePointBox(faces, lo, hi);
            EXPECT_NEAR(lo.x, -2.5, 1e-12);
            EXPECT_NEAR(hi.x, 2.5, 1e-12);
            // The ridge's top: Thickness above the slopes, mitred.
            EXPECT_NEAR(hi.z, 1 + 0.1 * std::sqrt(2.0), 1e-12);
            // The eaves' ends: Extend further down the slopes.
            EXPECT_NEAR(lo.z, -0.5 / std::sqrt(2.0), 1e-12);
        }
        EXPECT_TRUE(HasPoint(roof->m_polys, V3(2.5, 0, 1 + 0.1 * std::sqrt(2.0)), 1e-12));
        if (reduce == 0) {
            // The slab of the four triangles the slopes come as (4 + 4 caps + 6 rims), the eave
            // blocks 2 x 5 in place of their 2 rims, the gable ends 2 x (4 caps + 12 sides) in place
            // of their 8 rims: every slot stays, the replaced ones empty.
            EXPECT_EQ(roof->m_polys.pols.Count(), 52);
            EXPECT_EQ(NullSlots(roof->m_polys), 10);
        } else {
            EXPECT_EQ(NullSlots(roof->m_polys), 0);
            EXPECT_LT(roof->m_polys.pols.Count(), 42);
        }
    }
}

// The gabled parent read into a node of its own system and into one of the other hand (its y axis
// turned over, as the hosts set up drawn objects and the objects picked on them): through the
// mirror the slopes come turned over, outward in the reader's system, and give the same slab.
TEST(ExtendRoofObj, AParentReadThroughAMirrorGivesTheSameSlab)
{
    double volume[2] = {0, 0};
    for (int mirrored : {0, 1}) {
        ObjectBench bench;
        RecWrap* parent = BuildGableParent(bench);
        ASSERT_NE(parent, nullptr);
        GObj* roof = bench.Make(ExtendRoofObj::kShortKey, "roof", parent);
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(bench.Build(*roof));
        auto* node = dynamic_cast<RecWrap*>(roof->m_wrap.Obj());
        ASSERT_NE(node, nullptr);
        node->m_cs = parent->m_cs;
        if (mirrored) node->m_cs.J = node->m_cs.J * -1.0;
        ASSERT_EQ(node->m_cs.IsOtherHand(parent->m_cs), mirrored == 1);
        SObject<GObj> copy;
        double tol = 1e-10;
        node->CalcParentGObjCs_npol(copy, true, tol);
        ASSERT_TRUE(copy);
        ExtendRoofObj probe;
        DynamicArray<int> faces;
        probe.AllocExtendRoof(faces, *copy, 0.5, 0.1, true, PAXIS_Z);
        EXPECT_EQ(faces.m_count, 4) << mirrored;
        const MeshReport r = CheckMesh(ObjectBench::Mesh(probe));
        EXPECT_TRUE(r.Solid()) << mirrored << ": " << r.Text();
        volume[mirrored] = r.volume;
    }
    EXPECT_GT(volume[0], 0);
    EXPECT_NEAR(volume[1], volume[0], 1e-12);
}

// Closed hipped line roofs (a square, an L with a valley at its inner corner, a jittered octagon),
// each drawn in both turning senses: the slab is one closed, outward ring free of crossings, its
// mesh and its written faces agree, and both senses give the same volume.
TEST(ExtendRoofObj, ClosedLineRoofsInBothSenses)
{
    for (const ClosedRoofChain& shape : ClosedLineRoofChains()) {
        double volume[2] = {0, 0};
        for (int sense : {0, 1}) {
            std::vector<V3> chain = shape.chain;
            if (sense) std::reverse(chain.begin(), chain.end());
            ObjectBench bench;
            RecWrap* parent = BuildLineRoofParent(bench, chain, 0.5);
            ASSERT_NE(parent, nullptr) << shape.name;
            ExtendRoofObj* roof = dynamic_cast<ExtendRoofObj*>(bench.Make(ExtendRoofObj::kShortKey, "roof", parent));
            ASSERT_NE(roof, nullptr);
            ASSERT_TRUE(bench.Build(*roof)) << shape.name;
            // The eaves inside and outside, one rim a corner each; no gable.
            EXPECT_EQ(roof->m_rims.other, 2 * int(chain.size())) << shape.name;
            EXPECT_EQ(roof->m_rims.vertical, 0) << shape.name;
            const MeshReport r = CheckMesh(ObjectBench::Mesh(*roof));
            const MeshReport out = CheckMesh(ObjectBench::Output(*roof));
            EXPECT_TRUE(r.Solid()) << shape.name << " " << sense << ": " << r.Text();
            EXPECT_TRUE(out.Solid()) << shape.name << " " << sense << ": " << out.Text();
            EXPECT_EQ(r.shells, 1) << shape.name;
            EXPECT_EQ(r.genus, 1) << shape.name;
            EXPECT_NEAR(out.volume, r.volume, 1e-9) << shape.name;
            volume[sense] = r.volume;
        }
        EXPECT_NEAR(volume[0], volume[1], 1e-9) << shape.name;
    }
}

// A 4 m square line roof whose first side bends at its middle, out or in, by 0.0012 rad: the slopes
// on either side of the bend agree within the reduction's angle but lie in two planes, and the ridge
// turns there by more than that angle. They stay apart: every face is planar, and the written faces
// hold the mesh's volume.
TEST(ExtendRoofObj, SlopesThatBarelyBendStayApart)
{
    for (double bend : {0.0012, -0.0012}) {
        const std::vector<V3> chain = {V3(0, 0, 0), V3(2, -bend, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
        ObjectBench bench;
        RecWrap* parent = BuildLineRoofParent(bench, chain, 0.5);
        ASSERT_NE(parent, nullptr);
        ExtendRoofObj* roof = dynamic_cast<ExtendRoofObj*>(bench.Make(ExtendRoofObj::kShortKey, "roof", parent));
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(bench.Build(*roof));
        const MeshFaces mesh = ObjectBench::Mesh(*roof);
        double worst = 0;
        for (const std::vector<int>& f : mesh.faces) {
            V3 n(0, 0, 0);
            for (size_t k = 0; k < f.size(); ++k) n = n + mesh.points[f[k]].Cross(mesh.points[f[(k + 1) % f.size()]]);
            ASSERT_TRUE(n.Normalize());
            for (int p : f) worst = std::max(worst, std::fabs((mesh.points[p] - mesh.points[f[0]]).Dot(n)));
        }
        EXPECT_LT(worst, 1e-12) << bend;
        const MeshReport r = CheckMesh(mesh), out = CheckMesh(ObjectBench::Output(*roof));
        EXPECT_TRUE(r.Solid()) << bend << ": " << r.Text();
        EXPECT_NEAR(out.volume, r.volume, 1e-12) << bend;
    }
}

// On automatic roofs over boxes, at any setting in the rows' ranges (the parent's slope and cycle
// limit, the overhang, the thickness, the reduction): the slab is closed, or nothing is built. An
// overhang of 0 (or one too short to write) leaves the thickened slab as it is; no thickness gives
// nothing.
TEST(ExtendRoofObj, OnAutomaticRoofsClosedOrNothing)
{
    struct Box {
        double length, width, height;
    } const boxes[] = {{2, 2, 3}, {4, 2, 3}};
    const double slopes[] = {0.0, 0.001, 0.3, kPi / 4, 1.2, kPi / 2};
    const int cycles[] = {1, 2, 10000};
    const double extends[] = {0.0, 1e-9, 0.5, 100.0};
    const double thicknesses[] = {0.0, 1e-9, 0.1, 5.0};
    int failures = 0;
    for (const Box& b : boxes)
        for (double slope : slopes)
            for (int maxIter : cycles) {
                for (double extend : extends)
                    for (double thickness : thicknesses)
                        for (int reduce : {1, 0}) {
                            ObjectBench bench;
                            RecWrap* box = BuildWallParent(bench, {{V3(0, 0, 0), V3(b.length, 0, 0)}, false}, 0,
                                                           b.width, b.height, "box");
                            ASSERT_NE(box, nullptr);
                            RecWrap* parent = BuildAutoRoofParent(bench, box, slope, maxIter);
                            if (!parent) continue;
                            ExtendRoofObj* roof =
                                dynamic_cast<ExtendRoofObj*>(bench.Make(ExtendRoofObj::kShortKey, "roof", parent));
                            ASSERT_NE(roof, nullptr);
                            ASSERT_TRUE(ObjectBench::SetDouble(*roof, "Extend", extend));
                            ASSERT_TRUE(ObjectBench::SetDouble(*roof, "Thickness", thickness));
                            ASSERT_TRUE(ObjectBench::SetInt(*roof, "Reduce", reduce));
                            ASSERT_TRUE(bench.Build(*roof));
                            for (const MeshFaces& m : {ObjectBench::Mesh(*roof), ObjectBench::Output(*roof)}) {
                                const MeshReport r = CheckMesh(m);
                                const bool ok = r.faces == 0 || (r.Solid() && r.finite);
                                failures += !ok;
                                // Sloped faces and a thickness to write: a slab is built.
                                if (slope > 0.01 && slope < 1.5 && thickness >= 0.1) {
                                    EXPECT_GT(r.faces, 0) << slope << " " << extend << " " << thickness;
                                }
                                EXPECT_TRUE(ok) << b.length << " x " << b.width << " slope " << slope << " cycles "
                                                << maxIter << " extend " << extend << " thickness " << thickness
                                                << " reduce " << reduce << ": " << r.Text();
                            }
                        }
            }
    EXPECT_EQ(failures, 0);
}
