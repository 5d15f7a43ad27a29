#include "core/cell/model/Tag.h"
#include "core/curves/Curs.h"
#include "core/edit/CircTool.h"
#include "core/edit/CutShapes.h"
#include "core/edit/VectorTool.h"
#include "core/edit/tests/UtilChecks.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/mesh/CVolumes.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/EventPick.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "core/tools/ArcTool.h"
#include "core/tools/NetTool.h"
#include "core/tools/PointTool.h"
#include "core/tools/RectTool.h"
#include "core/tools/UcsBut.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

static_assert(CutUtil::kShortKey == 0x1dca746d5580bf76ull);
static_assert(CutUtil::kBaseShortKey == Util::kShortKey);
static_assert(ArcCutUtil::kBaseShortKey == CutUtil::kShortKey && PointCutUtil::kBaseShortKey == CutUtil::kShortKey &&
              KnifeUtil::kBaseShortKey == CutUtil::kShortKey && LineCutUtil::kBaseShortKey == CutUtil::kShortKey &&
              RectCutUtil::kBaseShortKey == CutUtil::kShortKey);

namespace {

using V3 = Vec3<double>;

Tag* Cut(int position) { return CutUtil::CutOption(position); }
int& CutInt(int position) { return *Cut(position)->IntM(); }

// The work UCS on the plane z = h, its X along world X and its normal -Z (Y is -Y).
void UcsOnPlaneZ(CsTool& tool, double h)
{
    Ucs& u = *tool.WorkUcsM();
    u.m_csys.I = V3(1, 0, 0);
    u.m_csys.J = V3(0, -1, 0);
    u.m_csys.K = V3(0, 0, -1);
    u.m_csys.origin = V3(0, 0, h);
    u.m_defined = true;
}

// The tool's work UCS on the plane z = h and its frame's origin at (x, y, h).
void PlaceTool(CsTool& tool, double x, double y, double h)
{
    UcsOnPlaneZ(tool, h);
    V3 pivot;
    tool.WorkUcsC()->m_csys.CalcPntWorldToCs(pivot, V3(x, y, h));
    tool.SetToolRayDirt(BRay<double>(pivot, V3(1, 0, 0)));
}

// A rectangle of sides x and y centred on (cx, cy) of the plane z = h.
void DrawRect(RectTool& tool, double cx, double cy, double h, double x, double y)
{
    PlaceTool(tool, cx - x / 2, cy - y / 2, h);
    tool.SetSizeXDirt(x);
    tool.SetSizeYDirt(y);
    tool.SetSignXDirt(1);
    tool.SetSignYDirt(1);
    ToolUtil::SetIntDirt(tool.TagValueAt(RectTool::kMode), RectTool::kModeCorner);
    ToolUtil::SetIntDirt(tool.TagValueAt(CsTool::kPhase), 1);
    tool.Refresh();
}

// The knife's pivot at a and, unless pivotOnly, its direction handle at b (world points).
void DrawKnife(UtilSceneDrive& d, const V3& a, const V3& b, bool pivotOnly = false)
{
    if (pivotOnly) d.Play(EventScript().Click(VIEW_TOP, a));
    else d.Draw(VIEW_TOP, a, b);
}

// The host faces lying in the plane of the given axis at value v (within 1e-9).
int FacesInPlane(const FakeElements& mesh, int axis, double v)
{
    int n = 0;
    for (int f = 0; f < mesh.PolCount(); ++f) {
        if (!mesh.IsFace(f)) continue;
        bool in = mesh.elemPnts.Count(f) > 0;
        for (int k = 0; k < mesh.elemPnts.Count(f) && in; ++k) {
            const V3& p = mesh.inPnts.m_array[mesh.elemPnts.Row(f)[k]];
            const double c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
            in = std::fabs(c - v) <= 1e-9;
        }
        n += in ? 1 : 0;
    }
    return n;
}

// A circle or ellipse about (cx, cy) of the plane z = h, phased.
void DrawCircle(CircTool& tool, double cx, double cy, double h, int mode, double a, double b = 0)
{
    PlaceTool(tool, cx, cy, h);
    tool.SetRadiusADirt(a);
    tool.SetRadiusBDirt(b);
    ToolUtil::SetIntDirt(tool.TagValueAt(CircTool::kMode), mode);
    ToolUtil::SetIntDirt(tool.TagValueAt(CsTool::kPhase), 1);
    tool.Refresh();
}

// The area of the polygon a circle of radius r becomes when frozen with div steps per segment.
double FrozenCircleArea(double r, int div)
{
    Curs c;
    c.AddCircle(r, -1, 1);
    c.FreezeCurs(div);
    const Cur& cur = *c.curs[0];
    double twice = 0;
    for (int j = 0; j < cur.segs.Count(); ++j) {
        const auto& seg = *cur.segs[j];
        const V3& p = c.pnts.pos.m_array[seg[0]];
        const V3& q = c.pnts.pos.m_array[seg[seg.Count() - 1]];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) / 2;
}

// Every edge of the host's faces is met once in each direction (corners compared by position),
// the cube's own quads read as the cut's triangles are written (as Volume counts them).
bool IsClosed(const FakeElements& mesh)
{
    const int quadSense = RewrittenCubeVolume() < 0 ? -1 : 1;
    std::map<std::pair<std::array<double, 3>, std::array<double, 3>>, int> edges;
    auto key = [&](int i) {
        const V3& p = mesh.inPnts.m_array[i];
        return std::array<double, 3>{p.x, p.y, p.z};
    };
    for (int f = 0; f < mesh.PolCount(); ++f) {
        const int n = mesh.elemPnts.Count(f);
        const int* c = mesh.elemPnts.Row(f);
        const int sense = n == 4 ? quadSense : 1;
        for (int k = 0; k < n; ++k) {
            edges[{key(c[k]), key(c[(k + 1) % n])}] += sense;
            edges[{key(c[(k + 1) % n]), key(c[k])}] -= sense;
        }
    }
    for (const auto& e : edges)
        if (e.second != 0) return false;
    return !edges.empty();
}

class CutUtilTest : public ::testing::Test {
protected:
    void SetUp() override { TheTestSysIO().messages.Reset(), TheTestSysIO().ClearMessageLatch(); }
    void TearDown() override { TheTestSysIO().messages.Reset(), TheTestSysIO().ClearMessageLatch(); }
};

// Every construction tool here keeps its "Mode" first after the CsTool tags.
constexpr int kToolMode = ArcTool::kMode;
static_assert(CircTool::kMode == kToolMode && VectorTool::kMode == kToolMode && NetTool::kMode == kToolMode &&
              RectTool::kMode == kToolMode);

// The fixed answers of each shape and its set-up.
struct ShapeRow {
    const char* name;
    std::function<CutUtil*()> make;
    const char* toolTag;
    const char* hint;
    bool closed, linear, flat;
    int toolMode;  // -1: the point tool has none
};

const ShapeRow kShapes[] = {
    {"arc", [] { return new ArcCutUtil(); }, "ArcT", "Arc Cut", false, false, true, 2},
    {"circle", [] { return new CircCutUtil(); }, "CircT", "Circle Cut", true, false, true, 3},
    {"point", [] { return new PointCutUtil(); }, "PointT", nullptr, false, true, true, -1},
    {"knife", [] { return new KnifeUtil(); }, "VecT", "Knife", false, true, true, VectorTool::kModeCentre},
    {"line", [] { return new LineCutUtil(); }, "NetT", "Line Cut", false, true, true, 0},
    {"rect", [] { return new RectCutUtil(); }, "RectT", "Rect Cut", true, true, true, 2},
};

}  // namespace

