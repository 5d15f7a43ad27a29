#include "core/tools/SurfTool.h"

#include "core/cell/model/Tag.h"
#include "core/curves/BaseSegment.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/options/Options.h"
#include "core/scene/ValType.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

static_assert(SurfTool::kShortKey == 0x5af01d6763e9b05bULL);
static_assert(SurfTool::kBaseShortKey == EditTool::kShortKey);
static_assert(SurfTool::kTagCount == 5 && SurfTool::kGroupping == 2 && SurfTool::kPickMode == 3 &&
              SurfTool::kHndValType == 4);
static_assert(SurfTool::kPickMask == 0x80);
static_assert(SurfZone::kBaseShortKey == Zone::kShortKey && EdgZone::kBaseShortKey == Zone::kShortKey);
static_assert(SurfZone::kValue == 1 && EdgZone::kRayVal == 1);

namespace {

using V3 = Vec3<double>;
using Pick = GeomPick<double>;

// The LightWave engine holding unit squares on z = 0 over a grid of shared points: surface
// [x, x + 1] x [0, 1] for each x given, neighbours sharing their common edge's points.
struct SurfToolTest : ::testing::Test {
    OptionsReset m_opts;
    ToolTestScene scene{ToolBranch::LightWave, options.Obj()->snapOptions};
    CSnap& snap = *scene.Engine();

    void Squares(std::initializer_list<int> xs) { AddUnitSquareSurfs(snap, xs); }
    // The surfaces of every zone, in zone and pick order.
    static std::vector<std::vector<int>> Zones(const EditTool& tool)
    {
        std::vector<std::vector<int>> out;
        for (int i = 0; i < tool.m_zones.Count(); ++i) {
            const SurfZone& z = *static_cast<const SurfZone*>(tool.m_zones[i]);
            DynamicArray<int> s;
            z.CalcTouchSurfI(s);
            out.emplace_back(s.m_array, s.m_array + s.m_count);
        }
        return out;
    }
    static void SetInt(HCell& c, int position, int v) { *c.TagValueAt(position)->IntDirt() = v; }
};

using Groups = std::vector<std::vector<int>>;

}  // namespace

