#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/options/Options.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "core/tools/CsHnd.h"
#include "core/tools/CsTool.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/SceneFixtures.h"

namespace {

using V3 = Vec3<double>;

// A construction tool whose pivot is set by the test.
class FrameTool : public CsTool {
public:
    bool IsPivot() const override { return m_pivot != nullptr; }
    Hnd* PivotHnd() const override { return m_pivot; }
    Hnd* m_pivot = nullptr;
};

struct HostBuildGuard {
    ~HostBuildGuard() { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
};

BBox2D<double, false> ViewBox()
{
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-10, -10);
    box.max = Vec2<double>(10, 10);
    return box;
}

void ExpectV3(const V3& got, const V3& want)
{
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_DOUBLE_EQ(got.z, want.z);
}

// A tool on the ground plane (Z the world's Y), phased, with the object's depth value bound to
// "Depth"; handles owned here and listed in the tool.
class CsHndTest : public ::testing::Test {
protected:
    CsHndTest()
    {
        Ucs* u = m_tool.WorkUcsM();
        u->m_csys = Ucs::GroundCSys();
        u->m_defined = true;
        *m_tool.TagValueAt(CsTool::kPhase)->IntM() = 1;
        m_depth = m_obj.AddValueTag("Depth", new DblCell(1.0));
        m_tool.SetDepth(*m_depth);
        m_view.SetOrtho(VIEW_FRONT, 0.01, ViewBox());
        m_ev.viewport = &m_view;
    }

    template <class H>
    H* Add(H* h)
    {
        m_owned.emplace_back(h);
        SSlave<Hnd>* s = new SSlave<Hnd>();
        *s = h;
        m_tool.m_hnds.Move(s, 4);
        return h;
    }
    CsHnd* Gizmo(const V3& p, uint32_t type)
    {
        CsHnd* h = Add(new CsHnd(m_tool));
        h->m_pos = h->m_downPos = p;
        h->m_type = type;
        return h;
    }
    double Depth() const { return static_cast<DblCell*>(m_depth->Value())->Value(); }
    CSys<double> Frame() const
    {
        CSys<double> f;
        EXPECT_TRUE(m_tool.CalcToolCSys(f));
        return f;
    }
    // The area from the gizmo handles (the tool's refresh).
    void RefreshArea()
    {
        m_tool.Dirty();
        m_tool.Refresh();
    }

    OptionsReset m_opts;
    HostBuildGuard m_host;
    RecViewport m_view;
    RecEvent m_ev;
    HCell m_obj;
    Tag* m_depth = nullptr;
    FrameTool m_tool;
    std::vector<std::unique_ptr<Hnd>> m_owned;
};

TEST(MinDistLineLine, ClosestPointsAndParallelLines)
{
    struct Case {
        V3 p, u, q, v;
        bool ok;
        double s, t;
    };
    const Case cases[] = {
        // Skew lines, the second one unit above the first.
        {{0, 0, 0}, {1, 0, 0}, {2, -3, 1}, {0, 1, 0}, true, 2.0, 3.0},
        // Perpendicular directions (u·v = 0) have closest points too.
        {{0, 2, 10}, {0, 0, -1}, {0, 0, 0}, {0, 1, 0}, true, 10.0, 2.0},
        // Non-unit directions: parameters along them.
        {{0, 0, 0}, {2, 0, 0}, {4, 1, 0}, {1, 1, 0}, true, 1.5, -1.0},
        // Parallel, antiparallel, nearly parallel within 1e-12 and a zero direction fail.
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 0, 0}, false, 0, 0},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, false, 0, 0},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1e-7, 0}, false, 0, 0},
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        double s = -7, t = -9;
        EXPECT_EQ(MinDistLineLine(s, t, c.p, c.u, c.q, c.v), c.ok);
        EXPECT_DOUBLE_EQ(s, c.ok ? c.s : -7);
        EXPECT_DOUBLE_EQ(t, c.ok ? c.t : -9);
    }
}

