#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/mesh/HndParam.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/options/Options.h"
#include "core/scene/ValType.h"
#include "core/tools/SegTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

static_assert(SegTool::kShortKey == 0xc3253f4855ca14e5ULL);
static_assert(SegTool::kBaseShortKey == EditTool::kShortKey);
static_assert(SegZone::kBaseShortKey == Zone::kShortKey);
static_assert(SegValZone::kBaseShortKey == SegZone::kShortKey);
static_assert(SegTool::kTagCount == 3 && SegTool::kDistValType == 2);
static_assert(SegValZone::kTagCount == 2 && SegValZone::kOffset == 1);

namespace {

using V3 = Vec3<double>;
using Pick = GeomPick<double>;
constexpr double kNoT = Pick::kNoT;

// The LightWave scene, its engine holding a polyline of three unit segments along x in the front
// plane (curve 0), a square polygon and a square flat surface, and an owner holding a segment tool
// over the engine.
struct SegDrive {
    explicit SegDrive(ToolBranch b = ToolBranch::LightWave) : scene(b, options.Obj()->snapOptions)
    {
        owner = new EditToolOwnerObj();
        scene.AddObjNode("owner", owner);
        if (!scene.Engine()) {
            // Cinema 4D and 3ds Max: no engine, so no geometry either.
            owner->SetTool(new SegTool());
            return;
        }
        CSnap& e = *scene.Engine();
        VectorArray<V3, double> v;
        for (double x : {0.0, 1.0, 2.0, 3.0}) v.Add(V3(x, 0, 0), 4);
        e.m_curs.AddPolyLine(v, false, 1, 4);
        DynamicArray<int> pol;
        for (const V3& p : {V3(0, -4, 0), V3(2, -4, 0), V3(2, -2, 0), V3(0, -2, 0)})
            pol.Add(e.m_polys.pnts.AddPoint(p, 16), 4);
        e.m_polys.AddPol(pol.m_array, pol.m_count, 4);
        DynamicArray<int> surf;
        for (const V3& p : {V3(4, -4, 0), V3(6, -4, 0), V3(6, -2, 0), V3(4, -2, 0)})
            surf.Add(e.m_polys.pnts.AddPoint(p, 16), 4);
        FSurf* s = new FSurf(e.m_polys.pnts);
        s->AllocPolygon(surf);
        e.m_polys.surfs.Move(s, 4);
        owner->SetTool(new SegTool(e));
    }
    SegTool& Tool() const { return static_cast<SegTool&>(*owner->ToolP()); }
    SegValZone& Z(int i) const { return static_cast<SegValZone&>(*Tool().m_zones[i]); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }

    ToolTestScene scene;
    EditToolOwnerObj* owner = nullptr;
};

void SetOffset(SegValZone& z, double v)
{
    static_cast<DblCell*>(z.TagValueAt(SegValZone::kOffset)->Value())->ValueM() = v;
}

class SegToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

TEST_F(SegToolTest, TagsTypesAndTheRegistry)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(SegTool::kShortKey));
    SegTool* plain = dynamic_cast<SegTool*>(made.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(std::string(plain->TagAt(SegTool::kDistValType)->Name().Text()), "DistValType");
    EXPECT_EQ(plain->PickMask(), 0x210u);
    EXPECT_EQ(plain->SnapM(), nullptr);

    SegDrive d;
    const ValType* t = dynamic_cast<const ValType*>(d.Tool().TagValueAt(SegTool::kDistValType)->Value());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Type(), 1);
    EXPECT_EQ(t->Adjust(), 0);
    EXPECT_EQ(t->Range(), 0);

    ASSERT_EQ(d.Tool().AddPick(CurPick<double>(0, 1, -1, 0.5), 1), 0);
    EXPECT_EQ(d.Z(0).Type(), 2);
    EXPECT_EQ(std::string(d.Z(0).TagAt(SegValZone::kOffset)->Name().Text()), "Offset");
    EXPECT_EQ(d.Z(0).Offset(), 0.0);
    SegZone bare(d.Tool(), CurPick<double>(0, 1, -1, 0.5));
    EXPECT_EQ(bare.Type(), 1);
    EXPECT_TRUE(bare.m_hnds.Count() == 0);
    // A segment zone takes no further pick; removing its pick empties it.
    EXPECT_EQ(bare.AddPick(CurPick<double>(0, 2, -1, 0.5)), -1);
    EXPECT_EQ(bare.RemPick(CurPick<double>(0, 1, -1, 0.5)), 0);
}