TEST_F(SurfToolTest, TagsAndTheValueType)
{
    SurfTool plain;
    const char* names[] = {"Fix", "DrawZoneFlag", "Groupping", "PickMode", "HndValType"};
    ASSERT_EQ(plain.TagCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(plain.TagAt(i)->Name().Text(), names[i]) << i;
    EXPECT_EQ(plain.TagValueAt(SurfTool::kGroupping)->Int(), 1);
    EXPECT_EQ(plain.TagValueAt(SurfTool::kPickMode)->Int(), 0);
    EXPECT_STREQ(plain.FullKey(), "SurfTool");
    EXPECT_EQ(plain.PickMask(), 0x80u);
    std::unique_ptr<Cell> made(Cell::CreateByKey(SurfTool::kShortKey));
    EXPECT_NE(dynamic_cast<SurfTool*>(made.get()), nullptr);

    SurfTool dist(snap, ValType::kDistance);
    const ValType& t = *static_cast<const ValType*>(dist.TagValueAt(SurfTool::kHndValType)->Value());
    EXPECT_EQ(t.Type(), ValType::kDistance);
    EXPECT_EQ(t.Adjust(), 0);
    EXPECT_EQ(t.Range(), 0);
}

TEST_F(SurfToolTest, GrouppingJoinsTouchingSurfacesAndMergesZones)
{
    // Surfaces 0 (x 10), 1 (x 0), 2 (x 2) apart; 3 (x 1) touches 1 and 2.
    Squares({10, 0, 2, 1});
    const struct {
        const char* name;
        std::vector<int> picks;
        int groupping;
        std::vector<int> answers;
        Groups zones;
    } cases[] = {
        {"two separate surfaces, two zones", {1, 2}, 1, {0, 1}, {{1}, {2}}},
        {"a third touching both leaves one zone", {1, 2, 3}, 1, {0, 1, 0}, {{1, 3, 2}}},
        {"touching zones 1 and 2 of three", {0, 1, 2, 3}, 1, {0, 1, 2, 1}, {{0}, {1, 3, 2}}},
        {"without grouping every pick its zone", {1, 3}, 0, {0, 1}, {{1}, {3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfTool tool(snap, ValType::kDistance);
        SetInt(tool, SurfTool::kGroupping, c.groupping);
        std::vector<int> answers;
        for (int s : c.picks) answers.push_back(tool.AddPick(SurfPick<double>(s), 1));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(Zones(tool), c.zones);
        // Each zone kept its own handle; the merged ones went with their zones.
        for (int i = 0; i < tool.m_zones.Count(); ++i) EXPECT_EQ(tool.m_zones[i]->m_hnds.Count(), 1);
    }
    SurfTool tool(snap, ValType::kDistance);
    EXPECT_EQ(tool.AddPick(CurPick<double>(0, 0, -1, 0.5), 1), -1);
    EXPECT_EQ(tool.m_zones.Count(), 0);
}

TEST_F(SurfToolTest, PickModeKeepsOnlyTheLastPick)
{
    Squares({0, 1, 5});
    SurfTool tool(snap, ValType::kDistance);
    SetInt(tool, SurfTool::kPickMode, 1);
    for (int s : {0, 1, 2}) EXPECT_EQ(tool.AddPick(SurfPick<double>(s), 1), 0);
    EXPECT_EQ(Zones(tool), (Groups{{2}}));
}

TEST_F(SurfToolTest, RemovingTheFirstPickMovesTheHandle)
{
    Squares({0, 1, 2});
    SurfTool tool(snap, ValType::kDistance);
    for (int s : {0, 1, 2}) tool.AddPick(SurfPick<double>(s), 1);
    ASSERT_EQ(Zones(tool), (Groups{{0, 1, 2}}));
    SurfZone& z = *static_cast<SurfZone*>(tool.m_zones[0]);
    Hnd* h = z.m_hnd.Obj();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_pos, V3(0.5, 0.5, 0));
    EXPECT_EQ(tool.ValueP(), &static_cast<DblCell*>(z.TagValueAt(SurfZone::kValue)->Value())->ValueM());

    // The last pick (surface 2) takes the first place: the handle goes to its centre.
    EXPECT_EQ(z.RemPick(SurfPick<double>(0)), 2);
    EXPECT_EQ(h->m_pos, V3(2.5, 0.5, 0));
    EXPECT_EQ(h->m_downPos, V3(2.5, 0.5, 0));
    EXPECT_EQ(z.RemPick(SurfPick<double>(0)), -1);
    EXPECT_EQ(z.RemPick(SurfPick<double>(1)), 1);
    EXPECT_EQ(z.RemPick(SurfPick<double>(2)), 0);
}

TEST_F(SurfToolTest, NoValueTypeMeansNoHandles)
{
    Squares({0, 4});
    SurfTool tool(snap, -1);
    *static_cast<ValType*>(tool.TagValueAt(SurfTool::kHndValType)->Value())->TagValueAt(ValType::kType)->IntDirt() = -1;
    tool.AddPick(SurfPick<double>(0), 1);
    tool.AddPick(SurfPick<double>(1), 1);
    ASSERT_EQ(tool.m_zones.Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(tool.m_zones[i]->m_hnds.Count(), 0);
    EXPECT_EQ(tool.ValueP(), nullptr);
    EXPECT_EQ(tool.m_hnds.Count(), 0);
}

TEST_F(SurfToolTest, SurfaceZoneExportsAndDraws)
{
    Squares({0, 1});
    SurfTool tool(snap, ValType::kDistance);
    tool.AddPick(SurfPick<double>(0), 1);
    tool.AddPick(SurfPick<double>(1), 1);
    const SurfZone& z = *static_cast<const SurfZone*>(tool.m_zones[0]);
    EXPECT_EQ(z.Type(), 8);
    Container<Pick> picks;
    EXPECT_TRUE(z.ExportPicks(picks));
    ASSERT_EQ(picks.Count(), 2);
    // The joining pick names its surface alone.
    EXPECT_EQ(picks[1]->ItemI(), 1);
    EXPECT_EQ(picks[1]->EdgI(), -1);
    VectorArray<V3, double> cp;
    EXPECT_TRUE(z.ExportCP(cp));
    EXPECT_EQ(cp.m_count, 8);
    EXPECT_EQ(z.PickedI(SurfPick<double>(1)), 1);
    EXPECT_EQ(z.PickedI(SurfPick<double>(0, 0, 1, 0.5)), 0);
    EXPECT_EQ(z.PickedI(CurPick<double>(1, 0, -1, 0.5)), -1);

    // A stale pick (its surface gone from the refilled engine) reads nothing.
    SurfZone stale(tool, SurfPick<double>(7), *tool.TagValueAt(SurfTool::kHndValType));
    VectorArray<V3, double> none;
    EXPECT_TRUE(stale.ExportCP(none));
    EXPECT_EQ(none.m_count, 0);

    fc_DrawZoneFlag flags;
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        tool.m_zones[0]->SetEnabledDirt(enabled);
        scene.viewport.m_calls.clear();
        z.Draw(scene.viewport, flags, 0);
        ASSERT_GT(scene.viewport.m_calls.size(), 0u);
        for (const RecCall& c : scene.viewport.m_calls) EXPECT_EQ(c.brush, enabled ? BRUSH_GREEN : BRUSH_DARK_GREEN);
    }
}

TEST_F(SurfToolTest, EdgeZoneRayValueIsHalfTheEdge)
{
    Squares({0});
    SurfTool tool(snap, ValType::kDistance);
    Tag& type = *tool.TagValueAt(SurfTool::kHndValType);
    SurfPick<double> edge(0, 0, 1, 0.25);
    edge.m_edgPnt = 0;
    EdgZone z(tool, edge, type);
    const BaseSegment<double>* seg = snap.PickSeg(edge);
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(z.RayVal(), seg->CalcLengthFast() / 2);
    EXPECT_DOUBLE_EQ(z.RayVal(), 0.5);
    EXPECT_EQ(z.Type(), 4);
    ASSERT_EQ(z.m_hnds.Count(), 1);
    EXPECT_TRUE(z.m_hnds[0]->Obj()->IsRayHnd());
    EXPECT_EQ(tool.m_hnds.Count(), 1);
    EXPECT_EQ(z.PickedI(SurfPick<double>(0, 0, 1, 0.75)), 0);
    EXPECT_EQ(z.PickedI(SurfPick<double>(0, 0, 2, 0.75)), -1);
    VectorArray<V3, double> cp;
    EXPECT_FALSE(z.ExportCP(cp));
    Container<Pick> picks;
    EXPECT_TRUE(z.ExportPicks(picks));
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_EQ(picks[0]->EdgI(), 1);
    EXPECT_EQ(picks[0]->EdgPntI(), 0);
    EXPECT_EQ(picks[0]->EdgT(), 0.25);
    z.Reverse();
    EXPECT_NE(z.m_pick.m_edgPnt, 0);

    // Disabled: nothing; enabled: the edge in brush 1.
    fc_DrawZoneFlag flags;
    z.SetEnabledDirt(false);
    scene.viewport.m_calls.clear();
    z.Draw(scene.viewport, flags, 3);
    EXPECT_TRUE(scene.viewport.m_calls.empty());
    z.SetEnabledDirt(true);
    z.Draw(scene.viewport, flags, 3);
    ASSERT_GT(scene.viewport.m_calls.size(), 0u);
    for (const RecCall& c : scene.viewport.m_calls) EXPECT_EQ(c.brush, BRUSH_GREEN);
}

TEST_F(SurfToolTest, EdgeZoneMarksTheEndWithItsNumberAndAnArrow)
{
    Squares({0});
    SurfTool tool(snap, ValType::kDistance);
    BBox2D<double, false> box;
    box.min = Vec2<double>(-100, -100);
    box.max = Vec2<double>(100, 100);
    scene.viewport.SetOrtho(VIEW_FRONT, 0.01, box);
    // Edge 0 runs from (0, 0, 0) to (1, 0, 0): the start's ray points along +X, the end's along -X.
    const struct {
        int end;
        unsigned int bits;
        bool number, arrow;
        V3 at, tip;
    } cases[] = {
        {-1, 3, false, false, V3(0, 0, 0), V3(0, 0, 0)},  {0, 0, false, false, V3(0, 0, 0), V3(0, 0, 0)},
        {0, 1, true, false, V3(-0.2, 0, 0), V3(0, 0, 0)}, {0, 2, false, true, V3(0, 0, 0), V3(0.1, 0, 0)},
        {1, 3, true, true, V3(1.2, 0, 0), V3(0.9, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end * 10 + int(c.bits));
        SurfPick<double> edge(0, 0, 0, 0.5);
        edge.m_edgPnt = c.end;
        EdgZone z(tool, edge, *tool.TagValueAt(SurfTool::kHndValType));
        fc_DrawZoneFlag flags(c.bits);
        scene.viewport.m_calls.clear();
        z.Draw(scene.viewport, flags, 3);
        const std::vector<RecCall> texts = scene.viewport.Of(RecCall::Text);
        ASSERT_EQ(texts.size(), c.number ? 1u : 0u);
        if (c.number) {
            EXPECT_EQ(texts[0].text, "3");
            EXPECT_NEAR(texts[0].a.x, c.at.x, 1e-12);
            EXPECT_NEAR(texts[0].a.y, c.at.y, 1e-12);
            EXPECT_EQ(texts[0].brush, BRUSH_GREEN);
        }
        // The arrow: four lines more than the edge alone, two of them from its tip 10 pixels along
        // the ray.
        const std::vector<RecCall> lines = scene.viewport.Of(RecCall::Line);
        scene.viewport.m_calls.clear();
        z.Draw(scene.viewport, fc_DrawZoneFlag(0), 3);
        const size_t edgeOnly = scene.viewport.Of(RecCall::Line).size();
        ASSERT_GT(edgeOnly, 0u);
        EXPECT_EQ(lines.size(), edgeOnly + (c.arrow ? 4u : 0u));
        int toTip = 0;
        for (size_t k = edgeOnly; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].brush, BRUSH_GREEN);
            toTip += std::abs(lines[k].a.x - c.tip.x) < 1e-12 && std::abs(lines[k].a.y - c.tip.y) < 1e-12;
        }
        EXPECT_EQ(toTip, c.arrow ? 2 : 0);
    }
}

TEST_F(SurfToolTest, PaintingInLightWaveAddsJoinsAndRemoves)
{
    // Surface 3 (x 3) stays free.
    Squares({0, 1, 5, 3});
    SurfTool tool(snap, ValType::kDistance);
    BBox2D<double, false> box;
    box.min = Vec2<double>(-1e3, -1e3);
    box.max = Vec2<double>(1e3, 1e3);
    // A perspective event over (x, y) on z = 0: an axis view offers surface edges only.
    auto at = [&](e_MouseEventType type, double x, double y) -> BEvent& {
        scene.viewport.SetPersp(V3(x, y, 10), 0.01, box);
        BEvent& ev = scene.event;
        ev.type = type;
        ev.keys = 0;
        ev.viewport = scene.viewport.m_self;
        ev.ray = BRay<double>(V3(x, y, 2), V3(0, 0, -1));
        ev.outPnt = ev.ray.origin;
        return ev;
    };
    // Free geometry: add; the drag over the touching surface joins its zone, the far one makes its own.
    tool.MouseDown(at(MOUSE_DOWN, 0.5, 0.5), scene);
    EXPECT_EQ(tool.m_pickMode, EDIT_PICK_ADD);
    tool.MouseMove(at(MOUSE_DRAG, 1.5, 0.5), scene);
    tool.MouseMove(at(MOUSE_DRAG, 5.5, 0.5), scene);
    tool.MouseUp(at(MOUSE_UP, 5.5, 0.5), scene);
    EXPECT_EQ(Zones(tool), (Groups{{0, 1}, {2}}));
    // The owner reads the zones' picks and values.
    Container<Pick> picks;
    EXPECT_TRUE(tool.m_zones[0]->ExportPicks(picks));
    EXPECT_EQ(picks.Count(), 2);
    tool.SetValues(0.25);
    ASSERT_NE(tool.ValueP(), nullptr);
    EXPECT_EQ(*tool.ValueP(), 0.25);

    // A press on a held surface of an untouched zone (beside its handle) removes it; the drag over
    // free geometry never adds.
    tool.m_zones[1]->SetValue(0.0);
    tool.MouseDown(at(MOUSE_DOWN, 5.2, 0.2), scene);
    EXPECT_EQ(tool.m_pickMode, EDIT_PICK_REMOVE);
    tool.MouseMove(at(MOUSE_DRAG, 3.5, 0.5), scene);
    tool.MouseUp(at(MOUSE_UP, 3.5, 0.5), scene);
    EXPECT_EQ(Zones(tool), (Groups{{0, 1}}));
}

namespace {

// One branch's scene and an owner holding a surface tool (distance values) over an engine with
// three separate unit squares on z = 0 at x 0, 5 and 10: the scene's engine in LightWave, an engine
// of the test's own elsewhere (Cinema 4D and 3ds Max pick nothing, yet their zones stand on
// geometry). Each square is its own zone, its handle at the square's centre.
struct SurfDrive {
    explicit SurfDrive(ToolBranch b) : scene(b, options.Obj()->snapOptions), own(ownElems, options.Obj()->snapOptions)
    {
        CSnap& e = scene.Engine() ? *scene.Engine() : own;
        for (int x : {0, 5, 10}) {
            DynamicArray<int> chain;
            for (const V3& p : {V3(x, 0, 0), V3(x + 1, 0, 0), V3(x + 1, 1, 0), V3(x, 1, 0)})
                chain.Add(e.m_polys.pnts.AddPoint(p, 16), 4);
            FSurf* s = new FSurf(e.m_polys.pnts);
            s->AllocPolygon(chain);
            e.m_polys.surfs.Move(s, 4);
        }
        e.m_polys.surfTopo.Reset();
        e.m_polys.surfTopo.AllocPntSurfI();
        e.m_polys.surfTopo.AllocEdges();
        owner = new EditToolOwnerObj();
        scene.AddObjNode("owner", owner);
        owner->SetTool(new SurfTool(e, ValType::kDistance));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Tool().AddPick(SurfPick<double>(i), 1), i);
    }
    SurfTool& Tool() const { return static_cast<SurfTool&>(*owner->ToolP()); }
    double Value(int i) const
    {
        return static_cast<const DblCell*>(Tool().m_zones[i]->TagValueAt(SurfZone::kValue)->Value())->Value();
    }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }

    ToolTestScene scene;
    FakeElements ownElems;
    CSnap own;
    EditToolOwnerObj* owner = nullptr;
};

}  // namespace