TEST_F(CsHndTest, OverridesByAlignment)
{
    OriginHnd origin(V3(0, 0, 0), m_tool);
    CsHnd gizmo(m_tool);
    DepthHnd depth(V3(0, 0, 0), m_tool);
    struct Row {
        const Hnd* h;
        bool disabled[3];  // edge-on, face-on, other
        bool grip[3];
    };
    gizmo.m_type = CsHnd::kGripOnly;
    const Row rows[] = {
        {&origin, {false, true, true}, {false, false, false}},
        {&gizmo, {true, false, false}, {true, true, true}},
        {&depth, {false, true, false}, {false, false, true}},
    };
    for (const Row& r : rows)
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(r.h->IsDisabledViewport(e_Alignment(a)), r.disabled[a]) << a;
            EXPECT_EQ(r.h->IsGripONLY(e_Alignment(a)), r.grip[a]) << a;
        }
    gizmo.m_type = 0;
    EXPECT_FALSE(gizmo.IsGripONLY(ALIGN_FACE));
    // A disabled handle is disabled everywhere.
    origin.Disable();
    gizmo.Disable();
    depth.Disable();
    for (int a = 0; a < 3; ++a)
        for (const Hnd* h : {(const Hnd*)&origin, (const Hnd*)&gizmo, (const Hnd*)&depth})
            EXPECT_TRUE(h->IsDisabledViewport(e_Alignment(a)));

    EXPECT_TRUE(origin.IsOriginHnd() && !origin.IsCsHnd() && origin.CanBeMoveByPivot() && !origin.CanBePivot());
    gizmo.m_type = 0x400020;
    EXPECT_TRUE(gizmo.IsCsHnd() && gizmo.IsPivot() && gizmo.CanBePivot() && gizmo.CanBeMoveByPivot());
    EXPECT_EQ(gizmo.GetCsHndType(), 0x400020);
    EXPECT_EQ(gizmo.WorkUcs(), static_cast<const SnapPlane*>(m_tool.WorkUcsC()));
    EXPECT_TRUE(depth.IsDepthHnd() && !depth.IsCsHnd() && depth.CanBeMoveByPivot());
    EXPECT_EQ(depth.m_priority, 1);
    EXPECT_EQ(depth.m_val.m_valTag.Obj(), m_depth);
    // The gizmo's normal is its work UCS's Z axis.
    ExpectV3(gizmo.CalcNorm(), V3(0, 1, 0));
}

TEST_F(CsHndTest, APressGrabsByTheWorkPlanesAlignment)
{
    // Origin, gizmo and depth handles at one place: edge-on the depth handle wins by priority over
    // the origin, face-on only the gizmo can be hit.
    OriginHnd* origin = Add(new OriginHnd(V3(0, 0, 0), m_tool));
    CsHnd* gizmo = Gizmo(V3(0, 0, 0), 0);
    DepthHnd* depth = Add(new DepthHnd(V3(0, 0, 0), m_tool));
    struct Case {
        RecView view;
        double x, y;
        const Hnd* want;
    };
    const Case cases[] = {
        {VIEW_FRONT, 0, 0, depth},
        {VIEW_TOP, 0, 0, gizmo},
        // Edge-on away from them the nearest search: the origin and the depth handle (grip-only in
        // oblique views alone) are equally near, and the depth handle ranks higher.
        {VIEW_FRONT, 3, 4, depth},
    };
    for (const Case& c : cases) {
        m_tool.m_activeHnd = SSlave<Hnd>();
        SetEventAt(m_ev, m_view, MOUSE_DOWN, c.x, c.y, c.view);
        m_ev.SnapActiveHnd(m_tool);
        EXPECT_EQ(m_tool.m_activeHnd.Obj(), c.want) << c.view << " " << c.x;
    }
    depth->Disable();
    m_tool.m_activeHnd = SSlave<Hnd>();
    SetEventAt(m_ev, m_view, MOUSE_DOWN, 0, 0, VIEW_FRONT);
    m_ev.SnapActiveHnd(m_tool);
    EXPECT_EQ(m_tool.m_activeHnd.Obj(), origin);
}

// Both hosts' steps of 0.5: LightWave's legacy snap step, the others' "GridUnit".
class OriginStepTest : public CsHndTest, public ::testing::WithParamInterface<SysIO::e_HostBuild> {};

