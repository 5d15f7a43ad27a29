// The wall end to end on the object bench: made by key with the options tree's "Wall" (side,
// width, height) and "Prim" / "DepthType", its chain handed to its tool, built by the scene and read
// back (its mesh and its elements' output); and, in Cinema 4D, a wall cutting its parent wall as a
// modifier. Chains are given in the tool's system, where the wall is built.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/cell/model/CellLocation.h"
#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "core/curves/BMaterial.h"
#include "core/edit/tests/PrimShapes.h"
#include "core/foundation/MemBlock.h"
#include "core/objects/BoolObjOpt.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/RoofDraw.h"
#include "testing/objects/WallDraw.h"

namespace {

using V3 = Vec3<double>;

enum Side : int { kLeft = 0, kRight = 1, kCenter = 2 };

struct WallSettings {
    int side;
    double width;
    bool threeD;
    double height;
};

// The tree's wall settings, then a wall made by key on a new node (under parent when given).
WallObj* MakeWall(ObjectBench& bench, const WallSettings& s, const char* name, RecWrap* parent = nullptr)
{
    EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Wall/Side", s.side));
    EXPECT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Wall/Width", s.width));
    EXPECT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Wall/Height", s.height));
    EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Prim/DepthType", s.threeD ? 1 : 0));
    return dynamic_cast<WallObj*>(bench.Make(WallObj::kShortKey, name, parent));
}

// The tool's work plane the world XY with its normal up (the roof then rises along +z).
void WorkUcsToWorld(CsTool& tool)
{
    Ucs& u = *tool.WorkUcsM();
    u.m_csys = CSys<double>::World();
    u.m_defined = true;
    tool.Refresh();
}

V3 MatColour(const Elements& elem, int i)
{
    const BMaterial* m = i >= 0 && i < elem.mats.Count() ? elem.mats[i] : nullptr;
    return m ? m->colour : V3(-1, -1, -1);
}

}  // namespace

TEST(WallEndToEnd, AStraightWallFlatAndSolid)
{
    ObjectBench bench;
    WallObj* flat = MakeWall(bench, {kLeft, 0.2, false, 2.2}, "flat");
    ASSERT_NE(flat, nullptr);
    DrawWallChain(*flat, {V3(0, 0, 0), V3(5, 0, 0)}, false);
    ASSERT_TRUE(bench.Build(*flat));
    ASSERT_EQ(flat->m_polys.pols.Count(), 1);
    const Pol& quad = *flat->m_polys.pols[0];
    const V3 want[4] = {V3(0, 0, 0), V3(0, 0.2, 0), V3(5, 0.2, 0), V3(5, 0, 0)};
    const int marks[4] = {2, 8, 8, 2};
    for (int c = 0; c < 4; ++c) {
        const V3 p = flat->m_polys.pnts.pos[quad.chain[c]];
        EXPECT_NEAR(p.x, want[c].x, 1e-12) << c;
        EXPECT_NEAR(p.y, want[c].y, 1e-12) << c;
        EXPECT_EQ(flat->m_marks[quad.chain[c]], marks[c]) << c;
    }

    WallObj* solid = MakeWall(bench, {kLeft, 0.2, true, 2.2}, "solid");
    DrawWallChain(*solid, {V3(0, 0, 0), V3(5, 0, 0)}, false);
    ASSERT_TRUE(bench.Build(*solid));
    for (const MeshFaces& faces : {ObjectBench::Mesh(*solid), ObjectBench::Output(*solid)}) {
        const MeshReport r = CheckMesh(faces);
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_EQ(r.genus, 0);
        EXPECT_NEAR(r.volume, 2.2, 1e-9);
    }
    EXPECT_EQ(CheckMesh(ObjectBench::Mesh(*solid)).faces, 6);
}

