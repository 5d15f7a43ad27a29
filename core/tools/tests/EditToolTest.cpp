#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/NurbsCurve.h"
#include "core/options/Options.h"
#include "core/scene/ValType.h"
#include "core/tools/EditTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

static_assert(EditTool::kShortKey == 0x0927b7b88b18c3f7ULL);
static_assert(EditTool::kBaseShortKey == BTool::kShortKey);
static_assert(Zone::kShortKey == 0x963fd2023d7b3ce0ULL);
static_assert(Zone::kBaseShortKey == HCell::kShortKey);
static_assert(EditTool::kTagCount == 2 && EditTool::kDrawZoneFlag == 1);
static_assert(Zone::kTagCount == 1 && Zone::kEnabled == 0);
static_assert(ZONE_SEG == 1 && ZONE_SEG_VAL == 2 && ZONE_EDG == 4 && ZONE_SURF == 8 && ZONE_ROUND == 16 &&
              ZONE_PATCH == 32 && ZONE_PROFILE == 64);
static_assert(EDIT_PICK_NONE == -1 && EDIT_PICK_UNDECIDED == 0 && EDIT_PICK_ENABLE == 1 && EDIT_PICK_ADD == 3 &&
              EDIT_PICK_REMOVE == 4);

namespace {

using V3 = Vec3<double>;
using Pick = GeomPick<double>;

// A zone of the picks of one curve with one value handle ("Value", bound to the tool's
// "ValType") at the first pick's control point; its control points are given by the test.
class TestZone : public DeclaredHCell<TestZone, Zone> {
    KALDO_CELL_KEYS(TestZone, Zone)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kValue = kBaseTags };

    TestZone(EditTool& tool, const Pick& pick, Tag* type, const V3& at)
    {
        m_tool = &tool;
        m_picks.Move(pick.Clone(), 4);
        m_cp.Add(at, 4);
        Hnd* h = type ? new Hnd(at, *TagValueAt(kValue), *type) : new Hnd(at);
        AddHnd(h);
    }
    // A pick of the same curve joins; another curve's is not taken.
    int AddPick(const Pick& pick) override
    {
        if (pick.ItemI() != m_picks[0]->ItemI()) return -1;
        m_picks.Move(pick.Clone(), 4);
        return m_picks.Count() - 1;
    }
    int RemPick(const Pick& pick) override
    {
        const int i = PickedI(pick);
        if (i < 0) return -1;
        m_picks.Delete(i);
        return m_picks.Count();
    }
    bool ExportPicks(Container<Pick>& out) const override
    {
        for (int i = 0; i < m_picks.Count(); ++i) out.Move(m_picks[i]->Clone(), 4);
        return true;
    }
    bool ExportCP(VectorArray<V3, double>& out) const override
    {
        for (int i = 0; i < m_cp.m_count; ++i) out.Add(m_cp.m_array[i], 4);
        return m_cp.m_count > 0;
    }
    int PickedI(const Pick& pick) const override
    {
        for (int i = 0; i < m_picks.Count(); ++i)
            if (m_picks[i]->IsEqualItemEdg(pick) && pick.IsEqualItemEdg(*m_picks[i])) return i;
        return -1;
    }
    void Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const override
    {
        vp.DRAW_PNT(m_cp.m_array[0], BRUSHSIZE_1, IsEnabled() ? BRUSH_GREEN : BRUSH_DARK_GREEN);
        m_drawn.push_back(number * 10 + int(flags.UInt()));
    }
    int Type() const override { return 64; }
    double Value() const { return static_cast<DblCell*>(TagValueAt(kValue)->Value())->Value(); }

    Container<Pick> m_picks;
    VectorArray<V3, double> m_cp;
    mutable std::vector<int> m_drawn;
};

