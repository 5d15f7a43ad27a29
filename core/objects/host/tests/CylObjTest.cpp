// The cylinder: its tags and defaults, and end to end on the object bench: made by key with the
// options tree's "Cyl", "PolygonsNurbs" and "Prim" / "DepthType", "Depth", its circle drawn with
// its tool, built by the scene and read back: closed downward solids of the prism's volume, the
// flat faces (a disc, a keyhole, a planar NURBS face) facing down, the tube without a wall a
// cylinder; its guides with the dimensions "Cyl" / "ShowDim" asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/edit/tests/PrimChecks.h"
#include "core/edit/tests/PrimShapes.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/objects/host/CylObj.h"
#include "core/options/Opt.h"
#include "testing/objects/ObjectBench.h"
#include "testing/viewport/RecViewport.h"

namespace {

using V3 = Vec3<double>;

struct CylSettings {
    int kind = 0, prim = 0, mode = 0;
    double offset = 0.1;
    bool threeD = true;
    double depth = 2;
    int sides = 4;
};

// The tree's settings, a cylinder made by key, its circle of radius 1 about the origin drawn.
CylObj* MakeCyl(ObjectBench& bench, const CylSettings& s, const char* name)
{
    Opt& opt = *g_opt.Obj();
    EXPECT_TRUE(ObjectBench::SetInt(opt, "PolygonsNurbs", s.kind));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Cyl/Prim", s.prim));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Cyl/Mode", s.mode));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Cyl/Sides", s.sides));
    EXPECT_TRUE(ObjectBench::SetDouble(opt, "Cyl/Offset", s.offset));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Prim/DepthType", s.threeD ? 1 : 0));
    EXPECT_TRUE(ObjectBench::SetDouble(opt, "Prim/Depth", s.depth));
    CylObj* cyl = dynamic_cast<CylObj*>(bench.Make(CylObj::kShortKey, name));
    if (!cyl) return nullptr;
    bench.Play(*cyl, EventScript().Down(VIEW_TOP, V3(0, 0, 0)).Drag(VIEW_TOP, V3(1, 0, 0)).Up(VIEW_TOP, V3(1, 0, 0)));
    cyl->DirtyRecur();
    return cyl;
}

double Prism(double r, int sides, double h) { return prim_test::Prism(r, r, sides, h); }

}  // namespace

TEST(CylObj, TagsDefaultsAndKeys)
{
    static_assert(CylObj::kShortKey == 0x908ea25129880c54ull && CylObj::kBaseShortKey == 0xeec31021eed7862eull);
    CylObj cyl;
    ASSERT_EQ(cyl.TagCount(), 9);
    const char* const names[] = {"SetSuggest", "UV",    "BoolOpt", "CirT", "PolygonsNurbs",
                                 "Prim",       "Sides", "Offset",  "Pan"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_STREQ(cyl.TagValueAt(i)->Name().Text(), names[i]) << i;
        EXPECT_EQ(CylObj::StatTagFind(names[i]), i) << names[i];
    }
    EXPECT_STREQ(cyl.FullKey(), "CylObj");
    EXPECT_STREQ(cyl.StartNote(), "Create Cylinder");
    EXPECT_EQ(cyl.Tool(), cyl.ToolP());
    EXPECT_NE(cyl.ToolP(), nullptr);
    EXPECT_NE(cyl.PanelM(), nullptr);
    std::unique_ptr<Cell> made(Cell::CreateByKey(CylObj::kShortKey));
    EXPECT_NE(dynamic_cast<CylObj*>(made.get()), nullptr);

    const auto check = [&](const char* when) {
        EXPECT_EQ(cyl.IntValue(CylObj::kPolygonsNurbs), 0) << when;
        EXPECT_EQ(cyl.IntValue(CylObj::kPrim), 0) << when;
        EXPECT_EQ(cyl.IntValue(CylObj::kSides), 4) << when;
        EXPECT_EQ(cyl.OffsetValue(), 0.1) << when;
    };
    check("new");
    *cyl.TagValueAt(CylObj::kPolygonsNurbs)->IntM() = 1;
    *cyl.TagValueAt(CylObj::kPrim)->IntM() = 2;
    *cyl.TagValueAt(CylObj::kSides)->IntM() = 9;
    static_cast<DblCell*>(cyl.TagValueAt(CylObj::kOffset)->Value())->ValueM() = 3;
    cyl.DefaultTags();
    check("after DefaultTags");
    for (int i : {CylObj::kPolygonsNurbs, CylObj::kPrim, CylObj::kSides, CylObj::kOffset})
        EXPECT_TRUE(cyl.TagValueAt(i)->IsDirty()) << i;
}