TEST_P(OriginStepTest, OriginDragStepsEverythingAndTheDepthKeepsItsPlace)
{
    TheTestSysIO().hostBuild = GetParam();
    if (GetParam() == SysIO::HostBuild_LightWave) {
        options->snapOptions.snapGridMode = 2;
        options->snapOptions.snapGridValue = 0.5;
    } else {
        static_cast<BoolCell*>(m_opts.Snap("Grid")->Value())->ValueM() = true;
        static_cast<DistCell*>(m_opts.Snap("GridUnit")->Value())->ValueM() = 0.5;
    }
    OriginHnd* origin = Add(new OriginHnd(V3(0, 0, 0), m_tool));
    CsHnd* pivot = Gizmo(V3(1, 0, 1), CsHnd::kPivot);
    Hnd* plain = Add(new Hnd(V3(2, 0, 0)));
    DepthHnd* depth = Add(new DepthHnd(V3(0, 0, 0), m_tool));
    m_tool.m_pivot = pivot;
    depth->RefreshPos();
    ExpectV3(depth->m_pos, V3(1, 1, 1));
    m_tool.TagValueAt(CsTool::kToolRayCs)->Refresh();

    // Face-on (Top) and a point on the plane change nothing.
    m_view.SetOrtho(VIEW_TOP, 0.01, ViewBox());
    m_ev.outPnt = V3(0, 1.3, 0);
    origin->MoveHnd(m_ev);
    m_view.SetOrtho(VIEW_FRONT, 0.01, ViewBox());
    m_ev.outPnt = V3(3, 0, 0);
    origin->MoveHnd(m_ev);
    ExpectV3(origin->m_pos, V3(0, 0, 0));
    ExpectV3(m_tool.WorkUcsC()->CSysC().origin, V3(0, 0, 0));
    EXPECT_DOUBLE_EQ(Depth(), 1.0);
    EXPECT_FALSE(m_tool.TagValueAt(CsTool::kToolRayCs)->IsDirty());

    // 1.3 above the plane steps to three steps of 0.5.
    m_ev.outPnt = V3(0, 1.3, 0);
    origin->MoveHnd(m_ev);
    for (const Hnd* h : {(const Hnd*)origin, (const Hnd*)pivot, (const Hnd*)plain}) {
        EXPECT_DOUBLE_EQ(h->m_pos.y, 1.5);
        ExpectV3(h->m_downPos, h->m_pos);
    }
    ExpectV3(plain->m_pos, V3(2, 1.5, 0));
    ExpectV3(m_tool.WorkUcsC()->CSysC().origin, V3(0, 1.5, 0));
    EXPECT_TRUE(m_tool.TagValueAt(CsTool::kToolRayCs)->IsDirty());
    EXPECT_DOUBLE_EQ(Depth(), -0.5);
    ExpectV3(depth->m_pos, V3(1, 1, 1));
    depth->RefreshPos();
    ExpectV3(depth->m_pos, V3(1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Hosts, OriginStepTest,
                         ::testing::Values(SysIO::HostBuild_LightWave, SysIO::HostBuild_Cinema4D));

TEST_F(CsHndTest, PivotGizmoDrawsACrossAndCarriesEverything)
{
    CsHnd* pivot = Gizmo(V3(1, 0, 1), 0x400020);
    Hnd* plain = Add(new Hnd(V3(2, 0, 0)));
    CsHnd* other = Gizmo(V3(0, 0, 0), 0);
    m_tool.m_pivot = pivot;
    m_tool.ToolCSysOriginModif(pivot->m_pos);

    m_view.SetOrtho(VIEW_TOP, 0.01, ViewBox());
    pivot->SetInvisible(true);
    pivot->Draw(m_view);
    const std::vector<RecCall> lines = m_view.Of(RecCall::Line);
    ASSERT_EQ(lines.size(), 2u);
    ExpectV3(lines[0].a, V3(1.08, 0, 1));
    ExpectV3(lines[0].b, V3(0.92, 0, 1));
    ExpectV3(lines[1].a, V3(1, 0, 1.08));
    ExpectV3(lines[1].b, V3(1, 0, 0.92));
    EXPECT_EQ(lines[0].brush, BRUSH_GREEN);
    EXPECT_EQ(m_view.m_calls.size(), 2u);
    // Edge-on nothing.
    m_view.m_calls.clear();
    m_view.SetOrtho(VIEW_FRONT, 0.01, ViewBox());
    pivot->Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());

    // Dragged in Top to (2, 5, 3): the handle keeps its height, the others move by the whole
    // displacement, the frame origin follows.
    m_view.SetOrtho(VIEW_TOP, 0.01, ViewBox());
    m_ev.outPnt = V3(2, 5, 3);
    pivot->MoveHnd(m_ev);
    ExpectV3(pivot->m_pos, V3(2, 0, 3));
    ExpectV3(plain->m_pos, V3(3, 5, 2));
    ExpectV3(other->m_pos, V3(1, 5, 2));
    ExpectV3(other->m_downPos, V3(0, 0, 0));
    ExpectV3(Frame().origin, V3(2, 0, 3));
}

TEST_F(CsHndTest, GlyphsByTheFirstFlag)
{
    m_view.SetOrtho(VIEW_TOP, 0.01, ViewBox());
    struct Case {
        uint32_t type;
        int lines;
        V3 a0, b0;
    };
    // Frame X (1, 0, 0), Y (0, 0, 1); s = 0.01.
    const Case cases[] = {
        {0x20 | 0x8, 2, {0.08, 0, 0}, {-0.08, 0, 0}},
        {0x8 | 0x10, 2, {0.08, 0, 0.015}, {-0.08, 0, 0.015}},
        {0x10 | 0x2, 2, {0.015, 0, 0.08}, {0.015, 0, -0.08}},
        {0x2 | 0x4, 1, {0, 0, 0.06}, {0, 0, -0.06}},
        {0x4, 1, {0.06, 0, 0}, {-0.06, 0, 0}},
        // 0x40 has no glyph: a point, as for no flag.
        {0x40, 0, {0, 0, 0}, {0, 0, 0}},
        {0, 0, {0, 0, 0}, {0, 0, 0}},
    };
    CsHnd* h = Gizmo(V3(0, 0, 0), 0);
    for (const Case& c : cases) {
        m_view.m_calls.clear();
        h->m_type = c.type;
        h->Draw(m_view);
        const std::vector<RecCall> lines = m_view.Of(RecCall::Line);
        ASSERT_EQ(int(lines.size()), c.lines) << c.type;
        if (c.lines == 0) {
            ASSERT_EQ(m_view.Count(RecCall::Pnt), 1);
            EXPECT_EQ(m_view.Of(RecCall::Pnt)[0].size, BRUSHSIZE_2);
            continue;
        }
        ExpectV3(lines[0].a, c.a0);
        ExpectV3(lines[0].b, c.b0);
    }
    // Without a valid work UCS, or disabled, nothing.
    m_view.m_calls.clear();
    h->Disable();
    h->Draw(m_view);
    h->Enable();
    m_tool.WorkUcsM()->m_defined = false;
    h->Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());
}