// Every picked segment becomes its own zone ("Groupping" off), its handle at the pick's point.
class TestEditTool : public DeclaredHCell<TestEditTool, EditTool> {
    KALDO_CELL_KEYS(TestEditTool, EditTool)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kValType = kBaseTags };

    explicit TestEditTool(Snap* snap)
    {
        if (snap) m_snap = static_cast<const Snap*>(snap);
        ValType* t = static_cast<ValType*>(TagValueAt(kValType)->Value());
        t->SetRadiusDirt(ec_ValAdjust(0));
    }
    f_PickMask PickMask() const override { return PICK_GEOM_SEG | PICK_GEOM_SURF_EDG; }
    int AddPick(const Pick& pick, int) override
    {
        const int n = m_zones.Count();
        V3 at(pick.ItemI(), pick.EdgI(), 0.0);
        return AppendZone(new TestZone(*this, pick, TagValueAt(kValType), at)) ? n : -1;
    }
    TestZone* Z(int i) { return static_cast<TestZone*>(m_zones[i]); }
};

const s_TagDecl TestZone::kTags[] = {ValueTag<DblCell, DblArg(0.0)>("Value")};
const s_TagDecl TestEditTool::kTags[] = {ValueTag<ValType>("ValType")};

// A viewport that also logs the cursor marks (DRAW_TEXT_UP) as texts with the offset as size.
class MarkViewport : public RecViewport {
public:
    void DRAW_TEXT_UP(const V3& p, int pix, const char* text, e_Brush brush) override
    {
        RecCall c(RecCall::Text);
        c.a = p;
        c.size = pix;
        c.text = text;
        c.brush = brush;
        m_calls.push_back(c);
    }
};

// One branch's scene, the engine (LightWave only) holding a polyline of three segments along x
// in the front plane, and an owner holding the test tool made for that branch.
struct EditDrive {
    explicit EditDrive(ToolBranch b) : scene(b, options.Obj()->snapOptions)
    {
        if (CSnap* e = scene.Engine()) {
            VectorArray<V3, double> v;
            for (double x : {0.0, 1.0, 2.0, 3.0}) v.Add(V3(x, 0, 0), 4);
            e->m_curs.AddPolyLine(v, false, 1, 4);
        }
        owner = new EditToolOwnerObj();
        owner->SetTool(new TestEditTool(scene.Engine()));
        scene.AddObjNode("owner", owner);
    }
    TestEditTool& Tool() const { return static_cast<TestEditTool&>(*owner->ToolP()); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }
    // The marks the tool draws now, in a front view.
    std::vector<std::string> Marks()
    {
        MarkViewport vp;
        vp.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
        Tool().Draw(vp, false);
        std::vector<std::string> out;
        for (const RecCall& c : vp.Of(RecCall::Text)) {
            EXPECT_EQ(c.size, 8);
            EXPECT_EQ(c.brush, BRUSH_GREEN);
            out.push_back(c.text);
        }
        return out;
    }

    ToolTestScene scene;
    EditToolOwnerObj* owner = nullptr;
};

V3 Seg(int i) { return V3(i + 0.5, 0, 0); }

class EditToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

TEST_F(EditToolTest, TagsAndAFreshTool)
{
    TestEditTool tool(nullptr);
    EXPECT_EQ(std::string(tool.TagAt(EditTool::kDrawZoneFlag)->Name().Text()), "DrawZoneFlag");
    ASSERT_NE(tool.DrawZoneFlag(), nullptr);
    EXPECT_EQ(tool.DrawZoneFlag()->UInt(), 0u);
    EXPECT_EQ(tool.m_pickMode, -1);
    EXPECT_FALSE(tool.IsPhased());
    CSys<double> cs;
    EXPECT_FALSE(tool.CalcToolCSys(cs));
    EXPECT_EQ(tool.ValueP(), nullptr);

    CurPick<double> p(0, 1, -1, 0.5);
    TestZone z(tool, p, nullptr, V3(0, 0, 0));
    EXPECT_EQ(std::string(z.TagAt(Zone::kEnabled)->Name().Text()), "Enabled");
    EXPECT_TRUE(z.IsEnabled());
    EXPECT_FALSE(z.IsTouched());
}

