// The arc section: its tags and defaults, and end to end on the object bench: made by key with the
// options tree's "PolygonsNurbs", "Prim" / "Depth" and "Arcsec", its arc tool fed through its
// tags, built by the scene and read back: counts, face codes, volumes and outward faces of pies
// and rings for both signs of the angle, the depth and the ring's width; the flat forms, the full
// turn, the NURBS forms, the refusals and the UV map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Curs.h"
#include "core/edit/tests/PrimChecks.h"
#include "core/mesh/MeshCheck.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/options/Opt.h"
#include "core/tools/ArcTool.h"
#include "core/tools/ArcToolSize.h"
#include "testing/objects/ObjectBench.h"
#include "testing/viewport/RecViewport.h"

namespace {

using V3 = Vec3<double>;

struct ArcSettings {
    double angle = M_PI / 2;
    double depth = 1;
    int invert = 0;
    double width = 0.5;
    int sides = 4;
    int kind = 0;
    int uv = 0;
    double r = 1;
};

// The tree's settings, an arc section made by key, its tool placed with the radius and angle.
ArcsecObj* MakeArc(ObjectBench& bench, const ArcSettings& s, const char* name = "arc")
{
    Opt& opt = *g_opt.Obj();
    EXPECT_TRUE(ObjectBench::SetInt(opt, "PolygonsNurbs", s.kind));
    EXPECT_TRUE(ObjectBench::SetDouble(opt, "Prim/Depth", s.depth));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Arcsec/Sides", s.sides));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Arcsec/Invert", s.invert));
    EXPECT_TRUE(ObjectBench::SetDouble(opt, "Arcsec/InvRad", s.width));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "PrimUV/Active", s.uv));
    ArcsecObj* arc = dynamic_cast<ArcsecObj*>(bench.Make(ArcsecObj::kShortKey, name));
    if (!arc) return nullptr;
    ArcTool* tool = arc->ToolP();
    EXPECT_NE(tool, nullptr);
    if (!tool) return nullptr;
    *tool->TagValueAt(CsTool::kPhase)->IntM() = 1;
    tool->SetRadiusDirt(s.r);
    tool->SetAngleDirt(s.angle);
    arc->DirtyRecur();
    return arc;
}

std::vector<int> Codes(const Polys& mesh)
{
    std::vector<int> out;
    for (int p = 0; p < mesh.pols.Count(); ++p) out.push_back(mesh.pols[p]->polGroup);
    return out;
}

bool Uses(const Polys& mesh, int point)
{
    for (const auto& c : prim_test::Chains(mesh))
        if (std::find(c.begin(), c.end(), point) != c.end()) return true;
    return false;
}

constexpr double kPie = 0.7653668647301796;   // r 1, a quarter turn in 4 segments, depth 1
constexpr double kRing = 0.9567085809127245;  // the same between radii 1 and 1.5

}  // namespace

TEST(ArcsecObj, TagsDefaultsAndKeys)
{
    static_assert(ArcsecObj::kShortKey == 0xa57520ea283fe008ull && ArcsecObj::kBaseShortKey == 0xeec31021eed7862eull);
    ArcsecObj arc;
    ASSERT_EQ(arc.TagCount(), 10);
    const char* const names[] = {"SetSuggest", "UV",    "BoolOpt", "ArcT",   "PolygonsNurbs",
                                 "PrimDepth",  "Sides", "Invert",  "InvRad", "Pan"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_STREQ(arc.TagValueAt(i)->Name().Text(), names[i]) << i;
        EXPECT_EQ(ArcsecObj::StatTagFind(names[i]), i) << names[i];
    }
    EXPECT_EQ(ArcsecObj::StatTagFind("Radius"), -1);
    arc.AllocTags();
    EXPECT_EQ(arc.TagCount(), 10);
    EXPECT_STREQ(arc.FullKey(), "ArcsecObj");
    EXPECT_STREQ(arc.StartNote(), "Create Arc");
    EXPECT_EQ(arc.Tool(), arc.ToolP());
    EXPECT_NE(arc.ToolP(), nullptr);
    EXPECT_NE(arc.PanelM(), nullptr);
    std::unique_ptr<Cell> made(Cell::CreateByKey(ArcsecObj::kShortKey));
    EXPECT_NE(dynamic_cast<ArcsecObj*>(made.get()), nullptr);

    const auto check = [&](const char* when) {
        EXPECT_EQ(arc.IntValue(ArcsecObj::kPolygonsNurbs), 0) << when;
        EXPECT_EQ(arc.DistValue(ArcsecObj::kPrimDepth), 1.0) << when;
        EXPECT_EQ(arc.IntValue(ArcsecObj::kSides), 4) << when;
        EXPECT_EQ(arc.IntValue(ArcsecObj::kInvert), 0) << when;
        EXPECT_EQ(arc.DistValue(ArcsecObj::kInvRad), 1.0) << when;
    };
    check("new");
    *arc.TagValueAt(ArcsecObj::kPolygonsNurbs)->IntM() = 1;
    *arc.TagValueAt(ArcsecObj::kSides)->IntM() = 9;
    *arc.TagValueAt(ArcsecObj::kInvert)->IntM() = 1;
    static_cast<DblCell*>(arc.TagValueAt(ArcsecObj::kPrimDepth)->Value())->ValueM() = 3;
    static_cast<DblCell*>(arc.TagValueAt(ArcsecObj::kInvRad)->Value())->ValueM() = -2;
    arc.DefaultTags();
    check("after DefaultTags");
    for (int i :
         {ArcsecObj::kPolygonsNurbs, ArcsecObj::kPrimDepth, ArcsecObj::kSides, ArcsecObj::kInvert, ArcsecObj::kInvRad})
        EXPECT_TRUE(arc.TagValueAt(i)->IsDirty()) << i;
}