TEST_F(CsHndTest, DirectionHandlesTurnTheFrame)
{
    CsHnd* start = Gizmo(V3(0, 0, 0), CsHnd::kDirStart);
    CsHnd* end = Gizmo(V3(1, 0, 0), CsHnd::kDirEnd);
    m_view.SetOrtho(VIEW_TOP, 0.01, ViewBox());

    // The end dragged onto its partner (within 1e-10) leaves the direction.
    m_ev.outPnt = V3(5e-11, 0, -5e-11);
    end->MoveHnd(m_ev);
    ExpectV3(end->m_pos, V3(5e-11, 0, -5e-11));
    ExpectV3(Frame().I, V3(1, 0, 0));
    // Further away it turns X from the start towards it.
    m_ev.outPnt = V3(0, 0, 2);
    end->MoveHnd(m_ev);
    ExpectV3(Frame().I, V3(0, 0, 1));
    ExpectV3(Frame().J, V3(-1, 0, 0));
    // The start turns X from itself towards the end.
    m_ev.outPnt = V3(-2, 0, 2);
    start->MoveHnd(m_ev);
    ExpectV3(Frame().I, V3(1, 0, 0));
    // Without its partner a direction handle only follows the cursor.
    end->m_type = 0;
    m_ev.outPnt = V3(-2, 0, 0);
    start->MoveHnd(m_ev);
    ExpectV3(start->m_pos, V3(-2, 0, 0));
    ExpectV3(Frame().I, V3(1, 0, 0));
}