// The tool modes of the arc, circle and rectangle cuts follow their options (set here away from
// their defaults), the knife's is the centre mode, the line cut's net mode 0.
TEST_F(CutUtilTest, ShapesTagsHintsAnswersAndTools)
{
    OptionsReset opts;
    CutInt(CutUtilOpt::kArcMode) = 2;
    CutInt(CutUtilOpt::kCircMode) = 3;
    CutInt(CutUtilOpt::kRectMode) = 2;
    for (const ShapeRow& r : kShapes) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<CutUtil> u(r.make());
        ASSERT_EQ(u->TagCount(), 3);
        const char* names[] = {"SetSuggest", r.toolTag, "Pan"};
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(u->TagValueAt(i)->Name().Text(), names[i]);
        EXPECT_NE(u->Tool(), nullptr);
        EXPECT_TRUE(u->IsTool());
        const CsTool* tool = u->ToolP();
        ASSERT_EQ(tool != nullptr, r.toolMode >= 0);
        if (tool) {
            EXPECT_EQ(tool->TagValueAt(kToolMode)->Int(), r.toolMode);
        }
        if (r.hint) EXPECT_STREQ(u->StartNote(), r.hint);
        else EXPECT_EQ(u->StartNote(), nullptr);
        EXPECT_EQ(u->IsClosedCut(), r.closed);
        EXPECT_EQ(u->IsLinear(), r.linear);
        EXPECT_EQ(u->IsFlat(), r.flat);
        EXPECT_EQ(u->UtilMode(), 1);
        *g_opt->TagValueAt(Opt::kUtilMode)->IntM() = 0;
        EXPECT_EQ(u->UtilMode(), 1) << "whatever the option";
    }
}

