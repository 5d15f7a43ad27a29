#include "core/tools/DragTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Cur.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"
#include "core/scene/ValType.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

static_assert(DragTool::kShortKey == 0x9c4687bcacd94ae0ULL);
static_assert(DragTool::kBaseShortKey == BTool::kShortKey);
static_assert(DragTool::kTagCount == 3);
static_assert(DragTool::kDragVal == 1 && DragTool::kDragValType == 2);

namespace {

using V3 = Vec3<double>;

// A recording viewport that also logs right-anchored texts (as Text calls, the pixel offset in
// size), which the base viewport drops.
class TextViewport : public RecViewport {
public:
    using RecViewport::RecViewport;
    void DRAW_TEXT_RIGHT(const V3& p, int pix, const char* text, e_Brush brush) override
    {
        RecCall c(RecCall::Text);
        c.a = p;
        c.size = pix;
        c.brush = brush;
        c.text = text;
        m_calls.push_back(c);
    }
};

// One degree-2 NURBS curve over the points with the given weights, appended to curves.
void AddNurbsCurve(Curs& curves, const std::vector<V3>& pts, const std::vector<double>& weights)
{
    Cur* cur = curves.AddEmptyCurM(4);
    ASSERT_NE(cur, nullptr);
    DynamicArray<int> idx;
    DynamicArray<double> w;
    for (const V3& p : pts) idx.Add(curves.pnts.AddPoint(p, 4), 4);
    for (double x : weights) w.Add(x, 4);
    cur->MoveSegBB(new NurbsSegment<double>(curves.pnts.pos, idx, w, 2, false), true, false, 4);
}

// A trimmed surface of polys in the Top view's plane: edge 0 the degree-2 arch from a over c (of
// weight w) to b, edge 1 the line from b back to a and, when asked, edge 2 collapsed onto a. The
// pool indices of a, c and b are 0, 1 and 2 when the pool starts empty.
void AddArchSurf(Polys& polys, double w, bool degenerate)
{
    Points<double>& pool = polys.pnts;
    DynamicArray<int> idx;
    DynamicArray<double> weights;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 1), V3(2, 0, 0)}) idx.Add(pool.AddPoint(p, 4), 4);
    for (double x : {1.0, w, 1.0}) weights.Add(x, 4);
    Container<BaseSegment<double>> segs;
    segs.Move(new NurbsSegment<double>(pool.pos, idx, weights, 2, false), 4);
    segs.Move(new LineSegment<double>(pool.pos, idx[2], idx[0]), 4);
    if (degenerate) segs.Move(new LineSegment<double>(pool.pos, idx[0], idx[0]), 4);
    polys.surfs.Move(new FSurf(pool, segs), 4);
}

// A flat clamped degree-2 NURBS patch of polys over 3 x 3 control points, x in [4, 5] and z in
// [0, 1]; its centre control point (4.5, 0, 0.5) has weight w. Answers the centre's pool index.
int AddNurbsPatch(Polys& polys, double w)
{
    NSurf* b = new NSurf(polys.pnts);
    NurbsSurface<double>& s = *b->surface;
    EXPECT_TRUE(s.Pw.Alloc(3, 3));
    EXPECT_TRUE(s.pntIdx.Alloc(3, 3));
    int centre = -1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const V3 p(4 + 0.5 * i, 0, 0.5 * j);
            const double wi = i == 1 && j == 1 ? w : 1.0;
            s.Pw.rows[i][j] = Vec4<double>(p.x * wi, p.y * wi, p.z * wi, wi);
            s.pntIdx.rows[i][j] = polys.pnts.AddPoint(p, 16);
            if (i == 1 && j == 1) centre = s.pntIdx.rows[i][j];
        }
    s.knotU.AllocDefKnot(2, KNOT_CLAMPED, 3);
    s.knotV.AllocDefKnot(2, KNOT_CLAMPED, 3);
    s.AllocEdgSeg();
    s.RefreshBox();
    polys.surfs.Move(b, 4);
    return centre;
}

// The LightWave scene (the tool needs its snapping engine) and a drag tool on its engine, editing
// curves and polygons of its own, as the classic tool's copies.
struct DragToolTest : ::testing::Test {
    OptionsReset m_opts;
    ToolTestScene scene{ToolBranch::LightWave, options.Obj()->snapOptions};
    CSnap& snap = *scene.Engine();
    FakeElements editedElems;
    Curs edited;
    Polys editedPolys{editedElems};
    DragTool tool{snap, edited, editedPolys};