TEST_F(SegToolTest, PickingTheSameEdgeTwiceRemovesItsZone)
{
    SegDrive d;
    EXPECT_EQ(d.Play(EventScript().Click(VIEW_FRONT, V3(1.5, 0, 0))), (std::vector<int>{7, 10}));
    ASSERT_EQ(d.Tool().m_zones.Count(), 1);
    const Pick* p = d.Z(0).Pick();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsCurSegI());
    EXPECT_EQ(p->EdgI(), 1);
    // The copy is aligned to the segment's end nearer its parameter: the middle counts as the end.
    EXPECT_EQ(p->EdgPntI(), 1);
    ASSERT_EQ(d.Z(0).m_hnds.Count(), 1);
    EXPECT_EQ(d.Z(0).m_hnd.Obj()->m_pos, V3(1.5, 0, 0));
    // The zone's handle is also the tool's.
    EXPECT_EQ(d.Tool().m_hnds.Count(), 1);
    // Away from the handle, on the same edge.
    d.Play(EventScript().Down(VIEW_FRONT, V3(1.2, 0, 0)));
    EXPECT_EQ(d.Tool().m_pickMode, 4);
    d.Play(EventScript().Up(VIEW_FRONT, V3(1.2, 0, 0)));
    EXPECT_EQ(d.Tool().m_zones.Count(), 0);
    // The handle entry reads empty until Reset.
    ASSERT_EQ(d.Tool().m_hnds.Count(), 1);
    EXPECT_EQ(d.Tool().m_hnds[0]->Obj(), nullptr);
    // Anything but an edge pick is not taken.
    EXPECT_EQ(d.Tool().AddPick(CurPick<double>(0, -1, -1, kNoT), 1), -1);
    EXPECT_EQ(d.Tool().AddPick(PolPick<double>(0, V3(1, -3, 0)), 1), -1);
    EXPECT_EQ(d.Tool().m_zones.Count(), 0);
}

TEST_F(SegToolTest, TheHandleStandsAtTheMiddleOfTheEdge)
{
    struct Case {
        const char* what;
        std::unique_ptr<Pick> pick;
        V3 at;
    };
    Case cases[] = {
        {"a curve segment at its middle parameter", std::make_unique<CurPick<double>>(0, 2, -1, 0.1), V3(2.5, 0, 0)},
        {"a polygon edge at its centre", std::make_unique<PolPick<double>>(0, 1, 0.5), V3(2, -3, 0)},
        {"a surface edge at its middle parameter", std::make_unique<SurfPick<double>>(0, 0, 2, 0.5), V3(5, -2, 0)},
        {"a surface edge of no surface at the origin", std::make_unique<SurfPick<double>>(3, 0, 2, 0.5), V3(0, 0, 0)},
        {"a polygon face at the origin", std::make_unique<PolPick<double>>(0, V3(1, -3, 0)), V3(0, 0, 0)},
    };
    SegDrive d;
    Tag& type = *d.Tool().TagValueAt(SegTool::kDistValType);
    for (Case& c : cases) {
        SegValZone z(d.Tool(), *c.pick, type);
        ASSERT_NE(z.m_hnd.Obj(), nullptr) << c.what;
        EXPECT_EQ(z.m_hnd.Obj()->m_pos, c.at) << c.what;
    }
}