// The press decides the drag: the mode after each script and the mark drawn during it.
TEST_F(EditToolTest, PaintingInLightWaveAddsRemovesAndReEnables)
{
    struct Case {
        const char* what;
        std::vector<int> before;  // segments added first, each by its own click
        int disabled;             // the zone disabled before the press, -1 none
        bool constrain;
        std::vector<int> drag;  // segments pressed, then dragged over
        int mode;
        const char* mark;
        int zones;
        std::vector<int> enabled;  // "Enabled" of every zone afterwards
    };
    const Case cases[] = {
        {"free geometry adds", {}, -1, false, {0, 1}, 3, " +", 2, {1, 1}},
        {"a held item is left alone", {1}, -1, false, {0, 1, 2}, 3, " +", 3, {1, 1, 1}},
        {"a held item removes", {0, 1}, -1, false, {0, 1, 2}, 4, " -", 0, {}},
        {"a disabled zone re-enables", {0, 1}, 0, false, {0, 1}, 1, " +", 2, {1, 1}},
        {"constrained add", {}, -1, true, {0}, 3, " ++", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditDrive d(ToolBranch::LightWave);
        for (int s : c.before) d.Play(EventScript().Click(VIEW_FRONT, Seg(s)));
        ASSERT_EQ(d.Tool().m_zones.Count(), int(c.before.size()));
        if (c.disabled >= 0) d.Tool().m_zones[c.disabled]->SetEnabledDirt(false);
        EventScript press;
        press.Down(VIEW_FRONT, Seg(c.drag[0]), false, c.constrain);
        for (size_t k = 1; k < c.drag.size(); ++k) press.Drag(VIEW_FRONT, Seg(c.drag[k]), false, c.constrain);
        EXPECT_EQ(d.Play(press).front(), 7);
        EXPECT_EQ(d.Tool().m_pickMode, c.mode);
        EXPECT_EQ(d.Marks(), std::vector<std::string>{c.mark});
        EXPECT_EQ(d.Play(EventScript().Up(VIEW_FRONT, Seg(c.drag.back()))), std::vector<int>{10});
        EXPECT_EQ(d.Tool().m_pickMode, -1);
        EXPECT_TRUE(d.Marks().empty());
        if (c.constrain) continue;
        EXPECT_EQ(d.Tool().m_zones.Count(), c.zones);
        std::vector<int> enabled;
        for (int i = 0; i < d.Tool().m_zones.Count(); ++i) enabled.push_back(d.Tool().m_zones[i]->IsEnabled());
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(EditToolTest, TheMarksOfEveryMode)
{
    EditDrive d(ToolBranch::LightWave);
    d.Play(EventScript().Down(VIEW_FRONT, V3(5, 5, 0)));
    const char* plain[] = {" ?", " +", nullptr, " +", " -"};
    const char* twice[] = {" ??", " ++", nullptr, " ++", " --"};
    for (int mode : {0, 1, 3, 4}) {
        d.Tool().m_pickMode = mode;
        EXPECT_EQ(d.Marks(), std::vector<std::string>{plain[mode]}) << mode;
        d.scene.event.keys = BEvent::kKeyCtrl;
        EXPECT_EQ(d.Marks(), std::vector<std::string>{twice[mode]}) << mode;
        d.scene.event.keys = 0;
    }
    // Another view kind shows no mark.
    d.Tool().m_pickMode = 3;
    MarkViewport top;
    top.SetOrtho(VIEW_TOP, 0.01, BBox2D<double, false>());
    d.Tool().Draw(top, false);
    EXPECT_EQ(top.Count(RecCall::Text), 0);
}

TEST_F(EditToolTest, CinemaAndMaxPaintNothing)
{
    for (ToolBranch b : {ToolBranch::Cinema4D, ToolBranch::Max}) {
        SCOPED_TRACE(ToolBranchName(b));
        EditDrive d(b);
        const std::vector<int> answers = d.Play(EventScript().Down(VIEW_FRONT, Seg(0)).Drag(VIEW_FRONT, Seg(1)));
        EXPECT_EQ(d.Tool().m_zones.Count(), 0);
        EXPECT_EQ(d.Tool().m_pickMode, 0);
        d.Play(EventScript().Up(VIEW_FRONT, Seg(1)));
        EXPECT_EQ(d.Tool().m_pickMode, -1);
    }
}

// Zones made by hand, so every branch has them.
void AddZones(TestEditTool& tool, int n)
{
    for (int i = 0; i < n; ++i) tool.AddPick(CurPick<double>(i, 0, -1, 0.5), 1);
}

TEST_F(EditToolTest, HandleDragsAndShiftEditsInEveryBranch)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        EditDrive d(b);
        TestEditTool& t = d.Tool();
        AddZones(t, 3);
        t.m_zones[2]->SetEnabledDirt(false);
        // Zone 1's handle stands at (1, 0, 0): a press on it grabs it, a drag 0.5 to the right
        // (the front view's x runs along -X) adds 0.5 to its value alone.
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_FRONT, V3(1, 0, 0))), std::vector<int>{7});
        EXPECT_EQ(t.m_activeHnd.Obj(), t.Z(1)->m_hnds[0]->Obj());
        EXPECT_EQ(d.Play(EventScript().Drag(VIEW_FRONT, V3(0.5, 0, 0))), std::vector<int>{9});
        d.Play(EventScript().Up(VIEW_FRONT, V3(0.5, 0, 0)));
        EXPECT_DOUBLE_EQ(t.Z(1)->Value(), 0.5);
        EXPECT_DOUBLE_EQ(t.Z(0)->Value(), 0.0);
        // Shift drags every enabled zone by 2, the disabled one not.
        d.Play(EventScript().Down(VIEW_FRONT, V3(7, 7, 0), true).Drag(VIEW_FRONT, V3(5, 7, 0), true));
        EXPECT_EQ(t.m_activeHnd.Obj(), nullptr);
        EXPECT_DOUBLE_EQ(t.Z(0)->Value(), 2.0);
        EXPECT_DOUBLE_EQ(t.Z(1)->Value(), 2.5);
        EXPECT_DOUBLE_EQ(t.Z(2)->Value(), 0.0);
        d.Play(EventScript().Up(VIEW_FRONT, V3(5, 7, 0), true));
        EXPECT_EQ(t.m_zones.Count(), 3);
        // SetValues and OffsetValues reach every zone.
        t.SetValues(4.0);
        t.OffsetValues(1.0);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(t.Z(i)->Value(), 5.0) << i;
    }
}