TEST(ArcsecObjEndToEnd, SolidPiesAndRingsClosedAndOutward)
{
    struct Row {
        ArcSettings s;
        int points;
        std::vector<int> codes;
        double volume;
    };
    const std::vector<int> pie = {1, 1, 8, 8, 8, 8, 16, 32};
    const std::vector<int> ring = {1, 1, 8, 8, 8, 8, 8, 8, 8, 8, 16, 32};
    std::vector<Row> rows;
    for (double a : {M_PI / 2, -M_PI / 2})
        for (double d : {1.0, -1.0}) {
            rows.push_back({{a, d, 0}, 12, pie, kPie});
            rows.push_back({{a, d, 1, 0.5}, 20, ring, kRing});
            // A negative width puts the second arc inside: the ring between 0.5 and 1.
            rows.push_back({{a, d, 1, -0.5}, 20, ring, kPie * 0.75});
        }
    for (const Row& row : rows) {
        const std::string name = "a " + std::to_string(row.s.angle) + " d " + std::to_string(row.s.depth) + " w " +
                                 std::to_string(row.s.invert ? row.s.width : 0);
        ObjectBench bench;
        ArcsecObj* arc = MakeArc(bench, row.s);
        ASSERT_NE(arc, nullptr) << name;
        ASSERT_TRUE(bench.Build(*arc)) << name;
        EXPECT_EQ(arc->m_polys.pnts.Count(), row.points) << name;
        EXPECT_EQ(Codes(arc->m_polys), row.codes) << name;
        const char* why = "";
        EXPECT_TRUE(CheckPolys(arc->m_polys, &why)) << name << " " << why;
        for (const MeshFaces& faces : {prim_test::LoopFaces(arc->m_polys), ObjectBench::Output(*arc)}) {
            const MeshReport r = CheckMesh(faces);
            EXPECT_TRUE(r.Closed() && r.Outward()) << name << " " << r.Text();
            EXPECT_NEAR(r.volume, row.volume, 1e-12) << name;
        }
    }
}