TEST_F(CsHndTest, DepthDragInEachView)
{
    CsHnd* pivot = Gizmo(V3(0, 0, 0), CsHnd::kPivot);
    DepthHnd* depth = Add(new DepthHnd(V3(0, 0, 0), m_tool));
    // Without a pivot nothing moves.
    m_ev.outPnt = V3(0, 4, 0);
    depth->MoveHnd(m_ev);
    EXPECT_DOUBLE_EQ(Depth(), 1.0);
    m_tool.m_pivot = pivot;

    // Orthogonal: the snapped point's projection on the axis.
    depth->MoveHnd(m_ev);
    EXPECT_DOUBLE_EQ(Depth(), 4.0);
    ExpectV3(depth->m_pos, V3(0, 4, 0));

    m_view.SetPersp(V3(0, 2, 10), 0.01, ViewBox());
    struct Case {
        V3 origin, dir, snapped;
        double depth;
    };
    const Case cases[] = {
        // A ray exactly perpendicular to the axis gives the exact depth.
        {{0, 2, 10}, {0, 0, -1}, {9, 9, 9}, 2.0},
        // 79 px from the axis still the closest point; 81 px the snapped point's projection.
        {{0.79, 2.5, 10}, {0, 0, -1}, {9, 3, 9}, 2.5},
        {{0.81, 2.5, 10}, {0, 0, -1}, {9, 3, 9}, 3.0},
        // A ray parallel to the axis keeps the depth.
        {{1, 0, 0}, {0, -1, 0}, {9, 7, 9}, 3.0},
    };
    for (const Case& c : cases) {
        m_ev.ray = BRay<double>(c.origin, c.dir);
        m_ev.outPnt = c.snapped;
        depth->MoveHnd(m_ev);
        EXPECT_DOUBLE_EQ(Depth(), c.depth);
        ExpectV3(depth->m_pos, V3(0, c.depth, 0));
        ExpectV3(depth->m_downPos, depth->m_pos);
    }
}

TEST_F(CsHndTest, DepthDrawingAndDimension)
{
    CsHnd* pivot = Gizmo(V3(1, 0, 1), CsHnd::kPivot);
    Gizmo(V3(3, 0, 2), 0);
    DepthHnd* depth = Add(new DepthHnd(V3(0, 0, 0), m_tool));
    m_tool.m_pivot = pivot;
    depth->RefreshPos();
    RefreshArea();
    depth->SetInvisible(true);

    // Edge-on: the area's diagonal lifted by the depth.
    depth->Draw(m_view);
    std::vector<RecCall> lines = m_view.Of(RecCall::Line);
    ASSERT_EQ(lines.size(), 1u);
    ExpectV3(lines[0].a, V3(1, 1, 1));
    ExpectV3(lines[0].b, V3(3, 1, 2));
    // Face-on: disabled, nothing.
    m_view.m_calls.clear();
    m_view.SetOrtho(VIEW_TOP, 0.01, ViewBox());
    depth->Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());
    // Oblique: a diamond and the line to its foot in brush 0.
    m_view.SetPersp(V3(0, 5, 10), 0.01, ViewBox());
    depth->Draw(m_view);
    lines = m_view.Of(RecCall::Line);
    ASSERT_EQ(lines.size(), 5u);
    ExpectV3(lines[0].a, V3(1.08, 1, 1));
    ExpectV3(lines[0].b, V3(1, 1, 1.08));
    ExpectV3(lines[3].a, V3(0.92, 1, 1));
    ExpectV3(lines[3].b, V3(1, 1, 0.92));
    ExpectV3(lines[4].a, V3(1, 1, 1));
    ExpectV3(lines[4].b, V3(1, 0, 1));
    EXPECT_EQ(lines[4].brush, BRUSH_DARK_GREEN);
    // The dimension runs from the pivot.
    m_view.m_calls.clear();
    depth->DrawDim(m_view);
    EXPECT_FALSE(m_view.m_calls.empty());
    m_view.m_calls.clear();
    m_tool.m_pivot = nullptr;
    depth->DrawDim(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());
}

TEST_F(CsHndTest, OriginDrawsTheAreaDiagonalEdgeOn)
{
    OriginHnd* origin = Add(new OriginHnd(V3(0, 0, 0), m_tool));
    Gizmo(V3(-1, 0, 2), 0);
    Gizmo(V3(4, 0, -3), 0);
    RefreshArea();
    origin->SetInvisible(true);
    origin->Draw(m_view);
    std::vector<RecCall> lines = m_view.Of(RecCall::Line);
    ASSERT_EQ(lines.size(), 1u);
    ExpectV3(lines[0].a, V3(-1, 0, -3));
    ExpectV3(lines[0].b, V3(4, 0, 2));
    EXPECT_EQ(lines[0].brush, BRUSH_GREEN);
    m_view.m_calls.clear();
    m_view.SetOrtho(VIEW_TOP, 0.01, ViewBox());
    origin->Draw(m_view);
    origin->Disable();
    m_view.SetOrtho(VIEW_FRONT, 0.01, ViewBox());
    origin->Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());
}