// The five buttons: made once, in the order "2D", "3D", "Slc", "Sub", "Int" behind the tool's own,
// at their cells, held as Slc, Sub, Int, 2D, 3D.
TEST_F(CutUtilTest, IniUtilMakesTheFiveButtonsOnce)
{
    OptionsReset opts;
    RectCutUtil u;
    const ButGroup& group = *u.ToolP()->m_buttons.m_cornGroup.Obj();
    const int before = group.Count();
    u.IniUtil();
    u.IniUtil();
    ASSERT_EQ(group.Count(), before + 5);
    struct Row {
        const char* text;
        int x, y;
        const SSlave<But>* handle;
    } const rows[] = {{"2D", 2, 0, &u.m_2dBut},
                      {"3D", 3, 0, &u.m_3dBut},
                      {"Slc", 1, 2, &u.m_slcBut},
                      {"Sub", 2, 2, &u.m_subBut},
                      {"Int", 3, 2, &u.m_intBut}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].text);
        const But* b = group[before + i];
        EXPECT_EQ(rows[i].handle->Obj(), b);
        EXPECT_STREQ(b->m_text.Text(), rows[i].text);
        EXPECT_EQ(b->m_cells.min, Vec2<int>(rows[i].x, rows[i].y));
    }
    // Bound to "SlcType" 0, 1 and "CutMode" 0, 1, 2.
    CutInt(CutUtilOpt::kCutMode) = CutUtil::kCutInt;
    CutInt(CutUtilOpt::kSlcType) = CutUtil::kSlice3D;
    const bool on[] = {false, true, false, false, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[i].handle->Obj()->CalcState(), on[i]) << rows[i].text;
}

TEST_F(CutUtilTest, BoolKindsToleranceAndOptions)
{
    EXPECT_EQ(CutUtil::BoolKindOf(CutUtil::kCutSlice), 1);
    EXPECT_EQ(CutUtil::BoolKindOf(CutUtil::kCutSub), 2);
    EXPECT_EQ(CutUtil::BoolKindOf(CutUtil::kCutInt), 3);

    BBox<double, false> box;
    EXPECT_EQ(CutUtil::CutTolerance(box), 1e-10) << "no volumes";
    box.min = V3(1, 2, 3);
    box.max = V3(1, 2, 3);
    box.set = true;
    EXPECT_EQ(CutUtil::CutTolerance(box), 1e-10) << "a single point";
    box.max = V3(1.5, 2, 3);
    EXPECT_EQ(CutUtil::CutTolerance(box), 0.00005) << "a 0.5 m diagonal";

    OptionsReset opts;
    EXPECT_EQ(CutUtil::CutOptionInt(CutUtilOpt::kCurDiv), 4);
    EXPECT_EQ(CutUtil::CutOptionInt(CutUtilOpt::kArcMode), 1);
    EXPECT_EQ(CutUtil::CutOptionInt(CutUtilOpt::kRectMode), 1);
}

