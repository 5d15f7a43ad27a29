#include "core/cell/model/Tag.h"
#include "core/curves/MaterialsCell.h"
#include "core/curves/tests/TestHostMaterial.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/mesh/PlanarUVCS.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/EditMesh.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

static_assert(RectUVUtil::kShortKey == 0x9a1649294ec9b37aull);
static_assert(RectUVUtil::kBaseShortKey == UVUtil::kShortKey);

namespace {

using V3 = Vec3<double>;
using V2 = Vec2<double>;

Cell* MakeEmptyHostMaterial() { return TestHostMaterial::Make("", V3(-1, -1, -1)); }

class RectUVUtilTest : public ::testing::Test {
protected:
    struct Host {
        Host()
            : prevOpt(UVUtilOpt::SetMaterialFactory(&MakeEmptyHostMaterial)),
              prevList(MaterialsCell::SetMaterialFactory(&TestHostMaterial::Make))
        {
            TheTestSysIO().Reset();
            TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
        }
        ~Host()
        {
            TheTestSysIO().Reset();
            UVUtilOpt::SetMaterialFactory(prevOpt);
            MaterialsCell::SetMaterialFactory(prevList);
        }
        UVUtilOpt::MaterialFactory prevOpt;
        MaterialsCell::MaterialFactory prevList;
    } host;
    OptionsReset opts;
    MaterialScene scene;

    static Tag* RectOpt(int position) { return dynamic_cast<HCell*>(g_opt->Item(Opt::kRectUV))->TagValueAt(position); }

    // The UCS in the world XY plane, normal -Z, whose tool frame runs along +X and +Y, and a
    // corner-mode rectangle of x by y about the pivot (x / 2, y / 2): it spans [0, x] x [0, y].
    static void DrawRectangle(RectTool& tool, double x, double y)
    {
        Ucs& u = *tool.WorkUcsM();
        u.m_csys.I = V3(1, 0, 0);
        u.m_csys.J = V3(0, -1, 0);
        u.m_csys.K = V3(0, 0, -1);
        u.m_csys.origin = V3(0, 0, 0);
        u.m_defined = true;
        V3 pivot;
        u.m_csys.CalcPntWorldToCs(pivot, V3(x / 2, y / 2, 0));
        tool.SetToolRayDirt(BRay<double>(pivot, V3(1, 0, 0)));
        tool.SetSizeXDirt(x);
        tool.SetSizeYDirt(y);
        tool.SetSignXDirt(1);
        tool.SetSignYDirt(1);
        if (int* m = tool.TagValueAt(RectTool::kMode)->IntDirt()) *m = RectTool::kModeCorner;
        if (int* p = tool.TagValueAt(CsTool::kPhase)->IntDirt()) *p = 1;
        tool.Refresh();
    }

    // A selected mesh node of one quad per corner list.
    RecWrap* AddMesh(std::initializer_list<std::vector<V3>> quads)
    {
        RecWrap* w = scene.AddMeshNode("mesh");
        for (const std::vector<V3>& q : quads) {
            int c[4];
            for (int k = 0; k < 4; ++k) c[k] = w->m_mesh.AddPnt(q[k]);
            w->m_mesh.AddElem({c[0], c[1], c[2], c[3]}, FakeElements::Face);
        }
        return w;
    }

    // Two quads of width x side by side in the XY plane, the first of host material "Stone" (0.5,
    // 0.5, 0.5), the second of "Wood" (0, 1, 0).
    RecWrap* AddStoneAndWood(double x)
    {
        RecWrap* w = AddMesh({{V3(0, 0, 0), V3(x, 0, 0), V3(x, 1, 0), V3(0, 1, 0)},
                              {V3(x, 0, 0), V3(2 * x, 0, 0), V3(2 * x, 1, 0), V3(x, 1, 0)}});
        w->m_mesh.mats.Move(TestHostMaterial::Make("Stone", V3(0.5, 0.5, 0.5)), 2);
        w->m_mesh.mats.Move(TestHostMaterial::Make("Wood", V3(0, 1, 0)), 2);
        w->m_mesh.matIs[0] = 0;
        w->m_mesh.matIs[1] = 1;
        return w;
    }