TEST(ArcsecObjEndToEnd, FlatFormsFullTurnsAndSegments)
{
    ObjectBench bench;
    // A flat pie: the centre, its raised twin in no face, five arc points; one face of six corners.
    for (double d : {0.0, 1e-6}) {
        ArcsecObj* flat = MakeArc(bench, {M_PI / 2, d});
        ASSERT_TRUE(bench.Build(*flat));
        EXPECT_EQ(flat->m_polys.pnts.Count(), 7) << d;
        ASSERT_EQ(flat->m_polys.pols.Count(), 1) << d;
        EXPECT_EQ(prim_test::Chains(flat->m_polys)[0].size(), 6u) << d;
        EXPECT_EQ(Codes(flat->m_polys), std::vector<int>{1}) << d;
        EXPECT_FALSE(Uses(flat->m_polys, 1)) << d;
    }
    // "Invert" with a width of 0 is still a pie.
    ArcsecObj* pie = MakeArc(bench, {M_PI / 2, 1, 1, 0});
    ASSERT_TRUE(bench.Build(*pie));
    EXPECT_EQ(pie->m_polys.pnts.Count(), 12);
    EXPECT_NEAR(CheckMesh(prim_test::LoopFaces(pie->m_polys)).volume, kPie, 1e-12);
    // Sides per started quarter turn: a little more than a quarter takes two quarters.
    ArcsecObj* more = MakeArc(bench, {M_PI / 2 + 0.01, 0});
    ASSERT_TRUE(bench.Build(*more));
    EXPECT_EQ(more->m_polys.pnts.Count(), 2 + 9);

    // A full turn either way shares its seam and has no caps: closed and outward all the same.
    for (double a : {2 * M_PI, -2 * M_PI})
        for (int invert : {0, 1}) {
            ArcsecObj* full = MakeArc(bench, {a, 1, invert, 0.5});
            ASSERT_TRUE(bench.Build(*full));
            EXPECT_EQ(full->m_polys.pnts.Count(), invert ? 64 : 2 + 32) << a << invert;
            const std::vector<int> codes = Codes(full->m_polys);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), 16) + std::count(codes.begin(), codes.end(), 32), 0);
            const MeshReport r = CheckMesh(prim_test::LoopFaces(full->m_polys));
            EXPECT_TRUE(r.Closed() && r.Outward()) << a << " " << invert << " " << r.Text();
        }

    // Nothing: no sides, a radius or angle under the limit, no arc in the tool; and nothing written.
    const std::vector<ArcSettings> none = {
        {M_PI / 2, 1, 0, 0.5, 0}, {M_PI / 2, 1, 0, 0.5, -3}, {9.99e-6, 1}, {M_PI / 2, 1, 0, 0.5, 4, 0, 0, 9.99e-6}};
    for (const ArcSettings& s : none) {
        ArcsecObj* empty = MakeArc(bench, s);
        bench.Build(*empty);
        EXPECT_EQ(empty->m_polys.pnts.Count() + empty->m_polys.pols.Count(), 0) << s.sides << " " << s.angle;
    }
    ArcsecObj* unplaced = MakeArc(bench, {});
    *unplaced->ToolP()->TagValueAt(CsTool::kPhase)->IntM() = 0;
    unplaced->DirtyRecur();
    bench.Build(*unplaced);
    EXPECT_FALSE(unplaced->AllocArcsec());
    EXPECT_EQ(unplaced->m_polys.pols.Count(), 0);
    EXPECT_EQ(ObjectBench::Output(*unplaced).faces.size(), 0u);
}

TEST(ArcsecObjEndToEnd, NurbsAndUVMaps)
{
    ObjectBench bench;
    // NURBS: faces only; a full turn draws its arc as one closed circle.
    ArcsecObj* solid = MakeArc(bench, {M_PI / 2, 1, 0, 0.5, 4, 1});
    ASSERT_TRUE(bench.Build(*solid));
    EXPECT_EQ(solid->m_polys.pols.Count(), 0);
    EXPECT_GT(solid->m_polys.surfs.Count(), 2);
    ArcsecObj* circle = MakeArc(bench, {2 * M_PI, 0, 0, 0.5, 4, 1});
    ASSERT_TRUE(bench.Build(*circle));
    ASSERT_GE(circle->m_curs.curs.Count(), 1);
    ASSERT_NE(circle->m_curs.curs[0], nullptr);
    EXPECT_TRUE(circle->m_curs.curs[0]->IsClosed());
    EXPECT_EQ(circle->m_polys.surfs.Count(), 1);

    // UVs only when "Active"; then map "1" with a chain per polygon.
    ArcsecObj* plain = MakeArc(bench, {});
    ASSERT_TRUE(bench.Build(*plain));
    EXPECT_EQ(plain->m_polys.uvMaps.Count(), 0);
    ArcsecObj* mapped = MakeArc(bench, {M_PI / 2, 1, 1, 0.5, 4, 0, 1});
    ASSERT_TRUE(bench.Build(*mapped));
    ASSERT_EQ(mapped->m_polys.uvMaps.Count(), 1);
    EXPECT_STREQ(mapped->m_polys.uvMaps[0]->name.Text(), "1");
    const auto uvs = prim_test::UVsOf(mapped->m_polys);
    ASSERT_EQ(uvs.size(), size_t(mapped->m_polys.pols.Count()));
    for (size_t p = 0; p < uvs.size(); ++p) EXPECT_EQ(uvs[p].size(), prim_test::Chains(mapped->m_polys)[p].size()) << p;
}

TEST(ArcsecObjEndToEnd, DrawsThePreviewArc)
{
    ObjectBench bench;
    ArcsecObj* arc = MakeArc(bench, {});
    ASSERT_NE(arc, nullptr);
    ASSERT_TRUE(bench.Build(*arc));
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-10, -10);
    box.max = Vec2<double>(10, 10);
    RecViewport v(RecHost::LightWave);
    v.SetOrtho(VIEW_TOP, 0.01, box);
    arc->Draw(v, bench.scene);
    int grey = 0;
    for (const RecCall& call : v.Of(RecCall::Line)) grey += call.brush == BRUSH_GREY;
    EXPECT_GT(grey, 0);
}