namespace {

// A selected unit cube in a Cinema 4D scene with a cut utility of class U in focus.
template <class U>
struct CubeCut {
    CubeCut() : u(d.Begin<U>()) { u.IniUtil(); }
    // The cube, selected.
    RecWrap* Cube()
    {
        if (!cube) cube = d.Selected(AddCubeNode(d.scene, "cube", V3(0, 0, 0)));
        return cube;
    }
    // The work UCS picked on the cube's polygon (1 is the top face, z = 1).
    void PickPolygon(int pol)
    {
        *d.opts.Snap("Mode")->IntM() = 1;
        u.ToolM()->WorkUcsM()->m_pick.SetObj(
            new WrapPick(PolPick<double>(pol, -1, -1, PolPick<double>::kNoT), Cube()->Handle()));
    }
    // The volume the cube's host mesh encloses: its own quads as they were, the triangles the cut
    // wrote with the sign a written outward mesh has on this host.
    double Volume() const
    {
        return SignedVolume(cube->m_mesh, 4) + SignedVolume(cube->m_mesh, 3) / RewrittenCubeVolume();
    }
    void Apply()
    {
        Cube();
        u.Dirty();
        u.Modify();
    }

    UtilSceneDrive d;
    U& u;
    RecWrap* cube = nullptr;
};

}  // namespace