    // Runs the mapping on the wrap's edited object and gives each polygon's UVs (empty when not
    // mapped), in chain order.
    static std::vector<std::vector<V2>> MapAndRead(RectUVUtil& u, RecWrap& w, const char* map = "UV")
    {
        std::vector<std::vector<V2>> out;
        SSlave<GObj> obj = w.EditMeshM().Begin(ObjAllocFlag(RectUVUtil::kFlagPolysUv));
        if (GObj* o = obj.Obj()) {
            u.ModifyUV(obj, w, map);
            const PolysUVMap* m = o->m_polys.uvMaps.MapAt(o->m_polys.uvMaps.FindMap(map));
            for (int p = 0; m && p < m->polUV.Count(); ++p) {
                std::vector<V2> uvs;
                const UVChainC chain = m->Chain(p);
                for (int k = 0; chain && k < chain.m_count; ++k)
                    if (chain[k] >= 0 && chain[k] < m->uv.m_count) uvs.push_back(m->uv[chain[k]]);
                out.push_back(uvs);
            }
        }
        w.EditMeshM().End();
        return out;
    }

    // The polygon's UVs are these, within 1e-12.
    static void ExpectUVs(const std::vector<V2>& uvs, const std::vector<V2>& expected)
    {
        ASSERT_EQ(uvs.size(), expected.size());
        for (std::size_t k = 0; k < uvs.size(); ++k) {
            EXPECT_NEAR(uvs[k].x, expected[k].x, 1e-12) << k;
            EXPECT_NEAR(uvs[k].y, expected[k].y, 1e-12) << k;
        }
    }
};

TEST_F(RectUVUtilTest, TagsToolButtonsAndHint)
{
    RectUVUtil u;
    ASSERT_EQ(u.TagCount(), 10);
    EXPECT_STREQ(u.TagValueAt(RectUVUtil::kRecT)->Name().Text(), "RecT");
    EXPECT_STREQ(u.TagValueAt(RectUVUtil::kPan)->Name().Text(), "Pan");
    EXPECT_NE(u.ToolP(), nullptr);
    EXPECT_EQ(u.Tool(), u.ToolP());
    EXPECT_TRUE(u.IsTool());
    EXPECT_STREQ(u.StartNote(), "Rect UV");
    EXPECT_EQ(u.ModifyFlag(), 20);
    const SSlave<But>* buttons[] = {&u.m_polBut, &u.m_planeBut, &u.m_projBut};
    const char* labels[] = {"Pol", "Plane", "Proj"};
    for (int i = 0; i < 3; ++i) {
        const But* b = buttons[i]->Obj();
        ASSERT_NE(b, nullptr) << labels[i];
        EXPECT_STREQ(b->m_text.Text(), labels[i]);
        EXPECT_EQ(b->m_cells.min, Vec2<int>(i + 1, 0)) << labels[i];
    }
    // Without a UCS on a picked polygon the mapping-type buttons are hidden.
    u.Dirty();
    u.Refresh();
    for (const SSlave<But>* b : buttons) EXPECT_FALSE(b->Obj()->m_shown);
    const std::unique_ptr<Cell> made(Cell::CreateByKey(RectUVUtil::kShortKey));
    EXPECT_NE(dynamic_cast<RectUVUtil*>(made.get()), nullptr);
}

// The 2 m x 1 m tile on the quad that it covers exactly.
TEST_F(RectUVUtilTest, PlaneModeMapsTheCoveredQuadToTheUnitSquare)
{
    RectOpt(RectUVOpt::kUvMode)->IntM()[0] = RectUVUtil::kModePlane;
    RectUVUtil u;
    DrawRectangle(*u.ToolP(), 2, 1);
    RecWrap* w = AddMesh({{V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0)}});
    const std::vector<std::vector<V2>> uvs = MapAndRead(u, *w);
    ASSERT_EQ(uvs.size(), 1u);
    ExpectUVs(uvs[0], {V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)});
    EXPECT_EQ(u.m_outlines.Count(), 1);
}

