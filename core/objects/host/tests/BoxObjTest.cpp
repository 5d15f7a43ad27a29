// The box: its tags and defaults, the build's forms, signs and refusals, end to end on the object
// bench (made by key with the options tree's "Box", "PolygonsNurbs" and "Prim" / "DepthType",
// "Depth", its rectangle drawn with its tool, built by the scene and read back), and the creation
// command through the scene's node factory.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/tests/PrimChecks.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/objects/host/BoxObj.h"
#include "core/options/Opt.h"
#include "core/tools/RectTool.h"
#include "testing/objects/ObjectBench.h"
#include "testing/scene/RecScene.h"

namespace {

using V3 = Vec3<double>;

// The rows below fill this by position, so the order of the fields matters: {0, 1} is a polygon
// pyramid, {1} a NURBS box and {0, 0, false} a flat polygon box. Fields left out keep these
// defaults, which describe a polygon box 0.5 deep.
struct BoxSettings {
    int kind = 0, prim = 0;
    bool threeD = true;
    double depth = 0.5;
};

// The tree's settings, a box made by key, its 2 x 1 rectangle drawn from the origin.
BoxObj* MakeBox(ObjectBench& bench, const BoxSettings& s, const char* name)
{
    // The settings are written to the global tree before the box is made, because the new box
    // takes its starting values from there.
    Opt& opt = *g_opt.Obj();
    EXPECT_TRUE(ObjectBench::SetInt(opt, "PolygonsNurbs", s.kind));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Box/Prim", s.prim));
    // In corner mode the press and the release are opposite corners. The drag of 2 along x and 1
    // along z therefore gives the 2 x 1 rectangle that the expected volumes count on.
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Box/Mode", RectTool::kModeCorner));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Prim/DepthType", s.threeD ? 1 : 0));
    EXPECT_TRUE(ObjectBench::SetDouble(opt, "Prim/Depth", s.depth));
    BoxObj* box = dynamic_cast<BoxObj*>(bench.Make(BoxObj::kShortKey, name));
    // Null means that the key gave no BoxObj; the caller asserts on it before using the pointer.
    if (!box) return nullptr;
    bench.Play(*box, EventScript().Down(VIEW_TOP, V3(0, 0, 0)).Drag(VIEW_TOP, V3(2, 0, 1)).Up(VIEW_TOP, V3(2, 0, 1)));
    // Marks the box and what hangs under it dirty after the drawing, so that the caller's Build
    // has work to do.
    box->DirtyRecur();
    return box;
}

// A box with UV mapping switched on, for calling AllocBox directly without a scene or a drawing.
// The mesh is a reference into the box and lives no longer than this struct.
struct Built {
    BoxObj box;
    st_UV_OPTIONS uv;
    Polys& mesh() { return box.m_polys; }
    Built() { uv.Active = 1; }
};

}  // namespace

TEST(BoxObj, TagsDefaultsAndKeys)
{
    static_assert(BoxObj::kShortKey == 0xbcdf0cb64ec15917ull && BoxObj::kBaseShortKey == 0xeec31021eed7862eull);
    BoxObj box;
    ASSERT_EQ(box.TagCount(), 8);
    // The first three names are BoolObj's, at the same indices, and the box's own follow from 3.
    // The loop checks both directions, index to name and name to index, so a tag moved in one
    // place alone is noticed.
    const char* const names[] = {"SetSuggest", "UV", "BoolOpt", "RecT", "PolygonsNurbs", "Prim", "FreezeErr", "Pan"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(box.TagValueAt(i)->Name().Text(), names[i]) << i;
        EXPECT_EQ(BoxObj::StatTagFind(names[i]), i) << names[i];
    }
    box.AllocTags();
    EXPECT_EQ(box.TagCount(), 8);
    EXPECT_STREQ(box.FullKey(), "BoxObj");
    EXPECT_STREQ(box.StartNote(), "Create Box");
    EXPECT_EQ(box.Tool(), box.ToolP());
    EXPECT_NE(box.ToolP(), nullptr);
    EXPECT_NE(box.PanelM(), nullptr);
    // Unlike BoolObj, whose key creates nothing, the box can be made by key; the caller owns the
    // result.
    std::unique_ptr<Cell> made(Cell::CreateByKey(BoxObj::kShortKey));
    EXPECT_NE(dynamic_cast<BoxObj*>(made.get()), nullptr);

    // Fetches the cell anew at each call, so the checks hold whether DefaultTags rewrites the cell
    // or puts another in its place.
    const auto freeze = [&] { return static_cast<DblCell*>(box.TagValueAt(BoxObj::kFreezeErr)->Value()); };
    EXPECT_EQ(freeze()->Value(), 0.05);
    *box.TagValueAt(BoxObj::kPolygonsNurbs)->IntM() = 1;
    *box.TagValueAt(BoxObj::kPrim)->IntM() = 1;
    // All three values are moved off their defaults first, so the checks after DefaultTags cannot
    // pass on untouched values.
    freeze()->ValueM() = 3;
    box.DefaultTags();
    EXPECT_EQ(box.IntValue(BoxObj::kPolygonsNurbs), 0);
    EXPECT_EQ(box.IntValue(BoxObj::kPrim), 0);
    EXPECT_EQ(freeze()->Value(), 0.05);
    // Prim 2: false and nothing.
    *box.TagValueAt(BoxObj::kPrim)->IntM() = 2;
    // Called without arguments, AllocBox works from the box's own tags. A form it does not know
    // must be reported as false and leave no points behind.
    EXPECT_FALSE(box.AllocBox());
    EXPECT_EQ(box.m_polys.pnts.Count(), 0);
}