TEST_F(EditToolTest, RemovingFromZones)
{
    EditDrive d(ToolBranch::Cinema4D);
    TestEditTool& t = d.Tool();
    AddZones(t, 4);
    // Zone 1 takes a second pick of its curve.
    ASSERT_EQ(t.Z(1)->AddPick(CurPick<double>(1, 1, -1, 0.5)), 1);
    // Zone 3 is touched.
    t.Z(3)->SetValue(0.25);
    ASSERT_TRUE(t.Z(3)->IsTouched());
    const TestZone* z2 = t.Z(2);
    ASSERT_EQ(t.m_hnds.Count(), 4);

    Container<Pick> picks;
    picks.Move(new CurPick<double>(0, 0, -1, 0.5), 4);  // empties zone 0: deleted
    picks.Move(new CurPick<double>(1, 0, -1, 0.5), 4);  // zone 1 keeps one
    picks.Move(new CurPick<double>(3, 0, -1, 0.5), 4);  // touched: only disabled
    picks.Move(new CurPick<double>(0, 0, -1, 0.5), 4);  // zone 0 is gone already
    int held = 0, heldDisabled = 0;
    DynamicArray<int> zoneOf;
    Zone::CalcPickZoneI(held, heldDisabled, zoneOf, picks, t.m_zones);
    EXPECT_EQ(held, 4);
    EXPECT_EQ(heldDisabled, 0);
    EXPECT_EQ(t.RemPicks(zoneOf, picks), 3);

    ASSERT_EQ(t.m_zones.Count(), 3);
    EXPECT_EQ(t.m_zones[1], z2);  // the later numbers drop by one
    EXPECT_EQ(t.Z(0)->m_picks.Count(), 1);
    EXPECT_TRUE(t.Z(0)->IsEnabled());
    EXPECT_FALSE(t.Z(2)->IsEnabled());
    EXPECT_EQ(t.Z(2)->m_picks.Count(), 1);
    // The deleted zone's handle entry reads empty until Reset.
    ASSERT_EQ(t.m_hnds.Count(), 4);
    EXPECT_EQ(t.m_hnds[0]->Obj(), nullptr);
    t.BTool::Reset();
    EXPECT_EQ(t.m_hnds.Count(), 3);
    // Reset deletes every zone.
    t.Reset();
    EXPECT_EQ(t.m_zones.Count(), 0);
    EXPECT_EQ(t.m_hnds.Count(), 0);
}