// Without a picked polygon the plane tolerance is 1e-10: only polygons in the plane are mapped.
TEST_F(RectUVUtilTest, PlaneModeWithoutPickTakesOnlyPolygonsInThePlane)
{
    RectOpt(RectUVOpt::kUvMode)->IntM()[0] = RectUVUtil::kModePlane;
    RectUVUtil u;
    DrawRectangle(*u.ToolP(), 2, 1);
    const double lifts[] = {0.0, 1e-11, 1e-9, 0.005};
    RecWrap* w = AddMesh({});
    for (double z : lifts) {
        int c[4];
        const V3 q[] = {V3(0, 0, z), V3(2, 0, z), V3(2, 1, z), V3(0, 1, z)};
        for (int k = 0; k < 4; ++k) c[k] = w->m_mesh.AddPnt(q[k]);
        w->m_mesh.AddElem({c[0], c[1], c[2], c[3]}, FakeElements::Face);
    }
    const std::vector<std::vector<V2>> uvs = MapAndRead(u, *w);
    ASSERT_EQ(uvs.size(), 4u);
    EXPECT_EQ(uvs[0].size(), 4u);
    EXPECT_EQ(uvs[1].size(), 4u);
    EXPECT_TRUE(uvs[2].empty());
    EXPECT_TRUE(uvs[3].empty());
}

// "Project" with a 1 degree limit, about the X axis; a face turned away counts only with "Back".
// The quads run clockwise seen from +Z: they face the UCS normal -Z when not turned.
TEST_F(RectUVUtilTest, ProjectModeByAngle)
{
    RectOpt(RectUVOpt::kUvMode)->IntM()[0] = RectUVUtil::kModeProject;
    struct Case {
        double tiltDegrees;
        bool back;
        bool mapped;
    } cases[] = {
        {0.0, false, true},  {0.5, false, true},  {2.0, false, false},  {180.0, false, false},
        {180.0, true, true}, {179.5, true, true}, {178.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tiltDegrees << " back " << c.back);
        dynamic_cast<BoolCell*>(RectOpt(RectUVOpt::kBack)->Value())->ValueM() = c.back;
        RectUVUtil u;
        DrawRectangle(*u.ToolP(), 2, 1);
        const double a = c.tiltDegrees * std::numbers::pi / 180;
        // The quad turned about X by a: its normal (0, sin a, -cos a).
        auto at = [a](double x, double y) { return V3(x, y * std::cos(a), y * std::sin(a)); };
        RecWrap* w = AddMesh({{at(0, 0), at(0, 1), at(2, 1), at(2, 0)}});
        const std::vector<std::vector<V2>> uvs = MapAndRead(u, *w);
        ASSERT_EQ(uvs.size(), 1u);
        EXPECT_EQ(!uvs[0].empty(), c.mapped);
    }
}