TEST(BoxObj, FormsDepthSignsAndRefusals)
{
    struct Row {
        const char* name;
        // Type 0 is polygons and 1 is NURBS; prim 0 is the box and 1 the pyramid. Any other type
        // builds nothing.
        int type, prim;
        double x, y, z;
        int points, pols, surfs;
        double volume;  // polygon form: closed and outward with this volume; 0 flat or none
        double zmin, zmax;
    };
    // A positive depth builds towards -z: 2 x 1 x 0.5 gives volume 1 between z -0.5 and 0, and the
    // pyramid a third of that. A depth of 0.000009 counts as flat and gives a single quad. Sides
    // of 1e-10 are still built but 9e-11 is refused, also when negative, so it is the magnitude
    // that is tested. A depth that is not a number is refused as well.
    const Row rows[] = {
        {"box", 0, 0, 2, 1, 0.5, 8, 6, 0, 1, -0.5, 0},
        {"box along +z", 0, 0, 2, 1, -0.5, 8, 6, 0, 1, 0, 0.5},
        {"flat", 0, 0, 2, 1, 0, 4, 1, 0, 0, 0, 0},
        {"pyramid", 0, 1, 2, 1, 0.5, 9, 5, 0, 1.0 / 3, -0.5, 0},
        {"flat pyramid", 0, 1, 2, 1, 0.000009, 4, 1, 0, 0, 0, 0},
        {"NURBS box", 1, 0, 2, 1, 0.5, 8, 0, 6, 0, -0.5, 0},
        {"NURBS pyramid", 1, 1, 2, 1, 0.5, 5, 0, 5, 0, -0.5, 0},
        {"NURBS flat", 1, 0, 2, 1, 0, 4, 0, 1, 0, 0, 0},
        {"smallest", 0, 0, 1e-10, 1e-10, 0, 4, 1, 0, 0, 0, 0},
        {"too narrow", 0, 0, 9e-11, 1, 0.5, 0, 0, 0, 0, 0, 0},
        {"too short", 1, 0, 1, -9e-11, 0.5, 0, 0, 0, 0, 0, 0},
        {"not finite", 0, 0, 2, 1, NAN, 0, 0, 0, 0, 0, 0},
        {"another form", 2, 0, 2, 1, 0.5, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        // A new box and new UV options for each row, so no points or settings carry over from the
        // row before.
        Built b;
        b.box.AllocBox(row.type, row.prim, row.x, row.y, row.z, 4, nullptr, b.uv);
        const Polys& mesh = b.mesh();
        ASSERT_EQ(mesh.pnts.Count(), row.points) << row.name;
        EXPECT_EQ(mesh.pols.Count(), row.pols) << row.name;
        EXPECT_EQ(mesh.surfs.Count(), row.surfs) << row.name;
        // A refused size leaves the mesh empty, so there is nothing more to check.
        if (!row.points) continue;
        // Starting from 0 is enough, because each form that is built has its drawn face at z 0.
        // For the box along +z, lo stays 0 and hi becomes 0.5.
        double lo = 0, hi = 0;
        for (int p = 0; p < mesh.pnts.Count(); ++p) {
            lo = std::min(lo, mesh.pnts.pos[p].z);
            hi = std::max(hi, mesh.pnts.pos[p].z);
        }
        EXPECT_EQ(lo, row.zmin) << row.name;
        EXPECT_EQ(hi, row.zmax) << row.name;
        for (int p = 0; p < mesh.pols.Count(); ++p) EXPECT_EQ(mesh.pols[p]->sketchColor, 4) << row.name;
        for (int s = 0; s < mesh.surfs.Count(); ++s) EXPECT_EQ(mesh.surfs[s]->sketch, 4) << row.name;
        // NURBS rows end here: the UV map and the solid check below concern polygons.
        if (row.type != 0) continue;
        EXPECT_EQ(b.uv.StretchMode.value, 1) << row.name;
        ASSERT_EQ(mesh.uvMaps.Count(), 1) << row.name;
        EXPECT_TRUE(mesh.uvMaps[0]->IsName("1")) << row.name;
        // The flat forms and the 1e-10 sides are the hard cases here, where a division by a
        // vanishing size would give infinities or NaN.
        for (const auto& corners : prim_test::UVsOf(mesh))
            for (const auto& t : corners) EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y)) << row.name;
        if (row.volume > 0) {
            // Solid alone would not tell a wrong size, so the volume is compared too.
            const MeshReport r = CheckMesh(FacesOf(mesh));
            EXPECT_TRUE(r.Solid()) << row.name << " " << r.Text();
            EXPECT_NEAR(r.volume, row.volume, 1e-12) << row.name;
        } else {
            // The flat quad (P0, P2, P3, P1) reversed: facing +z.
            EXPECT_EQ(prim_test::Chains(mesh), (std::vector<std::vector<int>>{{0, 1, 3, 2}})) << row.name;
        }
    }

    // The second table for a negative depth; the pyramid's sides mapped in their planes.
    Built down, up, pyramid;
    down.box.AllocBox(0, 0, 2, 1, 0.5, -1, nullptr, down.uv);
    up.box.AllocBox(0, 0, 2, 1, -0.5, -1, nullptr, up.uv);
    // The drawn face is the top of a box built downward but the bottom of one built upward. It
    // must therefore turn the other way round, 0, 1, 3, 2 against 0, 2, 3, 1, for both boxes to
    // face outward.
    EXPECT_EQ(prim_test::Chains(down.mesh())[0], (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(prim_test::Chains(up.mesh())[0], (std::vector<int>{0, 2, 3, 1}));
    pyramid.box.AllocBox(0, 1, 2, 1, 0.5, -1, nullptr, pyramid.uv);
    // Side (0, 1, 8), reversed: U along the base edge from P0, V up to the apex.
    const auto uvs = prim_test::UVsOf(pyramid.mesh());
    // One base and four sides. The size is asserted before uvs[1] is read below.
    ASSERT_EQ(uvs.size(), 5u);
    ASSERT_EQ(prim_test::Chains(pyramid.mesh())[1], (std::vector<int>{0, 8, 1}));
    // The UVs follow the order of the chain, so corner 0 is P0 at U 0, corner 1 is the apex (point
    // 8) at U 0.5 and V 1, and corner 2 is P1 at U 1.
    EXPECT_NEAR(uvs[1][0].x, 0, 1e-15);
    EXPECT_NEAR(uvs[1][1].x, 0.5, 1e-15);
    EXPECT_NEAR(uvs[1][1].y, 1, 1e-15);
    EXPECT_NEAR(uvs[1][2].x, 1, 1e-15);
}

TEST(BoxObj, NegativeSizesMirrorTopAndBaseGridsOnly)
{
    // The box with both sizes positive is the reference for the three sign combinations below.
    Built pos;
    pos.box.AllocBox(0, 0, 2, 1, 0.5, -1, nullptr, pos.uv);
    const auto base = prim_test::UVsOf(pos.mesh());
    ASSERT_EQ(base.size(), 6u);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{-2, 1}, {2, -1}, {-2, -1}}) {
        Built neg;
        neg.box.AllocBox(0, 0, x, y, 0.5, -1, nullptr, neg.uv);
        // The signs of x and y leave the polygon chains alone, so corner k of polygon p is the
        // same corner in both boxes and their UVs can be compared one to one.
        ASSERT_EQ(prim_test::Chains(neg.mesh()), prim_test::Chains(pos.mesh()));
        const auto uvs = prim_test::UVsOf(neg.mesh());
        for (size_t p = 0; p < 6; ++p)
            for (size_t k = 0; k < 4; ++k) {
                const bool grid = p < 2;  // base and top; the band never turns
                // A negative x mirrors U and a negative y mirrors V, each on its own. With x = -2
                // a U of 0 on the first two faces becomes 1, while the four side faces keep
                // theirs; with -2 and -1 both coordinates are mirrored.
                EXPECT_EQ(uvs[p][k].x, grid && x < 0 ? 1 - base[p][k].x : base[p][k].x) << x << y << p << k;
                EXPECT_EQ(uvs[p][k].y, grid && y < 0 ? 1 - base[p][k].y : base[p][k].y) << x << y << p << k;
            }
    }
}