TEST_F(EditToolTest, PickZonesLaterZoneWinsAndDisabledCount)
{
    TestEditTool t(nullptr);
    AddZones(t, 2);
    // Zone 1 also holds curve 0's segment 0 (added by hand).
    t.Z(1)->m_picks.Move(new CurPick<double>(0, 0, -1, 0.5), 4);
    t.Z(1)->SetEnabledDirt(false);
    Container<Pick> picks;
    picks.Move(new CurPick<double>(0, 0, -1, 0.5), 4);
    picks.Move(new CurPick<double>(5, 0, -1, 0.5), 4);
    int held = 0, heldDisabled = 0;
    DynamicArray<int> zoneOf;
    Zone::CalcPickZoneI(held, heldDisabled, zoneOf, picks, t.m_zones);
    ASSERT_EQ(zoneOf.Count(), 2);
    EXPECT_EQ(zoneOf[0], 1);
    EXPECT_EQ(zoneOf[1], -1);
    EXPECT_EQ(held, 2);
    EXPECT_EQ(heldDisabled, 1);
    // AddPicks offers only the free pick, with the number of picks.
    EXPECT_EQ(t.AddPicks(zoneOf, picks), 1);
    EXPECT_EQ(zoneOf[1], 2);
    EXPECT_EQ(t.EnableZoneHnds(zoneOf), 2);
    EXPECT_TRUE(t.Z(1)->IsEnabled());
}

// A free pick listed twice in one event makes one zone: once the first has been added, the second
// is found held although the zone numbers were found before.
TEST_F(EditToolTest, RepeatedFreePickAddsOneZone)
{
    for (const int mode : {EDIT_PICK_UNDECIDED, EDIT_PICK_ADD}) {
        SCOPED_TRACE(mode);
        TestEditTool t(nullptr);
        AddZones(t, 1);
        Container<Pick> picks;
        picks.Move(new CurPick<double>(4, 0, -1, 0.5), 4);
        picks.Move(new CurPick<double>(0, 0, -1, 0.5), 4);  // held by zone 0
        picks.Move(new CurPick<double>(4, 0, -1, 0.5), 4);
        picks.Move(new CurPick<double>(6, 0, -1, 0.5), 4);
        t.ProcessingPicks(picks, mode);
        EXPECT_EQ(t.m_pickMode, EDIT_PICK_ADD);
        ASSERT_EQ(t.m_zones.Count(), 3);
        EXPECT_EQ(t.Z(1)->m_picks.Count(), 1);
        EXPECT_EQ(t.Z(1)->m_picks[0]->ItemI(), 4);
        EXPECT_EQ(t.Z(2)->m_picks[0]->ItemI(), 6);
    }
}