TEST_F(RectUVUtilTest, ApplyAddsTheMaterialOnceToTheMappedPolygons)
{
    RectOpt(RectUVOpt::kUvMode)->IntM()[0] = RectUVUtil::kModePlane;
    RectUVUtil u;
    DrawRectangle(*u.ToolP(), 2, 1);
    u.ApplyCell()->ValueM() = true;
    u.ApplyMat()->Copy(BMaterial("Wood", V3(0, 1, 0)));
    RecWrap* w = AddMesh({{V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0)},
                          {V3(0, 0, 1), V3(2, 0, 1), V3(2, 1, 1), V3(0, 1, 1)},
                          {V3(3, 0, 0), V3(4, 0, 0), V3(4, 1, 0), V3(3, 1, 0)}});
    SSlave<GObj> obj = w->EditMeshM().Begin(ObjAllocFlag(RectUVUtil::kFlagPolysUv));
    GObj* o = obj.Obj();
    ASSERT_NE(o, nullptr);
    u.ModifyUV(obj, *w, "UV");
    int wood = 0;
    for (int i = 0; i < o->m_elem.mats.Count(); ++i)
        if (o->m_elem.mats[i] && std::string(o->m_elem.mats[i]->NameP()) == "Wood") ++wood;
    EXPECT_EQ(wood, 1);
    const int woodI = o->m_elem.FindMat(BMaterial("Wood", V3(0, 1, 0)));
    ASSERT_GE(woodI, 0);
    const int expected[] = {woodI, -1, woodI};
    for (int p = 0; p < 3; ++p) EXPECT_EQ(o->m_polys.pols[p]->matI, expected[p]) << p;
    w->EditMeshM().End();
}

// The UCS picked on polygon 0 of the wrap (the snapping option "Mode" 1: automatic).
void PickFirstPolygon(RectUVUtil& u, RecWrap& w, OptionsReset& opts)
{
    *opts.Snap("Mode")->IntM() = 1;
    u.ToolP()->WorkUcsM()->m_pick.SetObj(new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), w.Handle()));
}

// With a pick: the buttons show, "Plane" takes "DistPerc" of the picked polygon's box diagonal
// (here 1 m: 0.6 by 0.8) as its tolerance, and "Pol" maps the picked polygon alone.
TEST_F(RectUVUtilTest, PickedPolygonSetsTheToleranceAndThePolygonMode)
{
    RecWrap* w = AddMesh({{V3(0, 0, 0), V3(0.6, 0, 0), V3(0.6, 0.8, 0), V3(0, 0.8, 0)},
                          {V3(0, 0, 0.005), V3(2, 0, 0.005), V3(2, 1, 0.005), V3(0, 1, 0.005)},
                          {V3(0, 0, 0.02), V3(2, 0, 0.02), V3(2, 1, 0.02), V3(0, 1, 0.02)},
                          {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0)}});
    struct Case {
        int mode;
        std::vector<bool> mapped;
    } cases[] = {
        {RectUVUtil::kModePlane, {true, true, false, true}},
        {RectUVUtil::kModePolygon, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        RectOpt(RectUVOpt::kUvMode)->IntM()[0] = c.mode;
        RectUVUtil u;
        DrawRectangle(*u.ToolP(), 2, 1);
        PickFirstPolygon(u, *w, opts);
        ASSERT_TRUE(u.IsUcsPol());
        u.Dirty();
        u.Refresh();
        for (const SSlave<But>* b : {&u.m_polBut, &u.m_planeBut, &u.m_projBut}) EXPECT_TRUE(b->Obj()->m_shown);
        const std::vector<std::vector<V2>> uvs = MapAndRead(u, *w);
        ASSERT_EQ(uvs.size(), 4u);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(!uvs[p].empty(), c.mapped[p]) << p;
    }
}