TEST_F(SurfToolTest, HandleDragsAndShiftEditsInEveryBranch)
{
    for (ToolBranch b : {ToolBranch::Cinema4D, ToolBranch::Max, ToolBranch::LightWave}) {
        SCOPED_TRACE(int(b));
        SurfDrive d(b);
        SurfTool& t = d.Tool();
        ASSERT_EQ(t.m_zones.Count(), 3);
        const V3 centre(5.5, 0.5, 0);
        ASSERT_EQ(static_cast<SurfZone*>(t.m_zones[1])->m_hnd.Obj()->m_pos, centre);
        t.m_zones[2]->SetEnabledDirt(false);

        // A press on zone 1's handle grabs it; a drag 0.25 to the right (the front view's x runs
        // along -X) raises its value alone by 0.25.
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_FRONT, centre)), std::vector<int>{7});
        EXPECT_EQ(t.m_activeHnd.Obj(), static_cast<SurfZone*>(t.m_zones[1])->m_hnd.Obj());
        EXPECT_EQ(d.Play(EventScript().Drag(VIEW_FRONT, centre - V3(0.25, 0, 0)).Up(VIEW_FRONT, centre)),
                  (std::vector<int>{9, 10}));
        EXPECT_DOUBLE_EQ(d.Value(1), 0.25);
        EXPECT_DOUBLE_EQ(d.Value(0), 0.0);
        EXPECT_EQ(t.m_pickMode, EDIT_PICK_NONE);

        // Shift drags every enabled zone by 2, the disabled one not; nothing is painted.
        EXPECT_EQ(d.Play(EventScript()
                             .Down(VIEW_FRONT, V3(3, 3, 0), true)
                             .Drag(VIEW_FRONT, V3(1, 3, 0), true)
                             .Up(VIEW_FRONT, V3(1, 3, 0), true)),
                  (std::vector<int>{7, 9, 10}));
        EXPECT_EQ(t.m_activeHnd.Obj(), nullptr);
        EXPECT_DOUBLE_EQ(d.Value(0), 2.0);
        EXPECT_DOUBLE_EQ(d.Value(1), 2.25);
        EXPECT_DOUBLE_EQ(d.Value(2), 0.0);
        EXPECT_EQ(t.m_zones.Count(), 3);

        // The owner reads the first enabled zone's value and every zone's picks.
        t.m_zones[0]->SetEnabledDirt(false);
        ASSERT_NE(t.ValueP(), nullptr);
        EXPECT_DOUBLE_EQ(*t.ValueP(), 2.25);
        Container<Pick> picks;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.m_zones[i]->ExportPicks(picks));
        ASSERT_EQ(picks.Count(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(picks[i]->ItemI(), i);
        // SetValues reaches the disabled zones too.
        t.SetValues(1.5);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(d.Value(i), 1.5) << i;
    }
}

TEST_F(SurfToolTest, OnlyLightWavePressesPaintSurfaces)
{
    const struct {
        ToolBranch branch;
        Groups zones;
    } cases[] = {
        {ToolBranch::Cinema4D, {{0}, {1}, {2}}},
        {ToolBranch::Max, {{0}, {1}, {2}}},
        {ToolBranch::LightWave, {{2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.branch));
        SurfDrive d(c.branch);
        SurfTool& t = d.Tool();
        // A press on the lower edge of held surface 0 and a drag onto surface 1's, away from their
        // handles: LightWave removes both (their zones untouched, so deleted).
        EXPECT_EQ(d.Play(EventScript()
                             .Down(VIEW_FRONT, V3(0.5, 0.02, 0))
                             .Drag(VIEW_FRONT, V3(5.5, 0.02, 0))
                             .Up(VIEW_FRONT, V3(5.5, 0.02, 0))),
                  (std::vector<int>{7, 9, 10}));
        EXPECT_EQ(Zones(t), c.zones);
        for (int i = 0; i < t.m_zones.Count(); ++i) EXPECT_TRUE(t.m_zones[i]->IsEnabled()) << i;
    }
}