TEST_F(EditToolTest, BoxesValuesAndHandles)
{
    TestEditTool t(nullptr);
    AddZones(t, 3);
    t.Z(2)->m_cp.Add(V3(4, -1, 2), 4);
    const BBox<double, false>& box = t.ZonesBoxDefer();
    EXPECT_EQ(box.min, V3(0, -1, 0));
    EXPECT_EQ(box.max, V3(4, 0, 2));

    RecViewport front;
    front.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>(), V3(1, 1, 1));
    BBox2D<double, false> vb;
    ASSERT_TRUE(t.CalcVptBoxDefer(vb, front));
    const V3 lo = box.min - front.m_view.origin, hi = box.max - front.m_view.origin;
    EXPECT_DOUBLE_EQ(vb.min.x, std::min(front.m_view.I.Dot(lo), front.m_view.I.Dot(hi)));
    EXPECT_DOUBLE_EQ(vb.max.y, std::max(front.m_view.J.Dot(lo), front.m_view.J.Dot(hi)));
    RecViewport persp;
    persp.SetPersp(V3(0, 0, 10), 0.01, BBox2D<double, false>());
    EXPECT_FALSE(t.CalcVptBoxDefer(vb, persp));
    // Once the zones are gone the box goes too: nothing to place by.
    {
        TestEditTool empty(nullptr);
        AddZones(empty, 1);
        ASSERT_TRUE(empty.ZonesBoxDefer().set);
        empty.Reset();
        EXPECT_FALSE(empty.ZonesBoxDefer().set);
        EXPECT_FALSE(empty.CalcVptBoxDefer(vb, front));
    }

    // ValueP: the first enabled zone's first handle; null once all are disabled.
    t.Z(1)->SetValue(3.0);
    t.Z(0)->SetEnabledDirt(false);
    ASSERT_NE(t.ValueP(), nullptr);
    EXPECT_EQ(*t.ValueP(), 3.0);
    for (int i = 0; i < 3; ++i) t.Z(i)->SetEnabledDirt(false);
    EXPECT_EQ(t.ValueP(), nullptr);
    EXPECT_EQ(t.EnableZoneHnds(DynamicArray<int>()), 0);

    t.EnableSubHnds(false);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(t.Z(i)->m_hnds[0]->Obj()->m_enabled);
    t.EnableSubHnds(true);
    EXPECT_TRUE(t.Z(1)->m_hnds[0]->Obj()->m_enabled);
}

TEST_F(EditToolTest, DrawingZonesValuesAndHandlePoints)
{
    EditDrive d(ToolBranch::LightWave);
    TestEditTool& t = d.Tool();
    AddZones(t, 2);
    t.Z(1)->SetValue(1.0);
    static_cast<fc_DrawZoneFlag*>(t.TagValueAt(EditTool::kDrawZoneFlag)->Value())->UIntM() = 3;
    MarkViewport vp;
    vp.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
    t.Draw(vp, true);
    EXPECT_EQ(t.Z(0)->m_drawn, std::vector<int>{3});
    EXPECT_EQ(t.Z(1)->m_drawn, std::vector<int>{13});
    // The touched zone's value is drawn, the other's not: only zone 1 writes a text.
    EXPECT_EQ(vp.Count(RecCall::Text), 1);

    // With Shift held during a press, a point (size 3, brush 1) at every enabled zone's handle.
    t.Z(0)->SetEnabledDirt(false);
    d.Play(EventScript().Down(VIEW_FRONT, V3(7, 7, 0), true));
    MarkViewport shifted;
    shifted.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
    t.Draw(shifted, false);
    int big = 0;
    for (const RecCall& c : shifted.Of(RecCall::Pnt))
        if (c.size == BRUSHSIZE_3 && c.brush == BRUSH_GREEN) {
            ++big;
            EXPECT_EQ(c.a, V3(1, 0, 0));
        }
    EXPECT_EQ(big, 1);
    d.Play(EventScript().Up(VIEW_FRONT, V3(7, 7, 0), true));

    // With a grabbed handle, a point at it and no mark.
    d.Play(EventScript().Down(VIEW_FRONT, V3(1, 0, 0)));
    ASSERT_NE(t.m_activeHnd.Obj(), nullptr);
    t.m_pickMode = 3;
    MarkViewport grabbed;
    grabbed.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
    t.Draw(grabbed, false);
    big = 0;
    for (const RecCall& c : grabbed.Of(RecCall::Pnt))
        if (c.size == BRUSHSIZE_3 && c.brush == BRUSH_GREEN && c.a == V3(1, 0, 0)) ++big;
    EXPECT_EQ(big, 1);
    EXPECT_EQ(grabbed.Count(RecCall::Text), 0);
}

}  // namespace