TEST(WallEndToEnd, AnLAndARingAsSolids)
{
    ObjectBench bench;
    WallObj* l = MakeWall(bench, {kCenter, 0.2, true, 2.2}, "L");
    DrawWallChain(*l, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)}, false);
    ASSERT_TRUE(bench.Build(*l));
    const MeshReport lr = CheckMesh(ObjectBench::Mesh(*l));
    EXPECT_TRUE(lr.Solid()) << lr.Text();
    EXPECT_EQ(lr.faces, 10);
    EXPECT_NEAR(lr.volume, 3.08, 1e-9);
    EXPECT_NEAR(l->m_polys.pnts.pos[2].x, 4.1, 1e-12);
    EXPECT_NEAR(l->m_polys.pnts.pos[2].y, -0.1, 1e-12);
    EXPECT_NEAR(l->m_polys.pnts.pos[3].x, 3.9, 1e-12);
    EXPECT_NEAR(l->m_polys.pnts.pos[3].y, 0.1, 1e-12);

    // The anticlockwise 4 m ring with side surfaces: a material already named so is reused.
    WallObj* ring = MakeWall(bench, {kCenter, 0.2, true, 2.2}, "ring");
    ASSERT_TRUE(ObjectBench::SetInt(*ring, "CustSurf", 1));
    ASSERT_TRUE(ObjectBench::SetInt(*ring, "UV/Active", 1));
    Elements& elem = ring->m_elem;
    const int mid = elem.AddMatRGB(DynamicString<char>("Wall Mid"), V3(0.4, 0.4, 0.4), 1);
    DrawWallChain(*ring, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true);
    ASSERT_TRUE(bench.Build(*ring));
    const MeshReport rr = CheckMesh(ObjectBench::Mesh(*ring));
    EXPECT_TRUE(rr.Solid()) << rr.Text();
    EXPECT_EQ(rr.faces, 16);
    EXPECT_EQ(rr.genus, 1);
    EXPECT_NEAR(rr.volume, 7.04, 1e-9);
    const MeshReport out = CheckMesh(ObjectBench::Output(*ring));
    EXPECT_TRUE(out.Solid()) << out.Text();
    EXPECT_EQ(out.genus, 1);
    EXPECT_NEAR(out.volume, 7.04, 1e-9);
    ASSERT_EQ(ring->m_polys.uvMaps.Count(), 1);
    EXPECT_STREQ(ring->m_polys.uvMaps.MapAt(0)->name.Text(), "1");

    ASSERT_EQ(elem.mats.Count(), 3);
    int left = 0, right = 0, mids = 0;
    for (int i = 0; i < ring->m_polys.pols.Count(); ++i) {
        const Pol& p = *ring->m_polys.pols[i];
        const V3 c = MatColour(elem, p.matI);
        const V3 q = ring->m_polys.pnts.pos[p.chain[0]];
        const bool inner = std::fabs(q.x - 2) < 2 && std::fabs(q.y - 2) < 2;
        if (c == V3(1, 0, 0)) {
            ++left;
            EXPECT_TRUE(inner) << i;
        } else if (c == V3(0, 1, 0)) {
            ++right;
            EXPECT_FALSE(inner) << i;
        } else if (p.matI == mid) {
            ++mids;
        }
    }
    EXPECT_EQ(left, 4);
    EXPECT_EQ(right, 4);
    EXPECT_EQ(mids, 8);
}

// A wall built again makes its mesh over the polygons of the one before: the same mesh, output and
// side surfaces as the first build.
TEST(WallEndToEnd, ABuildAgainGivesTheSameWall)
{
    ObjectBench bench;
    WallObj* ring = MakeWall(bench, {kCenter, 0.2, true, 2.2}, "ring");
    ASSERT_TRUE(ObjectBench::SetInt(*ring, "CustSurf", 1));
    ASSERT_TRUE(ObjectBench::SetInt(*ring, "UV/Active", 1));
    DrawWallChain(*ring, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(-1, 2, 0)}, true);
    ASSERT_TRUE(bench.Build(*ring));
    const MeshFaces mesh = ObjectBench::Mesh(*ring), out = ObjectBench::Output(*ring);
    std::vector<int> mats;
    for (int i = 0; i < ring->m_polys.pols.Count(); ++i) mats.push_back(ring->m_polys.pols[i]->matI);
    const Pol* first = ring->m_polys.pols[0];
    ring->Dirty();
    ASSERT_TRUE(bench.Build(*ring));
    EXPECT_EQ(ring->m_polys.pols[0], first);
    const MeshFaces mesh2 = ObjectBench::Mesh(*ring), out2 = ObjectBench::Output(*ring);
    EXPECT_EQ(mesh2.points, mesh.points);
    EXPECT_EQ(mesh2.faces, mesh.faces);
    EXPECT_EQ(out2.points, out.points);
    EXPECT_EQ(out2.faces, out.faces);
    std::vector<int> mats2;
    for (int i = 0; i < ring->m_polys.pols.Count(); ++i) mats2.push_back(ring->m_polys.pols[i]->matI);
    EXPECT_EQ(mats2, mats);
    EXPECT_EQ(mesh.faces.size(), 20u);
}