// "Only" with a material of the mesh maps its polygons alone; with one the mesh lacks it filters
// nothing.
TEST_F(RectUVUtilTest, OnlyFiltersByAMaterialTheMeshHas)
{
    RectOpt(RectUVOpt::kUvMode)->IntM()[0] = RectUVUtil::kModePlane;
    struct Case {
        const char* only;
        std::vector<bool> mapped;
    } cases[] = {{"Wood", {false, true}}, {"Glass", {true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.only);
        RecWrap* w = AddStoneAndWood(1);
        RectUVUtil u;
        DrawRectangle(*u.ToolP(), 2, 1);
        u.OnlyCell()->ValueM() = true;
        u.OnlyMat()->Copy(BMaterial(c.only, V3(0, 1, 0)));
        const std::vector<std::vector<V2>> uvs = MapAndRead(u, *w);
        ASSERT_EQ(uvs.size(), 2u);
        for (int p = 0; p < 2; ++p) EXPECT_EQ(!uvs[p].empty(), c.mapped[p]) << p;
    }
}

// "Align" turns a polygon facing away from the UCS normal towards it in "Plane", never in
// "Project" (both map it here: "Back" is on).
TEST_F(RectUVUtilTest, AlignTurnsPolygonsOutsideProjectOnly)
{
    dynamic_cast<BoolCell*>(RectOpt(RectUVOpt::kAlign)->Value())->ValueM() = true;
    dynamic_cast<BoolCell*>(RectOpt(RectUVOpt::kBack)->Value())->ValueM() = true;
    struct Case {
        int mode;
        bool turned;
    } cases[] = {{RectUVUtil::kModePlane, true}, {RectUVUtil::kModeProject, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        RectOpt(RectUVOpt::kUvMode)->IntM()[0] = c.mode;
        // Anticlockwise seen from +Z: it faces +Z, away from the UCS normal -Z.
        RecWrap* w = AddMesh({{V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0)}});
        RectUVUtil u;
        DrawRectangle(*u.ToolP(), 2, 1);
        SSlave<GObj> obj = w->EditMeshM().Begin(ObjAllocFlag(RectUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        ASSERT_NE(o, nullptr);
        u.ModifyUV(obj, *w, "UV");
        V3 n;
        ASSERT_TRUE(o->m_polys.pols[0]->CalcPolNorm(n));
        EXPECT_EQ(n.z < 0, c.turned);
        w->EditMeshM().End();
    }
}

// ModifyUV is MapUV then WriteMapped: the mapping leaves the mapped polygons in index order and
// writes nothing to the host; the write-back writes those alone. No rectangle, and "Pol" without a
// pick on the wrap, leave nothing to write.
TEST_F(RectUVUtilTest, MapUVLeavesTheWriteBackToWriteMapped)
{
    RecWrap* w = AddMesh({{V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0)},
                          {V3(0, 0, 0.5), V3(2, 0, 0.5), V3(2, 1, 0.5), V3(0, 1, 0.5)},
                          {V3(3, 0, 0), V3(4, 0, 0), V3(4, 1, 0), V3(3, 1, 0)}});
    struct Case {
        const char* name;
        int mode;
        double sizeU;
        bool write;
        std::vector<int> mapped;
    } cases[] = {
        {"plane", RectUVUtil::kModePlane, 2, true, {0, 2}},
        {"no rectangle side", RectUVUtil::kModePlane, 0, false, {}},
        {"polygon without a pick", RectUVUtil::kModePolygon, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectOpt(RectUVOpt::kUvMode)->IntM()[0] = c.mode;
        RectUVUtil u;
        DrawRectangle(*u.ToolP(), 2, 1);
        u.ToolP()->SetSizeXDirt(c.sizeU);
        SSlave<GObj> obj = w->EditMeshM().Begin(ObjAllocFlag(RectUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        ASSERT_NE(o, nullptr);
        const QuadElem* host = dynamic_cast<const QuadElem*>(&o->m_elem);
        ASSERT_NE(host, nullptr);
        RectUVUtil::Mapped m;
        m.pols.Add(7, 1);  // a stale entry the pass must drop
        EXPECT_EQ(u.MapUV(*o, *w, "UV", m), c.write);
        EXPECT_EQ(std::vector<int>(m.pols.m_array, m.pols.m_array + m.pols.m_count), c.mapped);
        EXPECT_EQ(m.applyI, -1);
        EXPECT_EQ(u.m_outlines.Count(), int(c.mapped.size()));
        EXPECT_EQ(host->outQuads.m_count, 0);
        if (c.write) {
            RectUVUtil::WriteMapped(*o, m);
            // Each mapped quad goes to the host as two triangles.
            EXPECT_EQ(host->outQuads.m_count, 2 * int(c.mapped.size()));
        }
        w->EditMeshM().End();
    }
}

// A map the mesh carries already (mapped before): in "Plane" and "Project" every chain is emptied
// in the pass, the polygons not taken keep -1 per corner and the pool holds the new entries only.
TEST_F(RectUVUtilTest, MapUVEmptiesTheChainsOfAMapAlreadyThere)
{
    // Two quads facing the UCS normal (0, 0, -1) in its plane, one upright between them.
    RecWrap* w = AddMesh({{V3(0, 0, 0), V3(0, 1, 0), V3(2, 1, 0), V3(2, 0, 0)},
                          {V3(0, 0, 0.5), V3(0, 0, 1.5), V3(0, 1, 1.5), V3(0, 1, 0.5)},
                          {V3(3, 0, 0), V3(3, 1, 0), V3(4, 1, 0), V3(4, 0, 0)}});
    for (const int mode : {RectUVUtil::kModePlane, RectUVUtil::kModeProject}) {
        SCOPED_TRACE(mode);
        RectOpt(RectUVOpt::kUvMode)->IntM()[0] = mode;
        RectUVUtil u;
        DrawRectangle(*u.ToolP(), 2, 1);
        SSlave<GObj> obj = w->EditMeshM().Begin(ObjAllocFlag(RectUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        ASSERT_NE(o, nullptr);
        PolysUVMap* map = o->m_polys.uvMaps.AddEmptyMapDefer("UV", 0);
        ASSERT_NE(map, nullptr);
        map->AddEmptyUVPolys(o->m_polys);
        for (int i = 0; i < 12; ++i) map->AddUV(V2(9, 9));
        for (int p = 0; p < 3; ++p)
            for (int k = 0; k < 4; ++k) map->Chain(p)[k] = 4 * p + k;
        RectUVUtil::Mapped m;
        EXPECT_TRUE(u.MapUV(*o, *w, "UV", m));
        EXPECT_EQ(std::vector<int>(m.pols.m_array, m.pols.m_array + m.pols.m_count), (std::vector<int>{0, 2}));
        EXPECT_EQ(map->uv.m_count, 8);
        EXPECT_TRUE(map->IsValid(o->m_polys));
        for (int p = 0; p < 3; ++p) {
            const UVChainC c = map->Chain(p);
            ASSERT_TRUE(c);
            const std::vector<int> chain(c.m_array, c.m_array + c.m_count);
            if (p == 1) EXPECT_EQ(chain, (std::vector<int>{-1, -1, -1, -1}));
            else EXPECT_EQ(chain, (std::vector<int>{2 * p, 2 * p + 1, 2 * p + 2, 2 * p + 3})) << p;
        }
        w->EditMeshM().End();
    }
}

// "Pol" with "Only": the picked polygon is mapped only when it carries the "Only" material;
// otherwise nothing is mapped and nothing is left to write.
TEST_F(RectUVUtilTest, PolygonModeOnlyFiltersThePickedPolygon)
{
    RectOpt(RectUVOpt::kUvMode)->IntM()[0] = RectUVUtil::kModePolygon;
    struct Case {
        const char* only;
        bool mapped;
    } cases[] = {{"Stone", true}, {"Wood", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.only);
        RecWrap* w = AddStoneAndWood(2);
        RectUVUtil u;
        DrawRectangle(*u.ToolP(), 2, 1);
        PickFirstPolygon(u, *w, opts);
        u.OnlyCell()->ValueM() = true;
        u.OnlyMat()->Copy(BMaterial(c.only, c.only[0] == 'W' ? V3(0, 1, 0) : V3(0.5, 0.5, 0.5)));
        SSlave<GObj> obj = w->EditMeshM().Begin(ObjAllocFlag(RectUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        ASSERT_NE(o, nullptr);
        RectUVUtil::Mapped m;
        EXPECT_EQ(u.MapUV(*o, *w, "UV", m), c.mapped);
        EXPECT_EQ(m.pols.m_count, c.mapped ? 1 : 0);
        if (c.mapped) {
            EXPECT_EQ(m.pols[0], 0);
        }
        EXPECT_EQ(u.m_outlines.Count(), c.mapped ? 1 : 0);
        const PolysUVMap* map = o->m_polys.uvMaps.MapAt(o->m_polys.uvMaps.FindMap("UV"));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->uv.m_count, c.mapped ? 4 : 0);
        w->EditMeshM().End();
    }
}

// "Project": a polygon without a normal (its corners on one line, or all in one point) is
// skipped; the polygon beside it is mapped, and no UV is NaN.
TEST_F(RectUVUtilTest, ProjectModeSkipsAPolygonWithoutANormal)
{
    RectOpt(RectUVOpt::kUvMode)->IntM()[0] = RectUVUtil::kModeProject;
    const std::vector<V3> degenerate[] = {{V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)},
                                          {V3(1, 1, 0), V3(1, 1, 0), V3(1, 1, 0), V3(1, 1, 0)}};
    for (const std::vector<V3>& bad : degenerate) {
        SCOPED_TRACE(testing::Message() << bad[1].x);
        RectUVUtil u;
        DrawRectangle(*u.ToolP(), 2, 1);
        RecWrap* w = AddMesh({bad, {V3(0, 0, 0), V3(0, 1, 0), V3(2, 1, 0), V3(2, 0, 0)}});
        const std::vector<std::vector<V2>> uvs = MapAndRead(u, *w);
        ASSERT_EQ(uvs.size(), 2u);
        EXPECT_TRUE(uvs[0].empty());
        ExpectUVs(uvs[1], {V2(0, 0), V2(0, 1), V2(1, 1), V2(1, 0)});
        EXPECT_EQ(u.m_outlines.Count(), 1);
    }
}

// "Apply" through the whole use: Modify opens the edit of the selected mesh, maps, writes back
// and closes it; the node's elements then list the material once, and the host's mesh has it on
// the faces of the mapped quad (two triangles) only; the scene lists the material, or the choice
// would be emptied.
TEST_F(RectUVUtilTest, ApplyThroughModifyReachesTheHostMesh)
{
    RectOpt(RectUVOpt::kUvMode)->IntM()[0] = RectUVUtil::kModePlane;
    RecWrap* w = AddMesh(
        {{V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0)}, {V3(0, 0, 1), V3(2, 0, 1), V3(2, 1, 1), V3(0, 1, 1)}});
    w->m_selected = true;
    scene.SyncSel();
    scene.hostMaterials = {{"Stone", V3(0.5, 0.5, 0.5)}, {"Wood", V3(0, 1, 0)}};
    RectUVUtil u;
    SSlave<Scene> handle;
    handle = &scene;
    u.IniScene(handle);
    DrawRectangle(*u.ToolP(), 2, 1);
    u.ApplyCell()->ValueM() = true;
    u.ApplyMat()->Copy(BMaterial("Wood", V3(0, 1, 0)));
    u.Modify();
    const Elements* elem = w->EditMeshM().m_elem.Obj();
    ASSERT_NE(elem, nullptr);
    std::vector<int> woodAt;
    for (int i = 0; i < elem->mats.Count(); ++i)
        if (elem->mats[i] && std::string(elem->mats[i]->NameP()) == "Wood") woodAt.push_back(i);
    ASSERT_EQ(woodAt.size(), 1u);
    std::vector<int> corners, mats;
    for (int e = 0; e < w->m_mesh.PolCount(); ++e) {
        corners.push_back(w->m_mesh.PolVertCount(e));
        mats.push_back(w->m_mesh.MatI(e));
    }
    // The written triangles come first, the kept quad after them.
    EXPECT_EQ(corners, (std::vector<int>{3, 3, 4}));
    EXPECT_EQ(mats, (std::vector<int>{woodAt[0], woodAt[0], -1}));
}

}  // namespace