TEST(BoxObjEndToEnd, DrawnBoxesBuiltDownward)
{
    struct Row {
        const char* name;
        BoxSettings s;
        int points, pols, surfs;
        double volume;
    };
    // A volume of 0 marks the rows without a polygon solid to measure: the 2D box is one flat quad
    // and the NURBS box has surfaces instead of polygons. The first row leaves all settings at
    // their defaults, 2 x 1 x 0.5 = 1.
    const Row rows[] = {
        {"box", {}, 8, 6, 0, 1},
        {"2D", {0, 0, false}, 4, 1, 0, 0},
        {"pyramid", {0, 1}, 9, 5, 0, 1.0 / 3},
        {"NURBS", {1}, 8, 0, 6, 0},
    };
    for (const Row& row : rows) {
        // Each row gets its own bench, so no node of an earlier row is in the scene.
        ObjectBench bench;
        BoxObj* box = MakeBox(bench, row.s, row.name);
        ASSERT_NE(box, nullptr) << row.name;
        ASSERT_TRUE(bench.Build(*box)) << row.name;
        EXPECT_EQ(box->m_polys.pnts.Count(), row.points) << row.name;
        EXPECT_EQ(box->m_polys.pols.Count(), row.pols) << row.name;
        EXPECT_EQ(box->m_polys.surfs.Count(), row.surfs) << row.name;
        if (row.volume > 0) {
            // Checks the object's own mesh and the faces read back from the output, so a loss
            // between the two shows up as an open solid or a wrong volume.
            for (const MeshFaces& faces : {FacesOf(box->m_polys), ObjectBench::Output(*box)}) {
                const MeshReport r = CheckMesh(faces);
                EXPECT_TRUE(r.Solid()) << row.name << " " << r.Text();
                EXPECT_NEAR(r.volume, row.volume, 1e-9) << row.name;
            }
        }
    }
}