// The mode rules: which buttons are enabled and what the options become.
TEST_F(CutUtilTest, RefreshEnablesButtonsAndCorrectsTheOptions)
{
    struct Case {
        const char* name;
        int shape;  // 0 rect (closed, flat), 1 knife (open, flat), 2 line with snapping "Off"
        bool pick;
        int cutMode, slcType;
        bool subInt, twoThree;
        int slcAfter;
        bool cutModeDirty;
    } const cases[] = {
        {"closed flat, no pick", 0, false, 1, 0, true, false, 1, false},
        {"closed flat on a pick, Slice", 0, true, 0, 0, true, true, 0, false},
        {"closed flat on a pick, Sub", 0, true, 1, 0, true, false, 0, false},
        {"open flat, Int", 1, false, 2, 0, false, false, 1, true},
        {"open flat, Slice", 1, false, 0, 1, false, false, 1, false},
        {"not flat, 3D", 2, false, 1, 1, false, false, 0, true},
        {"not flat on a pick", 2, true, 0, 1, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CubeCut<RectCutUtil>> rect;
        std::unique_ptr<CubeCut<KnifeUtil>> knife;
        std::unique_ptr<CubeCut<LineCutUtil>> line;
        CutUtil* u = nullptr;
        if (c.shape == 0) rect = std::make_unique<CubeCut<RectCutUtil>>(), u = &rect->u;
        if (c.shape == 1) knife = std::make_unique<CubeCut<KnifeUtil>>(), u = &knife->u;
        if (c.shape == 2) line = std::make_unique<CubeCut<LineCutUtil>>(), u = &line->u;
        if (c.pick) {
            if (rect) rect->PickPolygon(1);
            if (line) line->PickPolygon(1);
        }
        if (line) *g_opt->OptionTag("SnapData", "Mode")->IntM() = 0;
        CutInt(CutUtilOpt::kCutMode) = c.cutMode;
        CutInt(CutUtilOpt::kSlcType) = c.slcType;
        Cut(CutUtilOpt::kCutMode)->Refresh();
        Cut(CutUtilOpt::kSlcType)->Refresh();
        ASSERT_EQ(u->IsWorkUcsOnPol(), c.pick);
        u->Dirty();
        u->Refresh();
        EXPECT_EQ(u->m_subBut.Obj()->m_shown, c.subInt);
        EXPECT_EQ(u->m_intBut.Obj()->m_shown, c.subInt);
        EXPECT_EQ(u->m_2dBut.Obj()->m_shown, c.twoThree);
        EXPECT_EQ(u->m_3dBut.Obj()->m_shown, c.twoThree);
        EXPECT_TRUE(u->m_slcBut.Obj()->m_shown);
        EXPECT_EQ(CutInt(CutUtilOpt::kSlcType), c.slcAfter);
        EXPECT_EQ(CutInt(CutUtilOpt::kCutMode), c.cutMode) << "kept";
        EXPECT_EQ(Cut(CutUtilOpt::kCutMode)->IsDirty(), c.cutModeDirty);
        EXPECT_EQ(Cut(CutUtilOpt::kSlcType)->IsDirty(), c.slcAfter != c.slcType);
    }
}

// A 0.5 x 0.5 square on the cube's top face: Sub leaves the cube less the square prism, Int the
// prism alone; Slice keeps the volume, in 3D splitting the top and bottom faces, in 2D on the
// picked top face only that face.
TEST_F(CutUtilTest, RectangleCutsTheCube)
{
    struct Case {
        const char* name;
        int cutMode;
        bool pick;
        double volume;
        bool topSplit, bottomSplit;
    } const cases[] = {
        {"Sub", CutUtil::kCutSub, false, 0.75, true, true},
        {"Int", CutUtil::kCutInt, false, 0.25, true, true},
        {"Slice 3D", CutUtil::kCutSlice, false, 1.0, true, true},
        {"Slice 3D on a pick", CutUtil::kCutSlice, true, 1.0, true, true},
        {"Slice 2D on a pick", CutUtil::kCutSlice, true, 1.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CubeCut<RectCutUtil> cut;
        if (c.pick) cut.PickPolygon(1);
        CutInt(CutUtilOpt::kCutMode) = c.cutMode;
        CutInt(CutUtilOpt::kSlcType) = std::string(c.name).find("2D") != std::string::npos ? 0 : 1;
        DrawRect(*cut.u.RectP(), 0.5, 0.5, 1, 0.5, 0.5);
        cut.Apply();
        EXPECT_NEAR(cut.Volume(), c.volume, 1e-9);
        EXPECT_EQ(FacesInPlane(cut.cube->m_mesh, 2, 1) > 1, c.topSplit);
        EXPECT_EQ(FacesInPlane(cut.cube->m_mesh, 2, 0) > 1, c.bottomSplit);
        EXPECT_EQ(CutInt(CutUtilOpt::kCutMode), c.cutMode);
    }
}

// The knife is open: with Int it slices along its line extruded along the work plane's normal and
// sets "CutMode" back to Slice; the volume stays.
TEST_F(CutUtilTest, KnifeWithIntSlicesAndTurnsBackToSlice)
{
    CubeCut<KnifeUtil> cut;
    CutInt(CutUtilOpt::kCutMode) = CutUtil::kCutInt;
    DrawKnife(cut.d, V3(-1, 0, 0.5), V3(2, 0, 0.5));
    cut.Apply();
    EXPECT_EQ(CutInt(CutUtilOpt::kCutMode), CutUtil::kCutSlice);
    EXPECT_NEAR(cut.Volume(), 1.0, 1e-9);
    // Both faces across the line are split.
    EXPECT_GT(FacesInPlane(cut.cube->m_mesh, 0, 0), 1);
    EXPECT_GT(FacesInPlane(cut.cube->m_mesh, 1, 0), 1);
}

// Shapes that give no curve leave the mesh: the point cut always, a knife with only its pivot.
TEST_F(CutUtilTest, NoCurveNoCut)
{
    {
        CubeCut<PointCutUtil> cut;
        cut.d.Play(EventScript().Click(VIEW_TOP, V3(0.5, 0, 0.5)));
        ASSERT_TRUE(cut.u.PointP()->IsPhased());
        CutInt(CutUtilOpt::kCutMode) = CutUtil::kCutSub;
        cut.Apply();
        EXPECT_EQ(cut.cube->m_mesh.PolCount(), 6) << "point";
        EXPECT_NEAR(cut.Volume(), 1.0, 1e-12);
    }
    {
        CubeCut<KnifeUtil> cut;
        DrawKnife(cut.d, V3(0.5, 0, 0.5), V3(), true);
        ASSERT_TRUE(cut.u.VecP()->IsPivot());
        Curs curs;
        EXPECT_FALSE(cut.u.CalcCutCurs(curs));
        cut.Apply();
        EXPECT_EQ(cut.cube->m_mesh.PolCount(), 6) << "knife";
    }
}

// A parametric object cannot be cut: one message per use of the utility, however many wraps.
TEST_F(CutUtilTest, MeshErrorOncePerUse)
{
    CubeCut<RectCutUtil> cut;
    cut.d.Selected(cut.d.scene.AddObjNode("a", new TestToolObj()));
    cut.d.Selected(cut.d.scene.AddObjNode("b", new TestToolObj()));
    DrawRect(*cut.u.RectP(), 0.5, 0.5, 1, 0.5, 0.5);
    cut.u.Modify();
    cut.u.Modify();
    const Container<TestSysIO::Message>& msgs = TheTestSysIO().messages;
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs[0]->kind, TestSysIO::Error);
    EXPECT_STREQ(msgs[0]->text.Text(), "Mesh is not editable!");
    EXPECT_STREQ(msgs[0]->text2.Text(), "Cut tools works only with Editable Mesh or KALDO Objects!");
}

// A circle of radius 0.3 inside the cube's top face: Sub leaves the cube less the prism of the
// polygon "CurDiv" makes of the circle, Int that prism alone, closed either way.
TEST_F(CutUtilTest, CircleInsideTheTopFaceSubAndInt)
{
    for (int div : {4, 7}) {
        const double area = FrozenCircleArea(0.3, div);
        for (int mode : {CutUtil::kCutSub, CutUtil::kCutInt}) {
            SCOPED_TRACE(testing::Message() << "CurDiv " << div << " mode " << mode);
            CubeCut<CircCutUtil> cut;
            CutInt(CutUtilOpt::kCutMode) = mode;
            CutInt(CutUtilOpt::kCurDiv) = div;
            DrawCircle(*cut.u.CircP(), 0.5, 0.5, 1, CircTool::kModeRadius, 0.3);
            cut.Apply();
            EXPECT_NEAR(cut.Volume(), mode == CutUtil::kCutSub ? 1 - area : area, 1e-9);
            EXPECT_TRUE(IsClosed(cut.cube->m_mesh));
        }
    }
}

// "Elliptic" with radius B 0 gives no curve; in "Radius" mode the same tool cuts radius A.
TEST_F(CutUtilTest, EllipseWithoutRadiusBCutsNothing)
{
    CubeCut<CircCutUtil> cut;
    CutInt(CutUtilOpt::kCutMode) = CutUtil::kCutSub;
    CircTool& tool = *cut.u.CircP();
    DrawCircle(tool, 0.5, 0.5, 1, CircTool::kModeElliptic, 0.3, 0);
    tool.SetRadiusBDirt(0);
    tool.Refresh();
    ASSERT_EQ(tool.RadiusBValue(), 0);
    Curs curs;
    EXPECT_FALSE(cut.u.CalcCutCurs(curs));
    cut.Apply();
    EXPECT_EQ(cut.cube->m_mesh.PolCount(), 6);
    DrawCircle(tool, 0.5, 0.5, 1, CircTool::kModeRadius, 0.3);
    cut.Apply();
    EXPECT_NEAR(cut.Volume(), 1 - FrozenCircleArea(0.3, 4), 1e-9);
}

namespace {

// A line cut's chain through world points of the plane z = 1 (snapping "Auto"), closed when
// locked.
void DrawChain(LineCutUtil& u, std::initializer_list<V3> points, bool locked)
{
    *g_opt->TagValueAt(Opt::kAutoLock)->IntDirt() = 0;
    NetTool& tool = *u.NetP();
    UcsOnPlaneZ(tool, 1);
    ToolUtil::SetIntDirt(tool.TagValueAt(CsTool::kPhase), 1);
    tool.Refresh();
    for (const V3& p : points) {
        tool.Add(p, true);
        tool.m_activeHnd = static_cast<const Hnd*>(tool.m_pntHnds[tool.m_pntHnds.Count() - 1]);
    }
    if (locked) tool.Close();
    tool.Refresh();
}

}  // namespace

// The line cut's buttons, answers and the value type its refresh sets.
TEST_F(CutUtilTest, LineCutButtonsAnswersAndValueType)
{
    OptionsReset opts;
    LineCutUtil u;
    struct Row {
        const char* text;
        int value;
        const SSlave<UcsBut>* handle;
    } const rows[] = {{"Line", 0, &u.m_lineBut}, {"Cur", 1, &u.m_curBut}, {"Spl", 2, &u.m_splBut}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const UcsBut* b = r.handle->Obj();
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->m_text.Text(), r.text);
        EXPECT_EQ(b->m_type, BUTTYPE_CHOICE);
        EXPECT_EQ(b->m_size, BUTSIZE_25);
        EXPECT_EQ(b->m_value, r.value);
        EXPECT_EQ(b->m_row, 1);
        EXPECT_EQ(b->m_column, r.value + 1);
    }
    EXPECT_EQ(u.NetP()->ModeValue(), 0);

    // Flat exactly with the snapping "Auto" or "Fix"; linear exactly for "Line".
    const bool flat[] = {false, true, true};
    for (int m = 0; m < 3; ++m) {
        *g_opt->OptionTag("SnapData", "Mode")->IntM() = m;
        EXPECT_EQ(u.IsFlat(), flat[m]) << m;
    }
    struct Kind {
        int mode;
        bool linear;
        int type, adjust;
    } const kinds[] = {
        {1, false, ValType::kWeight, 1}, {2, false, -1, -1}, {1, false, ValType::kWeight, 1}, {0, true, -1, -1}};
    const ValType& vt = *dynamic_cast<ValType*>(u.NetP()->TagValueAt(NetTool::kToolValType)->Value());
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.mode);
        ToolUtil::SetIntDirt(Cut(CutUtilOpt::kLineMode), k.mode);
        u.Dirty();
        u.Refresh();
        EXPECT_FALSE(Cut(CutUtilOpt::kLineMode)->IsDirty());
        EXPECT_EQ(u.IsLinear(), k.linear);
        EXPECT_EQ(vt.Type(), k.type);
        EXPECT_EQ(vt.Adjust(), k.adjust);
    }
}