    // The arch (0, 0, 0), (1, 0, 1) of weight 2, (2, 0, 0) in the Top view's plane (XZ).
    void Arch() { AddNurbsCurve(snap.m_curs, {V3(0, 0, 0), V3(1, 0, 1), V3(2, 0, 0)}, {1, 2, 1}); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, tool, s); }
    const ValType& Type() const
    {
        return *static_cast<const ValType*>(tool.TagValueAt(DragTool::kDragValType)->Value());
    }
    // One modification list per edited curve: an entry of pick 0 moving the given points.
    void ModifyPick0(const std::vector<int>& pnts)
    {
        ModifData<double>* list = new ModifData<double>();
        list->AddModifPick(0);
        for (int p : pnts) list->AddModifPnt(0, p);
        tool.m_curModif.Move(list, 4);
    }
};

}  // namespace

TEST_F(DragToolTest, TagsFrameAndAnEmptyPress)
{
    const char* names[] = {"Fix", "DragVal", "DragValType"};
    ASSERT_EQ(tool.TagCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(tool.TagAt(i)->Name().Text(), names[i]) << i;
    EXPECT_STREQ(tool.FullKey(), "DragTool");
    EXPECT_EQ(tool.DragVal(), 0.0);

    // The ground-plane frame, false, before and after a press.
    for (int pass = 0; pass < 2; ++pass) {
        CSys<double> cs;
        EXPECT_FALSE(tool.CalcToolCSys(cs));
        EXPECT_EQ(cs.origin, V3(0, 0, 0));
        EXPECT_EQ(cs.I, V3(1, 0, 0));
        EXPECT_EQ(cs.J, V3(0, 0, 1));
        EXPECT_EQ(cs.K, V3(0, 1, 0));
        Arch();
        Play(EventScript().Down(VIEW_TOP, V3(1, 0, 1)));
    }

    // Empty space: no handle, not phased, yet 7; and a move without a handle answers 0.
    DragTool empty(snap, edited, editedPolys);
    EXPECT_EQ(PlayScript(scene, empty, EventScript().Down(VIEW_TOP, V3(5, 0, 5)).Drag(VIEW_TOP, V3(6, 0, 5))),
              (std::vector<int>{7, 0}));
    EXPECT_FALSE(empty.IsPhased());
    EXPECT_EQ(empty.m_hnds.Count(), 0);
    EXPECT_FALSE(empty.m_activeHnd);
    EXPECT_EQ(empty.m_curPicks.Count() + empty.m_surfPicks.Count(), 0);
    EXPECT_EQ(empty.DragOffset(PAXIS_NONE), V3(0, 0, 0));
}

TEST_F(DragToolTest, AControlPointOfWeightTwoIsDraggedToThreeWithShift)
{
    Arch();
    EXPECT_EQ(Play(EventScript().Down(VIEW_TOP, V3(1, 0, 1))), std::vector<int>{7});
    ASSERT_TRUE(tool.IsPhased());
    const Hnd* h = tool.m_activeHnd.Obj();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h, tool.m_dragHnd.Obj());
    EXPECT_TRUE(h->m_invisible);
    EXPECT_EQ(h->m_pos, V3(1, 0, 1));
    EXPECT_EQ(tool.DragVal(), 2.0);
    EXPECT_EQ(Type().Type(), ValType::kWeight);
    EXPECT_EQ(Type().Adjust(), 1);
    ASSERT_EQ(tool.m_curPicks.Count(), 1);
    EXPECT_TRUE(tool.m_curPicks[0]->IsCurSegPntI());
    EXPECT_EQ(tool.m_curPicks[0]->EdgPntI(), 1);

    // 100 pixels of 0.01 to the right with Shift: one weight up; the handle stays.
    Play(EventScript().Drag(VIEW_TOP, V3(2, 0, 1), true));
    EXPECT_DOUBLE_EQ(tool.DragVal(), 3.0);
    EXPECT_EQ(tool.m_activeHnd.Obj()->m_pos, V3(1, 0, 1));
    // Without Shift the handle follows and the value stays.
    Play(EventScript().Drag(VIEW_TOP, V3(2, 0, 1.5)));
    EXPECT_DOUBLE_EQ(tool.DragVal(), 3.0);
    EXPECT_EQ(tool.m_activeHnd.Obj()->m_pos, V3(2, 0, 1.5));

    // A second press replaces the handle and appends its picks; Reset empties all.
    Play(EventScript().Down(VIEW_TOP, V3(0, 0, 0)));
    EXPECT_NE(tool.m_dragHnd.Obj(), nullptr);
    EXPECT_EQ(tool.m_curPicks.Count(), 2);
    ASSERT_EQ(tool.m_hnds.Count(), 2);
    EXPECT_FALSE(*tool.m_hnds[0]);
    EXPECT_EQ(tool.m_hnds[1]->Obj(), tool.m_dragHnd.Obj());
    tool.Reset();
    EXPECT_FALSE(tool.IsPhased());
    EXPECT_EQ(tool.m_hnds.Count(), 0);
    EXPECT_EQ(tool.m_curPicks.Count(), 0);
}