TEST(CylObjEndToEnd, SolidsBuiltDownward)
{
    struct Row {
        const char* name;
        CylSettings s;
        double volume;
        int points;
    };
    const double h = 2;
    const std::vector<Row> rows = {
        {"new", {}, Prism(1, 4, h), 32},
        {"cone", {0, 1}, Prism(1, 4, h) / 3, 17},
        {"tube", {0, 2, 0, 0.1}, Prism(1.1, 4, h) - Prism(1, 4, h), 64},
        {"tube inward", {0, 2, 0, -0.3}, Prism(1, 4, h) - Prism(0.7, 4, h), 64},
        {"tube without a wall", {0, 2, 0, 0}, Prism(1, 4, h), 32},
        {"sides 1", {0, 0, 0, 0.1, true, h, 1}, Prism(1, 1, h), 8},
        {"negative depth", {0, 0, 0, 0.1, true, -h, 2}, Prism(1, 2, h), 16},
    };
    for (const Row& row : rows) {
        ObjectBench bench;
        CylObj* cyl = MakeCyl(bench, row.s, row.name);
        ASSERT_NE(cyl, nullptr) << row.name;
        ASSERT_TRUE(bench.Build(*cyl)) << row.name;
        EXPECT_EQ(cyl->m_polys.pnts.Count(), row.points) << row.name;
        for (const MeshFaces& faces : {prim_test::LoopFaces(cyl->m_polys), ObjectBench::Output(*cyl)}) {
            const MeshReport r = CheckMesh(faces);
            EXPECT_TRUE(r.Closed() && r.Outward()) << row.name << " " << r.Text();
            EXPECT_NEAR(r.volume, row.volume, 1e-9) << row.name;
        }
        // Built toward -h from the drawn circle.
        V3 lo, hi;
        FacePointBox(ObjectBench::Mesh(*cyl), lo, hi);
        EXPECT_NEAR(row.s.depth > 0 ? lo.z : hi.z, -row.s.depth, 1e-12) << row.name;
        EXPECT_NEAR(row.s.depth > 0 ? hi.z : lo.z, 0, 1e-12) << row.name;
    }
    // The tube without a wall is the cylinder, polygon for polygon.
    ObjectBench bench;
    CylObj* plain = MakeCyl(bench, {}, "plain");
    CylObj* tube = MakeCyl(bench, {0, 2, 0, 0}, "tube");
    ASSERT_TRUE(bench.Build(*plain) && bench.Build(*tube));
    EXPECT_EQ(prim_test::Chains(plain->m_polys), prim_test::Chains(tube->m_polys));
}

TEST(CylObjEndToEnd, FlatFacesFaceDown)
{
    ObjectBench bench;
    // 2D: one disc, the ring in descending order; a flat tube with a negative offset: one keyhole
    // whose outer loop is the circle, turning the same way.
    CylObj* disc = MakeCyl(bench, {0, 0, 0, 0.1, false}, "disc");
    CylObj* ring = MakeCyl(bench, {0, 2, 0, -0.2, false}, "ring");
    ASSERT_TRUE(bench.Build(*disc) && bench.Build(*ring));
    const auto d = prim_test::Chains(disc->m_polys);
    ASSERT_EQ(d.size(), 1u);
    std::vector<int> descending{0};
    for (int k = 15; k >= 1; --k) descending.push_back(k);
    EXPECT_EQ(d[0], descending);
    const auto k = prim_test::Chains(ring->m_polys);
    ASSERT_EQ(k.size(), 1u);
    ASSERT_EQ(k[0].size(), 34u);
    const auto loops = prim_test::SplitKeyhole(k[0]);
    ASSERT_EQ(loops.size(), 2u);
    const bool first = std::find(loops[0].begin(), loops[0].end(), 0) != loops[0].end();
    EXPECT_EQ(loops[first ? 0 : 1], descending);
    const auto& inner = loops[first ? 1 : 0];
    ASSERT_EQ(inner.size(), 16u);
    for (int i : inner) {
        const V3 p = ring->m_polys.pnts.pos[i];
        EXPECT_NEAR(std::hypot(p.x, p.y), 0.8, 1e-12) << i;
    }

    // NURBS in 2D: one planar face, facing down as the disc does.
    CylObj* face = MakeCyl(bench, {1, 0, 0, 0.1, false}, "face");
    ASSERT_TRUE(bench.Build(*face));
    EXPECT_EQ(face->m_polys.pols.Count(), 0);
    ASSERT_EQ(face->m_polys.surfs.Count(), 1);
    V3 n;
    ASSERT_TRUE(face->m_polys.surfs[0]->CalcNorm(n));
    EXPECT_LT(n.z, -0.99);
    // In 3D the NURBS cylinder is a solid below the circle.
    CylObj* solid = MakeCyl(bench, {1}, "solid");
    ASSERT_TRUE(bench.Build(*solid));
    EXPECT_EQ(solid->m_polys.pols.Count(), 0);
    EXPECT_GT(solid->m_polys.surfs.Count(), 2);
    double lowest = 0;
    for (int p = 0; p < solid->m_polys.pnts.Count(); ++p) lowest = std::min(lowest, solid->m_polys.pnts.pos[p].z);
    EXPECT_NEAR(lowest, -2, 1e-12);
}

TEST(CylObjEndToEnd, DrawsTheCircleWithItsDimensionsWhenAsked)
{
    ObjectBench bench;
    CylObj* cyl = MakeCyl(bench, {}, "drawn");
    ASSERT_NE(cyl, nullptr);
    ASSERT_TRUE(bench.Build(*cyl));
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-10, -10);
    box.max = Vec2<double>(10, 10);
    int texts[2] = {0, 0};
    for (int show : {0, 1}) {
        ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Cyl/ShowDim", show));
        RecViewport v(RecHost::LightWave);
        v.SetOrtho(VIEW_TOP, 0.01, box);
        cyl->Draw(v, bench.scene);
        int curve = 0;
        for (const RecCall& call : v.Of(RecCall::Line)) curve += call.brush == BRUSH_GREY;
        EXPECT_GT(curve, 0) << show;
        texts[show] = v.Count(RecCall::Text);
    }
    EXPECT_GT(texts[1], texts[0]);
}