// The chain gives a polyline, a NURBS curve or an interpolating curve, in "SketchColor"; closed
// when locked.
TEST_F(CutUtilTest, LineCutCurves)
{
    for (int mode : {0, 1, 2})
        for (bool locked : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (locked ? " locked" : ""));
            UtilSceneDrive d;
            LineCutUtil& u = d.Begin<LineCutUtil>();
            CutInt(CutUtilOpt::kLineMode) = mode;
            *g_opt->TagValueAt(Opt::kSketchColor)->IntM() = 5;
            DrawChain(u, {V3(0, 0, 1), V3(1, 0, 1), V3(1, 1, 1)}, locked);
            EXPECT_EQ(u.IsClosedCut(), locked);
            Curs curs;
            ASSERT_TRUE(u.CalcCutCurs(curs));
            ASSERT_EQ(curs.curs.Count(), 1);
            EXPECT_EQ(curs.curs[0]->IsClosed(), locked);
            EXPECT_EQ(curs.curs[0]->IsPolyLine(), mode == 0);
            EXPECT_EQ(curs.curs[0]->colour, 5);
        }
}

// A locked chain drawn with the snapping "Off" is closed but not flat: "Sub" and "Int" are
// disabled, yet "CutMode" keeps Sub and applying subtracts the chain's prism.
TEST_F(CutUtilTest, LockedLineCutOffThePlaneStillSubtracts)
{
    CubeCut<LineCutUtil> cut;
    CutInt(CutUtilOpt::kCutMode) = CutUtil::kCutSub;
    DrawChain(cut.u, {V3(0.25, 0.25, 1), V3(0.75, 0.25, 1), V3(0.75, 0.75, 1), V3(0.25, 0.75, 1)}, true);
    *g_opt->OptionTag("SnapData", "Mode")->IntM() = 0;
    ASSERT_TRUE(cut.u.IsClosedCut());
    ASSERT_FALSE(cut.u.IsFlat());
    cut.Apply();
    EXPECT_FALSE(cut.u.m_subBut.Obj()->m_shown);
    EXPECT_FALSE(cut.u.m_intBut.Obj()->m_shown);
    EXPECT_EQ(CutInt(CutUtilOpt::kCutMode), CutUtil::kCutSub);
    EXPECT_EQ(CutInt(CutUtilOpt::kSlcType), CutUtil::kSlice2D);
    EXPECT_NEAR(cut.Volume(), 0.75, 1e-9);
    EXPECT_TRUE(IsClosed(cut.cube->m_mesh));
}