TEST_F(SegToolTest, ExportOffsetParam)
{
    SegDrive d;
    SegTool& t = d.Tool();
    DynamicArray<int> ids;
    DynamicArray<double> offsets;
    Container<HndParam> params;
    // Without zones every segment exports 0, and nothing counts as exported.
    EXPECT_FALSE(t.ExportOffsetParam(ids, offsets, params, 1e-9));
    ASSERT_EQ(ids.Count(), 3);
    ASSERT_EQ(offsets.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ids[i], 0);
        EXPECT_EQ(offsets[i], 0.0);
    }

    ASSERT_EQ(t.AddPick(CurPick<double>(0, 0, -1, 0.5), 1), 0);
    ASSERT_EQ(t.AddPick(CurPick<double>(0, 2, -1, 0.5), 1), 1);
    ASSERT_EQ(t.AddPick(SurfPick<double>(0, 0, 1, 0.5), 1), 2);
    SetOffset(d.Z(0), 1e-12);
    SetOffset(d.Z(1), -0.5);
    SetOffset(d.Z(2), 1e-12);
    // A plain segment zone is not exported.
    t.AppendZone(new SegZone(t, CurPick<double>(0, 1, -1, 0.5)));
    EXPECT_TRUE(t.ExportOffsetParam(ids, offsets, params, 1e-9));
    ASSERT_EQ(offsets.Count(), 3);
    EXPECT_EQ(offsets[0], 0.0);
    EXPECT_EQ(offsets[1], 0.0);
    EXPECT_EQ(offsets[2], -0.5);
    ASSERT_EQ(params.Count(), 1);
    EXPECT_EQ(params[0]->value, 1e-12);
    ASSERT_NE(params[0]->Pick(), nullptr);
    EXPECT_TRUE(params[0]->Pick()->IsSurfEdgI());
    EXPECT_EQ(params[0]->Pick()->EdgI(), 1);
    // Exactly at the tolerance the value stays.
    SetOffset(d.Z(0), 1e-9);
    t.ExportOffsetParam(ids, offsets, params, 1e-9);
    EXPECT_EQ(offsets[0], 1e-9);
}

TEST_F(SegToolTest, EndPointReverseAndControlPoints)
{
    SegDrive d;
    SegTool& t = d.Tool();
    ASSERT_EQ(t.AddPick(CurPick<double>(0, 1, -1, 0.9), 1), 0);
    V3 end(9, 9, 9);
    ASSERT_TRUE(d.Z(0).CalcEndCp(end));
    EXPECT_EQ(end, V3(2, 0, 0));
    d.Z(0).Reverse();
    ASSERT_TRUE(d.Z(0).CalcEndCp(end));
    EXPECT_EQ(end, V3(1, 0, 0));
    VectorArray<V3, double> cp;
    ASSERT_TRUE(d.Z(0).ExportCP(cp));
    ASSERT_EQ(cp.m_count, 2);
    EXPECT_EQ(cp.m_array[0], V3(1, 0, 0));
    EXPECT_EQ(cp.m_array[1], V3(2, 0, 0));
    const BBox<double, false>& box = t.ZonesBoxDefer();
    EXPECT_EQ(box.min, V3(1, 0, 0));
    EXPECT_EQ(box.max, V3(2, 0, 0));
    Container<Pick> picks;
    ASSERT_TRUE(d.Z(0).ExportPicks(picks));
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_EQ(picks[0]->EdgI(), 1);
    // A stale pick reads nothing.
    SegValZone stale(t, CurPick<double>(4, 0, 0, kNoT), *t.TagValueAt(SegTool::kDistValType));
    EXPECT_FALSE(stale.CalcEndCp(end));
    EXPECT_FALSE(stale.ExportCP(cp));
    EXPECT_EQ(stale.m_hnd.Obj()->m_pos, V3(0, 0, 0));
}