// An object with an open polyline (0,0,0)-(4,0,0)-(4,3,0), a unit square polygon and a unit
// square surface.
class RayHndTest : public ::testing::Test {
protected:
    RayHndTest()
    {
        VectorArray<V3, double> pts;
        for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)}) pts.Add(p, 4);
        m_obj.m_curs.AddPolyLine(pts, false, 1, 4);
        Polys& m = m_obj.m_polys;
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) m.pnts.AddPoint(p, 4);
        DynamicArray<int> chain;
        for (int i : {0, 1, 2, 3}) chain.Add(i);
        m.pols.Move(new Pol(m.pnts, chain), 2);
        FSurf* surf = new FSurf(m.pnts);
        surf->AllocPolygon(chain);
        m.surfs.Move(surf, 2);
        m_value = m_cells.AddValueTag("Value", new DblCell(2.0));
        ValType* type = new ValType();
        m_type = m_cells.AddValueTag("Type", type);
        type->SetRadiusDirt(ec_ValAdjust(0));
    }
    double Value() const { return static_cast<DblCell*>(m_value->Value())->Value(); }

    FakeElements m_host;
    GObj m_obj{m_host};
    HCell m_cells;
    Tag* m_value = nullptr;
    Tag* m_type = nullptr;
};

TEST_F(RayHndTest, RaysFromCurveEndsAndPolygonEdges)
{
    struct Case {
        const GeomPick<double>* pick;
        V3 origin, dir;
    };
    const CurPick<double> start(0, 0, 0, 0.0), end(0, 1, 1, 1.0);
    const PolPick<double> edge(0, 1, 0.3);
    SurfPick<double> surfEdge(0, 2, 0.9);
    surfEdge.m_ih = 0;
    const Case cases[] = {
        // The start of the open curve points backwards, out of it.
        {&start, {0, 0, 0}, {-1, 0, 0}},
        {&end, {4, 3, 0}, {0, 1, 0}},
        // A polygon edge: the outward perpendicular through its middle.
        {&edge, {1, 0.5, 0}, {1, 0, 0}},
        // A surface edge: the outward perpendicular at the middle of its edge curve.
        {&surfEdge, {0.5, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        RayHnd h(*c.pick, m_obj, *m_value, *m_type);
        ExpectV3(h.m_ray.origin, c.origin);
        ExpectV3(h.m_ray.direction, c.dir);
        ExpectV3(h.m_pos, c.origin + c.dir * 2.0);
        ExpectV3(h.m_downPos, h.m_pos);
        EXPECT_TRUE(h.IsRayHnd());
    }
}

TEST_F(RayHndTest, MovesAlongItsRay)
{
    RayHnd h(CurPick<double>(0, 1, 1, 1.0), m_obj, *m_value, *m_type);
    h.m_downPos = V3(9, 9, 9);
    h.Disable();
    RecViewport v;
    RecEvent ev;
    // A cursor ray crossing the handle's ray at 5 above the end.
    ev.ray = BRay<double>(V3(0, 8, 1), V3(1, 0, 0));
    h.MoveHnd(ev);
    EXPECT_DOUBLE_EQ(Value(), 5.0);
    ExpectV3(h.m_pos, V3(4, 8, 0));
    ExpectV3(h.m_downPos, V3(9, 9, 9));
    EXPECT_FALSE(h.m_enabled);
    // Parallel rays keep the value.
    ev.ray = BRay<double>(V3(0, 0, 1), V3(0, 2, 0));
    h.MoveHnd(ev);
    EXPECT_DOUBLE_EQ(Value(), 5.0);
    ExpectV3(h.m_pos, V3(4, 8, 0));
    // Below the ray origin the not-negative range holds it at 0.
    ev.ray = BRay<double>(V3(0, -1, 1), V3(1, 0, 0));
    h.MoveHnd(ev);
    EXPECT_DOUBLE_EQ(Value(), 0.0);
    // SetValue places both positions.
    h.SetValue(1.5);
    ExpectV3(h.m_pos, V3(4, 4.5, 0));
    ExpectV3(h.m_downPos, h.m_pos);

    // It draws while enabled, even when invisible: the line to the origin, then the point.
    h.SetInvisible(true);
    h.Draw(v);
    EXPECT_TRUE(v.m_calls.empty());
    h.Enable();
    h.Draw(v);
    ASSERT_EQ(v.m_calls.size(), 2u);
    EXPECT_EQ(v.m_calls[0].kind, RecCall::Line);
    ExpectV3(v.m_calls[0].b, V3(4, 3, 0));
    EXPECT_EQ(v.m_calls[0].brush, BRUSH_DARK_GREEN);
    EXPECT_EQ(v.m_calls[1].kind, RecCall::Pnt);
}

}  // namespace