TEST(BoxObj, CreateBoxThroughTheNodeFactory)
{
    // Runs the command with a node factory that makes the node and with one that is absent, where
    // no node can appear.
    for (const auto factory : {RecScene::Factory::Make, RecScene::Factory::Absent}) {
        RecScene scene;
        scene.factory = factory;
        BoxObj::CMD_CreateBox(scene);
        // The undo record is the same in both cases: one step, named and closed. A step left open
        // when creation fails would be caught by the m_open check.
        ASSERT_EQ(scene.undo.StepCount(), 1);
        EXPECT_STREQ(scene.undo.Step(0)->name.Text(), "CMD");
        EXPECT_STREQ(scene.undo.Step(0)->description.Text(), "BoxObj");
        EXPECT_FALSE(scene.undo.m_open);
        EXPECT_EQ(scene.undo.log.back(), "End Object created");
        const bool made = factory == RecScene::Factory::Make;
        // Without a factory the scene must stay empty, so the checks on the node are left out for
        // that case.
        ASSERT_EQ(scene.ObjWrapsC().Count(), made ? 1 : 0);
        if (!made) continue;
        const auto* node = static_cast<const RecWrap*>(scene.ObjWrapsC()[0]);
        EXPECT_EQ(node->m_name, "BoxObj");
        // The node must hold a real BoxObj, not merely carry its name.
        EXPECT_NE(dynamic_cast<BoxObj*>(node->GObjM()), nullptr);
    }
}