TEST(WallEndToEnd, ChainsThatBuildNothingAndTheFlatCases)
{
    ObjectBench bench;
    WallObj* zero = MakeWall(bench, {kCenter, 0.0, true, 2.2}, "width 0");
    DrawWallChain(*zero, {V3(0, 0, 0), V3(5, 0, 0)}, false);
    bench.Build(*zero);
    EXPECT_TRUE(zero->IsEmpty());
    WallObj* two = MakeWall(bench, {kCenter, 0.2, true, 2.2}, "closed two");
    DrawWallChain(*two, {V3(0, 0, 0), V3(5, 0, 0)}, false);
    *two->ToolP()->TagValueAt(NetTool::kLocked)->IntM() = 1;
    EXPECT_FALSE(two->AllocWall());
    EXPECT_TRUE(two->IsEmpty());
    WallObj* low = MakeWall(bench, {kCenter, 0.2, true, 0.0}, "height 0");
    DrawWallChain(*low, {V3(0, 0, 0), V3(5, 0, 0)}, false);
    ASSERT_TRUE(bench.Build(*low));
    EXPECT_EQ(low->m_polys.pols.Count(), 1);
}

// A wall written to its cell stream and read back into a fresh scene builds what was drawn.
TEST(WallEndToEnd, AStoredWallBuildsTheSameMeshInAFreshScene)
{
    MemBlock stored;
    MeshReport drawn;
    {
        ObjectBench bench;
        WallObj* wall = MakeWall(bench, {kCenter, 0.2, true, 2.2}, "stored");
        ASSERT_NE(wall, nullptr);
        DrawWallChain(*wall, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)}, false);
        ASSERT_TRUE(bench.Build(*wall));
        drawn = CheckMesh(ObjectBench::Mesh(*wall));
        ASSERT_EQ(drawn.faces, 10);
        MemBlockWriter writer(stored);
        ASSERT_TRUE(wall->Export(writer, false));
    }
    // The fresh options tree as the first one was left (it is stored on its own): the wall's
    // depth type and height follow it.
    ObjectBench fresh;
    EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Prim/DepthType", 1));
    EXPECT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Wall/Height", 2.2));
    WallObj* read = dynamic_cast<WallObj*>(Cell::CreateByKey(WallObj::kShortKey));
    ASSERT_NE(read, nullptr);
    MemBlockReader reader(stored);
    CellLinkList links;
    ASSERT_TRUE(read->Import(reader, kCellProductVersion, &links));
    fresh.Place(read, "read");
    ASSERT_TRUE(fresh.Build(*read));
    const MeshReport mesh = CheckMesh(ObjectBench::Mesh(*read));
    EXPECT_TRUE(mesh.Solid()) << mesh.Text();
    EXPECT_EQ(mesh.points, drawn.points);
    EXPECT_EQ(mesh.faces, drawn.faces);
    EXPECT_NEAR(mesh.volume, drawn.volume, 1e-9);
    const MeshReport output = CheckMesh(ObjectBench::Output(*read));
    EXPECT_TRUE(output.Solid()) << output.Text();
    EXPECT_NEAR(output.volume, drawn.volume, 1e-9);
}

// Cinema 4D: a wall cutting its parent wall as a modifier; the cut runs on the parent's output read
// back as input.
TEST(WallEndToEnd, InCinema4DAWallCutsItsParentWall)
{
    for (bool threeD : {true, false}) {
        SCOPED_TRACE(threeD ? "3D child" : "2D child");
        ObjectBench bench(ToolBranch::Cinema4D);
        WallObj* parent = MakeWall(bench, {kLeft, 2.0, true, 2.0}, "parent");
        ASSERT_NE(parent, nullptr);
        DrawWallChain(*parent, {V3(0, 0, 0), V3(2, 0, 0)}, false);
        RecWrap* parentNode = dynamic_cast<RecWrap*>(parent->m_wrap.Obj());
        ASSERT_NE(parentNode, nullptr);
        WallObj* child = MakeWall(bench, {kCenter, 0.2, threeD, 1.0}, "Sub", parentNode);
        ASSERT_NE(child, nullptr);
        *child->BoolModeTag()->IntM() = RTBOOL_SUB;
        DrawWallChain(*child, {V3(-1, 1, 0), V3(3, 1, 0)}, false, 0.5);
        // The host builds the child's own geometry first; the parent's build then applies it.
        child->Refresh();
        EXPECT_EQ(child->IsEmpty(), false);
        ASSERT_TRUE(bench.Build(*parent));
        const MeshReport r = CheckMesh(ObjectBench::Output(*parent));
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_EQ(r.genus, threeD ? 1 : 0);
        EXPECT_NEAR(r.volume, threeD ? 7.6 : 8.0, 1e-9);
        EXPECT_TRUE(child->IsModify());
    }
}