TEST_F(DragToolTest, DragOffsetZeroesTheAxisComponent)
{
    Arch();
    Play(EventScript().Down(VIEW_TOP, V3(1, 0, 1)));
    Hnd& h = *tool.m_activeHnd.Obj();
    h.m_pos = h.m_downPos + V3(1, 2, 3);
    const struct {
        e_PAxis axis;
        V3 want;
    } cases[] = {
        {PAXIS_X, V3(0, 2, 3)},  {PAXIS_Y, V3(1, 0, 3)},  {PAXIS_Z, V3(1, 2, 0)},    {PAXIS_NX, V3(0, 2, 3)},
        {PAXIS_NY, V3(1, 0, 3)}, {PAXIS_NZ, V3(1, 2, 0)}, {PAXIS_NONE, V3(1, 2, 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(tool.DragOffset(c.axis), c.want) << int(c.axis);
    // One buffer: a later call overwrites the answer of an earlier one.
    const V3& first = tool.DragOffset(PAXIS_Y);
    tool.DragOffset(PAXIS_NONE);
    EXPECT_EQ(first, V3(1, 2, 3));
}

TEST_F(DragToolTest, ShiftPutsTheHandleOnTheWeightLineOfASinglePointEntry)
{
    Arch();
    // The curve's point at its middle parameter: a segment pick, no weight to edit.
    const BaseSegment<double>& seg = *snap.m_curs.curs[0]->segs[0];
    V3 mid;
    seg.CalcPnt(mid, seg.MidT());
    Play(EventScript().Down(VIEW_TOP, mid));
    ASSERT_TRUE(tool.IsPhased());
    ASSERT_EQ(tool.m_curPicks.Count(), 1);
    const CurPick<double>& pick = *tool.m_curPicks[0];
    ASSERT_TRUE(pick.IsCurSegT());
    EXPECT_EQ(Type().Type(), -1);
    V3 b;
    seg.CalcPnt(b, pick.EdgT());

    // The owner's drag moved the control point A = (1, 0, 1) of the edited copy.
    AddNurbsCurve(edited, {V3(0, 0, 0), V3(1, 0, 1), V3(2, 0, 0)}, {1, 2, 1});
    ModifyPick0({1});
    const V3 a(1, 0, 1);
    const V3 to(1.5, 0, 0.2);
    Play(EventScript().Drag(VIEW_TOP, to, true));
    const V3 d = b - a;
    const V3 want = a + d * ((to - a).Dot(d) / d.Dot(d));
    const V3 got = tool.m_activeHnd.Obj()->m_pos;
    EXPECT_NEAR(got.x, want.x, 1e-12);
    EXPECT_NEAR(got.y, want.y, 1e-12);
    EXPECT_NEAR(got.z, want.z, 1e-12);
    // Without Shift no projection: the handle is at the cursor.
    Play(EventScript().Drag(VIEW_TOP, to));
    EXPECT_EQ(tool.m_activeHnd.Obj()->m_pos, to);
}

TEST_F(DragToolTest, HelpersShowTheSignedWeightAndTheMovedPoints)
{
    Arch();
    TextViewport v(RecHost::LightWave);
    // Without a handle nothing.
    tool.DrawHelpers(v, true);
    EXPECT_TRUE(v.m_calls.empty());

    Play(EventScript().Down(VIEW_TOP, V3(1, 0, 1)));
    AddNurbsCurve(edited, {V3(0, 0, 0), V3(1, 0, 1), V3(2, 0, 0)}, {1, 2, 1});
    // Lists that do not match the edited curves: nothing.
    tool.DrawHelpers(v, true);
    EXPECT_TRUE(v.m_calls.empty());

    ModifyPick0({1});
    const struct {
        double weight;
        bool withWeights;
        const char* text;
    } cases[] = {{2.0, true, "wi: 2.00"}, {-0.5, true, "wi: -0.50"}, {2.0, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        edited.curs[0]->segs[0]->SetWeight(1, c.weight);
        v.m_calls.clear();
        tool.DrawHelpers(v, c.withWeights);
        std::vector<RecCall> texts = v.Of(RecCall::Text);
        ASSERT_EQ(texts.size(), c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(texts[0].text, c.text);
            EXPECT_EQ(texts[0].a, V3(1, 0, 1));
            EXPECT_EQ(texts[0].size, 10);
            EXPECT_EQ(texts[0].brush, BRUSH_GREEN);
        }
        // A control-point pick: no weight line, no parameter point; the moved point, size 2.
        EXPECT_EQ(v.Count(RecCall::Line), 0);
        std::vector<RecCall> pnts = v.Of(RecCall::Pnt);
        ASSERT_EQ(pnts.size(), 1u);
        EXPECT_EQ(pnts[0].a, V3(1, 0, 1));
        EXPECT_EQ(pnts[0].size, 2);
        EXPECT_EQ(pnts[0].brush, BRUSH_GREEN);
    }
}

TEST_F(DragToolTest, ASurfaceControlPointOfWeightTwoIsDraggedToThreeWithShift)
{
    // The engine holds both surface kinds; a press on either's weight-2 control point.
    AddArchSurf(snap.m_polys, 2.0, false);
    AddNurbsPatch(snap.m_polys, 2.0);
    const struct {
        const char* name;
        V3 at;
        int surf;
    } cases[] = {{"trimmed surface edge point", V3(1, 0, 1), 0}, {"NURBS net point", V3(4.5, 0, 0.5), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool.Reset();
        EXPECT_EQ(Play(EventScript().Down(VIEW_TOP, c.at)), std::vector<int>{7});
        ASSERT_TRUE(tool.IsPhased());
        EXPECT_EQ(tool.m_curPicks.Count(), 0);
        ASSERT_EQ(tool.m_surfPicks.Count(), 1);
        EXPECT_TRUE(tool.m_surfPicks[0]->IsSurfCP());
        EXPECT_EQ(tool.m_surfPicks[0]->ItemI(), c.surf);
        const Hnd* h = tool.m_activeHnd.Obj();
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->m_invisible);
        EXPECT_EQ(h->m_pos, c.at);
        EXPECT_EQ(tool.DragVal(), 2.0);
        EXPECT_EQ(Type().Type(), ValType::kWeight);
        EXPECT_EQ(Type().Adjust(), 1);
        // 100 pixels to the right with Shift: one weight up, the handle in place.
        Play(EventScript().Drag(VIEW_TOP, c.at + V3(1, 0, 0), true));
        EXPECT_DOUBLE_EQ(tool.DragVal(), 3.0);
        EXPECT_EQ(tool.m_activeHnd.Obj()->m_pos, c.at);
    }
}

TEST_F(DragToolTest, ASurfacePickedWithACurveTakesTheHandle)
{
    // A curve control point of weight 3 over the surface's of weight 2.
    AddNurbsCurve(snap.m_curs, {V3(0, 0, 0), V3(1, 0, 1), V3(2, 0, 0)}, {1, 3, 1});
    AddArchSurf(snap.m_polys, 2.0, false);
    EXPECT_EQ(Play(EventScript().Down(VIEW_TOP, V3(1, 0, 1))), std::vector<int>{7});
    EXPECT_EQ(tool.m_curPicks.Count(), 1);
    EXPECT_EQ(tool.m_surfPicks.Count(), 1);
    // The curve's handle was made first and replaced: its entry reads empty.
    ASSERT_EQ(tool.m_hnds.Count(), 2);
    EXPECT_FALSE(*tool.m_hnds[0]);
    EXPECT_EQ(tool.m_hnds[1]->Obj(), tool.m_dragHnd.Obj());
    EXPECT_EQ(tool.m_activeHnd.Obj(), tool.m_dragHnd.Obj());
    EXPECT_EQ(tool.DragVal(), 2.0);
    EXPECT_EQ(Type().Adjust(), 1);
}

TEST_F(DragToolTest, ShiftPutsTheHandleOnATrimmedSurfaceWeightLine)
{
    // A press on the arch edge at its middle parameter: an edge pick, no weight of its own.
    AddArchSurf(snap.m_polys, 2.0, false);
    const BaseSegment<double>& arch = *(*snap.m_polys.surfs[0])[0][0];
    V3 mid;
    arch.CalcPnt(mid, 0.5);
    Play(EventScript().Down(VIEW_TOP, mid));
    ASSERT_TRUE(tool.IsPhased());
    ASSERT_EQ(tool.m_surfPicks.Count(), 1);
    const GeomPick<double>& pick = *tool.m_surfPicks[0];
    ASSERT_TRUE(pick.IsSurfEdgT());
    ASSERT_FALSE(pick.IsSurfCP());
    EXPECT_EQ(pick.EdgI(), 0);
    EXPECT_EQ(Type().Type(), -1);
    V3 b;
    ASSERT_TRUE(snap.m_polys.surfs[0]->CalcPnt(b, pick));

    // The owner's weight drag of the copy: one entry moving the arch's control point (1, 0, 1).
    DynamicArray<int> dragged;
    snap.m_polys.Drag(dragged, editedPolys, tool.m_surfModif, tool.m_surfPicks, V3(0, 0, 0.1), 0.0, true);
    ASSERT_EQ(editedPolys.surfs.Count(), 1);
    ASSERT_EQ(tool.m_surfModif.Count(), 1);
    ModifData<double>& list = *tool.m_surfModif[0];
    ASSERT_EQ(list.Count(), 1);
    ASSERT_EQ(list[0]->pntIs.m_count, 1);
    const int moved = list[0]->pntIs.m_array[0];
    EXPECT_EQ(editedPolys.pnts.pos.m_array[moved], V3(1, 0, 1));

    // The weight line from A = (1, 0, 1) to the picked point B = (1, 0, 2/3): the cursor's z.
    const V3 a(1, 0, 1);
    const V3 to(1.5, 0, 0.2);
    const struct {
        const char* name;
        int pickI;
        bool twoPoints;
        bool controlPoint;
        int surf;  // the surface the pick names
        bool projected;
    } cases[] = {
        {"a single moved point", 0, false, false, 0, true},
        {"an entry naming no pick of the tool", 5, false, false, 0, false},
        {"an entry moving two points", 0, true, false, 0, false},
        {"an entry of a control point pick", 0, false, true, 0, false},
        {"a pick left stale by a refill of the engine", 0, false, false, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list[0]->pickI = c.pickI;
        list[0]->pntIs.m_count = 1;
        if (c.twoPoints) list[0]->AddPnt(0);
        tool.m_surfPicks[0]->SetEdgPntI(c.controlPoint ? 1 : -1);
        tool.m_surfPicks[0]->m_item = c.surf;
        Play(EventScript().Drag(VIEW_TOP, to, true));
        const V3 d = b - a;
        const V3 want = c.projected ? a + d * ((to - a).Dot(d) / d.Dot(d)) : to;
        const V3 got = tool.m_activeHnd.Obj()->m_pos;
        EXPECT_NEAR(got.x, want.x, 1e-12);
        EXPECT_NEAR(got.y, want.y, 1e-12);
        EXPECT_NEAR(got.z, want.z, 1e-12);
        if (c.projected) {
            EXPECT_NEAR(got.z, 0.2, 1e-12);
        }
    }

    // The helpers show the copy's new weight of that point, in its edge curve's segment.
    tool.m_surfPicks[0]->m_item = 0;
    list[0]->pickI = 0;
    list[0]->pntIs.m_count = 1;
    TextViewport v(RecHost::LightWave);
    tool.DrawHelpers(v, true);
    const BaseSegment<double>& copyArch = *(*editedPolys.surfs[0])[0][0];
    ASSERT_EQ(copyArch[1], moved);
    EXPECT_NE(copyArch.Weight(1), 2.0);
    char want[64];
    std::snprintf(want, sizeof want, "wi: %.2f", copyArch.Weight(1));
    const std::vector<RecCall> texts = v.Of(RecCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, want);
}

TEST_F(DragToolTest, SurfaceHelpersShowTheWeightOfTheEdgeOrNet)
{
    // A press gives the tool its handle; the picks and lists are then the owner's, set here.
    AddArchSurf(snap.m_polys, 2.0, false);
    Play(EventScript().Down(VIEW_TOP, V3(1, 0, 1)));
    ASSERT_TRUE(tool.IsPhased());
    // The edited copies: surface 0 the arch with a collapsed edge 2, surface 1 a NURBS patch; pool
    // point 3 belongs to neither's edges.
    AddArchSurf(editedPolys, 2.0, true);
    const int stray = editedPolys.pnts.AddPoint(V3(5, 0, 5), 4);
    const int centre = AddNurbsPatch(editedPolys, 2.5);
    ASSERT_EQ(stray, 3);
    const BaseSegment<double>& arch = *(*editedPolys.surfs[0])[0][0];
    V3 archMid;
    arch.CalcPnt(archMid, 0.5);
    IsoSurfPick<double> iso = IsoSurfPick<double>::OnIsoU(1, 1, 0.5, 0.5);
    V3 patchMid;
    ASSERT_TRUE(editedPolys.surfs[1]->CalcPnt(patchMid, iso));

    tool.m_surfPicks.Reset();
    SurfPick<double> archCP(0, 0, 0, GeomPick<double>::kNoT);
    archCP.m_edgPnt = 1;
    tool.m_surfPicks.Move(new SurfPick<double>(0, 0, 0, 0.5), 4);  // 0: the arch at its middle
    tool.m_surfPicks.Move(new SurfPick<double>(0, 0, 2, 0.5), 4);  // 1: the collapsed edge
    tool.m_surfPicks.Move(new SurfPick<double>(0), 4);             // 2: the surface alone
    tool.m_surfPicks.Move(archCP.Clone(), 4);                      // 3: the arch's control point
    tool.m_surfPicks.Move(iso.Clone(), 4);                         // 4: an iso line of the patch
    const V3 none(1e300, 0, 0);
    const struct {
        const char* name;
        int surf, pick;
        std::vector<int> pnts;
        const char* text;
        V3 lineTo;  // none: no weight line
        V3 atPick;  // none: no point at the pick
    } cases[] = {
        {"the arch's point", 0, 0, {1}, "wi: 2.00", archMid, archMid},
        {"a point the edge does not hold", 0, 0, {3}, "wi: 1.00", archMid, archMid},
        {"an entry on a collapsed edge", 0, 1, {0}, nullptr, none, V3(0, 0, 0)},
        {"an entry on no edge", 0, 2, {1}, nullptr, none, none},
        {"a control point pick", 0, 3, {1}, "wi: 2.00", none, none},
        {"two moved points", 0, 0, {1, 2}, nullptr, none, archMid},
        {"the patch's net point", 1, 4, {centre}, "wi: 2.50", none, patchMid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool.m_surfModif.Reset();
        for (int j = 0; j < 2; ++j) {
            ModifData<double>* list = new ModifData<double>();
            if (j == c.surf) {
                list->AddModifPick(c.pick);
                for (int p : c.pnts) list->AddModifPnt(c.pick, p);
            }
            tool.m_surfModif.Move(list, 4);
        }
        TextViewport v(RecHost::LightWave);
        tool.DrawHelpers(v, true);
        const std::vector<RecCall> texts = v.Of(RecCall::Text);
        ASSERT_EQ(texts.size(), c.text ? 1u : 0u);
        const V3 first = editedPolys.pnts.pos.m_array[c.pnts[0]];
        if (c.text) {
            EXPECT_EQ(texts[0].text, c.text);
            EXPECT_EQ(texts[0].a, first);
            EXPECT_EQ(texts[0].size, 10);
            EXPECT_EQ(texts[0].brush, BRUSH_GREEN);
        }
        const std::vector<RecCall> lines = v.Of(RecCall::Line);
        ASSERT_EQ(lines.size(), c.lineTo == none ? 0u : 1u);
        if (!lines.empty()) {
            // A half axis: from the point through the one at the pick, a little beyond it.
            EXPECT_EQ(lines[0].a, first);
            const V3 drawn = lines[0].b - first, want = c.lineTo - first;
            const V3 cross = drawn.Cross(want);
            EXPECT_NEAR(cross.Dot(cross), 0.0, 1e-18);
            EXPECT_GE(drawn.Dot(want) + 1e-12, want.Dot(want));
            EXPECT_EQ(lines[0].brush, BRUSH_DARK_GREEN);
        }
        // The moved points (size 2), then the point at a pick that is no control point (size 0).
        const std::vector<RecCall> pnts = v.Of(RecCall::Pnt);
        ASSERT_EQ(pnts.size(), c.pnts.size() + (c.atPick == none ? 0u : 1u));
        for (size_t k = 0; k < c.pnts.size(); ++k) {
            EXPECT_EQ(pnts[k].a, editedPolys.pnts.pos.m_array[c.pnts[k]]);
            EXPECT_EQ(pnts[k].size, 2);
        }
        if (c.atPick != none) {
            EXPECT_EQ(pnts.back().a, c.atPick);
            EXPECT_EQ(pnts.back().size, 0);
        }
    }
}