// The polygon the work UCS was picked on is drawn, brush 2, exactly for a 2D slice.
TEST_F(CutUtilTest, DrawShowsThePickedPolygonForA2DSlice)
{
    struct Case {
        int cutMode, slcType;
        int edges;
    } const cases[] = {{CutUtil::kCutSlice, CutUtil::kSlice2D, 4},
                       {CutUtil::kCutSlice, CutUtil::kSlice3D, 0},
                       {CutUtil::kCutSub, CutUtil::kSlice2D, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cutMode << " " << c.slcType);
        CubeCut<RectCutUtil> cut;
        cut.PickPolygon(1);
        DrawRect(*cut.u.RectP(), 0.5, 0.5, 1, 0.5, 0.5);
        CutInt(CutUtilOpt::kCutMode) = c.cutMode;
        CutInt(CutUtilOpt::kSlcType) = c.slcType;
        RecViewport v;
        cut.u.Draw(v, cut.d.scene);
        auto corner = [](const V3& p) { return (p.x == 0 || p.x == 1) && (p.y == 0 || p.y == 1) && p.z == 1; };
        int edges = 0;
        for (const RecCall& l : v.Of(RecCall::Line))
            if (l.brush == BRUSH_WHITE && corner(l.a) && corner(l.b)) ++edges;
        EXPECT_EQ(edges, c.edges);
    }
}