// Two "Sub" walls under one parent stack: the second cuts the first one's result, read back as
// input in its turn.
TEST(WallEndToEnd, InCinema4DTwoWallsCutTheirParentInTurn)
{
    ObjectBench bench(ToolBranch::Cinema4D);
    WallObj* parent = MakeWall(bench, {kLeft, 2.0, true, 2.0}, "parent");
    ASSERT_NE(parent, nullptr);
    DrawWallChain(*parent, {V3(0, 0, 0), V3(2, 0, 0)}, false);
    RecWrap* parentNode = dynamic_cast<RecWrap*>(parent->m_wrap.Obj());
    ASSERT_NE(parentNode, nullptr);
    for (double y : {0.5, 1.5}) {
        WallObj* child = MakeWall(bench, {kCenter, 0.2, true, 0.5}, "Sub", parentNode);
        ASSERT_NE(child, nullptr);
        *child->BoolModeTag()->IntM() = RTBOOL_SUB;
        DrawWallChain(*child, {V3(-1, y, 0), V3(3, y, 0)}, false, 0.25);
        child->Refresh();
    }
    ASSERT_TRUE(bench.Build(*parent));
    const MeshReport r = CheckMesh(ObjectBench::Output(*parent));
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_EQ(r.genus, 2);
    EXPECT_NEAR(r.volume, 8.0 - 2 * 2 * 0.2 * 0.5, 1e-9);
}

// Cinema 4D and 3ds Max: objects of the boolean base (no modifier of their own) cutting a 2 m
// block as "Sub", a quarter of each cut away: a hipped 4 x 2 roof whose tool was set directly (its
// node keeps the world frame, of the other handedness than the tool's) and a 16-sided cylinder of
// radius 1 and depth 2 drawn through the scene in the top view.
TEST(WallEndToEnd, BaseObjectsCutTheirParentWall)
{
    const double roof = 10.0 / 3;
    const double cyl = prim_test::Prism(1, 1, 4, 2);
    for (const auto& [branch, isRoof] : {std::pair{ToolBranch::Cinema4D, true}, std::pair{ToolBranch::Cinema4D, false},
                                         std::pair{ToolBranch::Max, true}, std::pair{ToolBranch::Max, false}}) {
        SCOPED_TRACE(std::string(branch == ToolBranch::Max ? "3ds Max " : "Cinema 4D ") +
                     (isRoof ? "roof" : "cylinder"));
        ObjectBench bench(branch);
        WallObj* parent = MakeWall(bench, {kLeft, 2.0, true, 2.0}, "parent");
        ASSERT_NE(parent, nullptr);
        DrawWallChain(*parent, {V3(0, 0, 0), V3(2, 0, 0)}, false);
        RecWrap* parentNode = dynamic_cast<RecWrap*>(parent->m_wrap.Obj());
        ASSERT_NE(parentNode, nullptr);
        BoolObj* child = nullptr;
        if (isRoof) {
            EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Roof/Type", 1));
            auto* r = dynamic_cast<RectRoofObj*>(bench.Make(RectRoofObj::kShortKey, "Sub", parentNode));
            ASSERT_NE(r, nullptr);
            DrawRoofRect(*r, 1, 4, 2);
            WorkUcsToWorld(*r->ToolP());
            child = r;
        } else {
            EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Prim/DepthType", 1));
            EXPECT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Prim/Depth", 2.0));
            auto* c = dynamic_cast<CylObj*>(bench.Make(CylObj::kShortKey, "Sub", parentNode));
            ASSERT_NE(c, nullptr);
            bench.Play(*c,
                       EventScript().Down(VIEW_TOP, V3(0, 0, 0)).Drag(VIEW_TOP, V3(1, 0, 0)).Up(VIEW_TOP, V3(1, 0, 0)));
            c->DirtyRecur();
            child = c;
        }
        *child->BoolModeTag()->IntM() = RTBOOL_SUB;
        child->Refresh();
        ASSERT_FALSE(child->IsEmpty());
        EXPECT_NEAR(CheckMesh(ObjectBench::Mesh(*child)).volume, isRoof ? roof : cyl, 1e-9);
        ASSERT_TRUE(bench.Build(*parent));
        const MeshReport r = CheckMesh(ObjectBench::Output(*parent));
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_NEAR(r.volume, 8.0 - (isRoof ? roof : cyl) / 4, 1e-9);
        EXPECT_TRUE(child->IsModify());
    }
}

// The faces of a mesh that enclose no area (a sliver whose corners lie on one line).
int FacesWithoutArea(const MeshFaces& mesh)
{
    int count = 0;
    for (const std::vector<int>& f : mesh.faces) {
        V3 a(0, 0, 0);
        for (size_t k = 0; k < f.size(); ++k) a += mesh.points[f[k]].Cross(mesh.points[f[(k + 1) % f.size()]]);
        count += a.Length() < 1e-9;
    }
    return count;
}