// The offset handle is dragged in every branch (it is always adjusted and unlimited); the owner
// reads the value back from the export where there is geometry.
TEST_F(SegToolTest, OffsetHandleDragsInEveryBranch)
{
    for (ToolBranch b : {ToolBranch::Cinema4D, ToolBranch::Max, ToolBranch::LightWave}) {
        SCOPED_TRACE(int(b));
        SegDrive d(b);
        SegTool& t = d.Tool();
        if (!d.scene.Engine()) {
            // The default tool leaves "DistValType" as made: the branch's tool sets it as the
            // engine constructor does.
            ValType* vt = static_cast<ValType*>(t.TagValueAt(SegTool::kDistValType)->Value());
            for (int k = 0; k < 3; ++k) *vt->TagValueAt(k)->IntM() = k == 0 ? 1 : 0;
        }
        ASSERT_EQ(t.AddPick(CurPick<double>(0, 1, -1, 0.5), 1), 0);
        const V3 at = d.Z(0).m_hnd.Obj()->m_pos;
        EXPECT_EQ(at, d.scene.Engine() ? V3(1.5, 0, 0) : V3(0, 0, 0));
        // The front view's x runs along -X.
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_FRONT, at).Drag(VIEW_FRONT, at + V3(-0.25, 0, 0))),
                  (std::vector<int>{7, 9}));
        EXPECT_DOUBLE_EQ(d.Z(0).Offset(), 0.25);
        d.Play(EventScript().Drag(VIEW_FRONT, at + V3(0.5, 0, 0)).Up(VIEW_FRONT, at + V3(0.5, 0, 0)));
        EXPECT_DOUBLE_EQ(d.Z(0).Offset(), -0.5);
        EXPECT_EQ(t.m_zones.Count(), 1);
        DynamicArray<int> ids;
        DynamicArray<double> offsets;
        Container<HndParam> params;
        EXPECT_EQ(t.ExportOffsetParam(ids, offsets, params, 1e-9), d.scene.Engine() != nullptr);
        if (d.scene.Engine()) {
            EXPECT_EQ(offsets[1], -0.5);
        }
    }
}

void DrawInto(RecViewport& vp, bool persp, const Zone& z, unsigned int flags)
{
    if (persp) vp.SetPersp(V3(2, 0, 10), 0.01, BBox2D<double, false>());
    else vp.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
    z.Draw(vp, fc_DrawZoneFlag(flags), 7);
}

TEST_F(SegToolTest, DrawingNumberArrowAndBrush)
{
    SegDrive d;
    SegTool& t = d.Tool();
    // Designating the segment's end (2, 0, 0): the ray points back along -X from there.
    ASSERT_EQ(t.AddPick(CurPick<double>(0, 1, -1, 0.9), 1), 0);
    for (bool persp : {false, true}) {
        for (bool enabled : {true, false}) {
            SCOPED_TRACE(testing::Message() << persp << " " << enabled);
            d.Z(0).SetEnabledDirt(enabled);
            // The segment alone, every line in the zone's brush.
            RecViewport plain(RecHost::LightWave);
            DrawInto(plain, persp, d.Z(0), 0);
            ASSERT_GT(plain.Count(RecCall::Line), 0);
            for (const RecCall& l : plain.Of(RecCall::Line))
                EXPECT_EQ(l.brush, enabled ? BRUSH_GREEN : BRUSH_DARK_GREEN);
            EXPECT_EQ(plain.Count(RecCall::Text), 0);
            // The number, 20 px back along the ray from the end: (2.2, 0, 0).
            RecViewport number(RecHost::LightWave);
            DrawInto(number, persp, d.Z(0), 1);
            EXPECT_EQ(number.Count(RecCall::Line), plain.Count(RecCall::Line));
            const std::vector<RecCall> texts = number.Of(RecCall::Text);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, "7");
            EXPECT_EQ(texts[0].brush, BRUSH_GREEN);
            EXPECT_NEAR(texts[0].a.x, 2.2, 1e-12);
            EXPECT_NEAR(texts[0].a.y, 0.0, 1e-12);
            // The arrow in brush 1, its tip 10 px along the ray at (1.9, 0, 0): one arrow of four
            // lines in an axis view, two across each other in perspective.
            RecViewport arrow(RecHost::LightWave);
            DrawInto(arrow, persp, d.Z(0), 2);
            const std::vector<RecCall> lines = arrow.Of(RecCall::Line);
            const size_t first = plain.Count(RecCall::Line);
            ASSERT_EQ(lines.size(), first + (persp ? 8 : 4));
            int tips = 0;
            for (size_t k = first; k < lines.size(); ++k) {
                EXPECT_EQ(lines[k].brush, BRUSH_GREEN);
                if (std::abs(lines[k].a.x - 1.9) < 1e-12 && std::abs(lines[k].a.y) < 1e-12) ++tips;
            }
            EXPECT_EQ(tips, persp ? 4 : 2);
            EXPECT_EQ(arrow.Count(RecCall::Text), 0);
        }
    }
}

}  // namespace