// A product mesh object is cut as a host mesh is: the result is written back into it.
TEST_F(CutUtilTest, ProductMeshObjectIsCut)
{
    CubeCut<RectCutUtil> cut;
    TestKaldoObj* obj = new TestKaldoObj();
    cut.d.Selected(cut.d.scene.AddObjNode("k", obj));
    QuadElem& q = dynamic_cast<QuadElem&>(obj->m_elem);
    FakeElements cube;
    AddUnitCube(cube, V3(0, 0, 0));
    for (int i = 0; i < cube.PntCount(); ++i) q.outPnts.Add(cube.inPnts.m_array[i], 8);
    for (int f = 0; f < cube.PolCount(); ++f) {
        Quad face;
        face.n = 4;
        // The host's way round: clockwise about the face's outward normal.
        for (int c = 0; c < 4; ++c) {
            face.pnt[c] = cube.elemPnts.Row(f)[3 - c];
            face.edgVis[c] = 1;
        }
        q.outQuads.Add(face, 8);
    }
    CutInt(CutUtilOpt::kCutMode) = CutUtil::kCutSub;
    DrawRect(*cut.u.RectP(), 0.5, 0.5, 1, 0.5, 0.5);
    cut.u.Dirty();
    cut.u.Modify();
    // Quads and triangles alike the host's way round (clockwise about the outward normal).
    double v[5] = {0, 0, 0, 0, 0};
    for (int f = 0; f < q.inQuads.m_count; ++f) {
        const Quad& face = q.inQuads.m_array[f];
        const V3& a = q.inPnts.m_array[face.pnt[0]];
        for (int k = 1; k + 1 < face.Corners(); ++k)
            v[face.Corners()] += a.Dot(q.inPnts.m_array[face.pnt[k]].Cross(q.inPnts.m_array[face.pnt[k + 1]])) / 6;
    }
    EXPECT_NEAR(-(v[4] + v[3]), 0.75, 1e-9);
}

// The arc cut gives the valid arc of "Radius" and "Angle" about the tool frame's origin, in world
// coordinates, open; an arc without angle gives none.
TEST_F(CutUtilTest, ArcCutCurve)
{
    OptionsReset opts;
    ArcCutUtil u;
    ArcTool& tool = *u.ArcP();
    PlaceTool(tool, 0.5, 0.5, 1);
    tool.SetRadiusDirt(0.3);
    tool.SetAngleDirt(0);
    ToolUtil::SetIntDirt(tool.TagValueAt(CsTool::kPhase), 1);
    tool.Refresh();
    Curs none;
    EXPECT_FALSE(u.CalcCutCurs(none));
    tool.SetAngleDirt(std::acos(-1.0) / 2);
    tool.Refresh();
    ASSERT_TRUE(tool.IsValidArc());
    Curs curs;
    ASSERT_TRUE(u.CalcCutCurs(curs));
    ASSERT_EQ(curs.curs.Count(), 1);
    const Cur& arc = *curs.curs[0];
    EXPECT_FALSE(arc.IsClosed());
    const auto& first = *arc.segs[0];
    const auto& last = *arc.segs[arc.segs.Count() - 1];
    ExpectNear(curs.pnts.pos.m_array[first[0]], V3(0.8, 0.5, 1), "start");
    ExpectNear(curs.pnts.pos.m_array[last[last.Count() - 1]], V3(0.5, 0.8, 1), "end");
}