// Openings stacked on one wall: every "Sub" child cuts the output of the ones before it, read back
// from the quad host each time, so the cut faces and their holes are read back again and again.
// Built once after all children, or after each new child; one opening every step metres, on a
// wall step * n long unless a length is given.
void CheckStackedOpenings(int n, bool eachChild, double step = 2.0, double length = 0.0)
{
    SCOPED_TRACE(eachChild ? "built after every child" : "built once");
    if (length == 0.0) length = step * n;
    ObjectBench bench(ToolBranch::Cinema4D);
    WallObj* parent = MakeWall(bench, {kLeft, 0.2, true, 2.2}, "wall");
    ASSERT_NE(parent, nullptr);
    DrawWallChain(*parent, {V3(0, 0, 0), V3(length, 0, 0)}, false);
    RecWrap* parentNode = dynamic_cast<RecWrap*>(parent->m_wrap.Obj());
    ASSERT_NE(parentNode, nullptr);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        WallObj* child = MakeWall(bench, {kCenter, 1.0, true, 1.2}, "Sub", parentNode);
        ASSERT_NE(child, nullptr);
        *child->BoolModeTag()->IntM() = RTBOOL_SUB;
        const double x = step * i + step / 2;
        DrawWallChain(*child, {V3(x, -0.5, 0), V3(x, 0.7, 0)}, false, 0.8);
        child->Refresh();
        if (!eachChild && i + 1 < n) continue;
        parent->Dirty();
        ASSERT_TRUE(bench.Build(*parent));
        const MeshFaces out = ObjectBench::Output(*parent);
        const MeshReport r = CheckMesh(out);
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_EQ(r.genus, i + 1);
        EXPECT_NEAR(r.volume, length * 0.2 * 2.2 - (i + 1) * 1.0 * 1.2 * 0.2, 1e-9);
        // A sliver written into the host reads back as a bridge along a hole's side.
        EXPECT_EQ(FacesWithoutArea(out), 0);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(WallEndToEnd, InCinema4DManyOpeningsCutTheirParentInTurn)
{
    for (bool eachChild : {false, true}) CheckStackedOpenings(14, eachChild);
}

// Longer walls: a face of the parent read back with its first triangle a sliver (its first
// corner under 0.001 rad) still runs outward, and openings far along a 100 m wall cut with their
// own tolerance, not the wall's 10 mm.
TEST(WallEndToEnd, InCinema4DOpeningsOnALongerWall)
{
    const std::pair<int, bool> cases[] = {{18, false}, {20, true}, {50, false}};
    for (const auto& [n, eachChild] : cases) {
        SCOPED_TRACE(n);
        CheckStackedOpenings(n, eachChild);
    }
}

// Walls over 220 m: ear clipping a cut face with its holes bridged along the openings' sills can
// close it with a triangle whose corners lie on the sill line; read back, its long side is a
// bridge along a hole's side through its corner, and a later cut of that face lost the side (the
// boolean refused its open result, the opening was not cut: 112 openings 2 m apart gave 104).
TEST(WallEndToEnd, InCinema4DOpeningsOnAWallOverTwoHundredMetres)
{
    const struct {
        int n;
        bool eachChild;
        double step;
    } cases[] = {{112, false, 2.0}, {58, false, 4.0}, {58, true, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        CheckStackedOpenings(c.n, c.eachChild, c.step);
    }
}

// Two such slivers side by side (one's long side the other's): 200 openings 2 m apart gave 199.
TEST(WallEndToEnd, InCinema4DTwoHundredOpenings) { CheckStackedOpenings(200, false); }

// Walls over 1020 m: after three openings the wall's front face has its holes bridged to its far
// top corner, a bridge that passes within the tolerance (1.97e-4 m) of the fourth opening's corner
// (0.2 m over 1015.5 m); the cut met that corner as two points and was refused (on the 2 km wall
// 850 of 1000 openings cut).
TEST(WallEndToEnd, InCinema4DAnOpeningUnderABridgeWithinTheTolerance)
{
    for (const double length : {1020.75, 1021.0}) {
        SCOPED_TRACE(length);
        CheckStackedOpenings(4, false, 2.0, length);
    }
}

// About 14 minutes under the sanitizers; the optimised build runs it, the sanitizer build the
// 200-opening cases above.
TEST(WallEndToEnd, InCinema4DAThousandOpenings)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "runs in the optimised build";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "runs in the optimised build";
#endif
#endif
    CheckStackedOpenings(1000, false);
}
